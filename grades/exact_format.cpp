/*
 * Writes floats as decimal text, in fixed and in exponent form, with integer arithmetic alone, so
 * rounding works on the exact value and halves go away from zero. decompose() splits the float
 * into an integer and a power of two. write_fixed() then scales and rounds in 64 bits when the
 * exponent is negative and expands larger integers through ExactDecimal, while write_exponent()
 * uses ExactDecimal for any finite value but zero. ExactDecimal in turn computes on DecimalLimbs.
 * The writers put characters at `out` and return one past the last, with no terminating null; the
 * caller provides the room.
 */
#include "exact_format.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>

namespace grades {
namespace {

// |value| = significand × 2^exponent for a finite value.
struct Binary32 {
    bool negative = false;
    bool is_nan = false;
    bool is_infinite = false;
    std::uint32_t significand = 0;
    int exponent = 0;
};

Binary32 decompose(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const auto biased_exponent = static_cast<int>((bits >> 23) & 0xFFu);
    const std::uint32_t fraction = bits & 0x7FFFFFu;
    Binary32 parts;
    parts.negative = (bits >> 31) != 0;
    if (biased_exponent == 0xFF) {
        parts.is_nan = fraction != 0;
        parts.is_infinite = fraction == 0;
    } else if (biased_exponent == 0) {
        parts.significand = fraction;
        // Zero and subnormals have no implicit leading bit, and share the exponent of the smallest
        // normal numbers, 1 - 150 = -149.
        parts.exponent = -149;
    } else {
        parts.significand = fraction | 0x800000u;
        // 150 is the bias of 127 plus the 23 fraction bits, which count as an integer here: 1.0
        // has a biased exponent of 127 and becomes 0x800000 × 2^-23.
        parts.exponent = biased_exponent - 150;
    }
    return parts;
}

char* write_text(char* out, std::string_view text)
{
    return std::copy(text.begin(), text.end(), out);
}

// At least `min_digits` digits, with leading zeros.
char* write_digits(char* out, std::uint64_t value, int min_digits)
{
    // The largest 64-bit value has 20 digits; min_digits must not ask for more.
    std::array<char, 20> reversed;
    int count = 0;
    do {
        reversed[static_cast<std::size_t>(count++)] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count < min_digits) {
        reversed[static_cast<std::size_t>(count++)] = '0';
    }
    while (count > 0) {
        *out++ = reversed[static_cast<std::size_t>(--count)];
    }
    return out;
}

// A natural number in base 10^9 limbs, least significant first. Large enough for
// every binary32 value scaled to an integer: (2^24 - 1) × 5^149 has 112 digits.
class DecimalLimbs {
public:
    static constexpr std::uint32_t BASE = 1'000'000'000;
    static constexpr int DIGITS_PER_LIMB = 9;
    // 13 limbs of 9 digits hold 117, enough for the 112 above; a wider range of values would need
    // more limbs.
    static constexpr int CAPACITY = 13;

    explicit DecimalLimbs(std::uint32_t value)
    {
        limbs_[0] = value % BASE;
        limbs_[1] = value / BASE;
        size_ = limbs_[1] != 0 ? 2 : 1;
    }

    void multiply_by_power_of_two(int exponent)
    {
        for (; exponent >= 31; exponent -= 31) {
            multiply(std::uint32_t{1} << 31);
        }
        multiply(std::uint32_t{1} << exponent);
    }

    void multiply_by_power_of_five(int exponent)
    {
        // The largest power of five within multiply()'s limit of 2^31; 5^14 would not even fit 32
        // bits.
        constexpr std::uint32_t FIVE_TO_THE_13TH = 1'220'703'125;
        for (; exponent >= 13; exponent -= 13) {
            multiply(FIVE_TO_THE_13TH);
        }
        std::uint32_t factor = 1;
        for (; exponent > 0; --exponent) {
            factor *= 5;
        }
        multiply(factor);
    }

    // Writes the digits without leading zeros; returns one past the last.
    char* write_all_digits(char* out) const
    {
        // Only the top limb goes without leading zeros: limbs 5 and 2, least significant first,
        // give 2000000005.
        out = write_digits(out, limbs_[static_cast<std::size_t>(size_ - 1)], 1);
        for (int i = size_ - 2; i >= 0; --i) {
            out = write_digits(out, limbs_[static_cast<std::size_t>(i)], DIGITS_PER_LIMB);
        }
        return out;
    }

private:
    // factor <= 2^31, so limb × factor + carry stays below 2^62.
    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (int i = 0; i < size_; ++i) {
            auto& limb = limbs_[static_cast<std::size_t>(i)];
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product % BASE);
            carry = product / BASE;
        }
        // The last carry can be more than one limb holds: 999,999,999 × 2^31 leaves 2,147,483,645,
        // which fills two.
        while (carry != 0) {
            limbs_[static_cast<std::size_t>(size_++)] = static_cast<std::uint32_t>(carry % BASE);
            carry /= BASE;
        }
    }

    std::array<std::uint32_t, CAPACITY> limbs_{};
    int size_ = 0;
};

// The exact decimal expansion of significand × 2^exponent, for significand > 0.
class ExactDecimal {
public:
    static constexpr int CAPACITY = DecimalLimbs::CAPACITY * DecimalLimbs::DIGITS_PER_LIMB;

