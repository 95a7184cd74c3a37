#pragma once

#include "grades/exact_format.hpp"

#include <array>
#include <string>

namespace grades::testing {

// The exact conversions as strings, for comparing with expected text.
inline std::string fixed(float value, int decimals, int width)
{
    std::array<char, FORMAT_CAPACITY> text;
    char* end = write_fixed(text.data(), value, decimals, width);
    return std::string(text.data(), end);
}

inline std::string exponent(float value)
{
    std::array<char, FORMAT_CAPACITY> text;
    char* end = write_exponent(text.data(), value);
    return std::string(text.data(), end);
}

}  // namespace grades::testing
