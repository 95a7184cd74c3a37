#pragma once

#include "base/powers_of_ten.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

// Fixed-point conversion of binary32 values that have bits after the point,
// rounded from the exact value, halves away from zero.
namespace grades::internal {

// A value below 2^23 in magnitude, zero and subnormals included, as
// significand × 2^exponent with a negative exponent.
struct FractionalValue {
    bool negative = false;
    std::uint32_t significand = 0;
    int exponent = 0;
};

inline std::optional<FractionalValue> fractional_value(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t biased_exponent = (bits >> 23) & 0xFFu;
    if (biased_exponent >= 150) {
        return std::nullopt;  // an integer, an infinity or a NaN
    }
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    return FractionalValue{(bits >> 31) != 0, biased_exponent == 0 ? fraction : fraction | 0x800000u,
                           biased_exponent == 0 ? -149 : static_cast<int>(biased_exponent) - 150};
}

// significand × 2^exponent × 10^decimals for exponent < 0 and decimals from 0
// to 9, rounded half away from zero: up when the first bit cut off is set.
// Exact, since significand × 10^9 < 2^54.
inline std::uint64_t scaled_and_rounded(std::uint32_t significand, int exponent, int decimals)
{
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
    constexpr std::uint32_t HUNDRED = 0x42C80000u;
    constexpr std::uint32_t TWO_TO_THE_MINUS_40 = 87u << 23;
    if (bits >= HUNDRED || bits < TWO_TO_THE_MINUS_40) {
        return NO_TENTHS;  // negative too, or not finite
    }
    const std::uint64_t tenths =
        scaled_and_rounded((bits & 0x7FFFFFu) | 0x800000u, static_cast<int>(bits >> 23) - 150, 1);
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

// As "%<width>.1f" for small_tenths; requires room for width + 4 characters.
inline char* write_small_tenths(char* out, std::uint32_t tenths, int width)
{
    const int length = tenths >= 100 ? 4 : 3;
    out = write_padding(out, width, length);
    std::memcpy(out, TENTHS_TEXT[tenths].data(), 4);
    return out + length;
}

}  // namespace grades::internal
