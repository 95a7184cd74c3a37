#pragma once

#include "grades/list_format.hpp"

#include <span>

// The conversions of exact_format.hpp, written at the start of a caller's
// buffer, `room`, of at least FORMAT_CAPACITY characters. Each returns one past
// the last character written.
namespace grades::internal {

// As format_fixed, for 0 <= decimals <= MAX_FIXED_DECIMALS and 0 <= width <= MAX_FIELD_WIDTH.
char* write_fixed(std::span<char> room, float value, int decimals, int width);

// As format_exponent.
char* write_exponent(std::span<char> room, float value);

}  // namespace grades::internal
