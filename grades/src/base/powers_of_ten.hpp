#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace grades::internal {

// 10^0 to 10^(COUNT - 1), each ten times the one before.
template <class Number, std::size_t COUNT>
constexpr std::array<Number, COUNT> powers_of_ten()
{
    std::array<Number, COUNT> powers{};
    Number power = 1;
    for (Number& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}

// 10^0 to 10^19, every power of ten that 64 bits hold.
inline constexpr auto POWERS_OF_TEN = powers_of_ten<std::uint64_t, 20>();

// 10^0 to 10^22, every power of ten that binary64 holds exactly (5^22 < 2^53):
// each multiplication by ten is exact.
inline constexpr auto EXACT_BINARY64_POWERS_OF_TEN = powers_of_ten<double, 23>();

// 10^-22 to 10^22 in binary64, 10^k at index k + 22: exact from 10^0 up, and
// below it each the binary64 value nearest 10^k, by one correctly rounded
// division of exact values.
inline constexpr auto BINARY64_SCALES = [] {
    constexpr std::size_t LARGEST = EXACT_BINARY64_POWERS_OF_TEN.size() - 1;
    std::array<double, 2 * LARGEST + 1> scales{};
    for (std::size_t k = 0; k <= LARGEST; ++k) {
        scales[LARGEST + k] = EXACT_BINARY64_POWERS_OF_TEN[k];
        scales[LARGEST - k] = 1.0 / EXACT_BINARY64_POWERS_OF_TEN[k];
    }
    return scales;
}();

// 10^0 to 10^10, every power of ten that binary32 holds exactly (5^10 < 2^24).
inline constexpr auto EXACT_BINARY32_POWERS_OF_TEN = powers_of_ten<float, 11>();

// The number of decimal digits of `value`, at least 1: the bit width gives
// floor(log10) or one less, and one comparison tells which.
constexpr int digit_count(std::uint64_t value)
{
    const std::uint64_t nonzero = value | 1;  // the same number of digits
    const auto guess = static_cast<int>((std::bit_width(nonzero) * 1233) >> 12);  // 1233 / 4096 is about log10(2)
    return guess + (nonzero >= POWERS_OF_TEN[static_cast<std::size_t>(guess)] ? 1 : 0);
}

}  // namespace grades::internal
