#include "table/table_shape.hpp"

#include "input/characters.hpp"
#include "input/number_blanks.hpp"
#include "table/cell_kinds.hpp"
#include "table/cell_values.hpp"
#include "table/cells.hpp"
#include "table/dialect_choice.hpp"
#include "table/field_judging.hpp"
#include "table/header_words.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace gradecheck {
namespace {

bool is_record_row(const SplitRow& row)
{
    return std::any_of(row.cells.begin(), row.cells.end(), is_student_number);
}

bool holds_anything(const SplitRow& row)
{
    return std::any_of(row.cells.begin(), row.cells.end(), [](const std::string& c) { return !c.empty(); });
}

bool holds_only_blanks(const SampleRow& row)
{
    return std::all_of(row.text.begin(), row.text.end(), is_blank);
}

// A student number, then two runs of digits that make a valid score with a
// decimal comma between them: commas alone cannot tell the two readings apart.
bool has_ambiguous_commas(const SplitRow& row)
{
    return row.cells.size() == 3 && is_digits(row.cells[1]) && is_digits(row.cells[2]) &&
           is_student_number(row.cells[0]) && judge(row.cells[1] + "." + row.cells[2], Role::SCORE).is_valid();
}

// Whether every record row is records and nothing else, two cells each: a
// list that holds several records a row, which the module reads well.
bool rows_pair_into_records(const std::vector<const SplitRow*>& records, char decimal_mark)
{
    for (const SplitRow* row : records) {
        if (row->cells.size() % 2 != 0) {
            return false;
        }
        for (std::size_t i = 0; i < row->cells.size(); i += 2) {
            if (!is_student_number(row->cells[i]) || !is_score_like(row->cells[i + 1], decimal_mark)) {
                return false;
            }
        }
    }
    return true;
}

// The rows above the records that are no records: a title and a header, where
// none of them holds what may be a record's field.
void find_lead(std::span<const SampleRow> sample, const std::vector<SplitRow>& rows, std::size_t from,
               TableShape& shape)
{
    std::size_t first_record = from;
    while (first_record < rows.size() && !is_record_row(rows[first_record])) {
        ++first_record;
    }
    std::size_t begin = from;
    while (begin < first_record && !holds_anything(rows[begin])) {
        ++begin;
    }
    if (begin == first_record) {
        return;
    }

    // The rows of text before the first that may hold a record's field, mistyped ("'1034512") or not.
    std::size_t last = begin;
    std::size_t i = begin;
    for (; i < first_record; ++i) {
        if (sample[i].cut || std::any_of(rows[i].cells.begin(), rows[i].cells.end(),
                                         [](const std::string& c) { return may_be_a_field(c); })) {
            break;
        }
        last = holds_anything(rows[i]) ? i : last;
    }
    // Without a record after them, the rows are a table without records only where the last has two cells or
    // more, as a header has.
    if (i == begin || (first_record == rows.size() && rows[last].cells.size() < 2)) {
        return;
    }
    shape.lead_begin = begin;
    shape.lead_end = last + 1;
    shape.has_header = true;
}

// The 1-based number of the column `text` names: its number, or its header's text.
std::optional<std::size_t> column_named(std::string_view text, const std::vector<Column>& columns)
{
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    if (is_digits(text) && text.size() < 4) {
        const std::size_t number = static_cast<std::size_t>(std::stoi(std::string(text)));
        return number >= 1 && number <= columns.size() ? std::optional(number) : std::nullopt;
    }
    for (const Column& column : columns) {
        if (column.header && folded_header(*column.header) == folded_header(text) && !folded_header(text).empty()) {
            return column.number;
        }
    }
    return std::nullopt;
}

// --columns ID,SCORE: where the comma between the two leaves both naming a column.
void choose_columns(std::string_view chosen, TableShape& shape)
{
    for (std::size_t comma = chosen.find(','); comma != std::string_view::npos; comma = chosen.find(',', comma + 1)) {
        const std::optional<std::size_t> id = column_named(chosen.substr(0, comma), shape.columns);
        const std::optional<std::size_t> score = column_named(chosen.substr(comma + 1), shape.columns);
        if (id && score && *id != *score) {
            shape.student_number_column = *id;
            shape.score_column = *score;
            shape.score_candidates.clear();
            shape.is_table = true;
            return;
        }
    }
    shape.columns_error = shape.columns.empty()
                              ? "the file shows no table whose columns it could choose"
                              : "they name no two columns of the table's " + std::to_string(shape.columns.size());
}

std::size_t most_common_length(const std::vector<const SplitRow*>& records, std::size_t& count)
{
    std::map<std::size_t, std::size_t> lengths;
    for (const SplitRow* row : records) {
        ++lengths[row->cells.size()];
    }
    std::size_t best = 0;
    count = 0;
    for (const auto& [length, rows] : lengths) {
        if (rows > count) {
            best = length;
            count = rows;
        }
    }
    return best;
}

void find_columns(const std::vector<SplitRow>& rows, const SplitRow* header, TableShape& shape)
{
    std::vector<const SplitRow*> records;
    std::size_t filled_rows = 0;
    for (std::size_t i = shape.lead_end; i < rows.size(); ++i) {
        filled_rows += holds_anything(rows[i]) ? 1 : 0;
        if (is_record_row(rows[i])) {
            records.push_back(&rows[i]);
        }
    }
    // Most rows below the header hold a record, and most records as many cells: else the file shows no columns.
    std::size_t count = 0;
    const std::size_t length = most_common_length(records, count);
    if (records.empty() || 10 * count < 6 * records.size() || 10 * records.size() < 6 * filled_rows) {
        return;
    }
    const char mark = shape.dialect.decimal_mark;
    std::vector<std::size_t> numbers(length);
    std::vector<std::size_t> scores(length);
    std::vector<std::size_t> filled(length);
    for (const SplitRow* row : records) {
        for (std::size_t i = 0; i < length && i < row->cells.size(); ++i) {
            const std::string& cell = row->cells[i];
            filled[i] += cell.empty() ? 0 : 1;
            numbers[i] += is_student_number(cell) ? 1 : 0;
            scores[i] += !is_student_number(cell) && is_score_like(cell, mark) ? 1 : 0;
        }
    }
    for (std::size_t i = 0; i < length; ++i) {
        Column column{i + 1, std::nullopt, ColumnRole::other, filled[i] == 0};
        if (header != nullptr && header->cells.size() == length) {
            column.header = header->cells[i];
        }
        shape.columns.push_back(std::move(column));
    }
    std::size_t id = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const bool named = shape.columns[i].header && names_student_number(*shape.columns[i].header);
        if (10 * numbers[i] >= 8 * records.size() &&
            (id == 0 || numbers[i] > numbers[id - 1] || (numbers[i] == numbers[id - 1] && named))) {
            id = i + 1;
        }
    }
    if (id == 0) {
        return;
    }
    shape.regular = true;
    shape.student_number_column = id;
    for (std::size_t i = 0; i < length; ++i) {
        if (i + 1 != id && scores[i] > 0 && 2 * scores[i] >= filled[i]) {
            shape.score_candidates.push_back(i + 1);
        }
    }
    std::vector<std::size_t> named;
    for (const std::size_t candidate : shape.score_candidates) {
        const Column& column = shape.columns[candidate - 1];
        if (column.header && names_score(*column.header)) {
            named.push_back(candidate);
        }
    }
    if (shape.score_candidates.size() == 1 || (named.size() == 1 && shape.score_candidates.size() > 1)) {
        shape.score_column = shape.score_candidates.size() == 1 ? shape.score_candidates.front() : named.front();
        shape.score_candidates.clear();
    }
    const std::size_t filled_columns = static_cast<std::size_t>(
        std::count_if(shape.columns.begin(), shape.columns.end(), [](const Column& c) { return !c.empty; }));
    const bool ambiguous =
        shape.dialect.separator == ',' && !shape.dialect.comma_beside_blank &&
        std::any_of(records.begin(), records.end(), [](const SplitRow* r) { return has_ambiguous_commas(*r); });
    // One row alone, without a header, shows no columns: a line of a list; nor do blanks without a header, which
    // stand between the words of a name as between columns.
    const bool shows_columns = header != nullptr || (records.size() >= 2 && shape.dialect.separator != BLANKS);
    // Commas as separators, and a record of more cells than the others: a decimal comma may have cut its score.
    const bool cut_by_commas =
        shape.dialect.separator == ',' && !shape.dialect.comma_beside_blank && count < records.size();
    shape.is_table = filled_columns >= 3 && shows_columns && !ambiguous && !cut_by_commas &&
                     !rows_pair_into_records(records, mark) &&
                     (shape.score_column != 0 || !shape.score_candidates.empty());
}

}  // namespace

