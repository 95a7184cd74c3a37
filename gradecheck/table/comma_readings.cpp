#include "table/comma_readings.hpp"

#include "input/characters.hpp"
#include "table/cell_splitting.hpp"
#include "table/field_judging.hpp"

#include <algorithm>

namespace gradecheck {
namespace {

// A byte a number may run on with: a digit, a sign, a point, an exponent's or a word's letter.
bool continues_a_number(char c)
{
    return is_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '+' || c == '-';
}

// Whether `joined` reads as a valid field in `role` of another value than `alone`.
bool another_value(const std::string& joined, const Judgment& alone, Role role)
{
    const Judgment judged = judge(joined, role);
    return judged.is_valid() &&
           (!alone.is_valid() || judged.student_number != alone.student_number || judged.score != alone.score);
}

// A student number, then two runs of digits that make a valid score with a
// decimal comma between them: the record that a comma, taken for a
// separator, may have split.
std::optional<std::array<std::string, 3>> split_score(std::span<const std::string> cells)
{
    if (cells.size() != 3 || !is_digits(cells[1]) || !is_digits(cells[2]) ||
        !judge(cells[0], Role::STUDENT_NUMBER).is_valid() ||
        !judge(cells[1] + "." + cells[2], Role::SCORE).is_valid()) {
        return std::nullopt;
    }
    return std::array<std::string, 3>{cells[0], cells[1], cells[2]};
}

}  // namespace

std::optional<std::array<std::string, 3>> ambiguous_commas(std::span<const LineField> fields, std::size_t start)
{
    std::vector<std::string> cells = separated_cells(fields, start, ',');
    while (!cells.empty() && cells.back().empty()) {
        cells.pop_back();  // the empty columns at a line's end
    }
    return split_score(cells);
}

std::optional<std::array<std::string, 3>> quoted_split_score(const LineShape& shape)
{
    if (shape.separator_char != ',' || !shape.quotes.found || shape.cells.size() != 3) {
        return std::nullopt;
    }
    const std::array<std::string, 3> cells = {shape.cells[0].text, shape.cells[1].text, shape.cells[2].text};
    return split_score(cells);
}

bool commas_separate_before_blanks(std::span<const LineField> fields, std::size_t start)
{
    std::size_t cells = 0;
    bool before_blank = false;
    bool decimal_comma = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string_view text = fields[i].text.substr(i == 0 ? std::min(start, fields[i].text.size()) : 0);
        if (fields[i].too_long || text.find(QUOTE) != std::string_view::npos) {
            return false;
        }
        if (text.ends_with(',')) {
            if (i + 1 == fields.size()) {
                return false;
            }
            text.remove_suffix(1);
            before_blank = true;
        }
        if (text.empty()) {
            continue;
        }
        if (text.find(',') != std::string_view::npos) {
            const std::optional<std::string> with_point = with_decimal_point(text);
            if (cells % 2 == 0 || !with_point || !judge(*with_point, Role::SCORE).is_valid()) {
                return false;
            }
            decimal_comma = true;
        }
        ++cells;
    }
    return before_blank && decimal_comma && cells % 2 == 0;
}

bool joins_left_out_cell(std::string_view text, const CellSpan& cell, const std::string& value, Role role, bool before,
                         bool after)
{
    if (cell.quoted) {
        return false;
    }
    const Judgment alone = judge(value, role);
    if (before && cell.begin > 0 && text[cell.begin - 1] == ',') {
        std::size_t from = cell.begin - 1;
        while (from > 0 && continues_a_number(text[from - 1])) {
            --from;
        }
        const std::string run(text.substr(from, cell.begin - 1 - from));
        // ",,5" (or ";,5"): an empty cell left out, or the score ,5 with a decimal comma.
        const bool apart = from == 0 || is_blank(text[from - 1]) || text[from - 1] == ',' || text[from - 1] == ';';
        if ((!run.empty() || apart) && another_value(run + "." + value, alone, role)) {
            return true;
        }
    }
    if (after && cell.end < text.size() && text[cell.end] == ',') {
        std::size_t to = cell.end + 1;
        while (to < text.size() && continues_a_number(text[to])) {
            ++to;
        }
        const std::string run(text.substr(cell.end + 1, to - cell.end - 1));
        return !run.empty() && another_value(value + "." + run, alone, role);
    }
    return false;
}

}  // namespace gradecheck
