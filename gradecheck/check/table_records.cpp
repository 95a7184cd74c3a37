#include "check/table_check.hpp"

#include "input/characters.hpp"
#include "input/utf8.hpp"
#include "table/cell_values.hpp"
#include "table/comma_readings.hpp"
#include "table/field_judging.hpp"

#include <algorithm>
#include <utility>

// A table's record rows: each checked on its two cells, at their places, and
// written as a list's record where which cells those are is certain.
namespace gradecheck {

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
                         score_columns_problem(candidates, student_number)),
            true);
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
        output_started_ = true;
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

TableCheck::FixedCell TableCheck::fixed_cell(const Row& row, std::size_t shift, const CellSpan& cell, Role role)
{
    const std::string_view text = row.text.substr(shift);
    const std::string content = cell_text(text, cell);
    const FixedValue value = fixed_value(content, role, shape_.dialect.separator);
    FixedCell fixed;
    fixed.value = value.trimmed;
    fixed.text = value.text;
    fixed.written = text.substr(cell.begin, cell.end - cell.begin);
    if (cell.quoted || value.unquoted) {
        fixed.counts.corrects_also(Code::QUOTED_FIELD);
        mark(Code::QUOTED_FIELD,
             make_problem(Severity::ERROR, Code::QUOTED_FIELD, span_of(row, shift, cell.begin, cell.end), records_,
                          quoted_field_problem(content), fixed.written));
    }
    if (cell.foreign_padding) {
        // After the closing quote, past the blanks there.
        std::size_t at = text.find(QUOTE, cell.value_end) + 1;
        while (at < cell.end && foreign_blank_length(text.substr(at)) == 0) {
            ++at;
        }
        const std::size_t length = foreign_blank_length(text.substr(at));
        mark(Code::NON_ASCII_BLANK,
             make_problem(Severity::ERROR, Code::NON_ASCII_BLANK, span_of(row, shift, at, at + length), records_,
                          non_ascii_blank_problem(fixed.written, utf8::decode(text.substr(at)).code_point, false),
                          fixed.written));
        fixed.counts.corrects_also(Code::NON_ASCII_BLANK);
    }
    const std::size_t begin = cell.value_begin + value.blank_at;
    const Span blank_where = span_of(row, shift, begin, begin + value.blank_length);
    switch (value.blank) {
    case FixedValue::Blank::none:
        break;
    case FixedValue::Blank::at_edge:
        mark(Code::NON_ASCII_BLANK,
             make_problem(Severity::ERROR, Code::NON_ASCII_BLANK, blank_where, records_,
                          non_ascii_blank_problem(content, value.blank_code_point, false), fixed.written));
        fixed.counts.corrects_also(Code::NON_ASCII_BLANK);
        break;
    case FixedValue::Blank::between_fields:
        // Two of the writer's fields in one cell: which is the record's is a guess.
        mark(Code::NON_ASCII_BLANK,
             make_problem(Severity::ERROR, Code::NON_ASCII_BLANK, blank_where, records_,
                          non_ascii_blank_problem(content, value.blank_code_point, true), fixed.written));
        fixed.number_blank = true;
        fixed.guess = true;
        break;
    case FixedValue::Blank::in_number:
    case FixedValue::Blank::thousands_separator:
        mark(Code::BLANK_IN_NUMBER,
             make_problem(Severity::ERROR, Code::BLANK_IN_NUMBER, blank_where, records_,
                          blank_in_number_problem(value.trimmed, value.blank_code_point,
                                                  value.blank == FixedValue::Blank::thousands_separator),
                          fixed.written));
        fixed.number_blank = true;
        break;
    }
    if (value.decimal_comma) {
        fixed.counts.corrects_also(Code::DECIMAL_COMMA);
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
    // More cells than the table's columns, or too few to hold its student ID number, or commas that may be
    // decimal ones: which are the record's is a guess.
    // Empty cells past the table's columns are a spreadsheet's empty columns at the row's end.
    std::size_t row_cells = cells_.size();
    while (row_cells > columns && cells_[row_cells - 1].empty()) {
        --row_cells;
    }
    bool certain = row_cells <= columns && cells_.size() >= shape_.student_number_column &&
                   !(shape_.dialect.separator == ',' && holds_comma_before_digit(text));
    if (!certain) {
        add(make_problem(Severity::ERROR, Code::ODD_FIELDS, span_of(row, shift, 0, text.size()), record,
                         uneven_row_problem(row.start.line, row_cells, columns)));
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
    const auto kept = [&](std::size_t i) { return i + 1 == shape_.student_number_column || i + 1 == score_number; };
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const std::string cell = cell_text(text, cells_[i]);
        if (!kept(i) && is_digit_led(cell) && judge(cell, Role::STUDENT_NUMBER).is_valid()) {
            certain = false;
        }
    }
    const FixedCell id = fixed_cell(row, shift, id_cell, Role::STUDENT_NUMBER);
    const FixedCell score = score_cell ? fixed_cell(row, shift, *score_cell, Role::SCORE) : FixedCell{};
    // Where no header has a cell for every column, or the row holds a ';' as well ("Piet;4,5"), a comma between
    // a kept cell and one left out may be a decimal one: the cells are not counted.
    const bool header_counts = std::all_of(headers_.begin(), headers_.end(),
                                           [](const std::optional<std::string>& h) { return h.has_value(); });
    const bool counted = header_counts && text.find(';') == std::string_view::npos;
    for (std::size_t i = 0; i < cells_.size() && shape_.dialect.separator == ',' && !counted; ++i) {
        const bool is_id = i + 1 == shape_.student_number_column;
        if (kept(i) && joins_left_out_cell(text, cells_[i], is_id ? id.text : score.text,
                                           is_id ? Role::STUDENT_NUMBER : Role::SCORE, i > 0 && !kept(i - 1),
                                           i + 1 < cells_.size() && !kept(i + 1))) {
            certain = false;
        }
    }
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
    // Who the record is, is for a person to say: the row stays as written, its other columns with it.
    certain = certain && judged.student_number.is_valid();
    if (!has_score) {
        // The columns that could hold it are told of once; each row left as it is is a repeat of that.
        if (told_shape_) {
            add(make_problem(Severity::ERROR, Code::SCORE_COLUMNS, span_of(row, shift, 0, text.size()), record, {}),
                true);
        }
        return;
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
    // A field that does not read as valid is for a person to mend: it stays as written, and counts no change.
    const auto written = [&](const FixedCell& cell, bool valid) {
        if (!valid) {
            return std::string(cell.written);
        }
        for (std::size_t i = 0; i < cell.counts.kinds; ++i) {
            edit.corrects_also(cell.counts.corrects[i].code, cell.counts.corrects[i].count);
        }
        return cell.text;
    };
    const std::string id_text = written(id, judged.student_number.is_valid() && !id.number_blank);
    const std::string score_text =
        score.value.empty() ? "" : written(score, judge(score.text, Role::SCORE).is_valid() && !score.number_blank);
    edit.replacement = score_text.empty() ? id_text : id_text + " " + score_text;
    // A record with a field for a person to mend stays as written, its other columns with it to tell whose it is.
    certain = certain && judge(score.text, Role::SCORE).is_valid() && !score.number_blank && !id.number_blank;
    if (certain && edit.replacement != row.text) {
        this->edit(std::move(edit));
    } else if (!certain && shift > 0 && !output_started_) {
        // Kept as written, but for the file's byte order mark, which no list holds.
        Edit removal{row.offset, row.offset + static_cast<std::int64_t>(shift), ""};
        removal.corrects_also(Code::BYTE_ORDER_MARK);
        this->edit(std::move(removal));
    }
    output_started_ = true;
}

}  // namespace gradecheck
