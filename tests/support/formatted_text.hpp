#pragma once

#include "grades/exact_format.hpp"

#include <string>

namespace grades::testing {

// The exact conversions as strings, for comparing with expected text.
inline std::string fixed(float value, int decimals, int width)
{
    const FormattedNumber text = format_fixed(value, decimals, width);
    return std::string(text.view());
}

inline std::string exponent(float value)
{
    const FormattedNumber text = format_exponent(value);
    return std::string(text.view());
}

}  // namespace grades::testing
