#pragma once

#include "grades/list_format.hpp"

// The conversions of exact_format.hpp, written into a caller's buffer.
namespace grades::internal {

// As format_fixed; requires 0 <= decimals <= MAX_FIXED_DECIMALS,
// 0 <= width <= MAX_FIELD_WIDTH and room for FORMAT_CAPACITY characters at
// `out`. Returns one past the last character written.
char* write_fixed(char* out, float value, int decimals, int width);

// As format_exponent; requires room for FORMAT_CAPACITY characters at `out`.
char* write_exponent(char* out, float value);

}  // namespace grades::internal
