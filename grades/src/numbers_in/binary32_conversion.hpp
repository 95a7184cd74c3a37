#pragma once

#include <cstdint>
#include <string_view>

// Correctly rounded conversions to binary32, ties to even, from numbers that the
// field grammar has already taken apart.
namespace grades::internal {

// A decimal number: its digits before and after the point, leading zeros
// allowed, and the value of its exponent part, saturated at +-1e9.
struct DecimalDigits {
    std::string_view integer_digits;
    std::string_view fraction_digits;
    std::int64_t exponent = 0;
};

// For more digits than binary64 holds, without big numbers: the value lies
// within one unit of its first 15 digits, and when both ends of that interval
// round to the same binary32 value, so does every value between them, rounding
// being monotone. The magnitude, or NOT_CONVERTED (a NaN) when the ends round
// apart or either is left to the exact path.
float bracketed_decimal_to_binary32(const DecimalDigits& number);

// Exactly, with big-number arithmetic, for any number of digits and any exponent.
float exact_decimal_to_binary32(bool negative, const DecimalDigits& number);

// The bracketing where it decides, else the exact conversion: for a number
// that one binary32 or binary64 operation cannot convert.
float decimal_to_binary32(bool negative, const DecimalDigits& number);

// (mantissa + a fraction of a unit when `sticky`) × 2^exponent, subnormals and
// overflow included.
float round_to_binary32(bool negative, std::uint64_t mantissa, std::int64_t exponent, bool sticky);

}  // namespace grades::internal
