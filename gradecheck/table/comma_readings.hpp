#pragma once

#include "table/cells.hpp"
#include "table/field_judging.hpp"
#include "table/line_shape.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// Which of a line's commas separate its cells and which is a decimal comma,
// where that is certain, and the records where it is a guess.
namespace gradecheck {

// A student number, then two runs of digits that make a valid score with a
// decimal comma between them, unquoted: commas alone cannot tell the two
// readings apart ("1034512,6,5").
std::optional<std::array<std::string, 3>> ambiguous_commas(std::span<const LineField> fields, std::size_t start);

// Such a record in quotes, its cells apart: "1045877","6","5". The commas
// are separators; whether a decimal comma was taken for one is a guess.
std::optional<std::array<std::string, 3>> quoted_split_score(const LineShape& shape);

// Whether each comma that separates the line's cells ends its field before
// another, as ", " writes it, and each comma within a field is the decimal
// comma of a valid score: then which comma is which is certain. A comma
// within a field that stands elsewhere, one that ends the line, or quotes
// leave it a guess.
bool commas_separate_before_blanks(std::span<const LineField> fields, std::size_t start);

// Whether the unquoted cell `cell` of `text`, `value` as the fix writes it
// ("5<U+200B>" is 5), with a cell left out before or after it across a comma,
// may be cut from one number with that cell's bytes: "...6,5", a left-out
// column's "6" and the score's "5", may be the score 6.5 with a decimal comma.
bool joins_left_out_cell(std::string_view text, const CellSpan& cell, const std::string& value, Role role, bool before,
                         bool after);

}  // namespace gradecheck
