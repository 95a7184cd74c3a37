#pragma once

#include "grades/exact_format.hpp"

#include <string>

namespace grades::testing {

// The exact conversions as strings, for comparing with expected text.
inline std::string fixed(float value, int decimals, int width)
{
    return std::string(format_fixed(value, decimals, width).view());
}

inline std::string exponent(float value)
{
    return std::string(format_exponent(value).view());
}

}  // namespace grades::testing
