#pragma once

#include "input/characters.hpp"
#include "table/line_shape.hpp"
#include "table/table_shape.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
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

// Where a line's first field starts: a byte order mark before it is one only
// at the start of a line, and the file's own only at the file's first byte.
enum class FirstField : std::uint8_t {
    AT_FILE_START,
    AT_LINE_START,
    AFTER_BLANKS,
};

// Recognises the lines of one file, in order: a line may start with a byte
// order mark; the first line with fields may be Excel's separator line or a
// header row (a header after a separator line), and a file keeps the separator
// it first showed or named (a ',' in a file separated by ';' is a decimal comma).
class ShapeRecognizer {
public:
    // The file's table, once told: its separator is the lines', and its title and header rows are the lines
    // that start from `lead`'s first place up to its second, where the rows after them start (none for no
    // lead), instead of what each line shows.
    void follow(const TableShape& table, const std::optional<std::array<Place, 2>>& lead);

    // The shape of the next line, whose first field starts at `at` (and `where`), that holds `fields`, into
    // `shape`.
    void recognise(std::span<const LineField> fields, FirstField where, Place at, LineShape& shape);

    // The next line is one of numbers alone: it is its own shape.
    void take_plain_line() { first_line_ = false; }

private:
    char line_separator(std::span<const LineField> fields) const;
    bool is_header(std::span<const LineField> fields, const LineShape& shape) const;

    bool first_line_ = true;  // no line but a separator line yet
    char separator_ = 0;
    std::optional<Dialect> dialect_;  // the file's, where it is told
    std::optional<std::array<Place, 2>> lead_;
};

}  // namespace gradecheck
