#pragma once

#include "base/assert.hpp"
#include "base/byte_scan.hpp"
#include "base/powers_of_ten.hpp"
#include "grades/list_format.hpp"
#include "numbers_in/binary32_conversion.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The numbers of list files in their common forms, read in one pass, two
// words at a time, with no bound but the bytes the reading may touch: an
// integer of up to 15 digits; a decimal of up to 15 digits, at most 7 of them
// before its point, with an exponent part of up to three digits. A decimal
// whose digits go on past the fifteenth is read on, once, up to a bound that
// its caller gives. Each gives where its form ends, for the caller to judge
// what follows.
namespace grades::internal {

// The bytes from a number's start that reading it may touch, whatever they
// hold, and that a caller gives at least: the common forms touch 23 at most,
// the longer decimals no more than they are given (ReadSpan computes both).
inline constexpr std::ptrdiff_t PLAIN_SPAN = 32;

// '+' and '-' are 0x2B and 0x2D: the only bytes that differ from '+' in bit 1 alone, if at all.
inline const char* after_sign(const char* next)
{
    return next + ((static_cast<unsigned char>(*next - '+') & 0xFDu) == 0 ? 1 : 0);
}

// The value of the first `count` (0 to 8) digit values of a word.
constexpr std::uint64_t leading_digits_value(std::uint64_t values, std::ptrdiff_t count)
{
    return count == 0 ? 0 : digits_value(values, count);
}

// The value of the first `count` (0 to 16) digit values of two words, `low` first.
constexpr std::uint64_t leading_digits_value(std::uint64_t low, std::uint64_t high, std::ptrdiff_t count)
{
    if (count <= WORD) {
        return leading_digits_value(low, count);
    }
    return digits_value(low, WORD) * POWERS_OF_TEN[static_cast<std::size_t>(count - WORD)] +
           leading_digits_value(high, count - WORD);
}

// The digits that start 16 bytes of digit values, `low` first: their number,
// 0 to 16, and their value.
struct DigitRun {
    std::ptrdiff_t count = 0;
    std::uint64_t value = 0;
};

inline DigitRun digit_run(std::uint64_t low, std::uint64_t high)
{
    const std::uint64_t others = not_digit_bits(low);
    const std::ptrdiff_t count =
        others != 0 ? first_marked_byte(others) : WORD + first_marked_byte(not_digit_bits(high));
    return {count, leading_digits_value(low, high, count)};
}

// An optionally signed integer; `end` is nullptr where the form does not start at `at`.
struct PlainInteger {
    const char* end = nullptr;
    bool negative = false;
    std::uint64_t magnitude = 0;
};

// Up to 15 digits at `digits`, which is `at` or just after its sign: 16 may go on.
inline PlainInteger read_plain_digits(const char* at, const char* digits)
{
    const DigitRun run = digit_run(digit_values(load_word(digits)), digit_values(load_word(digits + WORD)));
    if (run.count == 0 || run.count == 2 * WORD) {
        return {};
    }
    return {digits + run.count, *at == '-', run.value};
}

inline PlainInteger read_plain_integer(const char* at)
{
    return read_plain_digits(at, after_sign(at));
}

// A decimal with its value.
struct PlainDecimal {
    const char* end = nullptr;
    float value = 0.0f;
};

namespace plain_decimal {

// The most digits of a common form's exponent part.
inline constexpr std::ptrdiff_t EXPONENT_DIGITS = 3;

// The bytes from an exponent part's letter that reading it may touch: the
// letter, a sign, the digits and one more, and the byte after the number.
inline constexpr std::ptrdiff_t EXPONENT_SPAN = 2 + EXPONENT_DIGITS + 1;

// The end of an exponent part's optional sign and one to three digits at
// `at`, after its letter, whose value it stores in `exponent`; nullptr for any
// other text. The digits are read one by one: there are few, and their value
// is ready as soon as the last is.
inline const char* read_exponent(const char* at, std::int64_t& exponent)
{
    const char* const digits = after_sign(at);
    std::int64_t value = 0;
    std::ptrdiff_t count = 0;
    for (; count <= EXPONENT_DIGITS && is_digit(digits[count]); ++count) {
        value = value * 10 + digit_value(digits[count]);
    }
    if (count == 0 || count > EXPONENT_DIGITS) {
        return nullptr;
    }
    exponent = *at == '-' ? -value : value;
    return digits + count;
}

// The rest of the ladder, for a decimal of the common forms that one
// operation cannot convert: apart, and given only the text, so that the
// reader's loops keep their registers for themselves.
[[gnu::noinline]] inline float convert_past_first_rung(const char* integer, std::ptrdiff_t integer_count,
                                                       const char* fraction, std::ptrdiff_t fraction_count,
                                                       std::int64_t exponent)
{
    const DecimalDigits text{{integer, static_cast<std::size_t>(integer_count)},
                             {fraction, static_cast<std::size_t>(fraction_count)},
                             exponent};
    DecimalSignificand digits;
    digits.take_run(integer, integer + integer_count);
    digits.take_run(fraction, fraction + fraction_count);
    return convert_beyond_one_operation(decimal_number(false, digits, text));
}

// A decimal at `integer` whose digits go on at `next`, past the fifteen
// whose value is `significand`, after its point, before `fraction`: the rest
// are read once, on from there, the first 19 significant kept and the others
// only judged zero or not, then the exponent part, reading nothing at or past
// `end`. Not one where the digits reach `end` or make the number longer than
// a field may be: the general path judges those. Apart, as it is the rare
// case, and given scalars, so that the callers' registers stay theirs.
[[gnu::always_inline]] inline PlainDecimal read_long_magnitude(const char* integer, const char* fraction,
                                                               const char* next, std::uint64_t significand,
                                                               const char* end)
{
    // One byte for a sign before the number.
    constexpr auto LONGEST_DIGITS = static_cast<std::ptrdiff_t>(MAX_FIELD_LENGTH) - 1 - EXPONENT_SPAN;
    DecimalSignificand digits(significand, significand == 0 ? 0 : digit_count(significand));
    const std::ptrdiff_t room = std::min(end - next - EXPONENT_SPAN, LONGEST_DIGITS - (next - integer));
    GRADES_ASSERT(room > 0);  // a sign, two words and an exponent part fit in PLAIN_SPAN
    const char* const digits_end = digits.take_run_by_words(next, next + room);
    if (digits_end == next + room) {
        return {};
    }
    std::int64_t exponent = 0;
    const char* number_end = digits_end;
    if ((*number_end | 0x20) == 'e') {  // either case
        number_end = read_exponent(number_end + 1, exponent);
        if (number_end == nullptr) {
            return {};
        }
    }
    const DecimalDigits text{{integer, static_cast<std::size_t>(fraction - 1 - integer)},
                             {fraction, static_cast<std::size_t>(digits_end - fraction)},
                             exponent};
    return {number_end, decimal_to_binary32(decimal_number(false, digits, text))};
}

}  // namespace plain_decimal

// An unsigned decimal of the common forms, or with more digits after its
// point, which are read up to `limit` (PLAIN_SPAN bytes or more after the
// number's start); `end` is nullptr where the form does not start at
// `integer`. The digits are counted one by one: the runs are short, and a
// branch predictor soon knows their lengths, so that the value need not wait
// for a word's digit mask. The value comes from the two words at `integer`.
[[gnu::always_inline]] inline PlainDecimal read_plain_magnitude(const char* integer, const char* limit)
{
    constexpr std::ptrdiff_t MOST_DIGITS = 2 * WORD - 1;  // the two words less the point
    std::ptrdiff_t integer_count = 0;
    while (integer_count < WORD && is_digit(integer[integer_count])) {
        ++integer_count;
    }
    if (integer_count == WORD) {
        return {};
    }
    const std::uint64_t low = digit_values(load_word(integer));
    const std::uint64_t high = digit_values(load_word(integer + WORD));
    const bool has_point = integer[integer_count] == '.';
    const char* const fraction = integer + integer_count + (has_point ? 1 : 0);
    std::ptrdiff_t fraction_count = 0;
    std::uint64_t merged_low = low;
    std::uint64_t merged_high = high;
    if (has_point) {
        while (fraction_count < MOST_DIGITS - integer_count && is_digit(fraction[fraction_count])) {
            ++fraction_count;
        }
        // The digits after the point move down over it.
        const std::uint64_t integer_bytes = (std::uint64_t{1} << (8 * integer_count)) - 1;
        merged_low = (low & integer_bytes) | ((low >> 8) & ~integer_bytes) | (high << 56);
        merged_high = high >> 8;
    }
    const std::ptrdiff_t digit_count = integer_count + fraction_count;
    if (digit_count == 0) {
        return {};
    }
    const std::uint64_t significand = leading_digits_value(merged_low, merged_high, digit_count);
    std::int64_t exponent = 0;
    const char* end = fraction + fraction_count;
    // Most often a blank follows; the one test for it keeps the others off the way.
    if (!is_blank(*end)) {
        if ((*end | 0x20) == 'e') {  // either case
            end = plain_decimal::read_exponent(end + 1, exponent);
            if (end == nullptr) {
                return {};
            }
        } else if (is_digit(*end)) {
            return plain_decimal::read_long_magnitude(integer, fraction, end, significand, limit);
        }
    }
    const float fast = convert_in_one_operation(significand, exponent - fraction_count);
    if (std::isnan(fast)) {
        return {end,
                plain_decimal::convert_past_first_rung(integer, integer_count, fraction, fraction_count, exponent)};
    }
    return {end, fast};
}

// An optionally signed decimal, read as above. Rounding is symmetric, so the
// sign applies to the rounded magnitude.
inline PlainDecimal read_plain_decimal(const char* at, const char* limit)
{
    const PlainDecimal magnitude = read_plain_magnitude(after_sign(at), limit);
    return {magnitude.end, *at == '-' ? -magnitude.value : magnitude.value};
}

}  // namespace grades::internal