std::optional<char> named_separator(std::string_view row)
{
    constexpr std::string_view NAMING = "sep=";
    row.remove_prefix(leading_mark_width(row));
    if (!row.starts_with(NAMING)) {
        return std::nullopt;
    }
    row.remove_prefix(NAMING.size());
    while (!row.empty() && (row.back() == ' ' || row.back() == '\r')) {
        row.remove_suffix(1);
    }
    if (row.size() == 1 && (row[0] == ';' || row[0] == ',' || row[0] == '\t')) {
        return row[0];
    }
    return row.empty() ? std::optional<char>('\t') : std::nullopt;
}

TableShape table_shape(std::span<const SampleRow> sample, std::string_view chosen)
{
    TableShape shape;
    std::size_t from = 0;
    while (from < sample.size() && holds_only_blanks(sample[from])) {
        ++from;
    }
    const std::optional<char> named = from < sample.size() ? named_separator(sample[from].text) : std::nullopt;
    if (named) {
        shape.named_separator = true;
        ++from;
    }
    shape.dialect = chosen_dialect(sample, from, named);
    const std::vector<SplitRow> rows = split_sample(sample, 0, shape.dialect);
    shape.dialect.decimal_mark = decimal_mark_of({rows.begin() + static_cast<std::ptrdiff_t>(from), rows.end()});
    shape.lead_begin = shape.lead_end = from;
    find_lead(sample, rows, from, shape);
    find_columns(rows, shape.has_header ? &rows[shape.lead_end - 1] : nullptr, shape);
    for (Column& column : shape.columns) {
        column.role = column.number == shape.student_number_column ? ColumnRole::student_number
                      : column.number == shape.score_column        ? ColumnRole::score
                                                                   : ColumnRole::other;
    }
    if (!chosen.empty()) {
        choose_columns(chosen, shape);
        for (Column& column : shape.columns) {
            column.role = column.number == shape.student_number_column ? ColumnRole::student_number
                          : column.number == shape.score_column        ? ColumnRole::score
                                                                       : ColumnRole::other;
        }
    }
    return shape;
}

}  // namespace gradecheck
