/*
 * Cuts a field's bytes into cells in one pass and records in a shared LineShape what the cuts show
 * about the line. FieldSplitter walks the bytes; outside quotes, a separator or a foreign blank
 * that is not inside a number ends the open cell, and end_cell decides whether that stretch counts
 * as a cell and takes off its quotes. Cells are appended, so calls for successive fields build up
 * one line. separated_cells goes another way: it joins the fields first, so a quoted cell may span
 * several of them.
 */
#include "table/cell_splitting.hpp"

#include "input/number_blanks.hpp"
#include "input/utf8.hpp"

#include <utility>

namespace gradecheck {
namespace {

// The length of the foreign blank at the start of `text`, or 0.
std::size_t foreign_blank_length(std::string_view text, char32_t& code_point)
{
    // A foreign blank is never ASCII, so such bytes need no decoding. `text` must not be empty, as
    // its front is read unchecked.
    if (static_cast<unsigned char>(text.front()) < 0x80) {
        return 0;
    }
    const utf8::Decoded decoded = utf8::decode(text);
    code_point = decoded.code_point;
    return decoded.length > 0 && utf8::is_foreign_blank(decoded.code_point) ? decoded.length : 0;
}

// Splits one field into cells at separators and foreign blanks.
class FieldSplitter {
public:
    FieldSplitter(std::size_t field, std::string_view text, LineSeparator separator, LineShape& shape)
        : field_(field), text_(text), separator_(separator), shape_(shape)
    {
    }

    void split(std::size_t start)
    {
        std::size_t cell_begin = start;
        bool after_separator = false;
        bool in_quotes = false;
        std::size_t at = start;
        while (at < text_.size()) {
            const char c = text_[at];
            char32_t code_point = 0;
            if (c == QUOTE) {
                // A doubled quote flips this twice and changes nothing; a quote left open keeps
                // the rest of the field in one cell.
                in_quotes = !in_quotes;
            } else if (!in_quotes && separates(at)) {
                end_cell(cell_begin, at, after_separator, true);
                shape_.separator.set(field_, at);
                cell_begin = at + 1;
                after_separator = true;
            } else if (const std::size_t length = in_quotes ? 0 : foreign_blank_length(text_.substr(at), code_point)) {
                // Where only a comma before a blank separates, one inside the field is no separator to a number.
                const char number_separator = separator_.only_before_blank ? '\0' : separator_.c;
                const NumberBlank inside =
                    number_blank(text_, at, length, utf8::is_zero_width(code_point), number_separator);
                // A blank inside a number leaves cell_begin and after_separator alone, so the cell
                // runs on across it.
                if (inside != NumberBlank::NONE) {
                    mark_number_blank(at, code_point, inside);
                    at += length;
                    continue;
                }
                // Neither side counts as a separator here: with "a;", U+00A0 and "b", the nothing
                // between the separator and the blank adds no cell.
                end_cell(cell_begin, at, false, false);
                if (!shape_.foreign_blank.found) {
                    shape_.foreign_blank.set(field_, at);
                    shape_.foreign_blank_char = code_point;
                }
                at += length;
                cell_begin = at;
                after_separator = false;
                continue;
            }
            ++at;
        }
        // A separator that ends the field, as in "5;", gives the cell "5" and no empty one after
        // it.
        end_cell(cell_begin, text_.size(), after_separator, false);
    }

private:
    bool separates(std::size_t at) const
    {
        // The field's end stands for the blank: with only_before_blank, "6,5," is cut at its last
        // comma alone.
        return separator_.c != 0 && text_[at] == separator_.c &&
               (!separator_.only_before_blank || at + 1 == text_.size());
    }

    void mark_number_blank(std::size_t at, char32_t code_point, NumberBlank inside)
    {
        holds_number_blank_ = true;
        // The shape keeps the first such blank of the line, while the flag above marks each cell
        // that holds one.
        if (!shape_.number_blank.found) {
            shape_.number_blank.set(field_, at);
            shape_.number_blank_char = code_point;
            shape_.is_thousands_separator = inside == NumberBlank::THOUSANDS_SEPARATOR;
        }
    }

    void end_cell(std::size_t begin, std::size_t end, bool after_separator, bool before_separator)
    {
        // So ";;5" gives an empty cell and "5": nothing separates before the first ";".
        if (begin == end) {
            // Nothing between two separators is an empty cell; next to a blank it is no cell.
            if (after_separator && before_separator) {
                shape_.cells.push_back(Cell{field_, begin, end, "", false, false, false});
            }
            return;
        }
        Cell cell{field_, begin, end, {}, begin == 0 && end == text_.size(), false};
        // Reset here, so that the next cell starts unmarked.
        cell.holds_number_blank = std::exchange(holds_number_blank_, false);
        const std::string_view raw = text_.substr(begin, end - begin);
        const std::string_view content = without_quotes(raw);
        // A shorter result means that a pair of quotes came off; the cell's begin and end still
        // take them in. A field of just two quotes becomes a quoted cell with empty text.
        if (content.size() != raw.size()) {
            shape_.quotes.set(field_, begin);
            cell.is_whole_field = false;
            cell.quoted = true;
            cell.text = content;
        } else {
            cell.text = raw;
        }
        shape_.cells.push_back(std::move(cell));
    }

    std::size_t field_;
    std::string_view text_;
    LineSeparator separator_;
    LineShape& shape_;
    bool holds_number_blank_ = false;  // the cell being split
};

}  // namespace

std::string_view without_quotes(std::string_view text)
{
    // The length check keeps a lone quote from serving as both opening and closing one.
    if (text.size() < 2 || text.front() != QUOTE || text.back() != QUOTE) {
        return text;
    }
    const std::string_view content = text.substr(1, text.size() - 2);
    return content.starts_with(QUOTE) || content.ends_with(QUOTE) ? text : content;
}

void split_into_cells(std::size_t field, std::string_view text, std::size_t start, LineSeparator separator,
                      LineShape& shape)
{
    FieldSplitter(field, text, separator, shape).split(start);
}

std::vector<std::string> separated_cells(std::span<const LineField> fields, std::size_t start, char separator)
{
    std::string line;
    for (const LineField& field : fields) {
        // `line` is empty only at the first field, since each one appends a blank; the min keeps
        // substr from throwing when `start` lies past the field's end.
        line.append(line.empty() ? field.text.substr(std::min(start, field.text.size())) : field.text).append(" ");
    }
    // Starts with one cell, so the result is never empty: "1034512," and "6,5" cut at commas give
    // "1034512", "6" and "5".
    std::vector<std::string> cells(1);
    bool in_quotes = false;
    for (const char c : line) {
        in_quotes = c == QUOTE ? !in_quotes : in_quotes;
        if (!in_quotes && c == separator) {
            cells.emplace_back();
        } else if (c != QUOTE && !(c == ' ' && cells.back().empty())) {
            cells.back() += c;
        }
    }
    for (std::string& cell : cells) {
        // For an empty cell npos + 1 wraps to 0, and the erase does nothing.
        cell.erase(cell.find_last_not_of(' ') + 1);
    }
    return cells;
}

}  // namespace gradecheck
