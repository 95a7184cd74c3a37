#pragma once

#include "grades/internal/byte_scan.hpp"
#include "grades/internal/powers_of_ten.hpp"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <limits>

// A single binary64 operation must be rounded once, to binary64, and no more.
static_assert(FLT_EVAL_METHOD == 0,
              "binary64 arithmetic must not carry excess precision: on 32-bit x86, build with -msse2 -mfpmath=sse");

// The common number fields in one pass: up to two words of digits with at
// most one point, read a word at a time.
namespace grades::internal {

inline constexpr std::ptrdiff_t LONGEST_PLAIN_NUMBER = 2 * WORD;

// Whether `size` bytes, with `readable` bytes readable from their start, can be
// read by read_plain_number.
constexpr bool fits_plain_reading(std::size_t size, std::size_t readable)
{
    return size >= 1 && size <= static_cast<std::size_t>(LONGEST_PLAIN_NUMBER) &&
           readable >= size + static_cast<std::size_t>(LONGEST_PLAIN_NUMBER);
}

// A run of digits: their value and their number.
struct DigitRun {
    std::uint64_t value = 0;
    std::ptrdiff_t count = 0;
};

// The digits that start at `at`, at most `most` (up to 16) of them; reads two
// words at `at`, whatever they hold.
inline DigitRun read_digit_run(const char* at, std::ptrdiff_t most)
{
    const std::uint64_t low = digit_values(load_word(at));
    const std::uint64_t low_others = not_digit_bits(low) & bytes_below(most);
    if (low_others != 0 || most <= WORD) {
        const std::ptrdiff_t count = std::min(first_marked_byte(low_others), most);
        if (count <= 1) {
            return {count == 1 ? low & 0xFF : 0, count};  // a score's whole part, most often
        }
        return {digits_value(low, count), count};
    }
    const std::uint64_t high = digit_values(load_word(at + WORD));
    const std::ptrdiff_t more = std::min(first_marked_byte(not_digit_bits(high) & bytes_below(most - WORD)), most - WORD);
    const std::uint64_t top = std::uint64_t{digits_value(low, WORD)} * POWERS_OF_TEN[static_cast<std::size_t>(more)];
    return {top + (more > 0 ? digits_value(high, more) : 0), WORD + more};
}

struct PlainNumber {
    std::uint64_t value = 0;     // of its digits, exact: there are at most 16
    std::ptrdiff_t digits = 0;   // before `end`, the point not counted
    std::ptrdiff_t point = -1;   // the index of its point, if any
    std::ptrdiff_t end = 0;      // the index of the first byte after the digits and the point
};

// The digits, with at most one point among them (when `point_allowed`), that
// start the `size` bytes at `at`, up to the first other byte or `size`.
// Requires fits_plain_reading(size, readable).
inline PlainNumber read_plain_number(const char* at, std::ptrdiff_t size, bool point_allowed)
{
    const DigitRun integer = read_digit_run(at, size);
    PlainNumber number{integer.value, integer.count, -1, integer.count};
    if (point_allowed && integer.count < size && at[integer.count] == '.') {
        const DigitRun fraction = read_digit_run(at + integer.count + 1, size - integer.count - 1);
        number.value = integer.value * POWERS_OF_TEN[static_cast<std::size_t>(fraction.count)] + fraction.value;
        number.digits += fraction.count;
        number.point = integer.count;
        number.end = integer.count + 1 + fraction.count;
    }
    return number;
}

// Most scores convert in one binary64 operation. A significand below 2^53 and
// 10^k up to 10^22 are exact binary64 values, so significand × 10^k or
// significand / 10^k is the exact value v rounded once, to q. Rounding q again
// to binary32 gives v's binary32 rounding unless q is a binary32 midpoint: every
// such midpoint has 25 significant bits and so is a binary64 value, and
// rounding never crosses a binary64 value, so v and q lie on the same side of
// every midpoint that q is not. (A midpoint q may come from a v just beside it:
// 1.717070996761322 does. The rule that two roundings are innocuous when
// binary64 has 2 × 24 + 2 bits holds for binary32 operands only.) Midpoints,
// zero and results outside the normal binary32 range are left to the exact path:
// for them the result is NOT_CONVERTED, a NaN, which no decimal number gives.
// (A NaN, not an optional: this is the reader's innermost step, and compilers
// pass an optional float through memory in ways that stall loads.)
inline const float NOT_CONVERTED = std::numeric_limits<float>::quiet_NaN();

inline float convert_in_binary64(std::uint64_t significand, std::int64_t power_of_ten)
{
    constexpr std::uint64_t EXACT_LIMIT = std::uint64_t{1} << 53;
    constexpr auto LARGEST_POWER = static_cast<std::int64_t>(EXACT_BINARY64_POWERS_OF_TEN.size() - 1);
    if (significand >= EXACT_LIMIT || power_of_ten > LARGEST_POWER || power_of_ten < -LARGEST_POWER) {
        return NOT_CONVERTED;
    }
    const auto exact = static_cast<double>(significand);
    const double power =
        EXACT_BINARY64_POWERS_OF_TEN[static_cast<std::size_t>(power_of_ten < 0 ? -power_of_ten : power_of_ten)];
    const double rounded = power_of_ten < 0 ? exact / power : exact * power;
    const auto bits = std::bit_cast<std::uint64_t>(rounded);
    const auto exponent = static_cast<int>(bits >> 52) - 1023;  // the sign bit is clear
    constexpr std::uint64_t BELOW_BINARY32_PRECISION = (std::uint64_t{1} << 29) - 1;
    constexpr std::uint64_t MIDPOINT = std::uint64_t{1} << 28;
    if (exponent < -126 || exponent > 127 || (bits & BELOW_BINARY32_PRECISION) == MIDPOINT) {
        return NOT_CONVERTED;
    }
    return static_cast<float>(rounded);
}

}  // namespace grades::internal
