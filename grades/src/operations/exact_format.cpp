#include "grades/exact_format.hpp"

#include "base/assert.hpp"
#include "numbers_out/number_writing.hpp"

#include <algorithm>
#include <cstddef>

namespace grades {

FormattedNumber format_fixed(float value, int decimals, int width) noexcept
{
    FormattedNumber text;
    text.end_at(internal::write_fixed(text.chars_, value, std::clamp(decimals, 0, MAX_FIXED_DECIMALS),
                                      std::clamp(width, 0, MAX_FIELD_WIDTH)));
    return text;
}

FormattedNumber format_exponent(float value) noexcept
{
    FormattedNumber text;
    text.end_at(internal::write_exponent(text.chars_, value));
    return text;
}

// The writers may use the room past the text as they go: the NUL comes after.
void FormattedNumber::end_at(char* end) noexcept
{
    length_ = static_cast<std::size_t>(end - chars_.data());
    GRADES_ASSERT(length_ < chars_.size());
    *end = '\0';
}

FormattedNumber format_average(float average) noexcept
{
    return format_fixed(average, 1, 2);
}

}  // namespace grades
