#pragma once

#include "base/assert.hpp"
#include "numbers_in/common_forms.hpp"

#include <cstddef>
#include <cstdint>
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

constexpr bool take_sign(std::string_view& text)
{
    if (text.empty() || (text.front() != '+' && text.front() != '-')) {
        return false;
    }
    const bool negative = text.front() == '-';
    text.remove_prefix(1);
    return negative;
}

// Whether a magnitude with its sign is a signed 32-bit integer: up to 2^31 - 1, or 2^31 when negative.
constexpr bool fits_int32(bool negative, std::uint64_t magnitude)
{
    return magnitude <= (std::uint64_t{1} << 31) - (negative ? 0 : 1);
}

constexpr ParsedInteger int32_of(bool negative, std::uint64_t magnitude)
{
    if (!fits_int32(negative, magnitude)) {
        return {ParsedInteger::Kind::OUT_OF_RANGE, 0};
    }
    const auto value = static_cast<std::int64_t>(magnitude);
    return {ParsedInteger::Kind::IN_RANGE, static_cast<std::int32_t>(negative ? -value : value)};
}

// The same conversions, allowed to read the `readable` bytes from text.data()
// on (at least text.size() of them) a word at a time: the common forms are
// read in one pass, and only the others by the forms above.
inline ParsedInteger parse_int32(std::string_view text, std::size_t readable)
{
    GRADES_ASSERT(readable >= text.size());
    if (readable >= static_cast<std::size_t>(PLAIN_SPAN)) {
        const PlainInteger plain = read_plain_integer(text.data());
        if (plain.end == text.data() + text.size()) {
            return int32_of(plain.negative, plain.magnitude);
        }
    }
    return parse_int32(text);
}

inline std::optional<float> parse_binary32(std::string_view text, std::size_t readable)
{
    GRADES_ASSERT(readable >= text.size());
    if (readable >= static_cast<std::size_t>(PLAIN_SPAN)) {
        const PlainDecimal plain = read_plain_decimal(text.data(), text.data() + readable);
        if (plain.end == text.data() + text.size()) {
            return plain.value;
        }
    }
    return parse_binary32(text);
}

}  // namespace grades::internal
