#pragma once

#include "messages/problem_codes.hpp"
#include "table/field_judging.hpp"

#include "grades/list_outcome.hpp"

#include <optional>
#include <vector>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

// The texts of gradecheck's problems. Fields appear as written, quoted, with
// what a terminal would act on or show as nothing escaped; numbers of the
// list format come from the module's constants.
namespace gradecheck {

struct Message {
    Code code;
    std::string text;
};

// For a field judged in its role, neither VALID nor MISSING. A score that
// reads as a student number is said to follow a missing score only where
// `may_follow_missing_score`.
Message student_number_problem(std::string_view text, const Judgment& judgment);
Message score_problem(std::string_view text, const Judgment& judgment, bool may_follow_missing_score);
// The code of score_problem's message, without the message.
Code score_problem_code(std::string_view text, const Judgment& judgment);

// A record whose score comes first: "7.5 1000001".
std::string swapped_fields_problem(std::string_view student_number, std::string_view score);

// The file ends after the student number `text`.
std::string missing_score_at_end(std::string_view text);

// A line whose cells do not pair into records, and what the module makes of it.
struct BrokenLine {
    Code kind = Code::ODD_FIELDS;
    std::int64_t line = 0;
    std::size_t cells = 0;
    std::array<std::string_view, 3> first{};  // its first cells, up to three
    std::string_view last;  // the cell without its pair
    bool extra_first = false;  // for EXTRA_FIELD: the first cell is the extra one
    // Whether the module, in step with the line, reads `last` as a student
    // number and the next field (or the end of the file) as its score.
    bool module_in_step = false;
    bool at_end = false;
    std::string_view next;
    std::int64_t next_line = 0;
};
std::string broken_line_problem(const BrokenLine& broken);

std::string duplicate_problem(std::string_view text, std::int32_t student_number, std::int64_t first_line);
std::string first_appearance_note();
std::string zero_byte_stop_note();
std::string zero_byte_field_problem();  // in a table, where the stop falls in no cell at fault
std::string capacity_problem(std::int64_t records);
std::string empty_list_problem();

std::string byte_order_mark_problem();
std::string split_score_problem(std::int64_t line, std::string_view student_number, std::string_view whole,
                                std::string_view fraction);
std::string inner_byte_order_mark_problem(std::int64_t line);
std::string separator_problem(char separator);
std::string quoted_field_problem(std::string_view content);
std::string non_ascii_blank_problem(std::string_view field, char32_t blank, bool between_parts);
std::string blank_in_number_problem(std::string_view number, char32_t blank, bool thousands_separator);
std::string utf16_problem();
// `format`, when not empty, names what the file is instead: "a PNG image".
std::string not_text_problem(std::string_view format);
std::string carriage_return_problem();
std::string header_row_problem(std::int64_t line);
// Rows above a table's header, from `first` to `last`.
std::string title_rows_problem(std::int64_t first, std::int64_t last, std::int64_t header_line);

// A table's column, by its number, with its header's text where it has one.
struct NamedColumn {
    std::size_t number = 0;
    std::optional<std::string_view> header;
};
// Columns beside the student ID numbers' and the scores', which --fix leaves
// out; `header_line`, 0 for none, is the line of their header.
std::string extra_columns_problem(const std::vector<NamedColumn>& extra, const NamedColumn& student_number,
                                  const NamedColumn& score, std::int64_t header_line);
// Several columns that could hold the scores, and how --columns chooses.
std::string score_columns_problem(const std::vector<NamedColumn>& candidates, const NamedColumn& student_number);
// --columns could not choose, and why.
std::string unchosen_columns_problem(std::string_view chosen, std::string_view why);
std::string summary_row_problem(std::int64_t line, std::string_view first_cell);
// A table's row whose cells are not the table's columns.
std::string uneven_row_problem(std::int64_t line, std::size_t cells, std::size_t columns);
std::string missing_table_student_number_problem(std::int64_t line, const NamedColumn& student_number);
std::string missing_table_score_problem(std::int64_t line, std::string_view student_number, const NamedColumn& score);
std::string text_beside_records_problem(std::int64_t line, std::string_view text);
std::string separator_line_problem(std::string_view line);
std::string empty_cell_problem(char separator, std::size_t filled_cells);
std::string ambiguous_commas_problem(std::string_view line, std::string_view student_number, std::string_view whole,
                                     std::string_view fraction);

// Why a file could not be opened, read or written, in gradecheck's own words
// on every platform.
enum class Access : std::uint8_t { READING, WRITING };
std::string system_reason(const std::error_code& error, Access access);

// A list file that cannot be opened, or read to its end, and why.
std::string open_failure(const grades::FileError& error);
std::string read_failure(const grades::FileError& error);

// Appended to a message reported once for several lines.
std::string repeated_on(std::int64_t more_lines);

// `text` between double quotes, escaped: a quote and a backslash after a
// backslash, control bytes and bytes that are not UTF-8 as \xNN, invisible
// characters as \uNNNN.
std::string quoted(std::string_view text);

// `text` as quoted() escapes it, without the quotes and with quotes and
// backslashes as they are: a file name in the text output, whose control
// bytes would forge lines or colours.
std::string shown(std::string_view text);

// The shortest text that reads back as `value`; "nan" for any NaN.
std::string shortest(float value);
std::string shortest(double value);

}  // namespace gradecheck
