#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Decimal texts around the midpoint between a binary32 value and the next one
// up, built with exact integer arithmetic only: the midpoint's own digits, and
// the nearest numbers of 15 significant digits on either side of it. Which
// binary32 value each must give is known by construction.
namespace exhaustive {

// A natural number in base 10^9 limbs, least significant first: room for
// 2^26 × 5^150, the largest product taken here (113 digits).
struct DecimalLimbs {
    static constexpr std::uint32_t BASE = 1'000'000'000;
    static constexpr int DIGITS_PER_LIMB = 9;

    std::array<std::uint32_t, 13> limbs{};
    int size = 1;

    // Requires factor < 2^26, so that a limb's product and carry stay below 2^64.
    constexpr DecimalLimbs times(std::uint32_t factor) const
    {
        DecimalLimbs product;
        product.size = size;
        std::uint64_t carry = 0;
        for (int i = 0; i < size; ++i) {
            const std::uint64_t sum = std::uint64_t{limbs[static_cast<std::size_t>(i)]} * factor + carry;
            product.limbs[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(sum % BASE);
            carry = sum / BASE;
        }
        for (; carry != 0; carry /= BASE) {
            product.limbs[static_cast<std::size_t>(product.size++)] = static_cast<std::uint32_t>(carry % BASE);
        }
        return product;
    }
};

// 5^k for k from 0 to 150: a binary32 midpoint is an odd multiple of 2^-150 or more.
inline constexpr int LARGEST_POWER_OF_FIVE = 150;
inline constexpr std::array<DecimalLimbs, LARGEST_POWER_OF_FIVE + 1> POWERS_OF_FIVE = [] {
    std::array<DecimalLimbs, LARGEST_POWER_OF_FIVE + 1> powers{};
    powers[0].limbs[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k) {
        powers[k] = powers[k - 1].times(5);
    }
    return powers;
}();

// A positive number as its significant digits, most significant first, and the
// power of ten of the first of them.
struct Digits {
    std::array<char, 120> chars{};
    int count = 0;
    int leading_place = 0;
};

// The midpoint between the binary32 value of `bits` and the next one up, for
// a value from +0 (the midpoint then lies below the smallest subnormal) up to
// below 16. The value is significand × 2^-k, so the midpoint is n × 2^-(k + 1)
// with n = 2 × significand + 1, that is n × 5^(k + 1) / 10^(k + 1).
inline Digits midpoint_digits(std::uint32_t bits)
{
    const std::uint32_t biased_exponent = bits >> 23;
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    const std::uint32_t significand = biased_exponent == 0 ? fraction : fraction | 0x800000u;
    const int places = biased_exponent == 0 ? 150 : 151 - static_cast<int>(biased_exponent);
    const DecimalLimbs exact = POWERS_OF_FIVE[static_cast<std::size_t>(places)].times(2 * significand + 1);

    Digits digits;
    char* out = digits.chars.data();
    std::uint32_t top = exact.limbs[static_cast<std::size_t>(exact.size - 1)];
    std::array<char, DecimalLimbs::DIGITS_PER_LIMB> reversed{};
    std::size_t top_count = 0;
    for (; top != 0; top /= 10) {
        reversed[top_count++] = static_cast<char>('0' + top % 10);
    }
    while (top_count > 0) {
        *out++ = reversed[--top_count];
    }
    for (int i = exact.size - 2; i >= 0; --i) {
        std::uint32_t limb = exact.limbs[static_cast<std::size_t>(i)];
        for (int place = DecimalLimbs::DIGITS_PER_LIMB - 1; place >= 0; --place) {
            out[place] = static_cast<char>('0' + limb % 10);
            limb /= 10;
        }
        out += DecimalLimbs::DIGITS_PER_LIMB;
    }
    digits.count = static_cast<int>(out - digits.chars.data());
    digits.leading_place = digits.count - 1 - places;
    return digits;
}

// Such a midpoint has 22 significant digits or more (n >= 2^24 + 1 and
// k + 1 >= 21 for a normal value; k + 1 = 150 for a subnormal one), the last a
// 5, so cutting it to 15 digits gives the nearest 15-digit number below it,
// and one unit more the nearest above.
inline constexpr int SHORT_DIGITS = 15;

inline Digits cut_below(const Digits& midpoint)
{
    Digits below = midpoint;
    below.count = SHORT_DIGITS;
    return below;
}

inline Digits cut_above(const Digits& midpoint)
{
    Digits above = cut_below(midpoint);
    int i = SHORT_DIGITS - 1;
    for (; i >= 0 && above.chars[static_cast<std::size_t>(i)] == '9'; --i) {
        above.chars[static_cast<std::size_t>(i)] = '0';
    }
    if (i < 0) {
        above.chars[0] = '1';  // 999... + 1 = 1000...: one place up
        ++above.leading_place;
    } else {
        ++above.chars[static_cast<std::size_t>(i)];
    }
    return above;
}

// Writes the number with `before_point` of its digits before the point (1 to
// its count) and an exponent part when one is needed: 1.25e-3, 12.5e-4 or
// 1.25. The numbers here need at most two exponent digits. Returns one past
// the last character.
inline char* write_number(char* out, const Digits& digits, int before_point)
{
    for (int i = 0; i < digits.count; ++i) {
        if (i == before_point) {
            *out++ = '.';
        }
        *out++ = digits.chars[static_cast<std::size_t>(i)];
    }
    const int exponent = digits.leading_place - (before_point - 1);
    if (exponent != 0) {
        *out++ = 'e';
        if (exponent < 0) {
            *out++ = '-';
        }
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude >= 10) {
            *out++ = static_cast<char>('0' + magnitude / 10);
        }
        *out++ = static_cast<char>('0' + magnitude % 10);
    }
    return out;
}

}  // namespace exhaustive
