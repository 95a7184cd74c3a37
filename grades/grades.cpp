/*
 * Prints grade lists, averages their scores and maps a score to its interval number, working on
 * arrays the caller owns and keeping no state between calls. Reading is handed to the list reader
 * with standard output as its stream. Printing gathers lines in a ReportBuffer and then writes the
 * size line straight to the same stream, so the buffer must be emptied first. The interval number
 * depends on round_half_to_even, whose result is range-checked before it becomes an integer.
 */
#include "grades.hpp"

#include "exact_format.hpp"
#include "list_reader.hpp"
#include "text_output.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>

// Every sum and the quotient must be rounded to binary32 before they are used.
static_assert(FLT_EVAL_METHOD == 0, "binary32 arithmetic must not carry excess precision");

namespace grades {
namespace {

// Collects report lines so that a long list costs few stream calls.
class ReportBuffer {
public:
    // Room for "-2147483648 : " and the widest score with its line end.
    static constexpr std::size_t MAX_LINE_LENGTH = 14 + FORMAT_CAPACITY + 1;

    explicit ReportBuffer(std::FILE* out) : out_(out) {}
    // A copy would hold the same pending bytes, and both destructors would write them.
    ReportBuffer(const ReportBuffer&) = delete;
    ReportBuffer& operator=(const ReportBuffer&) = delete;
    ~ReportBuffer() { flush(); }

    void write_line(std::int32_t student_number, float score)
    {
        // Checked before formatting, as nothing below tests for space: more than 4017 pending
        // bytes force a flush.
        if (chars_.size() - length_ < MAX_LINE_LENGTH) {
            flush();
        }
        char* out = chars_.data() + length_;
        // Eleven characters fit the longest value, "-2147483648", so the conversion cannot run out
        // of room.
        out = std::to_chars(out, out + 11, student_number).ptr;
        out = std::copy_n(" : ", 3, out);
        out = write_fixed(out, score, 1, 3);
        *out++ = '\n';
        length_ = static_cast<std::size_t>(out - chars_.data());
    }

private:
    void flush()
    {
        std::fwrite(chars_.data(), 1, length_, out_);
        length_ = 0;
    }

    std::FILE* out_;
    // Left uninitialized; only the first length_ characters hold text.
    std::array<char, 4096> chars_;
    std::size_t length_ = 0;
};

void write_size_line(std::FILE* out, std::int32_t count)
{
    if (count == 0) {
        write_text(out, {"The list is empty\n\n"});
    } else if (count == 1) {
        write_text(out, {"The list contains 1 grade\n\n"});
    } else {
        write_text(out, {"The list contains ", DecimalText(count).view(), " grades\n\n"});
    }
}

// IEEE 754 roundToIntegralTiesToEven, whatever the rounding direction, and
// without the C library's round(), which some runtimes get wrong just below a half.
double round_half_to_even(double value)
{
    constexpr double TWO_TO_THE_52ND = 4503599627370496.0;
    // The negated comparison also catches a NaN, and it keeps the cast below within the 64-bit
    // range.
    if (!(std::fabs(value) < TWO_TO_THE_52ND)) {
        return value;  // already integral, infinite or NaN
    }
    const auto whole = static_cast<std::int64_t>(value);  // toward zero
    const double fraction = value - static_cast<double>(whole);
    const bool odd = whole % 2 != 0;
    // A tie moves away from zero only when the whole part is odd: 2.5 stays 2, 3.5 becomes 4 and,
    // below, -3.5 becomes -4.
    if (fraction > 0.5 || (fraction == 0.5 && odd)) {
        return static_cast<double>(whole + 1);
    }
    if (fraction < -0.5 || (fraction == -0.5 && odd)) {
        return static_cast<double>(whole - 1);
    }
    return static_cast<double>(whole);
}

}  // namespace

std::int32_t read_grades(const char* file_name, Scores scores, StudentNumbers student_numbers)
{
    return read_list_file(stdout, file_name, scores, student_numbers);
}

void print_grades(ConstScores scores, ConstStudentNumbers student_numbers, std::int32_t count)
{
    {
        // The inner block ends the buffer's life, flushing it before the size line is written.
        ReportBuffer report(stdout);
        for (std::int32_t i = 0; i < count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            report.write_line(student_numbers[index], scores[index]);
        }
    }
    write_size_line(stdout, count);
}

float average_grade(ConstScores scores, std::int32_t count)
{
    // Returns early because 0/0 below would give a NaN.
    if (count == 0) {
        write_text(stdout, {"Number of items equals zero\n"});
        return 0.0f;
    }
    float sum = 0.0f;
    for (std::int32_t i = 0; i < count; ++i) {
        sum += scores[static_cast<std::size_t>(i)];
    }
    return sum / static_cast<float>(count);
}

std::int32_t grade_interval(float score)
{
    const double widened = score;
    // The float nearest 9.99 lies just below the limit, so it goes on to round to 10.
    if (widened > TOP_INTERVAL_LIMIT) {
        return TOP_INTERVAL;
    }
    const double nearest = round_half_to_even(widened);
    // Also false for a NaN.
    if (!(nearest >= static_cast<double>(std::numeric_limits<std::int32_t>::min()))) {
        return std::numeric_limits<std::int32_t>::min();
    }
    // In range: the limit above bounds the value at the top, the previous test at the bottom.
    return static_cast<std::int32_t>(nearest);
}

void clear_interval_counts(IntervalCounts counts)
{
    std::fill(counts.begin(), counts.end(), 0);
}

}  // namespace grades
