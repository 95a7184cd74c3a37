/*
 * Turns the marks that shape_ holds for the current line into problems. The checks run
 * independently, so one line can report several marks; only the two byte order mark cases exclude
 * each other. Fields are views into buffer_, and the offsets in shape_ count bytes within a field,
 * so both must still describe the same line here.
 */
#include "check/line_pairing.hpp"

#include "input/utf8.hpp"
#include "messages/messages.hpp"

#include <algorithm>

// What a spreadsheet wrote into a line, told at the line where it shows:
// once for the file, with how many more lines repeat it.
namespace gradecheck {

void LinePairing::report_marks()
{
    // The record the line's fields would go to, one past those counted; the separator line and the
    // header pass 0 instead, being about no record.
    const std::int64_t record = records_ + 1;
    if (shape_.byte_order_mark_starts_file) {
        problems_.add_once(Severity::ERROR, Code::BYTE_ORDER_MARK, {line_, 1, 1}, record, byte_order_mark_problem);
    } else if (shape_.byte_order_mark.found) {
        // Each one marks where a file begins inside this one.
        problems_.add(make_problem(Severity::ERROR, Code::BYTE_ORDER_MARK, {line_, 1, 1}, record,
                                   inner_byte_order_mark_problem(line_)));
    }
    if (shape_.is_separator_line) {
        problems_.add_once(
            Severity::ERROR, Code::SEPARATOR_LINE, span_in(0, 0, buffer_.front().text.view().size()), 0, [&] {
                // The quoted text leaves out a leading byte order mark, while the span still
                // starts at offset 0 of the field.
                return separator_line_problem(
                    buffer_.front().text.view().substr(shape_.byte_order_mark.found ? BYTE_ORDER_MARK.size() : 0));
            });
    }
    if (shape_.is_header) {
        problems_.add_once(Severity::ERROR, Code::HEADER_ROW, whole_line(), 0,
                           [&] { return header_row_problem(line_); });
    }
    if (shape_.separator.found) {
        const Mark& at = shape_.separator;
        problems_.add_once(Severity::ERROR, Code::SEPARATOR, span_in(at.field, at.offset, at.offset + 1), record,
                           [&] { return separator_problem(shape_.separator_char); });
    }
    if (shape_.quotes.found) {
        // Relies on a cell that begins exactly at the quote's offset, as the result is
        // dereferenced without a test against end().
        const auto quoted_cell = std::find_if(shape_.cells.begin(), shape_.cells.end(), [&](const Cell& c) {
            return c.field == shape_.quotes.field && c.begin == shape_.quotes.offset;
        });
        const std::string_view field = buffer_[shape_.quotes.field].text.view();
        problems_.add_once(
            Severity::ERROR, Code::QUOTED_FIELD, span_in(quoted_cell->field, quoted_cell->begin, quoted_cell->end),
            record, [&] { return quoted_field_problem(quoted_cell->text); },
            field.substr(quoted_cell->begin, quoted_cell->end - quoted_cell->begin));
    }
    if (shape_.foreign_blank.found) {
        const Mark& at = shape_.foreign_blank;
        const std::string_view field = buffer_[at.field].text.view();
        const std::size_t length = utf8::decode(std::string_view(field).substr(at.offset)).length;
        // True only with bytes on both sides: a two-byte blank at offset 2 gives 4 < 5 in a field
        // of five bytes, but 4 < 4 is false when it ends the field.
        const bool between_parts = at.offset > 0 && at.offset + length < field.size();
        problems_.add_once(
            Severity::ERROR, Code::NON_ASCII_BLANK, span_in(at.field, at.offset, at.offset + length), record,
            [&] { return non_ascii_blank_problem(field, shape_.foreign_blank_char, between_parts); }, field);
    }
    if (shape_.number_blank.found) {
        report_number_blank();
    }
}

void LinePairing::report_number_blank()
{
    const Mark& at = shape_.number_blank;
    // Here the mark lies inside the cell, so the search is by range, with c.end excluded, and not
    // by the cell's first byte.
    const auto cell = std::find_if(shape_.cells.begin(), shape_.cells.end(), [&](const Cell& c) {
        return c.field == at.field && c.begin <= at.offset && at.offset < c.end;
    });
    const std::string_view field = buffer_[at.field].text.view();
    const std::size_t length = utf8::decode(field.substr(at.offset)).length;
    problems_.add_once(
        Severity::ERROR, Code::BLANK_IN_NUMBER, span_in(at.field, at.offset, at.offset + length), records_ + 1,
        [&] { return blank_in_number_problem(cell->text, shape_.number_blank_char, shape_.is_thousands_separator); },
        field.substr(cell->begin, cell->end - cell->begin));
}

}  // namespace gradecheck
