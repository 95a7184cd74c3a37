#pragma once

#include "grades/internal/plain_number.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

// Whole-field number conversions for list files. Each takes the complete text of
// one field and accepts it only when all of it forms one number, so "7,5" or
// "7.5abc" is refused rather than read in part. Any text is accepted as input;
// nothing outside it is read.
namespace grades::internal {

// The binary32 value nearest the number, ties to even, in the forms that scanf's
// "%e" reads: an optional sign, then decimal digits with an optional point and
// exponent (75e-1), hexadecimal digits after "0x" with an optional point and
// binary exponent (0x1.8p2), "inf", "infinity", "nan" or "nan(chars)", letters
// in any case. A value beyond the binary32 range gives an infinity, a tiny one
// its subnormal value or zero. Empty when the text is not such a number.
std::optional<float> parse_binary32(std::string_view text);

struct ParsedInteger {
    enum class Kind { NOT_AN_INTEGER, OUT_OF_RANGE, IN_RANGE };
    Kind kind = Kind::NOT_AN_INTEGER;
    std::int32_t value = 0;  // set for IN_RANGE
};

// An optionally signed decimal integer, leading zeros allowed, as "%d" reads it,
// but a number outside the signed 32-bit range is OUT_OF_RANGE, never wrapped.
ParsedInteger parse_int32(std::string_view text);

// A decimal whose parts are found: its sign, its digits before and after the
// point, and the rest of its text, an exponent part or nothing; `significand`
// is the exact value of its digits, which are at most 19. Empty when the rest
// is not an exponent part.
std::optional<float> convert_decimal(bool negative, std::string_view integer_digits, std::string_view fraction_digits,
                                     std::string_view rest, std::uint64_t significand);

constexpr bool take_sign(std::string_view& text)
{
    if (text.empty() || (text.front() != '+' && text.front() != '-')) {
        return false;
    }
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

constexpr ParsedInteger int32_of(bool negative, std::uint64_t magnitude)
{
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude > limit) {
        return {ParsedInteger::Kind::OUT_OF_RANGE, 0};
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return {ParsedInteger::Kind::IN_RANGE, static_cast<std::int32_t>(negative ? -value : value)};
}

// The same conversions, allowed to read the `readable` bytes from text.data()
// on (at least text.size() of them) a word at a time: the common fields are
// read in one pass, and only the others by the forms above.
inline ParsedInteger parse_int32(std::string_view text, std::size_t readable)
{
    const std::string_view whole = text;
    const bool negative = take_sign(text);
    readable -= whole.size() - text.size();
    if (fits_plain_reading(text.size(), readable)) {
        const PlainNumber plain = read_plain_number(text.data(), static_cast<std::ptrdiff_t>(text.size()), false);
        if (plain.end == static_cast<std::ptrdiff_t>(text.size())) {
            return int32_of(negative, plain.value);
        }
    }
    return parse_int32(whole);
}

// The value of an exponent part of at most three digits, as most are, or
// NOT_SHORT for any other text, for convert_decimal to decide.
inline constexpr std::int64_t NOT_SHORT = std::numeric_limits<std::int64_t>::min();

constexpr std::int64_t short_exponent_part(std::string_view rest)
{
    if (rest.size() < 2 || rest.size() > 5 || (rest.front() != 'e' && rest.front() != 'E')) {
        return NOT_SHORT;
    }
    const bool negative = rest[1] == '-';
    std::size_t next = rest[1] == '+' || rest[1] == '-' ? 2 : 1;
    if (next == rest.size() || rest.size() - next > 3) {
        return NOT_SHORT;
    }
    std::int64_t value = 0;
    for (; next < rest.size(); ++next) {
        if (!is_digit(rest[next])) {
            return NOT_SHORT;
        }
        value = value * 10 + digit_value(rest[next]);
    }
    return negative ? -value : value;
}

// The score that the field `text` (after its sign) gives, where `plain` is
// what read_plain_number read at its start and the rest of the text is nothing
// or an exponent part; NOT_A_SCORE, a NaN, when the rest is something else.
inline const float NOT_A_SCORE = std::numeric_limits<float>::quiet_NaN();

inline float plain_decimal_value(bool negative, std::string_view text, const PlainNumber& plain)
{
    const auto end = static_cast<std::size_t>(plain.end);
    const auto point = static_cast<std::size_t>(plain.point < 0 ? plain.end : plain.point);
    const std::size_t fraction_start = plain.point < 0 ? end : point + 1;
    const std::string_view rest(text.data() + end, text.size() - end);
    if (plain.value != 0) {
        const std::int64_t exponent = rest.empty() ? 0 : short_exponent_part(rest);
        if (exponent != NOT_SHORT) {
            const float magnitude =
                convert_in_binary64(plain.value, exponent - static_cast<std::int64_t>(end - fraction_start));
            if (!std::isnan(magnitude)) {
                return negative ? -magnitude : magnitude;
            }
        }
    }
    const auto exact = convert_decimal(negative, {text.data(), point},
                                       {text.data() + fraction_start, end - fraction_start}, rest, plain.value);
    return exact ? *exact : NOT_A_SCORE;
}

inline std::optional<float> parse_binary32(std::string_view text, std::size_t readable)
{
    const std::string_view whole = text;
    const bool negative = take_sign(text);
    readable -= whole.size() - text.size();
    if (fits_plain_reading(text.size(), readable)) {
        const PlainNumber plain = read_plain_number(text.data(), static_cast<std::ptrdiff_t>(text.size()), true);
        const auto end = static_cast<std::size_t>(plain.end);
        if (plain.digits > 0 && (end == text.size() || text[end] == 'e' || text[end] == 'E')) {
            const float score = plain_decimal_value(negative, text, plain);
            return std::isnan(score) ? std::nullopt : std::optional<float>(score);
        }
    }
    return parse_binary32(whole);
}

}  // namespace grades::internal
