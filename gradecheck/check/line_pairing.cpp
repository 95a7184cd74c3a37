#include "check/line_pairing.hpp"

#include "input/utf8.hpp"
#include "messages/messages.hpp"

#include <algorithm>
#include <utility>

// Lines of fields: kept until they end, recognised, and made into cells.
namespace gradecheck {

namespace {

// Where the row after `row` starts: past its line end, and past the line ends inside its quotes.
Place place_after(const SampleRow& row)
{
    const auto feeds = static_cast<std::int64_t>(std::count(row.text.begin(), row.text.end(), '\n'));
    const auto size = static_cast<std::int64_t>(row.text.size());
    const auto end = static_cast<std::int64_t>(row.line_end.size());
    if (row.line_end.find('\n') != std::string::npos) {
        return {row.start.line + feeds + 1, 1};
    }
    if (feeds == 0) {
        return {row.start.line, row.start.column + size + end};
    }
    return {row.start.line + feeds, size - static_cast<std::int64_t>(row.text.rfind('\n')) + end};
}

}  // namespace

void LinePairing::follow(const TableShape& table, std::span<const SampleRow> sample)
{
    // The rows of the lead with text: a row that a CR alone ends is one too, as the check pairs it on its own.
    std::optional<Place> first;
    Place after;
    for (std::size_t i = table.lead_begin; i < table.lead_end; ++i) {
        if (!only_blanks(sample[i].text)) {
            first = first ? first : sample[i].start;
            after = place_after(sample[i]);
        }
    }
    // A file of blanks shows no separator of its own: a line's stray ';' is still that line's.
    export_file_ = table.dialect.separator != BLANKS;
    if (export_file_) {
        recognizer_.follow(table, first ? std::optional<std::array<Place, 2>>({*first, after}) : std::nullopt);
    }
}

bool LinePairing::ends_row_before(const grades::FilePosition& position)
{
    // Past line 1, the lines are the module's own.
    return position.line == 1 && row_ends_ != nullptr && row_ends_->ends_before(position.column);
}

void LinePairing::take(const HandedField& field)
{
    take(field, ends_row_before(field.position));
}

void LinePairing::take(const HandedField& field, bool new_row)
{
    if ((!buffer_.empty() || long_) && (field.position.line != line_ || new_row)) {
        complete_line();
    }
    line_ = field.position.line;
    if (!long_ && buffer_.size() == MAX_LINE_FIELDS) {
        go_long();
    }
    if (long_) {
        take_long(cell_of(
            {grades::FieldText(field.text), field.too_long, field.position.column, field.role, field.judgment}));
    } else {
        buffer_.push(field);
    }
}

void LinePairing::take_valid_record(const grades::CheckedRecord& record)
{
    const std::int64_t line = record.student_number_field.position.line;
    // Line 1 may be rows that carriage returns alone end: each field is taken as it comes, a row end before it.
    if (long_ || buffer_.size() + 2 > MAX_LINE_FIELDS || record.score_field.position.line != line || line == 1) {
        take({record.student_number_field.text.view(), false, record.student_number_field.position,
              Role::STUDENT_NUMBER, judgment_of(record, Role::STUDENT_NUMBER)});
        take({record.score_field.text.view(), false, record.score_field.position, Role::SCORE,
              judgment_of(record, Role::SCORE)});
        return;
    }
    if (!buffer_.empty() && line != line_) {
        complete_line();
    }
    line_ = line;
    buffer_.push(record.student_number_field, Role::STUDENT_NUMBER, judgment_of(record, Role::STUDENT_NUMBER));
    buffer_.push(record.score_field, Role::SCORE, judgment_of(record, Role::SCORE));
}

void LinePairing::LineBuffer::push(const HandedField& field)
{
    Buffered& slot = slots_[size_++];
    slot.text.assign(field.text);
    slot.too_long = field.too_long;
    slot.column = field.position.column;
    slot.role = field.role;
    slot.judgment = field.judgment;
}

void LinePairing::finish()
{
    complete_line();
    if (pending_) {
        resolve_pending(nullptr, Next::END_OF_FILE);
    }
}

LinePairing::PairedCell LinePairing::cell_of(const Buffered& field) const
{
    const std::string_view text = field.text.view();
    const auto length = static_cast<std::int64_t>(text.size());
    const std::int64_t column = field.column - column_shift_;
    return {std::string(text), {},   {line_, column, column + std::max<std::int64_t>(length, 1) - 1},
            field.too_long,    true, field.role,
            field.judgment};
}

Span LinePairing::span_in(std::size_t field, std::size_t begin, std::size_t end) const
{
    const std::int64_t column = buffer_[field].column - column_shift_;
    const auto first = std::max<std::int64_t>(column + static_cast<std::int64_t>(begin), 1);
    return {line_, first, std::max(first, column + static_cast<std::int64_t>(end) - 1)};
}

// The line's fields with the blanks between them, each a space: such a line
// holds digits and commas alone.
std::string LinePairing::line_as_written() const
{
    std::string line;
    for (const Buffered& field : buffer_) {
        line.resize(static_cast<std::size_t>(field.column - buffer_.front().column), ' ');
        line += field.text.view();
    }
    return line.substr(static_cast<std::size_t>(column_shift_));
}

void LinePairing::complete_line()
{
    if (long_) {
        long_ = false;
        if (long_carry_) {
            pending_ =
                Pending{std::move(*long_carry_), line_, long_cells_, {}, {}, long_carry_->where, 0, records_ + 1};
            long_carry_.reset();
        }
        return;
    }
    if (buffer_.empty()) {
        return;
    }
    // A line of valid fields is its own cells: no number holds a separator, a quote or a foreign blank.
    const bool all_valid =
        std::all_of(buffer_.begin(), buffer_.end(), [](const Buffered& f) { return f.judgment.is_valid(); });
    if (all_valid && !pending_ && buffer_.size() % 2 == 0) {
        recognizer_.take_plain_line();
        column_shift_ = 0;
        pair_valid_fields();
    } else if (all_valid) {
        recognizer_.take_plain_line();
        column_shift_ = 0;
        cells_.clear();
        for (const Buffered& field : buffer_) {
            cells_.push_back(cell_of(field));
        }
        process_line(true, false, settle_pending());
    } else {
        std::array<LineField, MAX_LINE_FIELDS> fields;
        for (std::size_t i = 0; i < buffer_.size(); ++i) {
            const std::optional<std::size_t> tabs =
                tabs_ != nullptr ? tabs_->tabs_before(line_, buffer_[i].column) : std::nullopt;
            fields[i] = {buffer_[i].text.view(), buffer_[i].too_long, tabs};
        }
        const FirstField where = buffer_.front().column != 1 ? FirstField::AFTER_BLANKS
                                 : line_ == 1                ? FirstField::AT_FILE_START
                                                             : FirstField::AT_LINE_START;
        recognizer_.recognise({fields.data(), buffer_.size()}, where, {line_, buffer_.front().column}, shape_);
        column_shift_ = shape_.byte_order_mark.found ? static_cast<std::int64_t>(BYTE_ORDER_MARK.size()) : 0;
        cells_.clear();
        // Empty columns beside a record are no guess: the record is checked without them.
        const bool paired = shape_.holds_records() && !shape_.ambiguous_commas && !shape_.split_score &&
                            (!shape_.has_empty_cell || shape_.is_record_with_empty_cells());
        if (paired) {
            make_cells();
        }
        // The line before comes first; then this line's own problems.
        const std::size_t next = settle_pending();
        report_marks();
        if (shape_.has_empty_cell && shape_.holds_records()) {
            const auto empty = std::find_if(shape_.cells.begin(), shape_.cells.end(),
                                            [](const Cell& c) { return c.begin == c.end && !c.too_long; });
            problems_.add(make_problem(Severity::ERROR, Code::EMPTY_CELL,
                                       span_in(empty->field, empty->begin, empty->begin + 1), records_ + 1,
                                       empty_cell_problem(shape_.separator_char, shape_.filled_cells())));
        } else if (shape_.ambiguous_commas && shape_.holds_records()) {
            // Which reading is meant is a guess: the line is told of as a whole, and not paired.
            const std::array<std::string, 3>& cells = *shape_.ambiguous_commas;
            problems_.add_once(Severity::ERROR, Code::AMBIGUOUS_COMMAS, whole_line(), records_ + 1, [&] {
                return ambiguous_commas_problem(line_as_written(), cells[0], cells[1], cells[2]);
            });
        } else if (shape_.split_score && shape_.holds_records()) {
            // An extra field, or a score cut at its decimal comma: a guess, so the line is not paired.
            const std::array<std::string, 3>& cells = *shape_.split_score;
            problems_.add_once(Severity::ERROR, Code::SPLIT_SCORE, whole_line(), records_ + 1,
                               [&] { return split_score_problem(line_, cells[0], cells[1], cells[2]); });
        }
        if (paired) {
            process_line(shape_.is_plain(), shape_.separator.found, next);
        }
    }
    buffer_.clear();
}

Span LinePairing::whole_line() const
{
    const Span first = span_in(0, 0, buffer_.front().text.view().size());
    const Span last = span_in(buffer_.size() - 1, 0, buffer_.back().text.view().size());
    return spanning(first, last);
}

void LinePairing::make_cells()
{
    cells_.clear();
    for (const Cell& cell : shape_.cells) {
        if (cell.begin == cell.end && !cell.too_long) {
            continue;  // an empty column
        }
        cells_.push_back(cell.is_whole_field ? cell_of(buffer_[cell.field]) : part_of(cell));
        cells_.back().holds_number_blank = cell.holds_number_blank;
    }
}

LinePairing::PairedCell LinePairing::part_of(const Cell& cell) const
{
    const Buffered& field = buffer_[cell.field];
    const std::string_view written = field.text.view().substr(cell.begin, cell.end - cell.begin);
    return {cell.text,
            written == cell.text ? std::string() : std::string(written),
            span_in(cell.field, cell.begin, cell.end),
            field.too_long,
            false,
            field.role,
            field.judgment};
}

void LinePairing::go_long()
{
    recognizer_.take_plain_line();
    column_shift_ = 0;
    cells_.clear();
    for (const Buffered& field : buffer_) {
        cells_.push_back(cell_of(field));
    }
    buffer_.clear();
    long_ = true;
    long_cells_ = cells_.size();
    std::size_t next = 0;
    if (pending_ && resolve_pending(&cells_.front(), Next::PLAIN_CELL)) {
        next = 1;
    }
    for (; next < cells_.size(); ++next) {
        take_long(std::move(cells_[next]));
    }
}

void LinePairing::take_long(PairedCell cell)
{
    ++long_cells_;
    if (long_carry_) {
        pair(*long_carry_, cell, {}, nullptr);
        long_carry_.reset();
    } else {
        long_carry_ = std::move(cell);
    }
}

// The line before, waiting for its pair: the module pairs it with this line's
// first field, if the module sees that field as it is.
std::size_t LinePairing::settle_pending()
{
    if (!pending_) {
        return 0;
    }
    const PairedCell* first = cells_.empty() || !cells_.front().from_module ? nullptr : &cells_.front();
    return resolve_pending(first, first != nullptr ? Next::PLAIN_CELL : Next::OTHER_LINE) ? 1 : 0;
}

void LinePairing::process_line(bool is_plain, bool is_export, std::size_t next)
{
    if (pair_beside_text(next, is_export)) {
        return;
    }
    const std::size_t count = cells_.size() - next;
    if (count % 2 == 0) {
        for (std::size_t i = next; i + 1 < cells_.size(); i += 2) {
            pair(cells_[i], cells_[i + 1], {is_export, cells_.size() == 2}, nullptr);
        }
        return;
    }
    // A line whose first cell went to the line before counts that cell too: it is told of as a long line.
    Pending pending{{},           line_, cells_.size(), {}, {}, spanning(cells_[next].where, cells_.back().where),
                    records_ + 1, 0};
    for (std::size_t i = next; i + 1 < cells_.size(); i += 2) {
        pair(cells_[i], cells_[i + 1], {is_export, false}, &pending.problems);
    }
    if (cells_.size() == 3) {
        pending.first = {cells_[0], cells_[1]};
    }
    pending.last = std::move(cells_.back());
    pending.last_record = records_ + 1;
    if (is_plain) {
        pending_ = std::move(pending);
    } else {
        // A spreadsheet's line ends with its last cell: it is not continued on the next line.
        report_broken(pending, nullptr, Next::LINE_END);
    }
}

}  // namespace gradecheck
