#include "table/dialect_choice.hpp"

#include "input/characters.hpp"
#include "input/number_blanks.hpp"
#include "table/cell_kinds.hpp"
#include "table/cell_values.hpp"
#include "table/cells.hpp"
#include "table/field_judging.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace gradecheck {
namespace {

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

}  // namespace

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

bool is_student_number(const std::string& cell)
{
    return judge(cell, Role::STUDENT_NUMBER).is_valid();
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

}  // namespace gradecheck
