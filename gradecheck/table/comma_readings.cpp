#include "table/comma_readings.hpp"

#include "table/cell_splitting.hpp"
#include "table/field_judging.hpp"

#include <algorithm>

namespace gradecheck {
namespace {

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

}  // namespace gradecheck
