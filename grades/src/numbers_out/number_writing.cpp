/*
 * Turns a float into fixed-point or exponent text at the start of a caller's buffer and returns
 * one past the last character, with no terminator added. Fixed-point text tries a shortcut for one
 * decimal first, then a scaled 64-bit integer for values with a fractional part, and last an exact
 * digit expansion for integers. Exponent text of a nonzero finite value starts from the exact
 * expansion and is rounded here to seven digits. The fixed-point writers work out the whole length
 * before writing, because padding goes in front of the sign.
 */
#include "numbers_out/number_writing.hpp"

#include "base/assert.hpp"
#include "base/binary32.hpp"
#include "base/powers_of_ten.hpp"
#include "numbers_out/digit_writing.hpp"
#include "numbers_out/exact_decimal.hpp"
#include "numbers_out/fixed_point.hpp"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

namespace grades::internal {
namespace {

// |value| = significand × 2^exponent for a finite value.
struct Binary32 {
    bool negative = false;
    bool is_nan = false;
    bool is_infinite = false;
    // Stays 0, like the exponent, for a NaN or an infinity, so the two flags must be tested before
    // either number is used.
    std::uint32_t significand = 0;
    int exponent = 0;
};

Binary32 decompose(float value)
{
    const Binary32Fields fields = fields_of(value);
    Binary32 parts;
    parts.negative = fields.sign;
    // An exponent of all ones marks a NaN or an infinity, told apart by the mantissa. Returning
    // here keeps both away from value_of.
    if (fields.ieee_exponent == FLOAT_EXPONENT_ALL_ONES) {
        parts.is_nan = fields.ieee_mantissa != 0;
        parts.is_infinite = fields.ieee_mantissa == 0;
        return parts;
    }
    const Binary32Value finite = value_of(fields);
    parts.significand = finite.significand;
    parts.exponent = finite.exponent;
    return parts;
}

char* write_text(char* out, std::string_view text)
{
    return std::copy(text.begin(), text.end(), out);
}

// "nan", or "inf" after the sign; the same in every conversion.
char* write_special(char* out, const Binary32& parts, int width)
{
    // The sign of a NaN is dropped, so its text has three characters whatever its sign bit.
    if (parts.is_nan) {
        return write_text(write_padding(out, width, 3), "nan");
    }
    out = write_padding(out, width, parts.negative ? 4 : 3);
    if (parts.negative) {
        *out++ = '-';
    }
    return write_text(out, "inf");
}

// A value with a fractional part: `scaled` / 10^decimals, all decimals written.
char* write_scaled(char* out, bool negative, std::uint64_t scaled, int decimals, int width)
{
    // `decimals` indexes the table directly, so it must already be in range. With scaled 1234 and
    // 2 decimals, unit is 100, whole is 12 and the length is 2 + 1 + 2 = 5, for "12.34".
    const std::uint64_t unit = POWERS_OF_TEN[static_cast<std::size_t>(decimals)];
    const std::uint64_t whole = scaled / unit;
    const int whole_digits = digit_count(whole);
    const int length = (negative ? 1 : 0) + whole_digits + (decimals > 0 ? 1 + decimals : 0);
    out = write_padding(out, width, length);
    // The sign comes from the value and not from `scaled`, so a small negative value that rounds
    // to zero keeps its minus.
    if (negative) {
        *out++ = '-';
    }
    out = write_digits(out, whole, whole_digits);
    if (decimals > 0) {
        *out++ = '.';
        // The remainder is written with a fixed number of digits to keep its leading zeros: 1205
        // with 2 decimals leaves 5, written as "05".
        out = write_digits(out, scaled - whole * unit, decimals);
    }
    return out;
}

// An integer: its exact digits, then zeros for every decimal.
char* write_integer(char* out, const Binary32& parts, int decimals, int width)
{
    const ExactDecimal exact(parts.significand, parts.exponent);
    const std::string_view digits = exact.digits();
    // For -1024 with 2 decimals this is 1 + 4 + 3 = 8, the length of "-1024.00".
    const int length = (parts.negative ? 1 : 0) + static_cast<int>(digits.size()) + (decimals > 0 ? 1 + decimals : 0);
    out = write_padding(out, width, length);
    if (parts.negative) {
        *out++ = '-';
    }
    out = write_text(out, digits);
    if (decimals > 0) {
        *out++ = '.';
        // An integer has nothing after the point, so these zeros are exact and no rounding is
        // needed.
        out = std::fill_n(out, decimals, '0');
    }
    return out;
}

// Adds one unit in the last place; true when it carries out of the first digit.
template <std::size_t N>
bool increment(std::array<char, N>& digits)
{
    // Works from the last digit to the first, turning nines into zeros until a digit can take the
    // carry: 1299999 becomes 1300000 and the result is false.
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return false;
        }
        *it = '0';
    }
    // Every digit was a nine and is now zero; the caller has to put the leading 1 in place.
    return true;
}

