#include "table/export_shapes.hpp"

#include "input/characters.hpp"
#include "table/cell_splitting.hpp"
#include "table/comma_readings.hpp"
#include "table/field_judging.hpp"

#include <algorithm>
#include <utility>

namespace gradecheck {
namespace {

bool comes_before(const Place& a, const Place& b)
{
    return a.line < b.line || (a.line == b.line && a.column < b.column);
}

// Whether `c` stands outside quotes somewhere in `text`; quotes pair within a field.
bool holds_outside_quotes(std::string_view text, char c)
{
    bool in_quotes = false;
    for (const char byte : text) {
        in_quotes = byte == QUOTE ? !in_quotes : in_quotes;
        if (!in_quotes && byte == c) {
            return true;
        }
    }
    return false;
}

// Whether a comma outside quotes in `text` stands next to a quote, as between quoted cells.
bool holds_comma_beside_quotes(std::string_view text)
{
    bool in_quotes = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        in_quotes = text[i] == QUOTE ? !in_quotes : in_quotes;
        if (!in_quotes && text[i] == ',' &&
            ((i > 0 && text[i - 1] == QUOTE) || (i + 1 < text.size() && text[i + 1] == QUOTE))) {
            return true;
        }
    }
    return false;
}

// The parts of `text` between commas outside quotes, empty ones left out.
std::vector<std::string_view> comma_parts(std::string_view text)
{
    std::vector<std::string_view> parts;
    bool in_quotes = false;
    std::size_t begin = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] == QUOTE) {
            in_quotes = !in_quotes;
        }
        if (i == text.size() || (!in_quotes && text[i] == ',')) {
            if (i > begin) {
                parts.push_back(text.substr(begin, i - begin));
            }
            begin = i + 1;
        }
    }
    return parts;
}

// The separator that Excel's first line names: "sep=;" or "sep=,"; 0 for
// "sep=" and a tab, a blank to the module.
std::optional<char> separator_named_by(std::span<const LineField> fields, std::size_t start)
{
    if (fields.size() != 1) {
        return std::nullopt;
    }
    const std::optional<char> named = named_separator(fields.front().text.substr(start));
    return named && *named == '\t' ? std::optional<char>('\0') : named;
}

// The line as its writer split it, when tabs stand between its fields: the
// cells between tabs, each of them its cells joined by a blank.
std::optional<std::vector<std::string>> tab_cells(std::span<const LineField> fields, const LineShape& shape)
{
    const bool known = std::all_of(fields.begin(), fields.end(), [](const LineField& f) { return f.tabs_before; });
    if (!known || shape.cells.empty() || fields.front().tabs_before == fields.back().tabs_before) {
        return std::nullopt;
    }
    std::vector<std::string> cells;
    std::optional<std::size_t> tabs;
    for (const Cell& cell : shape.cells) {
        const std::optional<std::size_t> cell_tabs = fields[cell.field].tabs_before;
        if (cells.empty() || cell_tabs != tabs) {
            cells.emplace_back();
            tabs = cell_tabs;
        }
        cells.back().append(cells.back().empty() ? "" : " ").append(cell.text);
    }
    return cells;
}

}  // namespace

void ShapeRecognizer::follow(const TableShape& table, const std::optional<std::array<Place, 2>>& lead)
{
    dialect_ = table.dialect;
    lead_ = lead;
}

char ShapeRecognizer::line_separator(std::span<const LineField> fields) const
{
    if (dialect_) {
        // The file's: a tab or a blank is one to the module, no separator to turn into one.
        return dialect_->separator == ';' || dialect_->separator == ',' ? dialect_->separator : '\0';
    }
    const auto any_field = [&](auto&& holds) { return std::any_of(fields.begin(), fields.end(), holds); };
    if (any_field([](const LineField& f) { return holds_outside_quotes(f.text, ';'); })) {
        return ';';
    }
    if (separator_ != 0) {
        // A file separated by ';' writes decimal commas; one separated by ',' quotes them.
        return separator_ == ',' ? ',' : 0;
    }
    // A comma that ends a field stands before a blank: a separator. One that starts a field may be a decimal comma.
    if (any_field([](const LineField& f) { return !f.text.empty() && f.text.back() == ','; })) {
        return ',';
    }
    // A comma beside a quoted cell is outside it: no decimal comma.
    if (any_field([](const LineField& f) { return holds_comma_beside_quotes(f.text); })) {
        return ',';
    }
    if (fields.size() == 1) {
        const std::vector<std::string_view> parts = comma_parts(fields.front().text);
        if (parts.size() == 2 && judge(without_quotes(parts.front()), Role::STUDENT_NUMBER).is_valid()) {
            return ',';
        }
    }
    if (first_line_ && any_field([](const LineField& f) { return holds_outside_quotes(f.text, ','); })) {
        // A header's cell may hold a number after a word: "Toets 2".
        const std::vector<std::string> cells = separated_cells(fields, 0, ',');
        return std::none_of(cells.begin(), cells.end(), [](const std::string& c) { return is_digit_led(c); }) ? ',' : 0;
    }
    return 0;
}

