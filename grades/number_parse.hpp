#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Whole-field number conversions for list files. Each takes the complete text of
// one field and accepts it only when all of it forms one number, so "7,5" or
// "7.5abc" is refused rather than read in part.
namespace grades {

// The binary32 value nearest the number, ties to even, in the forms that scanf's
// "%e" reads: an optional sign, then decimal digits with an optional point and
// exponent (75e-1), hexadecimal digits after "0x" with an optional point and
// binary exponent (0x1.8p2), "inf", "infinity", "nan" or "nan(chars)", letters
// in any case. A value beyond the binary32 range gives an infinity, a tiny one
// its subnormal value or zero. Empty when the text is not such a number.
std::optional<float> parse_binary32(std::string_view text);

struct ParsedInteger {
    enum class Kind { NOT_AN_INTEGER, OUT_OF_RANGE, IN_RANGE };
    Kind kind = Kind::NOT_AN_INTEGER;
    std::int32_t value = 0;  // set for IN_RANGE
};

// An optionally signed decimal integer, leading zeros allowed, as "%d" reads it,
// but a number outside the signed 32-bit range is OUT_OF_RANGE, never wrapped.
ParsedInteger parse_int32(std::string_view text);

// Both operands of a single float multiplication or division by a power of ten
// up to these bounds are exact binary32 values, so it gives the nearest binary32
// value of the whole number.
inline constexpr std::uint32_t LARGEST_EXACT_SIGNIFICAND = std::uint32_t{1} << 24;
inline constexpr std::array<float, 11> EXACT_POWERS_OF_TEN = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                                              1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
inline constexpr std::size_t MAX_EXACT_DECIMALS = EXACT_POWERS_OF_TEN.size() - 1;

// significand / 10^decimals, correctly rounded, for significand <=
// LARGEST_EXACT_SIGNIFICAND and decimals <= MAX_EXACT_DECIMALS.
inline float exact_decimal_quotient(std::uint32_t significand, std::size_t decimals)
{
    return static_cast<float>(significand) / EXACT_POWERS_OF_TEN[decimals];
}

}  // namespace grades
