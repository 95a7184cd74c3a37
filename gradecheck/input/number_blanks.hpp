#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A foreign blank can stand inside what its writer meant as one number: a
// spreadsheet's number format writes 1 034 512 with U+00A0 or U+202F between
// the groups of digits, and a stray zero-width space can sit between a digit
// and a point. There it separates no fields: turning it into a blank would
// split the number into fields that read as something else.
namespace gradecheck {

enum class NumberBlank : unsigned char {
    NONE,  // it stands between fields, or at a field's edge
    THOUSANDS_SEPARATOR,  // between groups of three digits
    INSIDE_NUMBER,  // between the digits, sign, point or comma of one number
};

// How the foreign blank at bytes `at` to `at + length` of the field `text`
// stands, `invisible` when it is one of zero width; `separator` is the line's
// separator (0 for none), which is no part of a number.
NumberBlank number_blank(std::string_view text, std::size_t at, std::size_t length, bool invisible, char separator);

// `text` without the bytes of `blank` wherever it stands: the number as a
// list file writes it.
std::string without(std::string_view text, std::string_view blank);

}  // namespace gradecheck
