#include "table/cells.hpp"

#include "input/characters.hpp"
#include "table/cell_values.hpp"

#include <optional>

namespace gradecheck {
namespace {

class RowSplitter {
public:
    RowSplitter(std::string_view row, const Dialect& dialect, std::vector<CellSpan>& cells)
        : row_(row), dialect_(dialect), cells_(cells)
    {
    }

    void split()
    {
        cells_.clear();
        std::size_t at = skip_blanks(0);
        if (at == row_.size()) {
            return;  // a row of blanks holds no cell
        }
        for (;;) {
            CellSpan cell = next_cell(at);
            cells_.push_back(cell);
            if (cell.separator_after == row_.size()) {
                return;
            }
            at = skip_blanks(cell.separator_after + 1);
            if (at == row_.size()) {
                if (dialect_.separator != BLANKS) {
                    // A separator at the row's end: an empty cell after it.
                    cells_.push_back({at, at, at, at, false, false, at, false});
                }
                return;
            }
        }
    }

private:
    std::size_t skip_blanks(std::size_t at) const
    {
        while (at < row_.size() && is_cell_blank(row_[at], dialect_) &&
               (dialect_.separator == BLANKS || !separates(at))) {
            ++at;
        }
        return at;
    }

    bool separates(std::size_t at) const
    {
        const char c = row_[at];
        if (dialect_.separator == BLANKS) {
            return is_blank(c);
        }
        if (c != dialect_.separator) {
            return false;
        }
        if (!dialect_.comma_beside_blank) {
            return true;
        }
        const bool blank_before = at == 0 || is_blank(row_[at - 1]);
        const bool blank_after = at + 1 == row_.size() || is_blank(row_[at + 1]);
        return blank_before || blank_after;
    }

    // The first separator at or after `at`, or the row's end.
    std::size_t separator_from(std::size_t at) const
    {
        while (at < row_.size() && !separates(at)) {
            ++at;
        }
        return at;
    }

    // Where a cell's content ends without the blanks before `end`.
    std::size_t trimmed_end(std::size_t begin, std::size_t end) const
    {
        while (end > begin && is_cell_blank(row_[end - 1], dialect_)) {
            --end;
        }
        return end;
    }

    CellSpan next_cell(std::size_t at) const
    {
        if (at < row_.size() && dialect_.quote != 0 && row_[at] == dialect_.quote) {
            if (const std::optional<CellSpan> quoted = quoted_cell(at)) {
                return *quoted;
            }
        }
        const std::size_t separator = separator_from(at);
        const std::size_t end = trimmed_end(at, separator);
        return {at, end, at, end, false, false, separator, false};
    }

    // A cell in quotes from `at`; none when its quotes do not close, or
    // something other than blanks stands after them: then they are its text.
    std::optional<CellSpan> quoted_cell(std::size_t at) const
    {
        bool doubled = false;
        std::size_t close = at + 1;
        for (;; ++close) {
            close = row_.find(dialect_.quote, close);
            if (close == std::string_view::npos) {
                return std::nullopt;
            }
            if (close + 1 < row_.size() && row_[close + 1] == dialect_.quote) {
                doubled = true;
                ++close;
                continue;
            }
            break;
        }
        // Blanks after the quotes, foreign ones too, are padding: the cell's, not its content's.
        std::size_t after = dialect_.separator == BLANKS ? close + 1 : skip_blanks(close + 1);
        bool foreign_padding = false;
        while (after < row_.size() && !separates(after)) {
            const std::size_t length = foreign_blank_length(row_.substr(after));
            if (length == 0) {
                return std::nullopt;
            }
            foreign_padding = true;
            after = dialect_.separator == BLANKS ? after + length : skip_blanks(after + length);
        }
        // Blanks inside the quotes are the cell's padding, as a sheet shows it: its content is without them.
        std::size_t value_begin = at + 1;
        while (value_begin < close && is_blank(row_[value_begin])) {
            ++value_begin;
        }
        std::size_t value_end = close;
        while (value_end > value_begin && is_blank(row_[value_end - 1])) {
            --value_end;
        }
        CellSpan cell{at, foreign_padding ? after : close + 1, value_begin, value_end, true, doubled, after};
        cell.foreign_padding = foreign_padding;
        return cell;
    }

    std::string_view row_;
    const Dialect& dialect_;
    std::vector<CellSpan>& cells_;
};

}  // namespace

bool is_cell_blank(char c, const Dialect& dialect)
{
    return is_blank(c) && !(c == '\t' && dialect.separator == '\t');
}

void split_row(std::string_view row, const Dialect& dialect, std::vector<CellSpan>& cells)
{
    RowSplitter(row, dialect, cells).split();
}

std::string_view cell_view(std::string_view row, const CellSpan& cell)
{
    return row.substr(cell.value_begin, cell.value_end - cell.value_begin);
}

std::string cell_text(std::string_view row, const CellSpan& cell)
{
    const std::string_view value = cell_view(row, cell);
    if (!cell.doubled_quotes) {
        return std::string(value);
    }
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        text += value[i];
        if (value[i] == QUOTE && i + 1 < value.size() && value[i + 1] == QUOTE) {
            ++i;
        }
    }
    return text;
}

}  // namespace gradecheck
