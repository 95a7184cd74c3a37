#pragma once

#include "table/dialect.hpp"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// A row's cells as CSV writes them: between separators, a separator, blank or
// line end inside quotes belonging to the cell, a doubled quote standing for
// one. The one place that says what a cell is.
namespace gradecheck {

struct CellSpan {
    // The cell in its row, quotes included, without the blanks around it.
    std::size_t begin = 0;
    std::size_t end = 0;
    // Its content: inside the quotes, without the blanks around it, inside
    // them or not.
    std::size_t value_begin = 0;
    std::size_t value_end = 0;
    bool quoted = false;
    bool doubled_quotes = false;  // its content holds "" for a quote
    std::size_t separator_after = 0;  // where the separator after it is; the row's size for none
    bool foreign_padding = false;  // a foreign blank after its quotes, inside its bytes

    bool empty() const { return value_begin == value_end && !quoted; }
};

// Whether a byte is a blank around a cell's content: the module's blanks, but
// for a tab where tabs separate.
bool is_cell_blank(char c, const Dialect& dialect);

// Splits `row` (without its line end; it may hold line ends inside quotes)
// into `cells`, which are replaced.
void split_row(std::string_view row, const Dialect& dialect, std::vector<CellSpan>& cells);

// A cell's content as its writer meant it: a doubled quote made one.
std::string cell_text(std::string_view row, const CellSpan& cell);
std::string_view cell_view(std::string_view row, const CellSpan& cell);  // as written, quotes doubled

}  // namespace gradecheck
