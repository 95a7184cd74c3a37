#pragma once

#include "base/assert.hpp"
#include "base/byte_scan.hpp"
#include "base/powers_of_ten.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>

namespace grades::internal {

// "00" to "99", two characters each.
inline constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

// Writes exactly `count` digits of `value`, leading zeros included, for a
// value below 10^count. Returns one past the last digit.
inline char* write_digits(char* out, std::uint64_t value, int count)
{
    GRADES_ASSERT(count >= 0 && (count >= static_cast<int>(POWERS_OF_TEN.size()) ||
                                 value < POWERS_OF_TEN[static_cast<std::size_t>(count)]));
    char* const last = out + count;
    char* next = last;
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        *--next = DIGIT_PAIRS[pair + 1];
        *--next = DIGIT_PAIRS[pair];
    }
    if (count == 1) {
        *--next = static_cast<char>('0' + value);
    }
    return last;
}

// The eight digit values of `value` (below 10^8), the first in the lowest
// byte: split in fours, twos, then ones, all lanes at once. Each multiply and
// shift divides exactly for lanes of that size: x × 10486 >> 20 is x / 100
// below 10^4, x × 103 >> 10 is x / 10 below 100.
constexpr std::uint64_t eight_digit_values(std::uint32_t value)
{
    const std::uint64_t fours = (value / 10000) | (std::uint64_t{value % 10000} << 32);
    const std::uint64_t hundreds = ((fours * 10486) >> 20) & 0x0000007F0000007F;
    const std::uint64_t twos = hundreds | ((fours - hundreds * 100) << 16);
    const std::uint64_t tens = ((twos * 103) >> 10) & 0x000F000F000F000F;
    return tens | ((twos - tens * 10) << 8);
}

// Writes `value` in decimal, as "%u" does, at the start of `room`, which has
// room for 10 characters, all of which it may write. Returns one past the last
// digit.
inline char* write_decimal(std::span<char> room, std::uint32_t value)
{
    GRADES_ASSERT(room.size() >= 10);
    char* out = room.data();
    constexpr std::uint32_t HUNDRED_MILLION = 100'000'000;
    const std::uint32_t top = value / HUNDRED_MILLION;
    if (top > 0) {
        out = write_digits(out, top, top >= 10 ? 2 : 1);
        store_word(out, eight_digit_values(value % HUNDRED_MILLION) | (EACH_BYTE * '0'));
        return out + 8;
    }
    // The leading zeros are the lowest bytes that hold 0.
    const std::uint64_t digits = eight_digit_values(value);
    const int leading_zeros = value == 0 ? 7 : std::countr_zero(digits) / 8;
    store_word(out, (digits | (EACH_BYTE * '0')) >> (8 * leading_zeros));
    return out + (8 - leading_zeros);
}

// As "%d", in room for 11 characters.
inline char* write_decimal(std::span<char> room, std::int32_t value)
{
    GRADES_ASSERT(room.size() >= 11);
    std::size_t sign = 0;
    if (value < 0) {
        room[sign++] = '-';
    }
    const std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    return write_decimal(room.subspan(sign), magnitude);
}

}  // namespace grades::internal
