/*
 * Decides whether a check stops at a too-long field that holds a 0 byte, and reports that stop.
 * zero_byte_stop() picks the field and keeps a copy of its record; report_zero_byte_stop() later
 * turns that into problems, worded from the field's judgment for a plain list or placed at the 0
 * byte itself for a table.
 */
#include "check/zero_byte_stop.hpp"

#include "check/scan_parts.hpp"
#include "messages/messages.hpp"

#include <algorithm>
#include <string_view>
#include <utility>

namespace gradecheck {
namespace {

using grades::CheckedField;
using grades::CheckedRecord;
using grades::FieldCheck;

const CheckedField& field_of(const CheckedRecord& record, Role role)
{
    return role == Role::SCORE ? record.score_field : record.student_number_field;
}

// The error of a field of `record` that its pairing never saw, placed and worded as the pairing would.
Problem field_problem(const CheckedRecord& record, Role role)
{
    const HandedField field = handed(record, role);
    const auto length = static_cast<std::int64_t>(field.text.size());
    // The last column is inclusive: 5 bytes from column 9 span 9 to 13. An empty field counts as
    // one byte long, so that the span never ends before it begins.
    const Span where{field.position.line, field.position.column,
                     field.position.column + std::max<std::int64_t>(length, 1) - 1};
    Message message = role == Role::SCORE ? score_problem(field.text, field.judgment, false)
                                          : student_number_problem(field.text, field.judgment);
    return make_problem(Severity::ERROR, message.code, where, record.number, std::move(message.text), field.text);
}

// The stop beside the table's problem of its cell where the check has one, else as the module's refusal.
void report_table_stop(const ZeroByteStop& stop, ProblemList& problems, FileReport& report)
{
    const CheckedField& field = field_of(stop.record, stop.role);
    // A stop is made only for a field that holds a 0 byte, so find() succeeds here. With the field
    // at column 9 and its fourth byte 0, the column is 12.
    const auto column = field.position.column + static_cast<std::int64_t>(field.text.view().find('\0'));
    const Span where{field.position.line, column, column};
    const Note note{where, zero_byte_stop_note(), std::nullopt};
    // Only the last problem can take the note, and only if it is on the same line and has none
    // yet; otherwise the stop becomes a problem of its own.
    if (!report.problems.empty() && report.problems.back().where.line == where.line && !report.problems.back().note) {
        report.problems.back().note = note;
        return;
    }
    Problem problem = make_problem(Severity::ERROR, Code::TOO_LONG, where, 0, zero_byte_field_problem());
    problem.note = note;
    problems.add(std::move(problem));
}

}  // namespace

std::optional<ZeroByteStop> zero_byte_stop(const CheckedRecord& record, Encoding encoding)
{
    // Unless the score is the too-long field, the student number is taken to be, without a look at
    // its own check.
    const Role role = record.score_field.check == FieldCheck::too_long ? Role::SCORE : Role::STUDENT_NUMBER;
    if (encoding == Encoding::utf16_le || encoding == Encoding::utf16_be ||
        field_of(record, role).text.view().find('\0') == std::string_view::npos) {
        return std::nullopt;
    }
    return ZeroByteStop{record, role};
}

void report_zero_byte_stop(const ZeroByteStop& stop, bool in_table, ProblemList& problems, FileReport& report)
{
    if (in_table) {
        report_table_stop(stop, problems, report);
        return;
    }
    // The number's error goes in first, in the order of the fields.
    if (stop.role == Role::SCORE && stop.record.student_number_field.check != FieldCheck::valid) {
        problems.add(field_problem(stop.record, Role::STUDENT_NUMBER));
    }
    Problem problem = field_problem(stop.record, stop.role);
    problem.note = Note{problem.where, zero_byte_stop_note(), std::nullopt};
    problems.add(std::move(problem));
}

}  // namespace gradecheck
