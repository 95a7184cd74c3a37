#pragma once

#include "base/byte_scan.hpp"
#include "base/record_rules.hpp"
#include "numbers_in/common_forms.hpp"
#include "numbers_in/number_grammar.hpp"
#include "reading/record_loop.hpp"

#include <cstddef>

// One record of the common forms, read and judged in one pass: what the
// reader's record loop and the check's loop both take, written once.
namespace grades::internal {

// Reads the record at `next`, the start of one with PLAIN_SPAN bytes before
// `end`: its student number, which ends at a blank, where its score starts,
// and its score, which ends at a blank. True when it is of the common forms
// and valid; else `stop` says where it is not, and what was read is kept.
// Reads [next, end) only. Each part is a variable of the caller's loop, not
// a field of a structure: so kept, the reader's loop was measured at up to 4%
// fewer instructions a record.
[[gnu::always_inline]] inline bool read_valid_plain_record(const char* next, const char* end, PlainInteger& number,
                                                           const char*& score_start, PlainDecimal& score,
                                                           PlainRun::Stop& stop)
{
    // A branch, not after_sign's arithmetic: predicted, it lets the loads
    // of the digits start before the first byte is known.
    const char* digits = next;
    if (!is_digit(*next)) [[unlikely]] {
        digits = after_sign(next);
    }
    number = read_plain_digits(next, digits);
    if (number.end == nullptr || !is_blank(*number.end)) [[unlikely]] {
        stop = PlainRun::Stop::STUDENT_NUMBER;
        return false;
    }
    score_start = skip_blanks(number.end + 1, end);
    if (end - score_start < PLAIN_SPAN) [[unlikely]] {
        stop = PlainRun::Stop::SCORE;
        return false;
    }
    score = read_plain_magnitude(score_start, end);
    if (score.end == nullptr || !is_blank(*score.end)) [[unlikely]] {
        stop = PlainRun::Stop::SCORE;
        return false;
    }
    // A negative number is never valid (MIN_STUDENT_NUMBER > 0): only a positive one's range matters.
    static_assert(MIN_STUDENT_NUMBER > 0);
    if (number.negative || !fits_int32(false, number.magnitude) || !is_valid_student_number(number.magnitude) ||
        !is_valid_score(score.value)) [[unlikely]] {
        stop = PlainRun::Stop::INVALID;
        return false;
    }
    return true;
}

// A loop's run that ends at `next` after `taken` records, for the reason
// `stop`, with what was read of the record it stopped in.
[[gnu::always_inline]] inline PlainRun finished_run(PlainRun::Stop stop, const char* next, std::ptrdiff_t taken,
                                                    const PlainInteger& number, const char* score_start,
                                                    const PlainDecimal& score)
{
    PlainRun run;
    run.stop = stop;
    run.next = next;
    run.taken = taken;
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
