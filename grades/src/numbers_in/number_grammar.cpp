#include "numbers_in/number_grammar.hpp"

#include "base/byte_scan.hpp"
#include "base/powers_of_ten.hpp"
#include "numbers_in/binary32_conversion.hpp"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

namespace grades::internal {
namespace {

// -1 for a character that is not a hexadecimal digit.
constexpr int hex_digit_value(char c)
{
    if (is_digit(c)) {
        return static_cast<int>(digit_value(c));
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

constexpr char to_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view text, std::string_view lower_case_word)
{
    return std::equal(text.begin(), text.end(), lower_case_word.begin(), lower_case_word.end(),
                      [](char a, char b) { return to_lower(a) == b; });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view lower_case_word)
{
    return text.size() >= lower_case_word.size() &&
           equals_ignoring_case({text.data(), lower_case_word.size()}, lower_case_word);
}

float with_sign(bool negative, float magnitude)
{
    return negative ? -magnitude : magnitude;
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
    if (next == end) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; next != end; ++next) {
        if (!is_digit(*next)) {
            return std::nullopt;
        }
        value = std::min(value * 10 + digit_value(*next), EXPONENT_LIMIT);
    }
    return negative ? -value : value;
}

// The leading digits of a number, read as they are scanned. `value` is exact
// while `significant` (the digits from the first nonzero one) is at most 19.
struct LeadingDigits {
    // Returns the first character at or after `next` that is not a digit.
    const char* take(const char* next, const char* end)
    {
        if (value == 0) {
            while (next != end && *next == '0') {
                ++next;  // not significant
            }
        }
        const char* const first = next;
        for (; next != end && is_digit(*next); ++next) {
            value = value * 10 + digit_value(*next);  // wraps only past 19 significant digits
        }
        significant += next - first;
        return next;
    }

    std::uint64_t value = 0;
    std::ptrdiff_t significant = 0;
};

// A decimal whose digits are known: `significand` is their exact value when
// `significant` (the digits from the first nonzero one) is at most 19.
float to_binary32(bool negative, const DecimalDigits& number, std::uint64_t significand, std::ptrdiff_t significant)
{
    if (significand == 0 && significant == 0) {
        return with_sign(negative, 0.0f);
    }
    if (significant <= 19) {
        const auto power_of_ten = number.exponent - static_cast<std::int64_t>(number.fraction_digits.size());
        const float fast = convert_in_one_operation(significand, power_of_ten);
        if (!std::isnan(fast)) {
            return with_sign(negative, fast);
        }
    }
    return decimal_to_binary32(negative, number);
}

std::optional<float> parse_decimal(bool negative, std::string_view text)
{
    const char* const end = text.data() + text.size();
    LeadingDigits digits;
    const char* const integer_begin = text.data();
    const char* const integer_end = digits.take(integer_begin, end);
    const char* fraction_begin = integer_end;
    const char* fraction_end = integer_end;
    if (integer_end != end && *integer_end == '.') {
        fraction_begin = integer_end + 1;
        fraction_end = digits.take(fraction_begin, end);
    }
    if (integer_begin == integer_end && fraction_begin == fraction_end) {
        return std::nullopt;  // no digit at all
    }
    const auto exponent = parse_exponent_part(fraction_end, end, 'e');
    if (!exponent) {
        return std::nullopt;
    }
    const DecimalDigits number{{integer_begin, static_cast<std::size_t>(integer_end - integer_begin)},
                               {fraction_begin, static_cast<std::size_t>(fraction_end - fraction_begin)},
                               *exponent};
    return to_binary32(negative, number, digits.value, digits.significant);
}

// `text` follows the "0x".
std::optional<float> parse_hexadecimal(bool negative, std::string_view text)
{
    constexpr int KEPT_HEX_DIGITS = 16;  // all that fit in 64 bits
    std::uint64_t mantissa = 0;
    int kept = 0;
    std::int64_t exponent = 0;
    bool any_digit = false;
    bool after_point = false;
    bool dropped_nonzero = false;
    std::size_t pos = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !after_point) {
            after_point = true;
            continue;
        }
        const int digit = hex_digit_value(c);
        if (digit < 0) {
            break;
        }
        any_digit = true;
        if (kept == 0 && digit == 0) {
            exponent -= after_point ? 4 : 0;
        } else if (kept < KEPT_HEX_DIGITS) {
            mantissa = mantissa * 16 + static_cast<std::uint64_t>(digit);
            ++kept;
            exponent -= after_point ? 4 : 0;
        } else {
            dropped_nonzero = dropped_nonzero || digit != 0;
            exponent += after_point ? 0 : 4;
        }
    }
    const auto binary_exponent = parse_exponent_part(text.data() + pos, text.data() + text.size(), 'p');
    if (!any_digit || !binary_exponent) {
        return std::nullopt;
    }
    return round_to_binary32(negative, mantissa, exponent + *binary_exponent, dropped_nonzero);
}

bool is_nan_text(std::string_view text)
{
    if (equals_ignoring_case(text, "nan")) {
        return true;
    }
    if (!starts_with_ignoring_case(text, "nan(") || text.back() != ')') {
        return false;
    }
    const std::string_view chars(text.data() + 4, text.size() - 5);
    return std::all_of(chars.begin(), chars.end(),
                       [](char c) { return is_digit(c) || (to_lower(c) >= 'a' && to_lower(c) <= 'z') || c == '_'; });
}

std::optional<float> parse_word(bool negative, std::string_view text)
{
    if (equals_ignoring_case(text, "inf") || equals_ignoring_case(text, "infinity")) {
        return with_sign(negative, std::numeric_limits<float>::infinity());
    }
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
    if (text.empty()) {
        return {};
    }
    LeadingDigits digits;
    if (digits.take(text.data(), text.data() + text.size()) != text.data() + text.size()) {
        return {};
    }
    constexpr std::uint64_t BEYOND_ANY_INT32 = std::uint64_t{1} << 32;
    return int32_of(negative, digits.significant > 10 ? BEYOND_ANY_INT32 : digits.value);
}

}  // namespace grades::internal
