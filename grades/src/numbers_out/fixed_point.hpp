#pragma once

#include "base/assert.hpp"
#include "base/binary32.hpp"
#include "base/powers_of_ten.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

// Fixed-point conversion of binary32 values that have bits after the point,
// rounded from the exact value, halves away from zero.
namespace grades::internal {

// A value below 2^23 in magnitude, zero and subnormals included: its exponent is negative.
inline std::optional<Binary32Value> fractional_value(float value)
{
    const Binary32Fields fields = fields_of(value);
    const Binary32Value parts = value_of(fields);
    if (fields.ieee_exponent == FLOAT_EXPONENT_ALL_ONES || parts.exponent >= 0) {
        return std::nullopt;  // an infinity, a NaN or an integer
    }
    return parts;
}

// significand × 2^exponent × 10^decimals for a significand below 2^24,
// exponent < 0 and decimals from 0 to 9, rounded half away from zero: up when
// the first bit cut off is set. Exact, since significand × 10^9 < 2^54.
inline std::uint64_t scaled_and_rounded(std::uint32_t significand, int exponent, int decimals)
{
    GRADES_ASSERT(significand < (std::uint32_t{1} << (FLOAT_MANTISSA_BITS + 1)) && exponent < 0 && decimals >= 0 &&
                  decimals <= 9);
    const std::uint64_t scaled = significand * POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
    const int shift = -exponent;
    if (shift >= 64) {
        return 0;  // below one half
    }
    return (scaled >> shift) + ((scaled >> (shift - 1)) & 1);
}

inline char* write_padding(char* out, int width, int length)
{
    return width > length ? std::fill_n(out, width - length, ' ') : out;
}

// The report's and the log's case: one decimal of a value from 2^-40 up to
// below 99.95. The value's tenths, or NO_TENTHS for any other value.
inline constexpr std::uint32_t NO_TENTHS = ~std::uint32_t{0};

inline std::uint32_t small_tenths(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    constexpr auto HUNDRED = std::bit_cast<std::uint32_t>(100.0f);
    constexpr auto TWO_TO_THE_MINUS_40 = std::bit_cast<std::uint32_t>(0x1p-40f);
    if (bits >= HUNDRED || bits < TWO_TO_THE_MINUS_40) {
        return NO_TENTHS;  // negative too, or not finite
    }
    const Binary32Value parts = value_of(fields_of(value));
    const std::uint64_t tenths = scaled_and_rounded(parts.significand, parts.exponent, 1);
    return tenths < 1000 ? static_cast<std::uint32_t>(tenths) : NO_TENTHS;
}

// "0.0" to "99.9", four characters each, the shorter ones padded after.
inline constexpr std::array<std::array<char, 4>, 1000> TENTHS_TEXT = [] {
    std::array<std::array<char, 4>, 1000> texts{};
    for (std::size_t tenths = 0; tenths < texts.size(); ++tenths) {
        std::array<char, 4>& text = texts[tenths];
        std::size_t at = 0;
        if (tenths >= 100) {
            text[at++] = static_cast<char>('0' + tenths / 100);
        }
        text[at++] = static_cast<char>('0' + tenths / 10 % 10);
        text[at++] = '.';
        text[at++] = static_cast<char>('0' + tenths % 10);
        if (at < text.size()) {
            text[at] = ' ';
        }
    }
    return texts;
}();

// As "%<width>.1f" for small_tenths, at the start of `room`, which has room
// for width + 4 characters.
inline char* write_small_tenths(std::span<char> room, std::uint32_t tenths, int width)
{
    GRADES_ASSERT(tenths < TENTHS_TEXT.size() && width >= 0 &&
                  room.size() >= static_cast<std::size_t>(width) + TENTHS_TEXT[0].size());
    char* out = room.data();
    const int length = tenths >= 100 ? 4 : 3;
    out = write_padding(out, width, length);
    std::memcpy(out, TENTHS_TEXT[tenths].data(), 4);
    return out + length;
}

}  // namespace grades::internal
