#pragma once

#include "table/line_shape.hpp"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// One of the module's fields split into what its writer meant as cells: at a
// separator or a foreign blank between them, never inside quotes or a number.
namespace gradecheck {

inline constexpr char QUOTE = '"';

// A field in one pair of quotes, without them; one whose content starts or
// ends with a quote is no simple quoted field, and stays as it is.
std::string_view without_quotes(std::string_view text);

// The separator a line is split at: the file's (0 for none), and whether it
// separates only where it ends a field, before a blank.
struct LineSeparator {
    char c = 0;
    bool only_before_blank = false;
};

// Adds the cells of field number `field`, whose bytes are `text`, from byte
// `start` on, to `shape`, and marks there where the field shows an export.
void split_into_cells(std::size_t field, std::string_view text, std::size_t start, LineSeparator separator,
                      LineShape& shape);

// The line as its writer split it: its fields joined by a blank, cut at
// `separator` outside quotes, each part without its blanks and quotes; the
// first field from byte `start` on.
std::vector<std::string> separated_cells(std::span<const LineField> fields, std::size_t start, char separator);

}  // namespace gradecheck