    ExactDecimal(std::uint32_t significand, int exponent)
    {
        // Taking out the twos keeps the number short, and turns a whole value such as 6 into 6 ×
        // 2^0, which needs no fives.
        while (exponent < 0 && significand % 2 == 0) {
            significand /= 2;
            ++exponent;
        }
        DecimalLimbs number(significand);
        int scale = 0;  // value = number × 10^scale
        if (exponent >= 0) {
            number.multiply_by_power_of_two(exponent);
        } else {
            // m × 2^-k = m × 5^k × 10^-k
            number.multiply_by_power_of_five(-exponent);
            scale = exponent;
        }
        count_ = static_cast<int>(number.write_all_digits(digits_.data()) - digits_.data());
        // 0.375 is 3 × 2^-3, so number is 3 × 125 = 375 and scale is -3; its first digit stands at
        // place 2 - 3 = -1.
        leading_place_ = count_ - 1 + scale;
    }

    // Most significant first, with no leading zeros.
    std::string_view digits() const { return {digits_.data(), static_cast<std::size_t>(count_)}; }

    // The power of ten of the first digit.
    int leading_place() const { return leading_place_; }

private:
    std::array<char, CAPACITY> digits_{};
    int count_ = 0;
    int leading_place_ = 0;
};

inline constexpr std::array<std::uint64_t, MAX_FIXED_DECIMALS + 1> POWERS_OF_TEN = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

// significand × 2^exponent × 10^decimals for exponent < 0, rounded half away from
// zero. Exact, since significand × 10^9 < 2^54 fits the 64 bits.
std::uint64_t scaled_and_rounded(std::uint32_t significand, int exponent, int decimals)
{
    const std::uint64_t scaled = significand * POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
    const int shift = -exponent;
    // Shifting 64 bits by 64 or more is undefined, so these values are answered here: with scaled
    // below 2^54, they round to 0.
    if (shift >= 64) {
        return 0;  // below one half
    }
    // 0.125 at two decimals is 2^23 × 100 over 2^26: the quotient is 12, the remainder exactly
    // half, and the result 13.
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const std::uint64_t fraction = scaled & ((half << 1) - 1);
    return (scaled >> shift) + (fraction >= half ? 1 : 0);
}

// Writes `scaled` / 10^decimals with all `decimals` digits after the point.
char* write_scaled(char* out, std::uint64_t scaled, int decimals)
{
    const std::uint64_t unit = POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
    out = write_digits(out, scaled / unit, 1);
    if (decimals > 0) {
        *out++ = '.';
        // The padding keeps the zeros after the point: 5 at two decimals is 0.05.
        out = write_digits(out, scaled % unit, decimals);
    }
    return out;
}

char* write_unpadded_fixed(char* out, float value, int decimals)
{
    const Binary32 parts = decompose(value);
    if (parts.is_nan) {
        return write_text(out, "nan");
    }
    // The sign is written before any rounding, so -0.0 and negative values that round to zero keep
    // their minus.
    if (parts.negative) {
        *out++ = '-';
    }
    if (parts.is_infinite) {
        return write_text(out, "inf");
    }
    // Zero has exponent -149 and comes this way, so ExactDecimal below gets the significand above
    // 0 that it requires.
    if (parts.exponent < 0) {
        return write_scaled(out, scaled_and_rounded(parts.significand, parts.exponent, decimals),
                            decimals);
    }
    // An integer: every decimal is zero.
    const ExactDecimal exact(parts.significand, parts.exponent);
    out = write_text(out, exact.digits());
    if (decimals > 0) {
        *out++ = '.';
        out = std::fill_n(out, decimals, '0');
    }
    return out;
}

// Adds one unit in the last place; true when it carries out of the first digit.
template <std::size_t N>
bool increment(std::array<char, N>& digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    return true;
}

}  // namespace

char* write_fixed(char* out, float value, int decimals, int width)
{
    char* const end = write_unpadded_fixed(out, value, decimals);
    const auto length = static_cast<int>(end - out);
    if (length >= width) {
        return end;
    }
    const int padding = width - length;
    // The text moves right within the same buffer; copying from the back keeps overlapping
    // characters from being overwritten before they are read.
    std::copy_backward(out, end, end + padding);
    std::fill_n(out, padding, ' ');
    return end + padding;
}

char* write_exponent(char* out, float value)
{
    const Binary32 parts = decompose(value);
    if (parts.is_nan) {
        return write_text(out, "nan");
    }
    if (parts.negative) {
        *out++ = '-';
    }
    if (parts.is_infinite) {
        return write_text(out, "inf");
    }

    constexpr std::size_t SIGNIFICANT_DIGITS = 7;
    std::array<char, SIGNIFICANT_DIGITS> significant;
    significant.fill('0');
    int exponent10 = 0;
    // Zero has no first digit to place and comes out as 0.000000e+00.
    if (parts.significand != 0) {
        const ExactDecimal exact(parts.significand, parts.exponent);
        const std::string_view digits = exact.digits();
        exponent10 = exact.leading_place();
        // An expansion shorter than seven digits keeps the zeros filled in above. 1234567.5 has
        // eight, 12345675: the last one rounds the others up to 1.234568e+06.
        std::copy_n(digits.begin(), std::min(digits.size(), SIGNIFICANT_DIGITS), significant.begin());
        // The expansion is exact, so a next digit of 5 or more means at least one half.
        if (digits.size() > SIGNIFICANT_DIGITS && digits[SIGNIFICANT_DIGITS] >= '5' &&
            increment(significant)) {
            // All seven digits were 9 and are now 0, so 9999999 becomes 1000000 with the exponent
            // one higher.
            significant.front() = '1';
            ++exponent10;
        }
    }

    *out++ = significant.front();
    *out++ = '.';
    out = std::copy(significant.begin() + 1, significant.end(), out);
    *out++ = 'e';
    *out++ = exponent10 < 0 ? '-' : '+';
    return write_digits(out, static_cast<std::uint64_t>(exponent10 < 0 ? -exponent10 : exponent10), 2);
}

}  // namespace grades
