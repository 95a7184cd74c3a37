#pragma once

#include "numbers_in/number_grammar.hpp"

#include <cstddef>
#include <cstdint>

// The reader's inner loop: whole records whose numbers have the common forms,
// read and judged in one pass, and stored. Whatever it stops at, it hands back
// what it has read of that record, so that nothing is read twice. The check's
// loop (check_loop.hpp) stops as this one does.
namespace grades::internal {

// Where valid records go: `room` (at least 1) more of them.
struct RecordSlots {
    float* scores;
    std::int32_t* student_numbers;
    std::ptrdiff_t room;
};

struct PlainRun {
    enum class Stop {
        NEAR_PIECE_END,  // at a record's start, too near the piece's end to read it here
        ENOUGH,  // no more are wanted: every slot is taken, or the visitor asked to stop
        STUDENT_NUMBER,  // at a record whose student number is not of the common forms
        SCORE,  // at a score that is not, or too near the piece's end; its student number is read
        INVALID,  // at a record of the common forms that is not valid; both fields are read
    };
    Stop stop = Stop::NEAR_PIECE_END;
    const char* next = nullptr;  // the record it stopped at, or where the records taken end
    std::ptrdiff_t taken = 0;  // stored, or handed to the visitor
    // For SCORE and INVALID: the student number's field ends here, and the score's starts.
    const char* student_number_end = nullptr;
    ParsedInteger student_number;
    const char* score_start = nullptr;
    // For INVALID: the score's field and value.
    const char* score_end = nullptr;
    float score = 0.0f;
};

// Takes records from `next`, the start of one, for as long as they are of the
// common forms and valid and there is room, and stores them. Reads [next, end)
// only.
PlainRun store_plain_records(const char* next, const char* end, RecordSlots slots);

}  // namespace grades::internal
