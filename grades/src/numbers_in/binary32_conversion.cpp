#include "numbers_in/binary32_conversion.hpp"

#include "base/assert.hpp"
#include "base/binary32.hpp"
#include "base/byte_scan.hpp"
#include "base/powers_of_ten.hpp"
#include "numbers_in/big_natural.hpp"
#include "numbers_in/significant_digits.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace grades::internal {
namespace {

// value = numerator × 10^exponent = numerator / 5^k × 2^-k for a negative
// exponent -k, or numerator × 10^exponent / 1 otherwise; 64 quotient bits by
// long division and a sticky remainder are enough for the final rounding.
float long_division(bool negative, BigNatural numerator, int exponent)
{
    BigNatural denominator;
    denominator.multiply_add(1, 1);
    for (int i = 0; i < exponent; ++i) {
        numerator.multiply_add(10, 0);
    }
    for (int i = 0; i > exponent; --i) {
        denominator.multiply_add(5, 0);
    }

    // Scale to denominator <= numerator < 2 × denominator.
    int binary_exponent = numerator.bit_length() - denominator.bit_length();
    if (binary_exponent >= 0) {
        denominator.shift_left(binary_exponent);
    } else {
        numerator.shift_left(-binary_exponent);
    }
    if (!(numerator >= denominator)) {
        numerator.shift_left(1);
        --binary_exponent;
    }

    std::uint64_t quotient = 0;
    for (int bit = 0; bit < 64; ++bit) {
        const bool one = numerator >= denominator;
        if (one) {
            numerator.subtract(denominator);
        }
        quotient = (quotient << 1) | (one ? 1 : 0);
        numerator.shift_left(1);
    }
    const int power_of_two = std::min(exponent, 0);
    return round_to_binary32(negative, quotient, binary_exponent - 63 + power_of_two, !numerator.is_zero());
}

}  // namespace

float exact_decimal_to_binary32(bool negative, const DecimalDigits& number)
{
    SignificantDigits<BigNatural, 10, EXACT_KEPT_DIGITS> digits;
    digits.take_run(number.integer_digits.data(), number.integer_digits.data() + number.integer_digits.size());
    digits.take_run(number.fraction_digits.data(), number.fraction_digits.data() + number.fraction_digits.size());
    BigNatural numerator = digits.value();
    int count = digits.kept();
    std::int64_t exponent =
        number.exponent - static_cast<std::int64_t>(number.fraction_digits.size()) + digits.dropped();
    if (digits.truncated()) {
        numerator.multiply_add(10, 1);
        ++count;
        --exponent;
    }
    if (count == 0) {
        return with_sign(negative, 0);
    }
    // 10^(count - 1 + exponent) <= value < 10^(count + exponent)
    if (count - 1 + exponent >= 39) {
        return with_sign(negative, FLOAT_INFINITY_BITS);  // at least 1e39, beyond FLT_MAX
    }
    if (count + exponent <= -46) {
        return with_sign(negative, 0);  // below 1e-46, under half the smallest subnormal
    }
    return long_division(negative, numerator, static_cast<int>(exponent));
}

float round_to_binary32(bool negative, std::uint64_t mantissa, std::int64_t exponent, bool sticky)
{
    if (mantissa == 0) {
        return with_sign(negative, 0);
    }
    const int leading_zeros = std::countl_zero(mantissa);
    mantissa <<= leading_zeros;
    const std::int64_t last_bit = exponent - leading_zeros;  // place of the mantissa's last bit
    const std::int64_t top = last_bit + 63;  // 2^top <= value < 2^(top + 1)
    if (top > FLOAT_BIAS) {
        return with_sign(negative, FLOAT_INFINITY_BITS);
    }
    // The last kept bit is worth 2^(top - 23) in a normal result, 2^-149 in a subnormal one.
    const std::int64_t kept_last_bit = std::max<std::int64_t>(top - FLOAT_MANTISSA_BITS, FLOAT_MIN_EXPONENT);
    const std::int64_t shift = kept_last_bit - last_bit;
    if (shift > 64) {
        return with_sign(negative, 0);  // below half the smallest subnormal
    }
    std::uint64_t kept = shift == 64 ? 0 : mantissa >> shift;
    const std::uint64_t dropped = shift == 64 ? mantissa : mantissa & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (dropped > half || (dropped == half && (sticky || (kept & 1) != 0))) {
        ++kept;
    }
    // A normal result's leading bit lands in the exponent field, adding one to
    // it, so a carry into the next binade, or on to infinity, needs no case of its own.
    constexpr int LOWEST_NORMAL_TOP = 1 - FLOAT_BIAS;
    const std::uint64_t exponent_field =
        top >= LOWEST_NORMAL_TOP ? static_cast<std::uint64_t>(top + FLOAT_BIAS - 1) << FLOAT_MANTISSA_BITS : 0;
    return with_sign(negative, static_cast<std::uint32_t>(exponent_field + kept));
}

}  // namespace grades::internal
