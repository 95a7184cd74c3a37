#include "grades/grades.hpp"

#include "base/assert.hpp"
#include "numbers_out/digit_writing.hpp"
#include "numbers_out/fixed_point.hpp"
#include "numbers_out/number_writing.hpp"
#include "operations/list_size.hpp"
#include "operations/text_output.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace grades::internal {
namespace {

// Room for "-2147483648 : " and the widest score with its line end.
constexpr std::size_t LONGEST_LINE = 14 + FORMAT_CAPACITY + 1;

// One report line, at the start of `room`, which has room for LONGEST_LINE
// characters. Returns one past its end.
char* write_line(std::span<char> room, std::int32_t student_number, float score)
{
    GRADES_ASSERT(room.size() >= LONGEST_LINE);
    char* const end = room.data() + room.size();
    char* out = write_decimal(room, student_number);
    out = std::copy_n(" : ", 3, out);
    const std::uint32_t tenths = small_tenths(score);
    out = tenths != NO_TENTHS ? write_small_tenths({out, end}, tenths, 3) : write_fixed({out, end}, score, 1, 3);
    *out++ = '\n';
    return out;
}

// The lines of the records in the two spans, of one length. They are
// collected and written in large pieces, so that a long list costs few stream
// calls; each piece holds as many as surely fit.
void write_lines(std::FILE* out, std::span<const float> scores, std::span<const std::int32_t> student_numbers)
{
    GRADES_ASSERT(scores.size() == student_numbers.size());
    const std::size_t count = scores.size();
    std::array<char, 16384> chars;
    constexpr std::size_t LINES_PER_PIECE = chars.size() / LONGEST_LINE;
    for (std::size_t first = 0; first < count; first += LINES_PER_PIECE) {
        const std::size_t last = std::min(count, first + LINES_PER_PIECE);
        char* end = chars.data();
        for (std::size_t i = first; i < last; ++i) {
            end = write_line({end, chars.data() + chars.size()}, student_numbers[i], scores[i]);
        }
        std::fwrite(chars.data(), 1, static_cast<std::size_t>(end - chars.data()), out);
    }
}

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

}  // namespace

}  // namespace grades::internal

namespace grades {

void print_grades(std::FILE* out, std::span<const float> scores, std::span<const std::int32_t> student_numbers,
                  std::int32_t count) noexcept
{
    using internal::list_size;
    using internal::write_lines;
    using internal::write_size_line;
    const std::int32_t size = list_size(count, std::min(scores.size(), student_numbers.size()));
    const auto entries = static_cast<std::size_t>(size);
    write_lines(out, scores.first(entries), student_numbers.first(entries));
    write_size_line(out, size);
}

}  // namespace grades
