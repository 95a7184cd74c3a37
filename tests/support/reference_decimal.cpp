/*
 * Writes binary32 values as fixed and exponent text using only digit-string arithmetic, so the
 * results can be compared with another formatter. A finite value is first expanded into every one
 * of its decimal digits, then rounded once to the digits wanted, and only then given its sign,
 * point and exponent or padding. As nothing is lost before that single rounding, the first dropped
 * digit decides it, and exact ties go away from zero.
 */
#include "reference_decimal.hpp"

#include "binary32.hpp"

#include <cmath>
#include <cstdint>
#include <string>

namespace grades::testing {
namespace {

// |value| = digits / 10^fraction_length.
struct Expansion {
    // May begin with zeros, and is always longer than fraction_length, since each halving adds one
    // digit to both.
    std::string digits;
    std::size_t fraction_length = 0;
};

std::string doubled(const std::string& digits)
{
    std::string result(digits.size(), '0');
    int carry = 0;
    for (std::size_t i = digits.size(); i-- > 0;) {
        const int d = (digits[i] - '0') * 2 + carry;
        result[i] = static_cast<char>('0' + d % 10);
        carry = d / 10;
    }
    return carry != 0 ? "1" + result : result;
}

// Halving a number of n decimals gives one of n + 1 decimals.
std::string halved(const std::string& digits)
{
    std::string result;
    int remainder = 0;
    // The added zero takes up the last remainder: "5" becomes "25", read with one more decimal.
    for (const char c : digits + "0") {
        const int d = remainder * 10 + (c - '0');
        result += static_cast<char>('0' + d / 2);
        remainder = d % 2;
    }
    return result;
}

// Takes finite values only; an exponent field of 255 would be expanded like any other number.
Expansion expand(float value)
{
    const std::uint32_t bits = bits_of(value) & 0x7FFFFFFFu;
    const std::uint32_t biased = bits >> 23;
    const std::uint32_t significand = biased == 0 ? bits & 0x7FFFFFu : (bits & 0x7FFFFFu) | 0x800000u;
    // Subnormals have no hidden bit and share the exponent -149. For 1.0 the field is 127, giving
    // 2^23 × 2^-23 and so 23 halvings.
    int exponent = biased == 0 ? -149 : static_cast<int>(biased) - 150;
    Expansion expansion{std::to_string(significand), 0};
    for (; exponent > 0; --exponent) {
        expansion.digits = doubled(expansion.digits);
    }
    for (; exponent < 0; ++exponent) {
        expansion.digits = halved(expansion.digits);
        ++expansion.fraction_length;
    }
    return expansion;
}

// Keeps `kept` leading digits, adding one when the next digit is 5 or more.
std::string rounded(const std::string& digits, std::size_t kept)
{
    std::string result = digits.substr(0, kept);
    if (kept < digits.size() && digits[kept] >= '5') {
        std::size_t i = result.size();
        while (i > 0 && result[i - 1] == '9') {
            result[--i] = '0';
        }
        // All kept digits were nines, so the result is one digit longer than `kept`.
        if (i == 0) {
            result.insert(result.begin(), '1');
        } else {
            ++result[i - 1];
        }
    }
    return result;
}

std::string strip_leading_zeros(const std::string& digits, std::size_t keep_at_least)
{
    std::size_t start = 0;
    while (start + keep_at_least < digits.size() && digits[start] == '0') {
        ++start;
    }
    return digits.substr(start);
}

std::string special_text(float value)
{
    if (std::isnan(value)) {
        return "nan";
    }
    return std::signbit(value) ? "-inf" : "inf";
}

}  // namespace

std::string reference_fixed(float value, int decimals, int width)
{
    std::string text;
    if (!std::isfinite(value)) {
        text = special_text(value);
    } else {
        Expansion expansion = expand(value);
        const auto wanted = static_cast<std::size_t>(decimals);
        while (expansion.fraction_length < wanted) {
            expansion.digits += '0';
            ++expansion.fraction_length;
        }
        const std::size_t integer_length = expansion.digits.size() - expansion.fraction_length;
        // The extra leading zero absorbs a carry, so the point stays in place: 9.96 to one decimal
        // goes from "099" to "100", giving "10.0".
        std::string digits = rounded("0" + expansion.digits, 1 + integer_length + wanted);
        digits = strip_leading_zeros(digits, wanted + 1);
        const std::size_t point = digits.size() - wanted;
        text = std::signbit(value) ? "-" : "";
        text += digits.substr(0, point);
        if (decimals > 0) {
            text += "." + digits.substr(point);
        }
    }
    if (text.size() < static_cast<std::size_t>(width)) {
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string reference_exponent(float value)
{
    if (!std::isfinite(value)) {
        return special_text(value);
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    // Zero has no nonzero digit to lead the significand.
    if (value == 0.0f) {
        return sign + "0.000000e+00";
    }
    const Expansion expansion = expand(value);
    const std::string digits = strip_leading_zeros(expansion.digits, 1);
    // For 0.25, 25 digits remain with 25 decimals, giving -1.
    int exponent = static_cast<int>(digits.size()) - 1 - static_cast<int>(expansion.fraction_length);
    std::string significant = rounded(digits + "0000000", 7);
    // Rounding 9.9999999 carries into an eighth digit; the dropped one is a zero.
    if (significant.size() > 7) {
        significant.pop_back();
        ++exponent;
    }
    const int magnitude = std::abs(exponent);
    return sign + significant.substr(0, 1) + "." + significant.substr(1) + "e" + (exponent < 0 ? "-" : "+") +
           (magnitude < 10 ? "0" : "") + std::to_string(magnitude);
}

}  // namespace grades::testing
