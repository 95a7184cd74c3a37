/*
 * Turns the complete text of a field into a binary32 value or a signed 32-bit integer. The sign
 * comes off first; for a binary32, the characters after it choose between the readers for words,
 * hexadecimal and decimal numbers. Those two number readers collect the digits on both sides of
 * the point in one accumulator and pass the rest to a shared exponent reader, which succeeds only
 * if it reaches the end of the text. Rounding is left to the conversion called last.
 */
#include "numbers_in/number_grammar.hpp"

#include "base/byte_scan.hpp"
#include "numbers_in/binary32_conversion.hpp"
#include "numbers_in/significant_digits.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace grades::internal {
namespace {

constexpr char to_lower(char c)
{
    // Maps ASCII letters only and ignores the locale, so the accepted words don't change with the
    // environment.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view text, std::string_view lower_case_word)
{
    return std::equal(text.begin(), text.end(), lower_case_word.begin(), lower_case_word.end(),
                      [](char a, char b) { return to_lower(a) == b; });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view lower_case_word)
{
    // The length test must come first, as the shortened view would otherwise reach past the end of
    // a shorter text.
    return text.size() >= lower_case_word.size() &&
           equals_ignoring_case({text.data(), lower_case_word.size()}, lower_case_word);
}

constexpr std::int64_t EXPONENT_LIMIT = 1'000'000'000;

// The exponent part after a number's digits: nothing, as 0, or `letter` in
// either case, an optional sign and digits, saturated, as any larger exponent
// already gives zero or infinity. Empty when it is anything else.
std::optional<std::int64_t> parse_exponent_part(const char* next, const char* end, char letter)
{
    if (next == end) {
        return 0;
    }
    if (to_lower(*next++) != letter) {
        return std::nullopt;
    }
    bool negative = false;
    if (next != end && (*next == '+' || *next == '-')) {
        negative = *next++ == '-';
    }
    // Refuses a letter or sign with no digit after it, as in "1e" or "1e+".
    if (next == end) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; next != end; ++next) {
        if (!is_digit(*next)) {
            return std::nullopt;
        }
        // Clamping at every step keeps the product at most 10,000,000,009, however many digits
        // follow, while the loop still checks that each of them is a digit.
        value = std::min(value * 10 + digit_value(*next), EXPONENT_LIMIT);
    }
    return negative ? -value : value;
}

std::optional<float> parse_decimal(bool negative, std::string_view text)
{
    const char* const end = text.data() + text.size();
    DecimalSignificand digits;
    const char* const integer_begin = text.data();
    const char* const integer_end = digits.take_run(integer_begin, end);
    // Without a point the fraction stays an empty run at the end of the integer digits, so the
    // exponent is looked for right there.
    const char* fraction_begin = integer_end;
    const char* fraction_end = integer_end;
    if (integer_end != end && *integer_end == '.') {
        fraction_begin = integer_end + 1;
        fraction_end = digits.take_run(fraction_begin, end);
    }
    // Either side of the point may be empty, as in "5." or ".5", but not both.
    if (integer_begin == integer_end && fraction_begin == fraction_end) {
        return std::nullopt;  // no digit at all
    }
    const auto exponent = parse_exponent_part(fraction_end, end, 'e');
    if (!exponent) {
        return std::nullopt;
    }
    const DecimalDigits number_text{{integer_begin, static_cast<std::size_t>(integer_end - integer_begin)},
                                    {fraction_begin, static_cast<std::size_t>(fraction_end - fraction_begin)},
                                    *exponent};
    return decimal_to_binary32(decimal_number(negative, digits, number_text));
}

// `text` follows the "0x".
std::optional<float> parse_hexadecimal(bool negative, std::string_view text)
{
    constexpr int KEPT_HEX_DIGITS = 16;  // all that fit in 64 bits
    SignificantDigits<std::uint64_t, 16, KEPT_HEX_DIGITS> digits;
    const char* next = text.data();
    const char* const end = text.data() + text.size();
    const char* const integer_end = digits.take_run(next, end);
    bool any_digit = integer_end != next;
    next = integer_end;
    std::int64_t fraction_count = 0;
    if (next != end && *next == '.') {
        const char* const fraction_begin = next + 1;
        next = digits.take_run(fraction_begin, end);
        fraction_count = next - fraction_begin;
        any_digit = any_digit || fraction_count > 0;
    }
    const auto binary_exponent = parse_exponent_part(next, end, 'p');
    if (!any_digit || !binary_exponent) {
        return std::nullopt;
    }
    // Each hexadecimal digit is four bits.
    const std::int64_t exponent = *binary_exponent + 4 * (digits.dropped() - fraction_count);
    return round_to_binary32(negative, digits.value(), exponent, digits.truncated());
}

bool is_nan_text(std::string_view text)
{
    if (equals_ignoring_case(text, "nan")) {
        return true;
    }
    if (!starts_with_ignoring_case(text, "nan(") || text.back() != ')') {
        return false;
    }
    // The text has at least five characters here, since "nan(" alone does not end in ')', so the
    // size cannot wrap. "nan()" leaves no characters and is accepted.
    const std::string_view chars(text.data() + 4, text.size() - 5);
    return std::all_of(chars.begin(), chars.end(),
                       [](char c) { return is_digit(c) || (to_lower(c) >= 'a' && to_lower(c) <= 'z') || c == '_'; });
}

std::optional<float> parse_word(bool negative, std::string_view text)
{
    if (equals_ignoring_case(text, "inf") || equals_ignoring_case(text, "infinity")) {
        const float infinity = std::numeric_limits<float>::infinity();
        return negative ? -infinity : infinity;
    }
    // The sign is dropped for a NaN: "-nan" and "nan" give the same value.
    if (is_nan_text(text)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    return std::nullopt;
}

}  // namespace

std::optional<float> parse_binary32(std::string_view text)
{
    const bool negative = take_sign(text);
    if (text.empty()) {
        return std::nullopt;
    }
    const char first = to_lower(text.front());
    // No digit form starts with these letters, so a failure in the word reader is final.
    if (first == 'i' || first == 'n') {
        return parse_word(negative, text);
    }
    if (starts_with_ignoring_case(text, "0x")) {
        text.remove_prefix(2);
        return parse_hexadecimal(negative, text);
    }
    return parse_decimal(negative, text);
}

ParsedInteger parse_int32(std::string_view text)
{
    const bool negative = take_sign(text);
    // Without this test an empty text or a lone sign would pass the check below, as an empty run
    // also ends at the end of the text, and would be read as 0.
    if (text.empty()) {
        return {};
    }
    DecimalSignificand digits;
    if (digits.take_run(text.data(), text.data() + text.size()) != text.data() + text.size()) {
        return {};
    }
    // Every int32 has at most 10 digits.
    constexpr std::uint64_t BEYOND_ANY_INT32 = std::uint64_t{1} << 32;
    // Leading zeros are not among the kept digits, so "000000000042" is still 42. Ten digits fit
    // easily in 64 bits, and the range check then sorts out values such as 2147483648, which is in
    // range only when negative.
    return int32_of(negative, digits.kept() > 10 ? BEYOND_ANY_INT32 : digits.value());
}

}  // namespace grades::internal
