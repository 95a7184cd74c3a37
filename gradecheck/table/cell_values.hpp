#pragma once

#include "table/field_judging.hpp"

#include <cstddef>
#include <string>
#include <string_view>

// A cell's content as a list writes it: without the foreign blanks at its
// edges (U+00A0 and the others, which the module does not take for blanks),
// a decimal comma a point where the score then reads as valid; a foreign
// blank inside a number kept, as a blank there would split it.
namespace gradecheck {

struct FixedValue {
    std::string text;  // as a list writes it
    std::string trimmed;  // without the foreign blanks at its edges: as it is judged
    // The first foreign blank of note, and where: at an edge, inside a number,
    // or between two fields in the cell.
    enum class Blank : std::uint8_t { none, at_edge, in_number, thousands_separator, between_fields };
    Blank blank = Blank::none;
    std::size_t blank_at = 0;  // in the content, as written
    std::size_t blank_length = 0;
    char32_t blank_code_point = 0;
    bool decimal_comma = false;  // made a point
    bool unquoted = false;  // its quotes removed, which a foreign blank stood outside of
};

// `separator` is the file's, which is no part of a number.
FixedValue fixed_value(std::string_view value, Role role, char separator);

// As fixed_value without its decimal comma: where its foreign blanks are, and its text without those at its edges.
FixedValue foreign_blanks_of(std::string_view value, char separator);

// Whether a comma after a blank (or a foreign one that shows, U+00A0) starts
// a field of digits in `row`, as ",5": a decimal comma's 0,5 or a
// separator's 5, which no dialect tells apart.
bool holds_comma_before_digit(std::string_view row);

// The length of the foreign blank at the start of `text`, or 0.
std::size_t foreign_blank_length(std::string_view text);

}  // namespace gradecheck
