#pragma once

#include "base/assert.hpp"
#include "base/binary32.hpp"
#include "base/powers_of_ten.hpp"
#include "numbers_in/significant_digits.hpp"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

// A single binary64 operation must be rounded once, to binary64, and no more.
static_assert(FLT_EVAL_METHOD == 0,
              "binary64 arithmetic must not carry excess precision: on 32-bit x86, build with -msse2 -mfpmath=sse");

// Decimal numbers to binary32, correctly rounded, ties to even. Both grammars,
// the common forms and the general one, hand a number over as one
// DecimalNumber, and one ladder converts it, each rung taking what the one
// before could not decide:
//   1. one binary32 or binary64 operation, for exact significands and powers
//      of ten (convert_in_one_operation);
//   2. one binary64 multiplication of the first 19 digits by a power of ten,
//      decided where its error bound keeps it from every midpoint
//      (bracketed_decimal_to_binary32);
//   3. exact big-number arithmetic on every digit (exact_decimal_to_binary32).
namespace grades::internal {

// A decimal number's text: its digits before and after the point, leading
// zeros allowed, and the value of its exponent part, saturated at +-1e9.
struct DecimalDigits {
    std::string_view integer_digits;
    std::string_view fraction_digits;
    std::int64_t exponent = 0;
};

// Every number of 19 digits is below 2^64.
inline constexpr int KEPT_DECIMAL_DIGITS = 19;
using DecimalSignificand = SignificantDigits<std::uint64_t, 10, KEPT_DECIMAL_DIGITS>;

// A decimal number as a grammar hands it over: its first significant digits
// and the power of ten of the last of them, whether nonzero digits follow
// those, and its text for the exact conversion.
struct DecimalNumber {
    bool negative = false;
    std::uint64_t significand = 0;  // at most KEPT_DECIMAL_DIGITS digits
    std::int64_t exponent = 0;  // the value is significand × 10^exponent,
    bool truncated = false;  // or a little more
    DecimalDigits digits;
};

// The number that `digits` read from `text`, with `negative` for its sign.
inline DecimalNumber decimal_number(bool negative, const DecimalSignificand& digits, const DecimalDigits& text)
{
    const auto fraction_count = static_cast<std::int64_t>(text.fraction_digits.size());
    return {negative, digits.value(), text.exponent - fraction_count + digits.dropped(), digits.truncated(), text};
}

// NOT_CONVERTED, a NaN, which no decimal number gives, is what a rung gives
// for a number it leaves to the next. (A NaN, not an optional: the first rung
// is the reader's innermost step, and compilers pass an optional float through
// memory in ways that stall loads.)
inline const float NOT_CONVERTED = std::numeric_limits<float>::quiet_NaN();

// Whether rounding `value`, a positive binary64 value, to binary32 rounds
// every real number within `slack` binary64 units of it alike: it lies in
// binary32's normal range, and no binary32 midpoint lies within `slack` units.
// Every midpoint has 25 significant bits, so it is a binary64 value whose bits
// below binary32's precision are 1 followed by zeros; the midpoints of the
// neighbouring binary32 intervals lie 2^29 units away, or 2^27 across a power
// of two. Rounding is monotone, so numbers between which no midpoint lies
// round alike.
constexpr bool rounds_alike_within(double value, std::uint64_t slack)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    // Normal binary32 exponents, -126 to 127, in the biased binary64 field; the sign bit is clear.
    constexpr std::uint64_t LOWEST_FIELD = DOUBLE_BIAS + 1 - FLOAT_BIAS;
    constexpr std::uint64_t NORMAL_EXPONENTS = 2 * FLOAT_BIAS;
    constexpr std::uint64_t BELOW_BINARY32_PRECISION = (std::uint64_t{1} << BITS_BELOW_FLOAT_PRECISION) - 1;
    constexpr std::uint64_t MIDPOINT = std::uint64_t{1} << (BITS_BELOW_FLOAT_PRECISION - 1);
    return (bits >> DOUBLE_MANTISSA_BITS) - LOWEST_FIELD < NORMAL_EXPONENTS &&
           (bits & BELOW_BINARY32_PRECISION) - (MIDPOINT - slack) > 2 * slack;
}

