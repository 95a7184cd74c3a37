/*
 * Reads, prints and averages lists of grades, and gives the interval that a score falls in. The
 * forms that name no stream pass stdout on to the forms that take one, which do the work and write
 * any message there. Reading goes through read_grade_file and averaging through
 * average_grade_quietly, so the stream forms add only their text. A caller's count is brought
 * within the arrays by list_size before any score is touched.
 */
#include "grades/grades.hpp"

#include "grades/list_reading.hpp"
#include "operations/list_size.hpp"
#include "operations/text_output.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

// Every sum and the quotient must be rounded to binary32 before they are used.
static_assert(FLT_EVAL_METHOD == 0,
              "binary32 arithmetic must not carry excess precision: on 32-bit x86, build with -msse2 -mfpmath=sse");

namespace grades {
namespace {

// IEEE 754 roundToIntegralTiesToEven, whatever the rounding direction, and
// without the C library's round(), which some runtimes get wrong just below a half.
double round_half_to_even(double value)
{
    // From 2^52 on a double has no bits after the point, and anything below it fits the 64-bit
    // integer used further down.
    constexpr double TWO_TO_THE_52ND = 4503599627370496.0;
    // Negated so that a NaN, for which every comparison is false, also returns here and never
    // reaches the integer conversion.
    if (!(std::fabs(value) < TWO_TO_THE_52ND)) {
        return value;  // already integral, infinite or NaN
    }
    const auto whole = static_cast<std::int64_t>(value);  // toward zero
    // Exact, with the sign of the value and a magnitude below 1.
    const double fraction = value - static_cast<double>(whole);
    // Compared with 0 because the remainder of a negative odd number is -1.
    const bool odd = whole % 2 != 0;
    // 6.5 has the even whole 6 and stays 6, while 7.5 has the odd whole 7 and goes to 8.
    if (fraction > 0.5 || (fraction == 0.5 && odd)) {
        return static_cast<double>(whole + 1);
    }
    // The mirror case: -7.5 gives whole -7 and fraction -0.5, so it goes to -8, while -6.5 stays
    // -6.
    if (fraction < -0.5 || (fraction == -0.5 && odd)) {
        return static_cast<double>(whole - 1);
    }
    return static_cast<double>(whole);
}

}  // namespace

template <class>
std::int32_t read_grades(const char* file_name, std::span<float> scores,
                         std::span<std::int32_t> student_numbers) noexcept
{
    return read_grades(stdout, file_name, scores, student_numbers);
}

template <class>
void print_grades(std::span<const float> scores, std::span<const std::int32_t> student_numbers,
                  std::int32_t count) noexcept
{
    print_grades(stdout, scores, student_numbers, count);
}

template <class>
float average_grade(std::span<const float> scores, std::int32_t count) noexcept
{
    return average_grade(stdout, scores, count);
}

// The template bodies stand in this source file, so callers elsewhere can link only to the
// instantiations made here.
template std::int32_t read_grades<>(const char*, std::span<float>, std::span<std::int32_t>) noexcept;
template void print_grades<>(std::span<const float>, std::span<const std::int32_t>, std::int32_t) noexcept;
template float average_grade<>(std::span<const float>, std::int32_t) noexcept;

std::int32_t read_grades(const char* file_name, Scores scores, StudentNumbers student_numbers) noexcept
{
    return read_grades(stdout, file_name, scores, student_numbers);
}

void print_grades(ConstScores scores, ConstStudentNumbers student_numbers, std::int32_t count) noexcept
{
    print_grades(stdout, scores, student_numbers, count);
}

float average_grade(ConstScores scores, std::int32_t count) noexcept
{
    return average_grade(stdout, scores, count);
}

std::int32_t read_grades(std::FILE* out, const char* file_name, std::span<float> scores,
                         std::span<std::int32_t> student_numbers) noexcept
{
    const ReadOutcome outcome = read_grade_file<>(file_name, scores, student_numbers);
    write_read_message(out, file_name, outcome);
    // The count is returned whatever the status, so a caller that needs to tell a failure from a
    // short list has only the message to go by.
    return outcome.list_count();
}

float average_grade(std::FILE* out, std::span<const float> scores, std::int32_t count) noexcept
{
    // Tests the clamped size, so a negative count or an empty span gets the message too, and the
    // result below is then 0.
    if (internal::list_size(count, scores.size()) == 0) {
        internal::write_text(out, {"Number of items equals zero\n"});
    }
    return average_grade_quietly(scores, count);
}

float average_grade_quietly(std::span<const float> scores, std::int32_t count) noexcept
{
    const std::int32_t size = internal::list_size(count, scores.size());
    // Without this an empty list would divide 0 by 0 and give a NaN.
    if (size == 0) {
        return 0.0f;
    }
    // Added in list order in binary32: a wider sum or another order can change the last bits of
    // the average.
    float sum = 0.0f;
    for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
        sum += scores[i];
    }
    return sum / static_cast<float>(size);
}

std::int32_t grade_interval(float score) noexcept
{
    const double widened = score;
    // Decided on the unrounded score. Positive infinity ends here, but a NaN compares false and
    // goes on.
    if (widened > TOP_INTERVAL_LIMIT) {
        return TOP_INTERVAL;
    }
    const double nearest = round_half_to_even(widened);
    // Also false for a NaN.
    if (!(nearest >= static_cast<double>(std::numeric_limits<std::int32_t>::min()))) {
        // Stands for a NaN, negative infinity and anything below the 32-bit range, whose
        // conversion to an integer would be undefined.
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(nearest);
}

void clear_interval_counts(IntervalCounts counts) noexcept
{
    std::fill(counts.begin(), counts.end(), 0);
}

}  // namespace grades
