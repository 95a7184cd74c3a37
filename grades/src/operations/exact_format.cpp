/*
 * Returns fixed-point or exponent text by value, in a FormattedNumber whose characters the
 * internal writers fill and whose length is the distance to the end they return.
 */
#include "grades/exact_format.hpp"

#include "numbers_out/number_writing.hpp"

#include <algorithm>
#include <cstddef>

namespace grades {

FormattedNumber format_fixed(float value, int decimals, int width)
{
    FormattedNumber text;
    // write_fixed asserts its ranges, so arguments outside them are brought to the nearest limit
    // first: -3 decimals become 0.
    const char* end = internal::write_fixed(text.chars_, value, std::clamp(decimals, 0, MAX_FIXED_DECIMALS),
                                            std::clamp(width, 0, MAX_FIELD_WIDTH));
    text.length_ = static_cast<std::size_t>(end - text.chars_.data());
    return text;
}

FormattedNumber format_exponent(float value)
{
    FormattedNumber text;
    const char* end = internal::write_exponent(text.chars_, value);
    text.length_ = static_cast<std::size_t>(end - text.chars_.data());
    return text;
}

FormattedNumber format_average(float average)
{
    // Even "7.5" has three characters, so a width of 2 adds no padding.
    return format_fixed(average, 1, 2);
}

}  // namespace grades
