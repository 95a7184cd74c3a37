#pragma once

#include "number_blanks.hpp"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What spreadsheets and word processors write into lists, recognised in one
// place for both the check and --fix: a byte order mark, fields separated by
// ';' or ',' (with blanks or not), fields in quotes, blanks that the module
// does not take for blanks, a header row, a decimal comma.
namespace gradecheck {

// A line is recognised when it holds at most this many fields; a longer one
// is no spreadsheet's record, and its fields are taken as they are.
inline constexpr std::size_t MAX_LINE_FIELDS = 8;

// One of a line's fields as the module splits them: a run of bytes without
// the module's blanks.
struct LineField {
    std::string_view text;  // empty when too long
    bool too_long = false;  // longer than MAX_FIELD_LENGTH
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

    void set(std::size_t at_field, std::size_t at_offset);
};

struct LineShape {
    std::vector<Cell> cells;
    Mark byte_order_mark;  // only at the start of a file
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

    // Whether the line's cells are the module's fields, one for one.
    bool is_plain() const
    {
        return !byte_order_mark.found && !separator.found && !quotes.found && !foreign_blank.found;
    }

    // Whether the line is one of records, not one of the export's own.
    bool holds_records() const { return !is_header && !is_separator_line; }
};

// Recognises the lines of one file, in order: the first line with fields may
// start with a byte order mark, be Excel's separator line or a header row (a
// header after a separator line), and a file keeps the separator it first
// showed or named (a ',' in a file separated by ';' is a decimal comma).
class ShapeRecognizer {
public:
    // The shape of the next line that holds `fields`, into `shape`.
    void recognise(std::span<const LineField> fields, LineShape& shape);

    // The next line is one of numbers alone: it is its own shape.
    void take_plain_line() { file_start_ = first_line_ = false; }

private:
    char line_separator(std::span<const LineField> fields) const;
    bool is_header(std::span<const LineField> fields, const LineShape& shape) const;

    bool file_start_ = true;  // no line with fields yet
    bool first_line_ = true;  // no line but a separator line yet
    char separator_ = 0;
};

// The UTF-8 byte order mark, U+FEFF.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// `text` with a decimal point for its decimal comma, when it has one comma
// between digits; what the module makes of it is another matter.
std::optional<std::string> with_decimal_point(std::string_view text);

// Whether the first field of a file, `text`, shows the file to be in UTF-16,
// as Excel's "Unicode Text" is: it starts with the byte order mark of UTF-16
// (FF FE or FE FF), or every other byte of it is 0 (a lone 0 is the half of a
// character whose other half is a blank).
bool looks_like_utf16(std::string_view text);

// Whether `text` starts as a number does: a digit, after a sign and a point.
bool is_digit_led(std::string_view text);

// Whether `text` is a run of decimal digits and nothing else.
bool is_digits(std::string_view text);

}  // namespace gradecheck
