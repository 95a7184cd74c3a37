#pragma once

#include "input/source_lines.hpp"
#include "messages/problem_codes.hpp"

#include "grades/grades.hpp"
#include "grades/list_outcome.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What gradecheck finds in one list file: its problems, in file order, and
// what the grade list module makes of it.
namespace gradecheck {

enum class Severity : std::uint8_t { ERROR, WARNING, NOTE };

// Where a problem is: 1-based, columns counting bytes (on line 1, those after a
// byte order mark), from the first byte of what is at fault to its last. All 0
// for a problem of the whole file.
struct Span {
    std::int64_t line = 0;
    std::int64_t column = 0;
    std::int64_t end_column = 0;
};

// From the start of `from` to the end of `to`, or to the end of `from` when `to` is on another line.
inline Span spanning(const Span& from, const Span& to)
{
    return {from.line, from.column, to.line == from.line ? to.end_column : from.end_column};
}

// A problem's second place, such as a duplicate's first appearance.
struct Note {
    Span where;
    std::string message;
    std::optional<SourceExcerpt> source;
};

struct Problem {
    Severity severity = Severity::ERROR;
    Code code = Code::NOT_A_NUMBER;
    Span where;
    std::int64_t record = 0;  // 1-based, as gradecheck pairs the fields; 0 when about no record
    std::string message;
    std::optional<std::string> text;  // the field as written, for a problem of one field
    std::int64_t repeats = 0;  // lines further on with the same fault, not reported apart
    std::vector<Span> repeated_at;  // where they are, up to MAX_REPEATED_PLACES a file
    std::optional<Note> note;
    std::optional<SourceExcerpt> source;  // its line, when asked for and still at hand
};

// An error or a warning with what it is, where, and for which record.
Problem make_problem(Severity severity, Code code, const Span& where, std::int64_t record, std::string message,
                     std::optional<std::string_view> text = std::nullopt);

// The places of repeats kept for a file, where problems are capped: enough
// for a page to mark each of a screenful of lines, in bounded memory.
inline constexpr std::size_t MAX_REPEATED_PLACES = 1000;

// A file read as a table: how it is written, and what its columns hold.
struct TableReport {
    char separator = ' ';  // ';', ',', '\t' or ' ' for blanks
    char quote = '"';  // or 0 for none
    char decimal_mark = '.';
    std::int64_t header_line = 0;  // 0 for no header
    struct Column {
        std::size_t number = 0;
        std::optional<std::string> header;
        enum class Role : std::uint8_t { student_number, score, other } role = Role::other;
    };
    std::vector<Column> columns;
    std::vector<std::size_t> score_candidates;  // where several columns could hold the score
};

// The first problems are kept; those past them are counted.
inline constexpr std::size_t DEFAULT_MAX_PROBLEMS = 100;

struct CheckSettings {
    std::size_t max_problems = DEFAULT_MAX_PROBLEMS;  // 0 keeps every problem
    bool source_lines = false;  // each kept problem with its line
    std::string columns;  // --columns ID,SCORE: the two columns of a table to read; empty for none
};

// The check of a fixed list: --columns chose the two columns that it holds.
inline CheckSettings of_fixed_list(CheckSettings settings)
{
    settings.columns.clear();
    return settings;
}

struct FileReport {
    std::string file;
    std::optional<TableReport> table;  // where the file is read as a table
    std::vector<Problem> problems;  // the kept ones, and records-not-read whatever the cap
    std::int64_t more_problems = 0;  // not kept
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
    std::int64_t repeats = 0;  // the sum of the problems' repeats, kept or not

    // The records that the module finds in the file, read or not.
    std::int64_t records = 0;
    // The first record the module finds invalid: where it starts, and the field
    // the module stops at; 0 when none.
    std::int64_t first_invalid_record = 0;
    grades::FilePosition first_invalid_start;
    grades::FilePosition first_invalid_position;
    grades::FileError file_error;  // why the file could not be opened or read
    bool unwritten_fix = false;  // --fix could not write the fixed list: nothing was checked

    // For a file that the module reads as a list: the records it stores, their
    // average as selftest logs it, and how many fall in each interval.
    bool read_as_list = false;
    std::int32_t grades = 0;
    std::string average;
    std::array<std::int32_t, grades::INTERVAL_COUNT> intervals{};
};

}  // namespace gradecheck
