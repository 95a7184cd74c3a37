#include "numbers_in/binary32_conversion.hpp"

#include "base/binary32.hpp"
#include "base/byte_scan.hpp"
#include "numbers_in/big_natural.hpp"
#include "numbers_in/common_forms.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

namespace grades::internal {
namespace {

// A decimal number as significant digits × 10^exponent, without leading or trailing zeros.
struct SignificantDigits {
    // Every value halfway between two binary32 values has at most 113
    // significant digits, so the digits past the 120th only matter as a whole:
    // whether any of them is nonzero, which an extra digit 1 stands for.
    static constexpr int KEPT_DIGITS = 120;

    std::array<std::uint8_t, KEPT_DIGITS + 1> digits{};
    int count = 0;
    std::int64_t exponent = 0;
    bool dropped_nonzero = false;

    // Takes the next digit; `in_fraction` when it lies after the point.
    void take(char digit, bool in_fraction)
    {
        const auto value = static_cast<std::uint8_t>(digit_value(digit));
        if (count == 0 && value == 0) {
            exponent -= in_fraction ? 1 : 0;
        } else if (count < KEPT_DIGITS) {
            digits[static_cast<std::size_t>(count++)] = value;
            exponent -= in_fraction ? 1 : 0;
        } else {
            dropped_nonzero = dropped_nonzero || value != 0;
            exponent += in_fraction ? 0 : 1;
        }
    }

    void finish(std::int64_t explicit_exponent)
    {
        exponent += explicit_exponent;
        if (dropped_nonzero) {
            digits[static_cast<std::size_t>(count++)] = 1;
            --exponent;
        }
        while (count > 0 && digits[static_cast<std::size_t>(count - 1)] == 0) {
            --count;
            ++exponent;
        }
    }
};

SignificantDigits significant_digits(const DecimalDigits& number)
{
    SignificantDigits digits;
    for (const char c : number.integer_digits) {
        digits.take(c, false);
    }
    for (const char c : number.fraction_digits) {
        digits.take(c, true);
    }
    digits.finish(number.exponent);
    return digits;
}

// value = numerator / 5^k × 2^-k for a negative exponent -k, or numerator
// × 10^exponent / 1 otherwise; 64 quotient bits by long division and a sticky
// remainder are enough for the final rounding.
float long_division(bool negative, const SignificantDigits& number, int exponent)
{
    BigNatural numerator;
    for (int i = 0; i < number.count; ++i) {
        numerator.multiply_add(10, number.digits[static_cast<std::size_t>(i)]);
    }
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

// The first 15 significant digits w of a longer decimal, and the power of ten
// of the last of them: the value is w × 10^power exactly when `exact`, else
// strictly between that and (w + 1) × 10^power.
struct LeadingFifteen {
    std::uint64_t digits = 0;
    std::int64_t power = 0;
    bool exact = true;
};

LeadingFifteen leading_fifteen(const DecimalDigits& number)
{
    constexpr int KEPT = 15;  // below 2^53 with one more added
    LeadingFifteen leading;
    int kept = 0;
    std::int64_t after_kept = 0;  // digits after the last kept one
    const auto take = [&](char c) {
        if (kept < KEPT) {
            if (kept > 0 || c != '0') {
                leading.digits = leading.digits * 10 + digit_value(c);
                ++kept;
            }
            return;
        }
        ++after_kept;
        leading.exact = leading.exact && c == '0';
    };
    for (const char c : number.integer_digits) {
        take(c);
    }
    for (const char c : number.fraction_digits) {
        take(c);
    }
    leading.power = number.exponent - static_cast<std::int64_t>(number.fraction_digits.size()) + after_kept;
    return leading;
}

}  // namespace

float bracketed_decimal_to_binary32(const DecimalDigits& number)
{
    const LeadingFifteen leading = leading_fifteen(number);
    const float low = convert_in_one_operation(leading.digits, leading.power);
    if (leading.exact) {
        return low;
    }
    const float high = convert_in_one_operation(leading.digits + 1, leading.power);
    return low == high ? low : NOT_CONVERTED;  // NaN for either end, too
}

float exact_decimal_to_binary32(bool negative, const DecimalDigits& number)
{
    const SignificantDigits digits = significant_digits(number);
    if (digits.count == 0) {
        return with_sign(negative, 0);
    }
    // 10^(count - 1 + exponent) <= value < 10^(count + exponent)
    if (digits.count - 1 + digits.exponent >= 39) {
        return with_sign(negative, FLOAT_INFINITY_BITS);  // at least 1e39, beyond FLT_MAX
    }
    if (digits.count + digits.exponent <= -46) {
        return with_sign(negative, 0);  // below 1e-46, under half the smallest subnormal
    }
    return long_division(negative, digits, static_cast<int>(digits.exponent));
}

float decimal_to_binary32(bool negative, const DecimalDigits& number)
{
    const float bracketed = bracketed_decimal_to_binary32(number);
    if (std::isnan(bracketed)) {
        return exact_decimal_to_binary32(negative, number);
    }
    return negative ? -bracketed : bracketed;
}

float plain_decimal::convert_slowly(const char* integer, std::ptrdiff_t integer_count, const char* fraction,
                                    std::ptrdiff_t fraction_count, std::int64_t exponent)
{
    return decimal_to_binary32(false, {{integer, static_cast<std::size_t>(integer_count)},
                                       {fraction, static_cast<std::size_t>(fraction_count)},
                                       exponent});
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
