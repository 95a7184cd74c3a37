/*
 * Expands a binary32 value into its exact decimal digits with integer arithmetic alone. The
 * constructor rewrites the value as a natural number times a power of ten, builds that number by
 * repeated small multiplications of its limbs, and writes it out from the top limb down. The power
 * of ten does not touch the digits; it only shifts the place recorded for the first one.
 */
#include "numbers_out/exact_decimal.hpp"

#include "base/assert.hpp"
#include "base/binary32.hpp"
#include "numbers_out/digit_writing.hpp"

#include <cstddef>

namespace grades::internal {
namespace {

// A natural number in base 10^9 limbs, least significant first. Large enough for
// every binary32 value scaled to an integer: (2^24 - 1) × 5^149 has 112 digits.
class DecimalLimbs {
public:
    static constexpr std::uint32_t BASE = 1'000'000'000;
    static constexpr int DIGITS_PER_LIMB = 9;
    // Twelve limbs would hold only 108 digits, too few for the longest number.
    static constexpr int CAPACITY = 13;

    explicit DecimalLimbs(std::uint32_t value)
    {
        limbs_[0] = value % BASE;
        limbs_[1] = value / BASE;
        size_ = limbs_[1] != 0 ? 2 : 1;
    }

    void multiply_by_power_of_two(int exponent)
    {
        // 2^31 is the largest factor that multiply allows, so an exponent of 104 takes three such
        // steps and a last one by 2^11.
        for (; exponent >= 31; exponent -= 31) {
            multiply(std::uint32_t{1} << 31);
        }
        multiply(std::uint32_t{1} << exponent);
    }

    void multiply_by_power_of_five(int exponent)
    {
        // The largest power of five below 2^31; the at most 12 factors left over also fit in 32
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
        const std::uint32_t top = limbs_[static_cast<std::size_t>(size_ - 1)];
        out = write_digits(out, top, digit_count(top));
        // Limbs below the top one keep their leading zeros: limbs 1 and 5 stand for 1000000005.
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
        // The carry can exceed one limb, so up to two are added. Stopping at zero keeps the top
        // limb nonzero, which the writing of digits relies on.
        while (carry != 0) {
            GRADES_ASSERT(size_ < CAPACITY);
            limbs_[static_cast<std::size_t>(size_++)] = static_cast<std::uint32_t>(carry % BASE);
            carry /= BASE;
        }
    }

    std::array<std::uint32_t, CAPACITY> limbs_{};
    int size_ = 0;
};

// The digits are written into the caller's array without a length check, so it must hold every
// limb in full.
static_assert(ExactDecimal::CAPACITY == DecimalLimbs::CAPACITY * DecimalLimbs::DIGITS_PER_LIMB);

}  // namespace

ExactDecimal::ExactDecimal(std::uint32_t significand, int exponent)
{
    GRADES_ASSERT(significand > 0 && significand < (std::uint32_t{1} << (FLOAT_MANTISSA_BITS + 1)) &&
                  exponent >= FLOAT_MIN_EXPONENT && exponent <= FLOAT_BIAS - FLOAT_MANTISSA_BITS);
    // Removing factors of two first avoids needless trailing zeros: 0.5 arrives as 2^23 × 2^-24,
    // becomes 1 × 2^-1 and gives the single digit 5 rather than 5 and 23 zeros.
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
    // For 6.25 the number is 625 and the scale -2, so the first digit has place 3 - 1 - 2 = 0, the
    // units.
    leading_place_ = count_ - 1 + scale;
}

}  // namespace grades::internal
