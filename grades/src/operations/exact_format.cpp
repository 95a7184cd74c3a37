#include "grades/exact_format.hpp"

#include "base/assert.hpp"
#include "numbers_out/number_writing.hpp"

#include <algorithm>
#include <cstddef>
#include <span>

namespace grades {

namespace internal {

struct NumberText {
    // The text that `write` writes at the start of a number's room and ends
    // with one past its last character. The writers may use the room past the
    // text as they go: the NUL comes after.
    template <class Write>
    static FormattedNumber written(Write write) noexcept
    {
        FormattedNumber text;
        char* const end = write(std::span<char>(text.chars_));
        text.length_ = static_cast<std::size_t>(end - text.chars_.data());
        GRADES_ASSERT(text.length_ < text.chars_.size());
        *end = '\0';
        return text;
    }
};

}  // namespace internal

FormattedNumber format_fixed(float value, int decimals, int width) noexcept
{
    return internal::NumberText::written([&](std::span<char> room) {
        return internal::write_fixed(room, value, std::clamp(decimals, 0, MAX_FIXED_DECIMALS),
                                     std::clamp(width, 0, MAX_FIELD_WIDTH));
    });
}

FormattedNumber format_exponent(float value) noexcept
{
    return internal::NumberText::written([&](std::span<char> room) { return internal::write_exponent(room, value); });
}

FormattedNumber format_average(float average) noexcept
{
    return format_fixed(average, 1, 2);
}

}  // namespace grades