// Every value, in any form.
[[gnu::noinline]] char* write_any_fixed(char* out, float value, int decimals, int width)
{
    // Rounding is finished before write_scaled measures its text, so a carry into a new digit is
    // counted: 9.96 at one decimal arrives as 100 and becomes "10.0". Values that give nothing
    // here are handled below.
    if (const auto fractional = fractional_value(value)) {
        return write_scaled(out, fractional->negative,
                            scaled_and_rounded(fractional->significand, fractional->exponent, decimals), decimals,
                            width);
    }
    const Binary32 parts = decompose(value);
    if (parts.is_nan || parts.is_infinite) {
        return write_special(out, parts, width);
    }
    return write_integer(out, parts, decimals, width);
}

}  // namespace

char* write_fixed(std::span<char> room, float value, int decimals, int width)
{
    GRADES_ASSERT(decimals >= 0 && decimals <= MAX_FIXED_DECIMALS && width >= 0 && width <= MAX_FIELD_WIDTH &&
                  room.size() >= FORMAT_CAPACITY);
    // The shortcut covers only some values at one decimal; NO_TENTHS sends the others to the
    // general route.
    if (decimals == 1) {
        if (const std::uint32_t tenths = small_tenths(value); tenths != NO_TENTHS) {
            return write_small_tenths(room, tenths, width);
        }
    }
    return write_any_fixed(room.data(), value, decimals, width);
}

char* write_exponent(std::span<char> room, float value)
{
    GRADES_ASSERT(room.size() >= FORMAT_CAPACITY);
    char* out = room.data();
    const Binary32 parts = decompose(value);
    if (parts.is_nan || parts.is_infinite) {
        // Width 0 asks for no padding, as exponent text has no field width.
        return write_special(out, parts, 0);
    }
    // Tested before the significand, so a negative zero is written with its minus.
    if (parts.negative) {
        *out++ = '-';
    }

    constexpr std::size_t SIGNIFICANT_DIGITS = 7;
    std::array<char, SIGNIFICANT_DIGITS> significant;
    // Fills the places that a short expansion leaves open: 1024 has four digits and becomes
    // 1.024000e+03.
    significant.fill('0');
    int exponent10 = 0;
    // Zero has no leading digit to place, so it skips the expansion and keeps seven zeros and
    // exponent 0.
    if (parts.significand != 0) {
        const ExactDecimal exact(parts.significand, parts.exponent);
        const std::string_view digits = exact.digits();
        exponent10 = exact.leading_place();
        // Further digits are cut off here and only the first of them decides the rounding.
        // 16777216 gives 1677721 with a next digit of 6, so the result is 1.677722e+07.
        std::copy_n(digits.begin(), std::min(digits.size(), SIGNIFICANT_DIGITS), significant.begin());
        // The expansion is exact, so a next digit of 5 or more means at least one half.
        if (digits.size() > SIGNIFICANT_DIGITS && digits[SIGNIFICANT_DIGITS] >= '5' && increment(significant)) {
            // The carry left seven zeros, so 9999999 becomes 1000000 and the exponent rises by one
            // to match.
            significant.front() = '1';
            ++exponent10;
        }
    }

    *out++ = significant.front();
    *out++ = '.';
    out = std::copy(significant.begin() + 1, significant.end(), out);
    *out++ = 'e';
    *out++ = exponent10 < 0 ? '-' : '+';
    const auto magnitude = static_cast<std::uint64_t>(exponent10 < 0 ? -exponent10 : exponent10);
    // The exponent has at least two digits, so 3 is written as "03".
    return write_digits(out, magnitude, std::max(2, digit_count(magnitude)));
}

}  // namespace grades::internal
