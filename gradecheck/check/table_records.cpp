#include "check/table_check.hpp"

#include "input/characters.hpp"
#include "input/number_blanks.hpp"
#include "input/utf8.hpp"
#include "table/field_judging.hpp"

#include <algorithm>
#include <utility>

// A table's record rows: each checked on its two cells, at their places, and
// written as a list's record where which cells those are is certain.
namespace gradecheck {
namespace {

// The length of the foreign blank at the start of `text`, or 0.
std::size_t foreign_blank_at(std::string_view text)
{
    if (text.empty() || static_cast<unsigned char>(text.front()) < 0x80) {
        return 0;
    }
    const utf8::Decoded decoded = utf8::decode(text);
    return decoded.length > 0 && utf8::is_foreign_blank(decoded.code_point) ? decoded.length : 0;
}

// The length of the foreign blank at the end of `text`, or 0.
std::size_t foreign_blank_before_end(std::string_view text)
{
    for (std::size_t length = 2; length <= 3 && length <= text.size(); ++length) {
        if (foreign_blank_at(text.substr(text.size() - length)) == length) {
            return length;
        }
    }
    return 0;
}

}  // namespace

void TableCheck::report_shape(const Span& where, bool is_header)
{
    if (std::exchange(told_shape_, true)) {
        return;
    }
    const NamedColumn student_number = named(shape_.student_number_column);
    if (!shape_.columns_error.empty()) {
        add(make_problem(Severity::ERROR, Code::SCORE_COLUMNS, where, 0,
                         unchosen_columns_problem(chosen_, shape_.columns_error)));
    }
    if (shape_.score_column == 0 && !shape_.score_candidates.empty()) {
        std::vector<NamedColumn> candidates;
        for (const std::size_t number : shape_.score_candidates) {
            candidates.push_back(named(number));
        }
        add(make_problem(Severity::ERROR, Code::SCORE_COLUMNS, where, 0,
                         score_columns_problem(candidates, student_number)));
    } else if (extra_columns_) {
        std::vector<NamedColumn> extra;
        for (const Column& column : shape_.columns) {
            if (column.role == ColumnRole::other && !column.empty) {
                extra.push_back(named(column.number));
            }
        }
        add(make_problem(Severity::ERROR, Code::EXTRA_COLUMNS, where, 0,
                         extra_columns_problem(extra, student_number, named(shape_.score_column),
                                               is_header ? static_cast<std::int64_t>(header_line_) : 0)));
    } else if (is_header) {
        add(make_problem(Severity::ERROR, Code::HEADER_ROW, where, 0, header_row_problem(where.line)));
    }
}

// The first separator of the first row that has one, where it is no blank to the module.
void TableCheck::report_separator(const Row& row, std::size_t shift, const std::vector<CellSpan>& cells)
{
    if (is_blank(shape_.dialect.separator)) {
        return;
    }
    const std::string_view text = row.text.substr(shift);
    for (const CellSpan& cell : cells) {
        if (cell.separator_after < text.size()) {
            mark(Code::SEPARATOR, make_problem(Severity::ERROR, Code::SEPARATOR,
                                               span_of(row, shift, cell.separator_after, cell.separator_after + 1),
                                               records_ + 1, separator_problem(shape_.dialect.separator)));
            return;
        }
    }
}

void TableCheck::record_row(const Row& row)
{
    const std::size_t shift = row.start.column == 1 ? leading_mark_width(row.text) : 0;
    const std::string_view text = row.text.substr(shift);
    split_row(text, shape_.dialect, cells_);
    const std::size_t id = shape_.student_number_column;
    const bool empty = std::all_of(cells_.begin(), cells_.end(), [](const CellSpan& c) { return c.empty(); });
    if (empty || id > cells_.size() || !may_be_a_field(cell_text(text, cells_[id - 1]))) {
        // No record, or one below which only a summary may stand: told once the next row shows which.
        if (!only_blanks(row.text) || !held_.empty()) {
            hold(row);
            return;
        }
        settle(row.offset + static_cast<std::int64_t>(row.text.size() + row.line_end.size()));
        return;
    }
    release_held();
    split_row(text, shape_.dialect, cells_);
    if (shift > 0 && row.offset > 0) {
        add(make_problem(Severity::ERROR, Code::BYTE_ORDER_MARK, {row.start.line, 1, 1}, records_ + 1,
                         inner_byte_order_mark_problem(row.start.line)));
    }
    check_cells(row, text, shift);
    settle(row.offset + static_cast<std::int64_t>(row.text.size() + row.line_end.size()));
}

TableCheck::FixedCell TableCheck::fixed_cell(const Row& row, std::size_t shift, const CellSpan& cell, Role role,
                                             Edit& edit)
{
    const std::string_view text = row.text.substr(shift);
    FixedCell fixed{cell_text(text, cell), {}, text.substr(cell.begin, cell.end - cell.begin), false};
    std::string& value = fixed.value;
    if (cell.quoted) {
        edit.corrects_also(Code::QUOTED_FIELD);
        mark(Code::QUOTED_FIELD,
             make_problem(Severity::ERROR, Code::QUOTED_FIELD, span_of(row, shift, cell.begin, cell.end), records_,
                          quoted_field_problem(value), fixed.written));
    }
    // A foreign blank at the cell's edge is no part of it; inside a number, it is the number's.
    const std::size_t before = foreign_blank_at(value);
    const std::size_t after = value.size() > before ? foreign_blank_before_end(value.substr(before)) : 0;
    if (before + after > 0) {
        const std::size_t at = before > 0 ? 0 : value.size() - after;
        const char32_t blank = utf8::decode(std::string_view(value).substr(at)).code_point;
        const std::size_t begin = cell.value_begin + at;
        mark(Code::NON_ASCII_BLANK,
             make_problem(Severity::ERROR, Code::NON_ASCII_BLANK,
                          span_of(row, shift, begin, begin + (before > 0 ? before : after)), records_,
                          non_ascii_blank_problem(value, blank, false), fixed.written));
        edit.corrects_also(Code::NON_ASCII_BLANK);
        value = value.substr(before, value.size() - before - after);
    }
    fixed.text = value;
    for (std::size_t at = 0; at < value.size(); ++at) {
        const std::size_t length = foreign_blank_at(std::string_view(value).substr(at));
        if (length == 0) {
            continue;
        }
        const char32_t blank = utf8::decode(std::string_view(value).substr(at)).code_point;
        const NumberBlank inside =
            number_blank(value, at, length, utf8::is_zero_width(blank), shape_.dialect.separator);
        const std::size_t begin = cell.value_begin + before + at;
        if (inside == NumberBlank::NONE) {
            // Between two of the writer's fields, in one cell: which is the record's is a guess.
            mark(Code::NON_ASCII_BLANK,
                 make_problem(Severity::ERROR, Code::NON_ASCII_BLANK, span_of(row, shift, begin, begin + length),
                              records_, non_ascii_blank_problem(value, blank, true), fixed.written));
            fixed.number_blank = true;
            fixed.guess = true;
            return fixed;
        }
        mark(Code::BLANK_IN_NUMBER,
             make_problem(Severity::ERROR, Code::BLANK_IN_NUMBER, span_of(row, shift, begin, begin + length), records_,
                          blank_in_number_problem(value, blank, inside == NumberBlank::THOUSANDS_SEPARATOR),
                          fixed.written));
        fixed.number_blank = true;
        return fixed;
    }
    if (role == Role::SCORE) {
        const std::optional<std::string> with_point = with_decimal_point(value);
        if (with_point && !judge(value, Role::SCORE).is_valid() && judge(*with_point, Role::SCORE).is_valid()) {
            edit.corrects_also(Code::DECIMAL_COMMA);
            fixed.text = *with_point;
        }
    }
    return fixed;
}

// Whether the row's cells show the table's shape, where no header did: cells
// in the columns beside the two, or in two that could hold the score.
bool TableCheck::shows_shape() const
{
    const auto filled = [&](std::size_t number) { return number <= cells_.size() && !cells_[number - 1].empty(); };
    std::size_t candidates = 0;
    for (const std::size_t number : shape_.score_candidates) {
        candidates += filled(number) ? 1 : 0;
    }
    if (shape_.score_column == 0) {
        return candidates >= 2;
    }
    for (const Column& column : shape_.columns) {
        if (column.role == ColumnRole::other && filled(column.number)) {
            return true;
        }
    }
    return false;
}

// What the row shows of an export, told once a row: once for the file, its later rows counted as repeats.
void TableCheck::mark(Code code, Problem problem)
{
    const auto kind = static_cast<std::size_t>(code);
    if (marked_row_[kind] != row_index_) {
        marked_row_[kind] = row_index_;
        add(std::move(problem), true);
    }
}

void TableCheck::check_cells(const Row& row, std::string_view text, std::size_t shift)
{
    const std::int64_t record = ++records_;
    const std::size_t columns = shape_.columns.size();
    if (shows_shape()) {
        report_shape(span_of(row, shift, 0, text.size()), false);
    }
    report_separator(row, shift, cells_);
    Edit edit{row.offset, row.offset + static_cast<std::int64_t>(row.text.size()), ""};
    if (shift > 0) {
        edit.corrects_also(Code::BYTE_ORDER_MARK);
    }
    // More cells than the table's columns, or too few to hold its student ID number: which are the record's is a
    // guess.
    bool certain = cells_.size() <= columns && cells_.size() >= shape_.student_number_column;
    if (!certain) {
        add(make_problem(Severity::ERROR, Code::ODD_FIELDS, span_of(row, shift, 0, text.size()), record,
                         uneven_row_problem(row.start.line, cells_.size(), columns)));
        if (cells_.size() < shape_.student_number_column) {
            return;
        }
    }
    const CellSpan id_cell = cells_[shape_.student_number_column - 1];
    const std::size_t score_number = shape_.score_column;
    const bool has_score = score_number != 0;
    const std::optional<CellSpan> score_cell =
        score_number != 0 && score_number <= cells_.size() ? std::optional(cells_[score_number - 1]) : std::nullopt;
    const std::size_t cell_count = cells_.size();
    const std::size_t filled = static_cast<std::size_t>(
        std::count_if(cells_.begin(), cells_.end(), [](const CellSpan& c) { return !c.empty(); }));
    // A cell left out that may be a record's field would take a student with it.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const bool kept = i + 1 == shape_.student_number_column || i + 1 == score_number;
        const std::string cell = cell_text(text, cells_[i]);
        if (!kept && is_digit_led(cell) && judge(cell, Role::STUDENT_NUMBER).is_valid()) {
            certain = false;
        }
    }
    const FixedCell id = fixed_cell(row, shift, id_cell, Role::STUDENT_NUMBER, edit);
    const FixedCell score = score_cell ? fixed_cell(row, shift, *score_cell, Role::SCORE, edit) : FixedCell{};
    certain = certain && !id.guess && !score.guess;
    const RecordJudgment judged = judge_record(id.value, score.value);
    const Span id_where = span_of(row, shift, id_cell.begin, id_cell.end);
    if (judged.student_number.is_valid()) {
        if (std::optional<Problem> duplicate = first_appearances_.duplicate(
                id.written, judged.student_number.student_number, id_where, record, problems_)) {
            add(std::move(*duplicate));
        }
    } else if (id.value.empty()) {
        add(make_problem(Severity::ERROR, Code::MISSING_STUDENT_NUMBER, id_where, record,
                         missing_table_student_number_problem(row.start.line, named(shape_.student_number_column))));
        certain = false;
    } else if (!id.number_blank) {
        Message message = student_number_problem(id.value, judged.student_number);
        add(make_problem(Severity::ERROR, message.code, id_where, record, std::move(message.text), id.written));
    }
    if (!has_score) {
        return;  // the columns that could hold it are told of, and the row left as it is
    }
    if (score.value.empty()) {
        // A row of fewer cells than the table's holds them in no certain columns, unless it holds the ID alone.
        certain = certain && (score_cell.has_value() || filled == 1);
        const Span where = score_cell ? span_of(row, shift, score_cell->begin, score_cell->end) : id_where;
        add(make_problem(Severity::ERROR, Code::MISSING_SCORE, where, record,
                         missing_table_score_problem(row.start.line, id.written, named(score_number))));
    } else if (!judged.score.is_valid() && !score.number_blank) {
        Message message = score_problem(score.value, judged.score, false);
        const bool once = message.code == Code::DECIMAL_COMMA;
        add(make_problem(Severity::ERROR, message.code, span_of(row, shift, score_cell->begin, score_cell->end), record,
                         std::move(message.text), score.written),
            once);
    }
    if (cell_count > 2 || filled > 2) {
        edit.corrects_also(Code::EXTRA_COLUMNS);
    }
    if (!is_blank(shape_.dialect.separator) && cell_count > 1) {
        edit.corrects_also(Code::SEPARATOR);
    }
    edit.replacement = score.text.empty() ? id.text : id.text + " " + score.text;
    if (certain && edit.replacement != row.text) {
        this->edit(std::move(edit));
    }
}

}  // namespace gradecheck