// Rung 1, the classical fast path (Clinger, "How to Read Floating Point
// Numbers Accurately", PLDI 1990): when the significand and 10^k are both
// exact in a format, one operation of that format rounds their exact product
// or quotient once, correctly.
// - A significand below 2^24 and 10^k up to 10^10 (5^10 < 2^24) are binary32
//   values: one binary32 operation gives the result itself.
// - A significand below 2^53 and 10^k up to 10^22 (5^22 < 2^53) are binary64
//   values: the operation gives the exact value v rounded once, to q. Rounding
//   twice is innocuous when the wider format has at least 2p + 2 bits for
//   operands of p bits (Figueroa, "When is double rounding innocuous?", 1995),
//   but these operands have up to 53 bits, not 24: q may land on a binary32
//   midpoint that v lies beside (1.717070996761322 does). Rounding never
//   crosses a binary64 value, and midpoints are binary64 values, so v and q lie
//   on the same side of every midpoint that q is not: q rounds as v does
//   unless it is a midpoint (rounds_alike_within, slack 0).
// Midpoints, zero and results outside binary32's normal range are
// NOT_CONVERTED.
inline float convert_in_one_operation(std::uint64_t significand, std::int64_t power_of_ten)
{
    constexpr auto LARGEST_BINARY32_POWER = static_cast<std::int64_t>(EXACT_BINARY32_POWERS_OF_TEN.size() - 1);
    if (significand < (std::uint64_t{1} << 24) && power_of_ten <= LARGEST_BINARY32_POWER &&
        power_of_ten >= -LARGEST_BINARY32_POWER) {
        const auto exact = static_cast<float>(significand);
        const float power =
            EXACT_BINARY32_POWERS_OF_TEN[static_cast<std::size_t>(power_of_ten < 0 ? -power_of_ten : power_of_ten)];
        return power_of_ten < 0 ? exact / power : exact * power;
    }
    constexpr std::uint64_t EXACT_LIMIT = std::uint64_t{1} << 53;
    constexpr auto LARGEST_POWER = static_cast<std::int64_t>(EXACT_BINARY64_POWERS_OF_TEN.size() - 1);
    if (significand >= EXACT_LIMIT || power_of_ten > LARGEST_POWER || power_of_ten < -LARGEST_POWER) {
        return NOT_CONVERTED;
    }
    const auto exact = static_cast<double>(significand);
    const double power =
        EXACT_BINARY64_POWERS_OF_TEN[static_cast<std::size_t>(power_of_ten < 0 ? -power_of_ten : power_of_ten)];
    const double rounded = power_of_ten < 0 ? exact / power : exact * power;
    return rounds_alike_within(rounded, 0) ? static_cast<float>(rounded) : NOT_CONVERTED;
}

// Rung 2, for the magnitude of a number that rung 1 cannot take, of any
// digits: one binary64 multiplication of its first 19, d = fl(fl(w) × s),
// where s is 10^k, or the binary64 value nearest it below 10^0, for k from -22
// to 22; NOT_CONVERTED where that cannot decide. (A multiplication, as a
// division's latency would hold up the reader.) IEEE 754 rounds w, s and the
// product each to nearest, erring by at most 2^-53 relative (the standard
// model of floating-point arithmetic; Higham, "Accuracy and Stability of
// Numerical Algorithms", 2002, section 2.2), and a truncated number lies in
// [w, w + 1) × 10^k with w >= 10^18, within 10^-18 < 2^-59 relative of
// w × 10^k. So d is within (1 + 2^-53)^3 × (1 + 2^-59) - 1 < 1.51 × 2^-52 of
// the number, relative to it: with d in [2^e, 2^(e+1)) and a unit of
// 2^(e-52), less than 3.04 units away. Midpoints lie on whole units, so when
// none lies within 3 units of d, none lies between d and the number, and
// they round alike.
inline float bracketed_decimal_to_binary32(const DecimalNumber& number)
{
    GRADES_ASSERT(!number.truncated || number.significand >= POWERS_OF_TEN[KEPT_DECIMAL_DIGITS - 1]);
    constexpr auto LARGEST_POWER = static_cast<std::int64_t>(BINARY64_SCALES.size() / 2);
    if (number.exponent > LARGEST_POWER || number.exponent < -LARGEST_POWER) {
        return NOT_CONVERTED;
    }
    const double scaled = static_cast<double>(number.significand) *
                          BINARY64_SCALES[static_cast<std::size_t>(number.exponent + LARGEST_POWER)];
    return rounds_alike_within(scaled, 3) ? static_cast<float>(scaled) : NOT_CONVERTED;
}

// Rung 3: exactly, with big-number arithmetic, for any number of digits and
// any exponent. Every value halfway between two binary32 values has at most
// 113 significant digits, so the digits past the 120th only matter as a
// whole: whether any of them is nonzero, which an extra digit 1 stands for.
// With it, the number of EXACT_KEPT_DIGITS + 1 digits lies on the same side of
// every midpoint as the number it stands for.
inline constexpr int EXACT_KEPT_DIGITS = 120;
float exact_decimal_to_binary32(bool negative, const DecimalDigits& number);

// Rungs 2 and 3, the exact one out of line. Rounding is symmetric, so the sign
// applies to the rounded magnitude.
inline float convert_beyond_one_operation(const DecimalNumber& number)
{
    const float magnitude = bracketed_decimal_to_binary32(number);
    if (std::isnan(magnitude)) {
        return exact_decimal_to_binary32(number.negative, number.digits);
    }
    return number.negative ? -magnitude : magnitude;
}

// The whole ladder.
inline float decimal_to_binary32(const DecimalNumber& number)
{
    if (!number.truncated) {
        const float fast = convert_in_one_operation(number.significand, number.exponent);
        if (!std::isnan(fast)) {
            return number.negative ? -fast : fast;
        }
    }
    return convert_beyond_one_operation(number);
}

// (mantissa + a fraction of a unit when `sticky`) × 2^exponent, subnormals and
// overflow included.
float round_to_binary32(bool negative, std::uint64_t mantissa, std::int64_t exponent, bool sticky);

}  // namespace grades::internal
