/*
 * Groups the fields of a list into records of student number and score, line by line, and reports
 * lines whose cells do not pair up. Fields are buffered until one from another line or finish
 * arrives; complete_line then pairs them directly or by way of cells. A plain line with a cell
 * left over waits in pending_, with its problems held back, until what follows shows whether the
 * record continues there. A line too long for the buffer is paired as it comes. records_ numbers
 * the records throughout, so pending lines must be settled before later records are counted.
 */
#include "line_pairing.hpp"

#include "messages.hpp"
#include "utf8.hpp"

#include <algorithm>
#include <utility>

namespace gradecheck {
namespace {

using grades::FieldCheck;

bool is_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A Span has a single line, so when the two ends are on different lines only the first part is
// covered.
Span spanning(const Span& from, const Span& to)
{
    return {from.line, from.column, to.line == from.line ? to.end_column : from.end_column};
}

}  // namespace

LinePairing::FirstAppearances::Slot& LinePairing::FirstAppearances::slot_of(std::int32_t number)
{
    auto slot = static_cast<std::size_t>(static_cast<std::uint32_t>(number) * 2654435761u) % slots_.size();
    while (slots_[slot].where.line != 0 && slots_[slot].number != number) {
        slot = (slot + 1) % slots_.size();
    }
    return slots_[slot];
}

// The module judged the field in one role only. That judgment is reused when the same role is
// asked for; otherwise the text is judged again, which is how a cell can be tried as a student
// number and as a score.
Judgment LinePairing::PairedCell::as(Role role) const
{
    if (too_long) {
        return {FieldCheck::TOO_LONG, 0, 0.0f};
    }
    if (from_module && module_role == role) {
        return module_judgment;
    }
    return judge(text, role);
}

// A field from a new line first completes the old one, while line_ still names it. The buffer
// takes exactly MAX_LINE_FIELDS fields; one more on the same line turns it into a long line, and
// that field then goes straight to take_long.
void LinePairing::take(const HandedField& field)
{
    if ((!buffer_.empty() || long_) && field.position.line != line_) {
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

// A shortcut that buffers both fields at once. It falls back to take, field by field, when the
// line is long, when two more might not fit, or when the record runs over a line end, since then a
// line has to be completed between its two fields.
void LinePairing::take_valid_record(const grades::CheckedRecord& record)
{
    const std::int64_t line = record.student_number_field.position.line;
    if (long_ || buffer_.size() + 2 > MAX_LINE_FIELDS || record.score_field.position.line != line) {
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

// There is no bounds check: take and take_valid_record make sure of a free slot first. Slots are
// reused from line to line, so each member has to be set again, too_long included.
void LinePairing::LineBuffer::push(const grades::CheckedField& field, Role role, const Judgment& judgment)
{
    Buffered& slot = slots_[size_++];
    slot.text.assign(field.text.view());
    slot.too_long = false;
    slot.column = field.position.column;
    slot.role = role;
    slot.judgment = judgment;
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
    // This may itself leave a pending line, so pending_ is looked at only afterwards.
    complete_line();
    if (pending_) {
        resolve_pending(nullptr, Next::END_OF_FILE);
    }
}

// Uses line_ and column_shift_, so both must already be those of the field's line. The span
// includes its last column: 3 bytes at column 5 cover 5 to 7, and an empty field still covers 5 to
// 5.
LinePairing::PairedCell LinePairing::cell_of(const Buffered& field) const
{
    const std::string_view text = field.text.view();
    const auto length = static_cast<std::int64_t>(text.size());
    const std::int64_t column = field.column - column_shift_;
    return {std::string(text), {},   {line_, column, column + std::max<std::int64_t>(length, 1) - 1},
            field.too_long,    true, field.role,
            field.judgment};
}

// Turns the byte range from begin up to, but not including, end into columns. With a 3-byte mark
// before a field at column 1, column becomes -2, so bytes 3 to 5 give columns 1 to 2. The lower
// bound keeps a range that starts within the mark from going below column 1.
Span LinePairing::span_in(std::size_t field, std::size_t begin, std::size_t end) const
{
    const std::int64_t column = buffer_[field].column - column_shift_;
    const auto first = std::max<std::int64_t>(column + static_cast<std::int64_t>(begin), 1);
    return {line_, first, std::max(first, column + static_cast<std::int64_t>(end) - 1)};
}

void LinePairing::complete_line()
{
    if (long_) {
        long_ = false;
        // An odd cell at the end of a long line waits like that of any plain line. Its earlier
        // pairs were reported as they came, so there are no problems to hold.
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
    // With nothing pending and an even count, no cell can be paired across a line end, so the
    // buffered judgments are enough and no strings are copied.
    if (all_valid && !pending_ && buffer_.size() % 2 == 0) {
        recognizer_.take_plain_line();
        // The shift may be left over from a line with a byte order mark and must not move this
        // line's columns.
        column_shift_ = 0;
        pair_valid_fields();
    } else if (all_valid) {
        // Valid fields, but an odd count or a pending line: cells are needed, as a field may have
        // to be judged in its other role.
        recognizer_.take_plain_line();
        column_shift_ = 0;
        cells_.clear();
        for (const Buffered& field : buffer_) {
            cells_.push_back(cell_of(field));
        }
        process_line(true, false);
    } else {
        std::array<LineField, MAX_LINE_FIELDS> fields;
        for (std::size_t i = 0; i < buffer_.size(); ++i) {
            fields[i] = {buffer_[i].text.view(), buffer_[i].too_long};
        }
        recognizer_.recognise({fields.data(), buffer_.size()}, shape_);
        column_shift_ = shape_.byte_order_mark.found ? static_cast<std::int64_t>(BYTE_ORDER_MARK.size()) : 0;
        const bool takes_cells = !shape_.is_header && !shape_.has_empty_cell;
        if (pending_ && !(takes_cells && shape_.is_plain())) {
            // Only a plain line can give the line before its pair; its own problems come after.
            resolve_pending(nullptr, Next::OTHER_LINE);
        }
        // For a line that is not plain this has to follow the resolving of the pending line, which
        // can change records_, the base of the record numbers given here.
        report_marks();
        // Only the first empty cell is reported. The line's cells are not paired and records_ does
        // not move, since a gap leaves it open which cells belong together.
        if (shape_.has_empty_cell && !shape_.is_header) {
            const auto empty = std::find_if(shape_.cells.begin(), shape_.cells.end(),
                                            [](const Cell& c) { return c.begin == c.end && !c.too_long; });
            problems_.add(make_problem(Severity::ERROR, Code::EMPTY_CELL,
                                       span_in(empty->field, empty->begin, empty->begin + 1), records_ + 1,
                                       empty_cell_problem(shape_.separator_char)));
        } else if (!shape_.is_header) {
            make_cells();
            process_line(shape_.is_plain(), shape_.separator.found);
        }
    }
    buffer_.clear();
}

// A cell that is a whole field keeps the module's judgment. Any other is judged afresh from its
// own text, so from_module is cleared, while written keeps the bytes as they stand in the field.
// With no shift, a cell over bytes 8 to 11 of a field at column 1 gets columns 9 to 11.
void LinePairing::make_cells()
{
    cells_.clear();
    for (const Cell& cell : shape_.cells) {
        const Buffered& field = buffer_[cell.field];
        PairedCell paired = cell_of(field);
        if (!cell.is_whole_field) {
            paired.text = cell.text;
            paired.written = field.text.view().substr(cell.begin, cell.end - cell.begin);
            paired.where = span_in(cell.field, cell.begin, cell.end);
            paired.from_module = false;
        }
        cells_.push_back(std::move(paired));
    }
}

void LinePairing::report_marks()
{
    const std::int64_t record = records_ + 1;
    if (shape_.byte_order_mark.found) {
        problems_.add_once(
            make_problem(Severity::ERROR, Code::BYTE_ORDER_MARK, {line_, 1, 1}, record, byte_order_mark_problem()));
    }
    if (shape_.is_header) {
        const Span first = span_in(0, 0, buffer_.front().text.view().size());
        const Span last = span_in(buffer_.size() - 1, 0, buffer_.back().text.view().size());
        problems_.add_once(
            make_problem(Severity::ERROR, Code::HEADER_ROW, spanning(first, last), 0, header_row_problem()));
    }
    if (shape_.separator.found) {
        const Mark& at = shape_.separator;
        problems_.add_once(make_problem(Severity::ERROR, Code::SEPARATOR, span_in(at.field, at.offset, at.offset + 1),
                                        record, separator_problem(shape_.separator_char)));
    }
    if (shape_.quotes.found) {
        // The mark has to point at the start of a cell, because the result is used without a check
        // for the end.
        const auto quoted_cell = std::find_if(shape_.cells.begin(), shape_.cells.end(), [&](const Cell& c) {
            return c.field == shape_.quotes.field && c.begin == shape_.quotes.offset;
        });
        const std::string_view field = buffer_[shape_.quotes.field].text.view();
        problems_.add_once(make_problem(Severity::ERROR, Code::QUOTED_FIELD,
                                        span_in(quoted_cell->field, quoted_cell->begin, quoted_cell->end), record,
                                        quoted_field_problem(quoted_cell->text),
                                        field.substr(quoted_cell->begin, quoted_cell->end - quoted_cell->begin)));
    }
    if (shape_.foreign_blank.found) {
        const Mark& at = shape_.foreign_blank;
        const std::string_view field = buffer_[at.field].text.view();
        const std::size_t length = utf8::decode(std::string_view(field).substr(at.offset)).length;
        // A blank of 2 bytes at offset 3 of an 8-byte field has text on both sides; at offset 6 it
        // ends the field, and this is false.
        const bool between_parts = at.offset > 0 && at.offset + length < field.size();
        problems_.add_once(
            make_problem(Severity::ERROR, Code::NON_ASCII_BLANK, span_in(at.field, at.offset, at.offset + length),
                         record, non_ascii_blank_problem(field, shape_.foreign_blank_char, between_parts), field));
    }
}

// Switches from buffering to pairing on arrival, so memory does not grow with the line. The line
// is taken as plain without asking the recognizer for its shape. A pending line is resolved first,
// and if it takes the first cell as its score, the pairing starts from the second.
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
    // Cells alternate: one is carried as the student number and the next completes it as the
    // score. With no list to hold them, problems are reported at once.
    if (long_carry_) {
        pair(*long_carry_, cell, false, nullptr);
        long_carry_.reset();
    } else {
        long_carry_ = std::move(cell);
    }
}

// Pairs the cells that remain once a pending line has had its chance to take the first. Of 4
// cells, one taken leaves 3: one pair, and a last cell that makes this line pending in its turn.
void LinePairing::process_line(bool is_plain, bool is_export)
{
    std::size_t next = 0;
    if (pending_) {
        const PairedCell* first = cells_.empty() ? nullptr : &cells_.front();
        if (resolve_pending(first, is_plain && first != nullptr ? Next::PLAIN_CELL : Next::OTHER_LINE)) {
            next = 1;
        }
    }
    const std::size_t count = cells_.size() - next;
    if (count % 2 == 0) {
        for (std::size_t i = next; i + 1 < cells_.size(); i += 2) {
            pair(cells_[i], cells_[i + 1], is_export, nullptr);
        }
        return;
    }
    // The record numbers are fixed before the line is judged. With records_ at 10 and 5 cells,
    // first_record is 11, the two pairs become 11 and 12, and last_record is 13. The pairs'
    // problems go into pending.problems, since report_broken may drop them.
    Pending pending{{}, line_, count, {}, {}, spanning(cells_[next].where, cells_.back().where), records_ + 1, 0};
    for (std::size_t i = next; i + 1 < cells_.size(); i += 2) {
        pair(cells_[i], cells_[i + 1], is_export, &pending.problems);
    }
    // classify looks at the cells before the last one only on a line of three, so only then are
    // they copied.
    if (count == 3) {
        pending.first = {cells_[next], cells_[next + 1]};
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

// Settles the pending line and returns true if next was used up as its score, in which case the
// caller must skip that cell. pending_ must be set, and next must not be null for PLAIN_CELL. The
// pending line is moved out first, so pending_ is empty whichever way this ends.
bool LinePairing::resolve_pending(const PairedCell* next, Next follows)
{
    Pending pending = std::move(*pending_);
    pending_.reset();
    if (follows == Next::PLAIN_CELL) {
        const bool valid = pending.last.as(Role::STUDENT_NUMBER).is_valid() && next->as(Role::SCORE).is_valid();
        // A student number read as a score is what a broken pairing looks like.
        if (valid || !next->as(Role::STUDENT_NUMBER).is_valid()) {
            add_held(pending.problems);
            pair(pending.last, *next, false, nullptr);
            return true;
        }
    }
    report_broken(pending, next, follows);
    return false;
}

// Names the fault of a line with an odd count from the roles its cells can fill. Of three cells,
// number-score-number lacks a score, number-score-score has an extra field at the end, and
// name-number-score has one at the start. On longer lines only the last cell is weighed.
Code LinePairing::classify(const Pending& pending) const
{
    const PairedCell& last = pending.last;
    if (pending.cells == 1) {
        if (last.as(Role::STUDENT_NUMBER).is_valid()) {
            return Code::MISSING_SCORE;
        }
        return last.as(Role::SCORE).is_valid() ? Code::MISSING_STUDENT_NUMBER : Code::ODD_FIELDS;
    }
    if (pending.cells == 3) {
        const PairedCell& a = pending.first[0];
        const PairedCell& b = pending.first[1];
        // Two runs of digits that make a student number only together.
        if (is_digits(a.text) && is_digits(b.text) && !a.as(Role::STUDENT_NUMBER).is_valid() &&
            judge(a.text + b.text, Role::STUDENT_NUMBER).is_valid() && last.as(Role::SCORE).is_valid()) {
            return Code::SPLIT_STUDENT_NUMBER;
        }
        if (a.as(Role::STUDENT_NUMBER).is_valid() && b.as(Role::SCORE).is_valid()) {
            return last.as(Role::STUDENT_NUMBER).is_valid() ? Code::MISSING_SCORE : Code::EXTRA_FIELD;
        }
        // A column before the record, such as a name.
        return b.as(Role::STUDENT_NUMBER).is_valid() && last.as(Role::SCORE).is_valid() ? Code::EXTRA_FIELD
                                                                                        : Code::ODD_FIELDS;
    }
    return last.as(Role::STUDENT_NUMBER).is_valid() ? Code::MISSING_SCORE : Code::ODD_FIELDS;
}

void LinePairing::report_broken(Pending& pending, const PairedCell* next, Next follows)
{
    const PairedCell& last = pending.last;
    if (follows == Next::END_OF_FILE && pending.cells == 1) {
        // As the module reads it: a student number, and then the end.
        records_ = pending.last_record;
        const Judgment judgment = last.as(Role::STUDENT_NUMBER);
        if (!judgment.is_valid()) {
            Message message = student_number_problem(last.text, judgment);
            problems_.add(make_problem(Severity::ERROR, message.code, last.where, records_, std::move(message.text),
                                       last.as_written()));
        }
        problems_.add(make_problem(Severity::ERROR, Code::MISSING_SCORE, last.where, records_,
                                   missing_score_at_end(last.text), last.as_written()));
        return;
    }
    const Code kind = classify(pending);
    const bool short_line = pending.cells <= 3;
    // Tells an extra field in front, such as a name, from one after a good record.
    const bool extra_first = kind == Code::EXTRA_FIELD && !pending.first[0].as(Role::STUDENT_NUMBER).is_valid();
    // Say three cells follow record 10. A split number or an extra first field makes the line
    // record 11 alone, and the held problems, which come from wrong pairs, are dropped. Otherwise
    // the first pair stands as record 11 with its problems, and the last cell counts as record 12.
    if (kind == Code::SPLIT_STUDENT_NUMBER || extra_first) {
        // Its record is the blank's or the extra field's doing: the line is one record, at fault as a whole.
        records_ = pending.first_record;
    } else {
        add_held(pending.problems);
        records_ = pending.last_record;
    }
    BrokenLine broken;
    broken.kind = kind;
    broken.line = pending.line;
    broken.cells = pending.cells;
    broken.last = last.text;
    for (std::size_t i = 0; i < pending.first.size(); ++i) {
        broken.first[i] = pending.first[i].text;
    }
    broken.first[pending.first.size()] = last.text;
    broken.extra_first = extra_first;
    // The cell where the broken record starts. The module is in step if it read this cell as a
    // student number too, and what follows is the end of the file or a field that it read whole.
    const PairedCell& read_first = kind == Code::SPLIT_STUDENT_NUMBER ? pending.first[0] : last;
    const bool next_in_step = follows == Next::END_OF_FILE || (follows == Next::PLAIN_CELL && next->from_module);
    broken.module_in_step = read_first.from_module && read_first.module_role == Role::STUDENT_NUMBER && next_in_step;
    broken.at_end = follows == Next::END_OF_FILE;
    if (next != nullptr) {
        broken.next = next->as_written();
        broken.next_line = next->where.line;
    }
    // Up to three cells, the whole line is marked and numbered from its first record; on a longer
    // one only the last cell is, with its own record.
    problems_.add(make_problem(Severity::ERROR, kind, short_line ? pending.whole_line : last.where,
                               short_line ? pending.first_record : pending.last_record, broken_line_problem(broken)));
}

// Counts a record whatever its cells hold, and reports at most one problem for each cell, or a
// single one for the two if each is valid only in the other's place. A swapped student number is
// not remembered for the duplicate check. With held given, the problems wait there instead of
// being reported.
void LinePairing::pair(const PairedCell& student_number, const PairedCell& score, bool on_export_line,
                       std::vector<Held>* held)
{
    const std::int64_t record = ++records_;
    const Judgment number = student_number.as(Role::STUDENT_NUMBER);
    const Judgment value = score.as(Role::SCORE);
    if (!number.is_valid() && !value.is_valid() && student_number.as(Role::SCORE).is_valid() &&
        score.as(Role::STUDENT_NUMBER).is_valid()) {
        add(make_problem(Severity::ERROR, Code::SWAPPED_FIELDS, spanning(student_number.where, score.where), record,
                         swapped_fields_problem(student_number.text, score.text)),
            held);
        return;
    }
    if (!number.is_valid()) {
        Message message = student_number_problem(student_number.text, number);
        add(make_problem(Severity::ERROR, message.code, student_number.where, record, std::move(message.text),
                         student_number.as_written()),
            held);
    } else {
        check_repeated(student_number.as_written(), number.student_number, student_number.where, record, held);
    }
    if (!value.is_valid()) {
        Message message = score_problem(score.text, value);
        // In a spreadsheet's export, every score has its decimal comma: one cause, reported once.
        const bool once = on_export_line && message.code == Code::DECIMAL_COMMA;
        add(make_problem(Severity::ERROR, message.code, score.where, record, std::move(message.text),
                         score.as_written()),
            held, once);
    }
}

// A line of valid records alone, as most lines are: no cell to make.
void LinePairing::pair_valid_fields()
{
    // Expects an even number of valid fields and a column shift of 0, as complete_line arranges.
    // Records beyond MAX_GRADES are still counted, but no longer checked for duplicates.
    for (std::size_t i = 0; i + 1 < buffer_.size(); i += 2) {
        const Buffered& number = buffer_[i];
        const std::int64_t record = ++records_;
        if (record <= grades::MAX_GRADES) {
            const std::string_view text = number.text.view();
            const auto length = static_cast<std::int64_t>(text.size());
            check_repeated(text, number.judgment.student_number, {line_, number.column, number.column + length - 1},
                           record, nullptr);
        }
    }
}

void LinePairing::check_repeated(std::string_view text, std::int32_t number, const Span& where, std::int64_t record,
                                 std::vector<Held>* held)
{
    if (record > grades::MAX_GRADES) {
        return;
    }
    FirstAppearances::Slot& first = first_appearances_.slot_of(number);
    if (first.where.line == 0) {
        // The excerpt is taken now, because the line's bytes may be gone when a duplicate turns
        // up. The slot is not overwritten later, so a third appearance points to the first one as
        // well.
        first = {number, where, problems_.excerpt(where)};
        return;
    }
    Problem duplicate = make_problem(Severity::WARNING, Code::DUPLICATE, where, record,
                                     duplicate_problem(text, number, first.where.line), text);
    duplicate.note = Note{first.where, first_appearance_note(), first.source};
    add(std::move(duplicate), held);
}

void LinePairing::add(Problem problem, std::vector<Held>* held, bool once)
{
    if (held != nullptr) {
        held->push_back({std::move(problem), once});
    } else if (once) {
        problems_.add_once(std::move(problem));
    } else {
        problems_.add(std::move(problem));
    }
}

// Passes on the held problems in the order they were found. Each keeps its once flag, so a cause
// that is reported once stays so after the wait.
void LinePairing::add_held(std::vector<Held>& held)
{
    for (Held& problem : held) {
        add(std::move(problem.problem), nullptr, problem.once);
    }
}

}  // namespace gradecheck
