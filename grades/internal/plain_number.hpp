#pragma once

#include "grades/internal/byte_scan.hpp"
#include "grades/internal/powers_of_ten.hpp"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <optional>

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
           readable >= static_cast<std::size_t>(size > WORD ? 2 * WORD : WORD);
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
    std::uint64_t low = digit_values(load_word(at));
    std::uint64_t high = size > WORD ? digit_values(load_word(at + WORD)) : 0;
    const auto first_other = [&](std::ptrdiff_t bytes) {
        const std::uint64_t low_others = not_digit_bits(low) & bytes_below(bytes);
        if (low_others != 0 || bytes <= WORD) {
            return std::min(first_marked_byte(low_others), bytes);
        }
        return std::min(WORD + first_marked_byte(not_digit_bits(high) & bytes_below(bytes - WORD)), bytes);
    };
    PlainNumber number;
    number.digits = first_other(size);
    number.end = number.digits;
    if (point_allowed && number.digits < size && at[number.digits] == '.') {
        // Without the point, the digits after it follow the ones before.
        number.point = number.digits;
        if (number.point < WORD) {
            const std::uint64_t before = bytes_below(number.point);
            low = (low & before) | ((low >> 8) & ~before) | (high << 56);
            high >>= 8;
        } else {
            const std::uint64_t before = bytes_below(number.point - WORD);
            high = (high & before) | ((high >> 8) & ~before);
        }
        number.digits = first_other(size - 1);
        number.end = number.digits + 1;
    }
    if (number.digits > 0) {
        number.value = digits_value(low, std::min(number.digits, WORD));
    }
    if (number.digits > WORD) {
        number.value = number.value * POWERS_OF_TEN[static_cast<std::size_t>(number.digits - WORD)] +
                       digits_value(high, number.digits - WORD);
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
// zero and results outside the normal binary32 range are left to the exact path.
inline std::optional<float> convert_in_binary64(std::uint64_t significand, std::int64_t power_of_ten)
{
    constexpr std::uint64_t EXACT_LIMIT = std::uint64_t{1} << 53;
    constexpr auto LARGEST_POWER = static_cast<std::int64_t>(EXACT_BINARY64_POWERS_OF_TEN.size() - 1);
    if (significand >= EXACT_LIMIT || power_of_ten > LARGEST_POWER || power_of_ten < -LARGEST_POWER) {
        return std::nullopt;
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
        return std::nullopt;
    }
    return static_cast<float>(rounded);
}

}  // namespace grades::internal