bool ShapeRecognizer::is_header(std::span<const LineField> fields, const LineShape& shape) const
{
    if (!first_line_ || std::any_of(fields.begin(), fields.end(), [](const LineField& f) { return f.too_long; })) {
        return false;
    }
    if (shape.separator.found) {
        // Its cells are what stands between separators, blanks and all.
        const std::size_t start = shape.byte_order_mark.found ? BYTE_ORDER_MARK.size() : 0;
        const std::vector<std::string> cells = separated_cells(fields, start, shape.separator_char);
        return std::none_of(cells.begin(), cells.end(), [](const std::string& c) { return may_be_a_field(c); });
    }
    if (const std::optional<std::vector<std::string>> cells = tab_cells(fields, shape)) {
        // A tab-separated export's cells, as a ';' one's: a header's cell may hold a number after a word.
        return std::none_of(cells->begin(), cells->end(), [](const std::string& c) { return is_digit_led(c); });
    }
    return std::none_of(shape.cells.begin(), shape.cells.end(), [](const Cell& cell) {
        std::string_view text = cell.text;
        while (!text.empty() && text.front() == QUOTE) {
            text.remove_prefix(1);
        }
        return cell.too_long || may_be_a_field(text);
    });
}

void ShapeRecognizer::recognise(std::span<const LineField> fields, FirstField where, Place at, LineShape& shape)
{
    std::vector<Cell> cells = std::move(shape.cells);
    cells.clear();
    shape = LineShape();
    shape.cells = std::move(cells);
    const std::size_t start =
        where != FirstField::AFTER_BLANKS && !fields.empty() ? leading_mark_width(fields.front().text) : 0;
    if (start > 0) {
        shape.byte_order_mark.set(0, 0);
        shape.byte_order_mark_starts_file = where == FirstField::AT_FILE_START;
    }
    if (const std::optional<char> named = first_line_ ? separator_named_by(fields, start) : std::nullopt) {
        // Excel's line naming the separator: the header may follow it.
        shape.is_separator_line = true;
        separator_ = *named != 0 ? *named : separator_;
        return;
    }
    const char separator = line_separator(fields);
    const bool beside_blank = dialect_ ? dialect_->comma_beside_blank : commas_separate_before_blanks(fields, start);
    const LineSeparator split_at{separator, separator == ',' && beside_blank};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const LineField& field = fields[i];
        if (field.too_long) {
            shape.cells.push_back({i, 0, 0, "", true, true, false});
            continue;
        }
        split_into_cells(i, field.text, i == 0 ? start : 0, split_at, shape);
    }
    // A spreadsheet writes a separator for each empty column at a line's end.
    while (!shape.cells.empty() && shape.cells.back().begin == shape.cells.back().end && !shape.cells.back().too_long) {
        shape.cells.pop_back();
    }
    shape.has_empty_cell = std::any_of(shape.cells.begin(), shape.cells.end(),
                                       [](const Cell& cell) { return cell.begin == cell.end && !cell.too_long; });
    if (shape.separator.found) {
        shape.separator_char = separator;
        separator_ = separator_ == 0 ? separator : separator_;
    }
    shape.is_header =
        dialect_ ? lead_ && comes_before(at, (*lead_)[1]) && !comes_before(at, (*lead_)[0]) : is_header(fields, shape);
    // Quotes tell a decimal comma from a separator, and so does a ';' between fields; a line of
    // records in pairs of cells has its reading.
    if (separator != ';' && !shape.quotes.found && !shape.is_header && shape.cells.size() % 2 == 1) {
        shape.ambiguous_commas = ambiguous_commas(fields, start);
    } else if (!shape.is_header) {
        shape.split_score = quoted_split_score(shape);
    }
    first_line_ = false;
}

}  // namespace gradecheck
