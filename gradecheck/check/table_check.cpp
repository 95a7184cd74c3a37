/*
 * Checks a table's rows in file order and turns what it finds into problems and, where there is a
 * sink, edits. row() places each row by its index against the shape: separator line, title and
 * header rows, then records or a list's rows. A row that may be a summary waits in held_ until a
 * later record shows it stands among the records, or finish() judges it. While something waits,
 * settle() tells the sink nothing. cells_ is shared scratch space, so each step splits its row
 * again before it reads cells.
 */
#include "check/table_check.hpp"

#include "input/characters.hpp"

#include <algorithm>
#include <utility>

// The table's rows: its separator line, title and header, records, and the
// summary rows below them.
namespace gradecheck {

// Holds references to the shape and the problem list, so both must outlive the check; the sample
// is read here and not kept.
TableCheck::TableCheck(const TableShape& shape, std::span<const SampleRow> sample, std::string_view chosen,
                       ProblemList& problems, EditSink* edits)
    : shape_(shape), chosen_(chosen), problems_(problems), edits_(edits)
{
    for (const Column& column : shape.columns) {
        headers_.push_back(column.header);
    }
    if (const SampleRow* header = shape.header(sample)) {
        header_line_ = static_cast<std::size_t>(header->start.line);
    }
    if (shape.named_separator) {
        // Counts from 0, as row_index_ does: with two blank rows above the separator line, it is
        // row 2.
        std::size_t first = 0;
        while (first < sample.size() && only_blanks(sample[first].text)) {
            ++first;
        }
        separator_row_ = first;
    }
    as_list_ = !shape.is_table;
    // Column 0 stands for one that could not be told: a table with two possible score columns has
    // score_column 0, and edit() then drops its fixes.
    fixes_ = as_list_ || (shape.student_number_column != 0 && shape.score_column != 0);
    for (const Column& column : shape.columns) {
        extra_columns_ = extra_columns_ || (column.role == ColumnRole::other && !column.empty);
    }
}

// Columns count from 1. For 0, or a number past the last header, the result has no header text,
// instead of reading outside headers_.
NamedColumn TableCheck::named(std::size_t number) const
{
    NamedColumn column{number, std::nullopt};
    if (number >= 1 && number <= headers_.size() && headers_[number - 1]) {
        column.header = *headers_[number - 1];
    }
    return column;
}

// `begin` and `end` count from the text after its first `shift` bytes, and `end` is exclusive.
// With shift 3, begin 0 and end 5, the places asked for are bytes 3 and 7; the shift is then taken
// off their columns, so that a mark moves nothing. Where the range ends on a later line, the span
// shrinks to its first column.
Span TableCheck::span_of(const Row& row, std::size_t shift, std::size_t begin, std::size_t end) const
{
    const Place first = row.place_of(begin + shift);
    // An empty range points at `begin`, and the test for 0 keeps the unsigned `end - 1` from
    // wrapping round.
    const Place last = row.place_of(std::max(begin, end == 0 ? 0 : end - 1) + shift);
    const auto column_shift = [&](const Place& place) {
        return place.line == row.start.line ? static_cast<std::int64_t>(shift) : 0;
    };
    const std::int64_t column = first.column - column_shift(first);
    const std::int64_t end_column = last.line == first.line ? last.column - column_shift(last) : column;
    return {first.line, column, std::max(column, end_column)};
}

void TableCheck::add(Problem problem, bool once)
{
    if (as_list_) {
        return;  // the pairing tells a list's problems
    }
    if (once) {
        problems_.add_once(std::move(problem));
    } else {
        problems_.add(std::move(problem));
    }
}

void TableCheck::edit(Edit edit)
{
    if (edits_ != nullptr && fixes_) {
        edits_->edit(std::move(edit));
    }
}

void TableCheck::edit_list(Edit edit)
{
    if (edits_ != nullptr) {
        edits_->edit(std::move(edit));
    }
}

void TableCheck::settle(std::int64_t offset)
{
    // A held row or a lone number may still yield an edit that begins before `offset`. Once
    // neither waits, the next call covers the rows passed over, as offsets grow from row to row.
    if (edits_ != nullptr && held_.empty() && !lone_number_) {
        edits_->settled(offset);
    }
}

// A row at offset 20 with 8 bytes of text and a 2-byte line end is removed as 20 to 30, or as 20
// to 28 without its line end.
void TableCheck::delete_row(const Row& row, Code code, bool with_line_end)
{
    // Excel's separator line, a title and a header hold no record, whichever columns hold the records.
    const bool whatever_columns = code == Code::SEPARATOR_LINE || code == Code::HEADER_ROW;
    Edit removal;
    removal.begin = row.offset;
    removal.end = row.offset + static_cast<std::int64_t>(row.text.size() + (with_line_end ? row.line_end.size() : 0));
    removal.corrects_also(code);
    // The file's mark goes with its first row, so the same edit counts as correcting both.
    if (row.offset == 0 && leading_mark_width(row.text) > 0) {
        removal.corrects_also(Code::BYTE_ORDER_MARK);
    }
    if (whatever_columns && edits_ != nullptr) {
        edits_->edit(std::move(removal));
    } else {
        edit(std::move(removal));
    }
}

void TableCheck::row(const Row& row)
{
    // Counted up before the row is handled: lead_row() takes the 1 off again, and mark() needs a
    // count of at least 1, as 0 there means a code not yet told.
    const std::size_t index = row_index_++;
    if (row.offset == 0 && leading_mark_width(row.text) > 0) {
        add(make_problem(Severity::ERROR, Code::BYTE_ORDER_MARK, {1, 1, 1}, 0, byte_order_mark_problem()));
    }
    if (separator_row_ && index == *separator_row_) {
        const std::string_view text = row.text.substr(leading_mark_width(row.text));
        add(make_problem(Severity::ERROR, Code::SEPARATOR_LINE, span_of(row, 0, 0, row.text.size()), 0,
                         separator_line_problem(text)));
        delete_row(row, Code::SEPARATOR_LINE, true);
    } else if (index >= shape_.lead_begin && index < shape_.lead_end) {
        lead_row(row);
    } else if (index >= shape_.lead_end && as_list_) {
        list_row(row);
        output_started_ = true;
        settle(row.offset + static_cast<std::int64_t>(row.text.size() + row.line_end.size()));
        return;
    } else if (index >= shape_.lead_end) {
        record_row(row);  // which starts the output where it is no summary's
        return;
    } else {
        output_started_ = true;  // a blank row above the header: kept
    }
    // Record rows do not come here: record_row() settles for itself, or holds the row and leaves
    // it unsettled.
    settle(row.offset + static_cast<std::int64_t>(row.text.size() + row.line_end.size()));
}

void TableCheck::number_rows(std::string_view text, std::size_t count, std::int64_t end)
{
    note_number_rows(text);
    // Keeps later indexes true, as if each row had come by itself: 40 rows at index 500 make it
    // 540.
    row_index_ += count;
    output_started_ = true;
    settle(end);
}

void TableCheck::lead_row(const Row& row)
{
    const std::size_t index = row_index_ - 1;
    const std::size_t shift = row.start.column == 1 ? leading_mark_width(row.text) : 0;
    const Span whole = span_of(row, shift, 0, row.text.size() - shift);
    if (only_blanks(row.text.substr(shift))) {
        output_started_ = true;
        return;
    }
    // The last row of the lead range is the header, those before it are titles: with a range of 0
    // to 3, rows 0 and 1 are titles and row 2 the header.
    if (index + 1 < shape_.lead_end) {
        if (index == shape_.lead_begin) {
            add(make_problem(Severity::ERROR, Code::HEADER_ROW, whole, 0,
                             title_rows_problem(whole.line, static_cast<std::int64_t>(header_line_) - 1,
                                                static_cast<std::int64_t>(header_line_))));
        }
        delete_row(row, Code::HEADER_ROW, true);
        return;
    }
    // This also sets told_shape_, which keeps check_cells() from telling the shape again at a
    // record.
    report_shape(whole, true);
    split_row(row.text.substr(shift), shape_.dialect, cells_);
    report_separator(row, shift, cells_);
    delete_row(row, Code::HEADER_ROW, true);
}

void TableCheck::hold(const Row& row)
{
    held_.push_back(kept(row));
}

// The rows held stand among the records: each is checked as one.
void TableCheck::release_held()
{
    std::deque<SampleRow> held = std::move(held_);
    // A moved-from deque may still hold something, and settle() waits until this one is empty.
    held_.clear();
    for (const SampleRow& h : held) {
        const Row row = h.row();
        split_row(row.text, shape_.dialect, cells_);
        const bool empty = std::all_of(cells_.begin(), cells_.end(), [](const CellSpan& c) { return c.empty(); });
        if (!empty) {
            const std::size_t shift = row.start.column == 1 ? leading_mark_width(row.text) : 0;
            // Split again without the mark, as check_cells() reads cells_ as offsets into the text
            // it is given.
            split_row(row.text.substr(shift), shape_.dialect, cells_);
            check_cells(row, row.text.substr(shift), shift);
        } else if (!only_blanks(row.text)) {
            // The line end stays: ";;" between two records becomes a blank line.
            Edit removal{row.offset, row.offset + static_cast<std::int64_t>(row.text.size()), ""};
            removal.corrects_also(Code::SEPARATOR);
            edit(std::move(removal));
        }
    }
}

// Whether the row's cells are a summary's, as "Gemiddelde;;5,8": none of them
// what may be a record's field, but a number in the score's column.
bool TableCheck::is_summary(std::string_view text) const
{
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const std::string cell = cell_text(text, cells_[i]);
        // Cells count from 0 and columns from 1. With score_column 0 no cell is exempt, so a
        // number in any column rules out a summary.
        if (i + 1 != shape_.score_column && may_be_a_field(cell)) {
            return false;
        }
    }
    return true;
}

