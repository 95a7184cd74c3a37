#include "table/table_shape.hpp"

#include "input/characters.hpp"
#include "input/number_blanks.hpp"
#include "table/cell_values.hpp"
#include "table/cells.hpp"
#include "table/field_judging.hpp"
#include "table/header_words.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace gradecheck {
namespace {

// A sample row's cells under one dialect: their texts, and which are quoted.
struct SplitRow {
    std::vector<std::string> cells;
    std::vector<bool> quoted;
};

std::vector<SplitRow> split_sample(std::span<const SampleRow> sample, std::size_t from, const Dialect& dialect)
{
    std::vector<SplitRow> rows;
    std::vector<CellSpan> spans;
    for (std::size_t i = from; i < sample.size(); ++i) {
        std::string_view text = sample[i].text;
        if (sample[i].start.column == 1) {
            text.remove_prefix(leading_mark_width(text));
        }
        split_row(text, dialect, spans);
        SplitRow row;
        for (const CellSpan& span : spans) {
            row.cells.push_back(cell_text(text, span));
            row.quoted.push_back(span.quoted);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// A school class as a header or a name column writes one: one or two digits,
// then one to three letters ("3B", "12a", "4VWO").
bool is_class(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && is_digit(text[digits])) {
        ++digits;
    }
    const std::size_t letters = text.size() - digits;
    return digits >= 1 && digits <= 2 && letters >= 1 && letters <= 4 &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// A number as a list or a spreadsheet writes it: a sign, digits, a decimal
// point or comma and digits, an exponent.
bool is_number_form(std::string_view text)
{
    std::size_t at = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    const auto digits = [&] {
        const std::size_t from = at;
        while (at < text.size() && is_digit(text[at])) {
            ++at;
        }
        return at - from;
    };
    const std::size_t whole = digits();
    if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
        ++at;
        if (digits() == 0 && whole == 0) {
            return false;
        }
    } else if (whole == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        at += at < text.size() && (text[at] == '+' || text[at] == '-') ? 1 : 0;
        if (digits() == 0) {
            return false;
        }
    }
    return at == text.size();
}

// Numbers run together, as a wrong separator leaves them: "1034512 6".
bool runs_numbers_together(const std::string& cell)
{
    return is_digit_led(cell) && std::any_of(cell.begin(), cell.end(), is_blank);
}

// Whether a cell reads as what a table holds under the dialect: nothing, a
// number, or text that holds no other dialect's separator.
bool is_typed(const std::string& cell, bool quoted)
{
    if (cell.empty() || quoted || is_number_form(cell)) {
        return true;
    }
    if (runs_numbers_together(cell)) {
        return false;
    }
    for (std::size_t i = 0; i < cell.size(); ++i) {
        const char c = cell[i];
        if (c == ';' || c == '\t' || c == QUOTE || (c == ',' && (i + 1 == cell.size() || !is_blank(cell[i + 1])))) {
            return false;
        }
    }
    return true;
}

bool is_student_number(const std::string& cell)
{
    return judge(cell, Role::STUDENT_NUMBER).is_valid();
}

// How regular the rows come out: many rows of one length, the longer the
// better, cells that read as what they are, and rows with a student ID
// number in a cell of its own. Where the rows can hold no record, rows of one
// cell above the others are a title, which the writer's separator leaves
// whole: their length tells nothing of it.
double consistency(const std::vector<SplitRow>& rows, char separator, bool can_hold_records)
{
    const bool commas = separator == ',';
    std::map<std::size_t, std::size_t> lengths;
    std::size_t cells = 0;
    std::size_t typed = 0;
    std::size_t records = 0;
    std::size_t run_together = 0;
    std::size_t rows_with_cells = 0;
    bool above_table = true;
    for (const SplitRow& row : rows) {
        if (row.cells.empty()) {
            continue;
        }
        ++rows_with_cells;
        above_table = above_table && !can_hold_records && row.cells.size() == 1;
        if (!above_table) {
            ++lengths[row.cells.size()];
        }
        records += std::any_of(row.cells.begin(), row.cells.end(), is_student_number) ? 1 : 0;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            ++cells;
            // Blanks that cut a cell after its comma leave the separator of ", " in it: "1034512," of "1034512, 6.5".
            const bool ends_before_comma_blank =
                separator == BLANKS && i + 1 < row.cells.size() && row.cells[i].ends_with(',');
            typed += !ends_before_comma_blank && is_typed(row.cells[i], row.quoted[i]) ? 1 : 0;
            run_together += !row.quoted[i] && runs_numbers_together(row.cells[i]) ? 1 : 0;
        }
    }
    if (lengths.empty()) {
        return 0.0;  // rows of one cell each
    }
    double pattern = 0.0;
    for (const auto& [length, count] : lengths) {
        pattern += static_cast<double>(count) * static_cast<double>(length - 1) / static_cast<double>(length);
    }
    pattern /= static_cast<double>(lengths.size());
    const double record_share = static_cast<double>(records) / static_cast<double>(rows_with_cells);
    // Commas that leave numbers run together ("1045877 3" of "1045877 3,5") cut a decimal comma's number.
    const double cut_numbers = commas && run_together > 0 ? 0.25 : 1.0;
    return pattern * static_cast<double>(typed) / static_cast<double>(cells) * (0.5 + record_share) * cut_numbers;
}

// A cell that reads as a score, valid or out of range, with the decimal mark.
bool is_score_like(const std::string& cell, char decimal_mark)
{
    if (!is_number_form(cell)) {
        return false;
    }
    const std::optional<std::string> with_point = decimal_mark == ',' ? with_decimal_point(cell) : std::nullopt;
    const Judgment judgment = judge(with_point ? *with_point : cell, Role::SCORE);
    return judgment.is_valid() || judgment.check == grades::FieldCheck::out_of_range;
}

// Whether a score's comma, once a foreign blank in the number is left out, stands as a decimal comma does:
// between digits ("5<U+200B>,4") or after them ("7,<U+202F>"), the score valid. The blank leaves its own line in
// doubt, but such a comma shows no fields that a comma without a blank separates.
bool may_be_decimal_comma(const std::string& cell, const FixedValue& value)
{
    using Blank = FixedValue::Blank;
    if (value.blank == Blank::between_fields) {
        return false;
    }
    const std::string number =
        value.blank == Blank::in_number || value.blank == Blank::thousands_separator
            ? without(value.trimmed, std::string_view(cell).substr(value.blank_at, value.blank_length))
            : value.trimmed;
    const std::optional<std::string> with_point =
        number.ends_with(',') ? std::optional(number.substr(0, number.size() - 1)) : with_decimal_point(number);
    return with_point && is_digit_led(*with_point) && judge(*with_point, Role::SCORE).is_valid();
}

// Whether commas beside blanks alone separate the cells of every row, each
// other comma the decimal comma of a valid score: "1034512, 6,5".
bool commas_beside_blanks_are_certain(const std::vector<SplitRow>& rows)
{
    bool decimal_comma = false;
    for (const SplitRow& row : rows) {
        for (const std::string& cell : row.cells) {
            if (cell.find(',') == std::string::npos) {
                continue;
            }
            // In this reading a comma without a blank beside it separates nothing: no separator to the number.
            const FixedValue value = fixed_value(cell, Role::SCORE, '\0');
            if (!value.decimal_comma && !may_be_decimal_comma(cell, value)) {
                return false;
            }
            decimal_comma = decimal_comma || value.decimal_comma;
        }
    }
    return decimal_comma;
}

struct Candidate {
    Dialect dialect;
    double score = 0.0;
};

// The rows a dialect is told from: those with a run of an ID's digits, where
// any has one. A title or a header above the records goes when the list is
// fixed: told from them too, the fixed list could be read otherwise.
std::vector<SampleRow> rows_of_records(std::span<const SampleRow> sample, std::size_t from)
{
    std::vector<SampleRow> rows;
    for (std::size_t i = from; i < sample.size(); ++i) {
        if (holds_most_of_an_id(sample[i].text)) {
            rows.push_back(sample[i]);
        }
    }
    if (rows.empty()) {
        rows.assign(sample.begin() + static_cast<std::ptrdiff_t>(from), sample.end());
    }
    return rows;
}

Dialect chosen_dialect(std::span<const SampleRow> sample, std::size_t from, std::optional<char> named)
{
    std::vector<Dialect> dialects;
    // Where rows come out as regular under two, the first wins: tabs, which blanks read alike; then blanks, as
    // a list's; then the separators that blanks do not read.
    const std::array<char, 4> separators = {'\t', BLANKS, ';', ','};
    for (const char quote : {QUOTE, char{0}}) {
        for (const char separator : separators) {
            if (!named || *named == separator) {
                dialects.push_back({separator, false, quote, '.'});
                if (separator == ',') {
                    dialects.push_back({separator, true, quote, '.'});
                }
            }
        }
    }
    // Without a record, a title above a header weighs as much as the header: it must not count against the
    // separator that leaves it whole. With records, they outweigh it.
    const bool can_hold_records = std::any_of(sample.begin() + static_cast<std::ptrdiff_t>(from), sample.end(),
                                              [](const SampleRow& row) { return holds_most_of_an_id(row.text); });
    Candidate best{dialects.front(), -1.0};
    std::optional<Candidate> beside_blanks;
    std::optional<Candidate> tabs;
    const std::vector<SampleRow> records = rows_of_records(sample, from);
    for (const Dialect& dialect : dialects) {
        const std::vector<SplitRow> rows = split_sample(records, 0, dialect);
        const double score = consistency(rows, dialect.separator, can_hold_records);
        if (score > best.score) {
            best = {dialect, score};
        }
        if (dialect.comma_beside_blank && dialect.quote == QUOTE && commas_beside_blanks_are_certain(rows)) {
            beside_blanks = Candidate{dialect, score};
        }
        if (dialect.separator == '\t' && dialect.quote == QUOTE) {
            tabs = Candidate{dialect, score};
        }
    }
    if (best.score <= 0.0) {
        return {BLANKS, false, QUOTE, '.'};  // rows of one cell each show no separator: a list's
    }
    // Tabs on most rows (a title may have none) are the writer's separator, where blanks stand inside names too.
    std::size_t filled = 0;
    std::size_t with_tabs = 0;
    for (std::size_t i = from; i < sample.size(); ++i) {
        filled += only_blanks(sample[i].text) ? 0 : 1;
        with_tabs += !only_blanks(sample[i].text) && sample[i].text.find('\t') != std::string::npos ? 1 : 0;
    }
    if (best.dialect.separator == BLANKS && tabs && tabs->score > 0.0 && 10 * with_tabs >= 8 * filled) {
        best = *tabs;
    }
    // Where commas beside blanks separate and each other comma is a decimal one, that reading is certain.
    if (best.dialect.separator == ',' && beside_blanks && beside_blanks->score > 0.0) {
        best = *beside_blanks;
    }
    return best.dialect;
}

char decimal_mark_of(const std::vector<SplitRow>& rows)
{
    for (const SplitRow& row : rows) {
        for (const std::string& cell : row.cells) {
            if (is_number_form(cell) && with_decimal_point(cell)) {
                return ',';
            }
        }
    }
    return '.';
}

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

bool may_be_a_field(std::string_view cell)
{
    if (holds_most_of_an_id(cell)) {
        return true;
    }
    while (!cell.empty() && cell.front() == QUOTE) {
        cell.remove_prefix(1);
    }
    // What starts as a number does, but a class such as "3B" or "12a"; so does a number that a separator or a
    // decimal comma leads, as a blank before the separator leaves one (";7", ",5"), or a record run together at
    // its separator ("GID89i512,6.5").
    for (std::size_t i = 0; i + 1 < cell.size(); ++i) {
        if ((cell[i] == ',' || cell[i] == ';') && is_digit(cell[i + 1])) {
            return true;
        }
    }
    return is_digit_led(cell) && !is_class(cell);
}

bool holds_most_of_an_id(std::string_view cell)
{
    constexpr std::size_t MOST_OF_AN_ID = 5;
    std::size_t run = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        // A foreign blank between digits groups them: "655 059 234" is one run.
        if (const std::size_t length = foreign_blank_length(cell.substr(i)); length > 0 && run > 0) {
            i += length - 1;
            continue;
        }
        run = is_digit(cell[i]) ? run + 1 : 0;
        if (run == MOST_OF_AN_ID) {
            return true;
        }
    }
    return false;
}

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
