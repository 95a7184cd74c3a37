/*
 * Stores records, each a student number and then a score, straight into the caller's slots. Both
 * fields are read and checked before either is stored, so the two arrays stay in step. The
 * returned run tells why the loop stopped, how many records it stored and where reading resumes:
 * at the start of the record that stopped it, or right after the last score once the slots are
 * full.
 */
#include "grades/internal/plain_records.hpp"

#include "grades/internal/byte_scan.hpp"
#include "grades/internal/plain_number.hpp"
#include "grades/internal/record_rules.hpp"

#include <cstdint>

namespace grades::internal {

// Out of line: in a function of its own, the loop keeps its constants and
// pointers in registers.
PlainRun store_plain_records(const char* next, const char* end, RecordSlots slots)
{
    constexpr std::uint64_t INT32_LIMIT = std::uint64_t{1} << 31;
    float* score_slot = slots.scores;
    std::int32_t* student_number_slot = slots.student_numbers;
    // Needs slots.room of at least 1, as the test for the last slot comes after a store.
    float* const last_score_slot = slots.scores + slots.room - 1;
    PlainRun run;
    for (;;) {
        if (end - next < PLAIN_SPAN) {
            run.stop = PlainRun::Stop::NEAR_PIECE_END;
            break;
        }
        const PlainInteger number = read_plain_integer(next);
        if (number.end == nullptr || !is_blank(*number.end)) {
            run.stop = PlainRun::Stop::STUDENT_NUMBER;
            break;
        }
        const char* const score_start = skip_blanks(number.end + 1, end);
        const PlainDecimal score = end - score_start < PLAIN_SPAN ? PlainDecimal{} : read_plain_magnitude(score_start);
        // The limit is tested before the cast, so 2147483648 is refused here and the cast sees
        // only values that fit.
        const bool valid_student_number = !number.negative && number.magnitude < INT32_LIMIT &&
                                          is_valid_student_number(static_cast<std::int32_t>(number.magnitude));
        if (score.end == nullptr || !is_blank(*score.end) || !valid_student_number || !is_valid_score(score.value)) {
            // An unread score takes precedence: the stop is SCORE even when the student number is
            // invalid too.
            const bool read = score.end != nullptr && is_blank(*score.end);
            run.stop = read ? PlainRun::Stop::INVALID : PlainRun::Stop::SCORE;
            run.student_number_end = number.end;
            run.student_number = int32_of(number.negative, number.magnitude);
            run.score_start = score_start;
            run.score_end = score.end;
            run.score = score.value;
            break;
        }
        *student_number_slot++ = static_cast<std::int32_t>(number.magnitude);
        *score_slot = score.value;
        // Compares the slot just filled, then steps past it, so that stored counts this record:
        // with room 1 it is 1.
        if (score_slot++ == last_score_slot) {
            run.stop = PlainRun::Stop::FULL;
            next = score.end;
            break;
        }
        next = skip_blanks(score.end + 1, end);
    }
    run.next = next;
    run.stored = score_slot - slots.scores;
    return run;
}

}  // namespace grades::internal
