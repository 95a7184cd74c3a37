/*
 * Prints a grade list as one line per student followed by a sentence giving its size. The lines
 * gather in a fixed buffer that goes to the stream when it runs short of room and once more when
 * it is destroyed, which has to happen before the size sentence is written.
 */
#include "grades/internal/digit_writing.hpp"
#include "grades/internal/fixed_point.hpp"
#include "grades/internal/number_writing.hpp"
#include "grades/internal/stream_forms.hpp"
#include "grades/internal/text_output.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace grades::internal {
namespace {

// Collects report lines so that a long list costs few stream calls.
class ReportBuffer {
public:
    // Room for "-2147483648 : " and the widest score with its line end.
    static constexpr std::size_t MAX_LINE_LENGTH = 14 + FORMAT_CAPACITY + 1;

    explicit ReportBuffer(std::FILE* out) : out_(out) {}
    // A copy would write the same pending characters a second time from its destructor.
    ReportBuffer(const ReportBuffer&) = delete;
    ReportBuffer& operator=(const ReportBuffer&) = delete;
    ~ReportBuffer() { flush(); }

    void write_line(std::int32_t student_number, float score)
    {
        // Room for the longest line is made up front, so the writes below need no bounds checks of
        // their own.
        if (chars_.size() - length_ < MAX_LINE_LENGTH) {
            flush();
        }
        char* out = chars_.data() + length_;
        out = write_decimal(out, student_number);
        out = std::copy_n(" : ", 3, out);
        const std::uint32_t tenths = small_tenths(score);
        out = tenths != NO_TENTHS ? write_small_tenths(out, tenths, 3) : write_fixed(out, score, 1, 3);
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
    // Left uninitialized, as only the first length_ characters are ever written out.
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
        // The DecimalText temporary lives until the end of the full expression, so its view
        // outlasts the call.
        write_text(out, {"The list contains ", DecimalText(count).view(), " grades\n\n"});
    }
}

}  // namespace

void print_grades_to(std::FILE* out, ConstScores scores, ConstStudentNumbers student_numbers, std::int32_t count)
{
    const std::int32_t size = list_size(count);
    {
        // The inner scope ends the buffer's life, and so flushes it, ahead of the size line.
        ReportBuffer report(out);
        for (std::size_t i = 0; i < static_cast<std::size_t>(size); ++i) {
            report.write_line(student_numbers[i], scores[i]);
        }
    }
    write_size_line(out, size);
}

}  // namespace grades::internal
