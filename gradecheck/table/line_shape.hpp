#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A line as its writer meant it: the module's fields split into cells, with
// where the line shows each kind of export.
namespace gradecheck {

// One of a line's fields as the module splits them: a run of bytes without
// the module's blanks.
struct LineField {
    std::string_view text;  // empty when too long
    bool too_long = false;  // longer than MAX_FIELD_LENGTH
    // The tabs before it on its line, where they are known: the module's
    // fields do not show which blanks between them are tabs.
    std::optional<std::size_t> tabs_before;
};

// What the writer of a line meant as one field.
struct Cell {
    std::size_t field = 0;  // the field it is part of
    std::size_t begin = 0;  // its bytes in that field's text, quotes included
    std::size_t end = 0;
    std::string text;  // its content: without quotes
    bool is_whole_field = false;  // the module's field as it is
    bool too_long = false;
    bool quoted = false;
    bool holds_number_blank = false;  // a foreign blank inside a number, kept in it
};

// Where a line shows one kind of export, if it does.
struct Mark {
    bool found = false;
    std::size_t field = 0;
    std::size_t offset = 0;  // in the field's text

    void set(std::size_t at_field, std::size_t at_offset)
    {
        if (!found) {
            found = true;
            field = at_field;
            offset = at_offset;
        }
    }
};

struct LineShape {
    std::vector<Cell> cells;
    Mark byte_order_mark;  // only at the start of a line
    bool byte_order_mark_starts_file = false;  // at the file's first byte, as an export writes it
    Mark separator;  // the first one
    char separator_char = 0;  // ';' or ','
    Mark quotes;  // the first quoted field
    Mark foreign_blank;  // the first blank that the module does not take for one
    char32_t foreign_blank_char = 0;
    Mark number_blank;  // the first foreign blank inside a number: no blank between fields
    char32_t number_blank_char = 0;
    bool is_thousands_separator = false;  // that blank stands between groups of three digits
    bool has_empty_cell = false;  // two separators with nothing between them
    bool is_header = false;  // a file's first line of cells, none of them a number
    bool is_separator_line = false;  // Excel's "sep=;" line, before the header
    // A record whose commas are both separators and a decimal comma:
    // "1034512,6,5" as its student number and the two parts of its score.
    std::optional<std::array<std::string, 3>> ambiguous_commas;
    // The same in quotes, each part a cell: "1045877","6","5".
    std::optional<std::array<std::string, 3>> split_score;

    // Whether the line's cells are the module's fields, one for one.
    bool is_plain() const
    {
        return !byte_order_mark.found && !separator.found && !quotes.found && !foreign_blank.found;
    }

    // Whether the line is one of records, not one of the export's own.
    bool holds_records() const { return !is_header && !is_separator_line; }

    // The cells with something in them.
    std::size_t filled_cells() const
    {
        return static_cast<std::size_t>(
            std::count_if(cells.begin(), cells.end(), [](const Cell& c) { return c.begin != c.end || c.too_long; }));
    }

    // Whether the line's empty cells stand beside one record's two fields and
    // nothing else: empty columns, which go without a guess.
    bool is_record_with_empty_cells() const { return has_empty_cell && filled_cells() == 2; }
};

}  // namespace gradecheck
