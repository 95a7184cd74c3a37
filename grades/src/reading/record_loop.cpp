#include "reading/record_loop.hpp"

#include "base/assert.hpp"
#include "base/byte_scan.hpp"
#include "reading/plain_record.hpp"

#include <cstdint>

namespace grades::internal {

// Out of line: in a function of its own, the loop's registers are allocated
// for it alone, not for the scanner around it.
PlainRun store_plain_records(const char* next, const char* end, RecordSlots slots)
{
    GRADES_ASSERT(slots.room >= 1 && next <= end);
    float* const scores = slots.scores;
    std::int32_t* const student_numbers = slots.student_numbers;
    const std::ptrdiff_t room = slots.room;
    std::ptrdiff_t stored = 0;
    PlainRun::Stop stop = PlainRun::Stop::NEAR_PIECE_END;  // unless a break below says otherwise
    PlainInteger number;
    const char* score_start = nullptr;
    PlainDecimal score;
    while (end - next >= PLAIN_SPAN) {
        if (!read_valid_plain_record(next, end, number, score_start, score, stop)) {
            break;
        }
        student_numbers[stored] = static_cast<std::int32_t>(number.magnitude);
        scores[stored] = score.value;
        if (++stored == room) {
            stop = PlainRun::Stop::ENOUGH;
            next = score.end;
            break;
        }
        next = skip_blanks(score.end + 1, end);
    }
    return finished_run(stop, next, stored, number, score_start, score);
}

}  // namespace grades::internal
