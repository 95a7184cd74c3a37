#pragma once

#include "grades/internal/byte_scan.hpp"
#include "grades/internal/number_parse.hpp"
#include "grades/list_reading.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

// The common fields of a list file, found and read within a piece in one
// pass: an optional sign and up to two words of digits (with a point, and an
// exponent part, in a score) that a blank ends. Each reading needs PLAIN_SPAN
// bytes at the field's start and more; it gives nothing for any other field,
// which the scanner's general path then takes.
namespace grades::internal {

inline constexpr auto LONGEST_FIELD = static_cast<std::ptrdiff_t>(MAX_FIELD_LENGTH);
inline constexpr std::ptrdiff_t PLAIN_SPAN = 1 + 2 * LONGEST_PLAIN_NUMBER;

// '+' and '-' are 0x2B and 0x2D: the only bytes that differ from '+' in bit 1 alone, if at all.
inline const char* after_sign(const char* next)
{
    return next + ((static_cast<unsigned char>(*next - '+') & 0xFDu) == 0 ? 1 : 0);
}

struct PlainStudentNumber {
    const char* end = nullptr;  // of the field; nullptr when it is not a plain one
    ParsedInteger number;
};

inline PlainStudentNumber read_plain_student_number(const char* next)
{
    const char* const digits = after_sign(next);
    const PlainNumber plain = read_plain_number(digits, LONGEST_PLAIN_NUMBER, false);
    const char* const field_end = digits + plain.end;
    if (plain.digits == 0 || !is_blank(*field_end)) {
        return {};
    }
    return {field_end, int32_of(*next == '-', plain.value)};
}

struct PlainScore {
    const char* end = nullptr;  // of the field; nullptr when it is not a plain one
    float value = 0.0f;
    bool is_number = false;

    std::optional<float> number() const { return is_number ? std::optional<float>(value) : std::nullopt; }
};

// The field ends before `end`, where the piece does.
inline PlainScore read_plain_score(const char* next, const char* end)
{
    const char* const digits = after_sign(next);
    const PlainNumber plain = read_plain_number(digits, LONGEST_PLAIN_NUMBER, true);
    const char* field_end = digits + plain.end;
    if (plain.digits == 0) {
        return {};
    }
    if (!is_blank(*field_end)) {
        if (*field_end != 'e' && *field_end != 'E') {
            return {};
        }
        field_end = find_blank(field_end, next + std::min(LONGEST_FIELD + 1, end - next));
        if (field_end - next > LONGEST_FIELD || field_end == end) {
            return {};  // too long, or it may go on in the next piece
        }
    }
    const float value = plain_decimal_value(*next == '-', {digits, static_cast<std::size_t>(field_end - digits)}, plain);
    return {field_end, value, !std::isnan(value)};
}

}  // namespace grades::internal
