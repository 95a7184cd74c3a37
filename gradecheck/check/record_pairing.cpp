#include "check/line_pairing.hpp"

#include "messages/messages.hpp"

#include <algorithm>
#include <utility>

// The records of gradecheck's pairing: pairs of cells, the line that ends on
// a cell without its pair, and the student numbers seen before.
namespace gradecheck {

using grades::FieldCheck;

Judgment LinePairing::PairedCell::as(Role role) const
{
    if (too_long) {
        return {FieldCheck::too_long, 0, 0.0f};
    }
    if (from_module && module_role == role) {
        return module_judgment;
    }
    return judge(text, role);
}

// Both cells as a record's fields: the module asked once where it judges both.
RecordJudgment LinePairing::judged(const PairedCell& student_number, const PairedCell& score)
{
    const auto asks = [](const PairedCell& cell, Role role) {
        return !cell.too_long && !(cell.from_module && cell.module_role == role);
    };
    if (asks(student_number, Role::STUDENT_NUMBER) && asks(score, Role::SCORE)) {
        return judge_record(student_number.text, score.text);
    }
    return {student_number.as(Role::STUDENT_NUMBER), score.as(Role::SCORE)};
}

bool LinePairing::resolve_pending(const PairedCell* next, Next follows)
{
    Pending pending = std::move(*pending_);
    pending_.reset();
    if (follows == Next::PLAIN_CELL) {
        const bool number_valid = pending.last.as(Role::STUDENT_NUMBER).is_valid();
        const bool score_valid = next->as(Role::SCORE).is_valid();
        // A student number read as a score is what a broken pairing looks like. So is a pair that holds as
        // neither field, after a line whose fault is plain on its own: each line is then told of by its cause.
        const bool neither_holds = !number_valid && !score_valid && classify(pending) != Code::ODD_FIELDS;
        if ((number_valid && score_valid) || (!next->as(Role::STUDENT_NUMBER).is_valid() && !neither_holds)) {
            add_held(pending.problems);
            pair(pending.last, *next, {}, nullptr);
            return true;
        }
    }
    report_broken(pending, next, follows);
    return false;
}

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
    const bool short_line = pending.cells == 1 || pending.cells == 3;
    const bool extra_first = kind == Code::EXTRA_FIELD && !pending.first[0].as(Role::STUDENT_NUMBER).is_valid();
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
    const PairedCell& read_first = kind == Code::SPLIT_STUDENT_NUMBER ? pending.first[0] : last;
    const bool next_in_step = follows == Next::END_OF_FILE || (follows == Next::PLAIN_CELL && next->from_module);
    broken.module_in_step = read_first.from_module && read_first.module_role == Role::STUDENT_NUMBER && next_in_step;
    broken.at_end = follows == Next::END_OF_FILE;
    if (next != nullptr) {
        broken.next = next->as_written();
        broken.next_line = next->where.line;
    }
    problems_.add(make_problem(Severity::ERROR, kind, short_line ? pending.whole_line : last.where,
                               short_line ? pending.first_record : pending.last_record, broken_line_problem(broken)));
}

void LinePairing::pair(const PairedCell& student_number, const PairedCell& score, RecordLine on,
                       std::vector<Held>* held)
{
    const std::int64_t record = ++records_;
    const RecordJudgment both = judged(student_number, score);
    const Judgment& number = both.student_number;
    const Judgment& value = both.score;
    if (!number.is_valid() && !value.is_valid() && student_number.as(Role::SCORE).is_valid() &&
        score.as(Role::STUDENT_NUMBER).is_valid()) {
        add(make_problem(Severity::ERROR, Code::SWAPPED_FIELDS, spanning(student_number.where, score.where), record,
                         swapped_fields_problem(student_number.text, score.text)),
            held);
        return;
    }
    // A blank inside a number is told of as such: what the field reads as is its consequence.
    if (!number.is_valid() && !student_number.holds_number_blank) {
        Message message = student_number_problem(student_number.text, number);
        add(make_problem(Severity::ERROR, message.code, student_number.where, record, std::move(message.text),
                         student_number.as_written()),
            held);
    } else if (number.is_valid()) {
        check_repeated(student_number.as_written(), number.student_number, student_number.where, record, held);
    }
    if (!value.is_valid() && !score.holds_number_blank) {
        // In a spreadsheet's export, every score has its decimal comma: one cause, reported once.
        const bool once =
            (on.is_export || export_file_) && score_problem_code(score.text, value) == Code::DECIMAL_COMMA;
        if (!(once && held == nullptr && problems_.add_repeat(Code::DECIMAL_COMMA, score.where))) {
            // A missing score explains a student number here only after another, on a line of one record.
            Message message = score_problem(score.text, value, on.holds_one_record && number.is_valid());
            add(make_problem(Severity::ERROR, message.code, score.where, record, std::move(message.text),
                             score.as_written()),
                held, once);
        }
    }
}

// A line of valid records alone, as most lines are: no cell to make.
void LinePairing::pair_valid_fields()
{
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
    if (std::optional<Problem> duplicate = first_appearances_.duplicate(text, number, where, record, problems_)) {
        add(std::move(*duplicate), held);
    }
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

void LinePairing::add_held(std::vector<Held>& held)
{
    for (Held& problem : held) {
        add(std::move(problem.problem), nullptr, problem.once);
    }
}

// Text beside a line's records, as a column of names is: told once for the
// file, and the records checked without it. Only where the rest pairs into
// records that start with a valid student number, so that a word where a
// number belongs is still reported as such.
bool LinePairing::pair_beside_text(std::size_t next, bool is_export)
{
    if (cells_.size() - next < 3) {
        return false;  // no room for a record and text beside it
    }
    const auto is_text = [](const PairedCell& cell) {
        return !cell.too_long && !cell.text.empty() && !is_digit_led(cell.text);
    };
    const auto first_text = std::find_if(cells_.begin() + static_cast<std::ptrdiff_t>(next), cells_.end(), is_text);
    if (first_text == cells_.end()) {
        return false;
    }
    const PairedCell* text = &*first_text;
    std::vector<const PairedCell*> numbers;
    for (std::size_t i = next; i < cells_.size(); ++i) {
        if (!is_text(cells_[i])) {
            numbers.push_back(&cells_[i]);
        }
    }
    if (numbers.empty() || numbers.size() % 2 != 0) {
        return false;
    }
    for (std::size_t i = 0; i < numbers.size(); i += 2) {
        if (!numbers[i]->as(Role::STUDENT_NUMBER).is_valid() || !is_digit_led(numbers[i + 1]->text)) {
            return false;
        }
    }
    // In column order: the text before the first record whose score stands after it.
    bool told = false;
    for (std::size_t i = 0; i <= numbers.size(); i += 2) {
        if (!told && (i == numbers.size() || numbers[i + 1]->where.column > text->where.column)) {
            problems_.add_once(
                Severity::ERROR, Code::TEXT_COLUMN, text->where, records_ + 1,
                [&] { return text_beside_records_problem(line_, text->as_written()); }, text->as_written());
            told = true;
        }
        if (i < numbers.size()) {
            pair(*numbers[i], *numbers[i + 1], {is_export, false}, nullptr);
        }
    }
    return true;
}

}  // namespace gradecheck
