#pragma once

#include "check/edits.hpp"
#include "check/first_appearances.hpp"
#include "check/problem_list.hpp"
#include "messages/messages.hpp"
#include "table/cells.hpp"
#include "table/field_judging.hpp"
#include "table/rows.hpp"
#include "table/table_shape.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A file read as the table it is, a row at a time: its title and header, each
// record on its two cells at their own places, the columns beside them named
// once, the summary rows below the records; each problem with its certain fix
// as edits, where it has one.
namespace gradecheck {

// A cell of a list's row, as its writer meant it: its bytes in the row, and its content.
struct ListCell {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string text;
    bool quoted = false;
    bool foreign_padding = false;  // a foreign blank after its quotes
};

class TableCheck {
public:
    // `edits`, when not null, takes the fixes.
    TableCheck(const TableShape& shape, std::span<const SampleRow> sample, std::string_view chosen,
               ProblemList& problems, EditSink* edits);

    // Each of the file's rows, from its first, in order.
    void row(const Row& row);

    // Whether the next rows, where they hold numbers and blanks alone, may come
    // as a count: in a list, past its first rows, as no such row has a fix.
    bool takes_number_rows() const
    {
        return as_list_ && row_index_ >= shape_.lead_end && held_.empty() && !lone_number_;
    }
    // `count` such rows, `text` their bytes, the next one starting at `end`.
    void number_rows(std::string_view text, std::size_t count, std::int64_t end);
    // The text up to `offset` is the rest of a cut row: written as it is.
    void passing(std::int64_t offset) { settle(offset); }

    // The file ended.
    void finish();

    std::int64_t records() const { return records_; }

private:
    void report_shape(const Span& where, bool is_header);
    void lead_row(const Row& row);
    void record_row(const Row& row);
    void list_row(const Row& row);
    bool list_fix(std::string_view text, const Dialect& dialect, Edit& edit, std::optional<std::string>& first);
    void edit_list(Edit edit);
    // The fields of a row, as list_fix last read them.
    struct RowFields {
        std::size_t count = 0;
        // A student number and a score with a decimal comma ("1034512,6,5"), or three fields whose last is no
        // student number: either way, no field of it waits for a score.
        bool one_record = false;
    };
    RowFields fields_of(std::string_view text, const std::vector<const ListCell*>& filled) const;
    void note_fields(const RowFields& fields);
    void note_number_rows(std::string_view text);
    bool may_continue_a_score(std::string_view text, const std::vector<const ListCell*>& filled) const;
    void hold_lone_number(Edit edit);
    void release_lone_number(std::string_view written);
    void check_cells(const Row& row, std::string_view text, std::size_t shift);
    // A kept cell: its content as checked, and as --fix writes it.
    struct FixedCell {
        std::string value;  // without quotes and the foreign blanks at its edges
        std::string text;  // as --fix writes it: a decimal comma a point
        std::string_view written;  // as the row holds it
        bool number_blank = false;  // holds a foreign blank inside a number, kept
        bool guess = false;  // holds two fields, a foreign blank between them
        Edit counts;  // what writing `text` for it corrects
    };
    FixedCell fixed_cell(const Row& row, std::size_t shift, const CellSpan& cell, Role role);
    void report_separator(const Row& row, std::size_t shift, const std::vector<CellSpan>& cells);
    void hold(const Row& row);
    void release_held();
    void delete_row(const Row& row, Code code, bool with_line_end);
    void add(Problem problem, bool once = false);
    void mark(Code code, Problem problem);
    bool shows_shape() const;
    bool is_summary(std::string_view text) const;
    void edit(Edit edit);
    void settle(std::int64_t offset);
    Span span_of(const Row& row, std::size_t shift, std::size_t begin, std::size_t end) const;
    NamedColumn named(std::size_t number) const;

    const TableShape& shape_;
    std::vector<std::optional<std::string>> headers_;
    std::size_t header_line_ = 0;
    std::string chosen_;
    ProblemList& problems_;
    EditSink* edits_;
    FirstAppearances first_appearances_;
    std::vector<CellSpan> cells_;
    // A list's row as its writer meant it, and its cells that hold something: kept from row to row.
    std::vector<ListCell> list_cells_;
    std::vector<const ListCell*> filled_;
    std::size_t row_index_ = 0;
    std::optional<std::size_t> separator_row_;
    std::int64_t records_ = 0;
    bool fixes_ = false;  // which columns to keep is certain
    bool as_list_ = false;  // a list's rows: fixed as such, their problems the pairing's
    bool output_started_ = false;  // a row before this one is written: a mark here is not the file's
    bool extra_columns_ = false;
    // The last list row that holds a field ends with one without its pair, or with what may be one: the
    // next row's first number may be its score.
    bool unpaired_before_ = false;
    RowFields row_fields_;
    std::optional<Edit> lone_number_;  // a lone student number's fix, held
    std::array<std::size_t, CODE_NAMES.size()> marked_row_{};  // the row each code was last told for, plus 1
    bool told_shape_ = false;
    std::deque<SampleRow> held_;  // rows that may be a summary below the records, until a record comes or the file ends
};

}  // namespace gradecheck
