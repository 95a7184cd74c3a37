#pragma once

#include <cstddef>

// printf-style conversions of binary32 values that give the same bytes on every
// platform: digits come from the exact stored value, a value halfway between two
// results rounds away from zero, the point is always ".", and a NaN is "nan"
// whatever its sign bit.
namespace grades {

inline constexpr int MAX_FIXED_DECIMALS = 9;
inline constexpr int MAX_FIELD_WIDTH = 16;

// Room for any text written below: a sign, 39 integer digits (FLT_MAX), the
// point and MAX_FIXED_DECIMALS digits, or a padded field of MAX_FIELD_WIDTH.
inline constexpr std::size_t FORMAT_CAPACITY = 64;

// As "%<width>.<decimals>f": fixed-point, right-aligned in at least `width`
// characters. Requires 0 <= decimals <= MAX_FIXED_DECIMALS and
// 0 <= width <= MAX_FIELD_WIDTH. Returns one past the last character written.
char* write_fixed(char* out, float value, int decimals, int width);

// As "%e": one digit, the point, six digits, "e", the exponent's sign and at
// least two exponent digits (1.250000e+01). Returns one past the last character.
char* write_exponent(char* out, float value);

}  // namespace grades
