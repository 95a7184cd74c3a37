#pragma once

#include "grades/list_outcome.hpp"
#include "reading/line_locator.hpp"
#include "reading/record_loop.hpp"

#include <cstdint>

// The check's inner loop: whole valid records of the common forms, read as
// the reader's record loop reads them, and each handed to the visitor with
// where its fields start, the line ends counted in the blanks it passes.
namespace grades::internal {

// A piece of the input: where its bytes start, and the offset of the first.
struct PieceStart {
    const char* begin = nullptr;
    std::int64_t offset = 0;
};

// What the loop fills, hands over and counts.
struct PlainChecking {
    RecordVisitor& visitor;
    CheckedRecord& record;  // filled in place, record after record
    std::int64_t records;  // handed over so far
    LineMark lines;  // where lines stand at the loop's next record
};

// Takes records from `next`, the start of one in the piece at `piece`, for as
// long as they are of the common forms and valid and the visitor goes on, and
// hands each over; `checking` then counts them, and its lines stand at the
// run's next, as they did at `next` before. ENOUGH is where the visitor asked
// to stop. Reads [next, end) only, and throws whatever the visitor throws.
PlainRun check_plain_records(const char* next, const char* end, PieceStart piece, PlainChecking& checking);

}  // namespace grades::internal