void TableCheck::finish()
{
    // Nothing follows a lone student number: its fix stands.
    if (lone_number_) {
        edit_list(std::move(*lone_number_));
        lone_number_.reset();
    }
    // Rows below the last record without a student ID number: a summary's.
    for (const SampleRow& h : held_) {
        const Row row = h.row();
        if (only_blanks(row.text)) {
            continue;
        }
        split_row(row.text, shape_.dialect, cells_);
        const bool empty = std::all_of(cells_.begin(), cells_.end(), [](const CellSpan& c) { return c.empty(); });
        if (!empty && !is_summary(row.text)) {
            // What may be a record's field is no summary's.
            const std::size_t shift = row.start.column == 1 ? leading_mark_width(row.text) : 0;
            split_row(row.text.substr(shift), shape_.dialect, cells_);
            // The row counts in records_ like any other record, and its problems are told as a
            // record's.
            check_cells(row, row.text.substr(shift), shift);
            continue;
        }
        if (!empty) {
            // The first filled cell names the row in the message, "Gemiddelde" for
            // "Gemiddelde;;5,8"; there is one, as the row is not empty.
            const auto first = std::find_if(cells_.begin(), cells_.end(), [](const CellSpan& c) { return !c.empty(); });
            add(make_problem(Severity::ERROR, Code::SUMMARY_ROW, span_of(row, 0, 0, row.text.size()), 0,
                             summary_row_problem(row.start.line, cell_text(row.text, *first))),
                true);
        }
        // Here a row of separators alone loses its line end too, unlike one between records. Both
        // codes pass through edit(), so the row stays where the columns are uncertain.
        delete_row(row, empty ? Code::SEPARATOR : Code::SUMMARY_ROW, true);
    }
    held_.clear();
}

}  // namespace gradecheck
