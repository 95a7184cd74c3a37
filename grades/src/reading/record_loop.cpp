#include "reading/record_loop.hpp"

#include "base/assert.hpp"
#include "base/byte_scan.hpp"
#include "base/record_rules.hpp"
#include "numbers_in/common_forms.hpp"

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
        // A branch, not after_sign's arithmetic: predicted, it lets the loads
        // of the digits start before the first byte is known.
        const char* digits = next;
        if (!is_digit(*next)) [[unlikely]] {
            digits = after_sign(next);
        }
        number = read_plain_digits(next, digits);
        if (number.end == nullptr || !is_blank(*number.end)) {
            stop = PlainRun::Stop::STUDENT_NUMBER;
            break;
        }
        score_start = skip_blanks(number.end + 1, end);
        if (end - score_start < PLAIN_SPAN) {
            stop = PlainRun::Stop::SCORE;
            break;
        }
        score = read_plain_magnitude(score_start, end);
        if (score.end == nullptr || !is_blank(*score.end)) {
            stop = PlainRun::Stop::SCORE;
            break;
        }
        // A negative number is never valid (MIN_STUDENT_NUMBER > 0): only a positive one's range matters.
        static_assert(MIN_STUDENT_NUMBER > 0);
        if (number.negative || !fits_int32(false, number.magnitude) || !is_valid_student_number(number.magnitude) ||
            !is_valid_score(score.value)) {
            stop = PlainRun::Stop::INVALID;
            break;
        }
        student_numbers[stored] = static_cast<std::int32_t>(number.magnitude);
        scores[stored] = score.value;
        if (++stored == room) {
            stop = PlainRun::Stop::FULL;
            next = score.end;
            break;
        }
        next = skip_blanks(score.end + 1, end);
    }
    PlainRun run;
    run.stop = stop;
    run.next = next;
    run.stored = stored;
    if (stop == PlainRun::Stop::SCORE || stop == PlainRun::Stop::INVALID) {
        run.student_number_end = number.end;
        run.student_number = int32_of(number.negative, number.magnitude);
        run.score_start = score_start;
    }
    if (stop == PlainRun::Stop::INVALID) {
        run.score_end = score.end;
        run.score = score.value;
    }
    return run;
}

}  // namespace grades::internal
