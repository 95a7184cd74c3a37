#pragma once

#include "table/line_shape.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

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

}  // namespace gradecheck
