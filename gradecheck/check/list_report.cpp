#include "check/list_report.hpp"

#include "check/line_pairing.hpp"
#include "check/module_view.hpp"
#include "check/problem_list.hpp"
#include "input/first_line_tabs.hpp"
#include "input/line_ends.hpp"
#include "messages/messages.hpp"
#include "table/field_judging.hpp"

#include "grades/list_check.hpp"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

namespace gradecheck {
namespace {

using grades::CheckedField;
using grades::CheckedRecord;
using grades::FieldCheck;

// Hands every record to the module's view and each of its fields to
// gradecheck's own pairing.
class Scan final : public grades::RecordVisitor {
public:
    Scan(FileReport& report, const CheckSettings& settings, SourceLines* source, const FirstLineTabs& tabs)
        : report_(report), problems_(report, settings.max_problems, source), pairing_(problems_, &tabs)
    {
    }

    grades::Visit visit(const CheckedRecord& record) override
    {
        module_.visit(record, problems_);
        if (record.is_valid()) {
            pairing_.take_valid_record(record);
            return grades::Visit::go_on;
        }
        pairing_.take(handed(record, Role::STUDENT_NUMBER));
        if (record.score_field.check != FieldCheck::missing) {
            pairing_.take(handed(record, Role::SCORE));
        }
        return grades::Visit::go_on;
    }

    // A field past the length limit that holds a 0 byte: no text holds one,
    // and input of such bytes may never end, as /dev/zero does not. The check
    // stops there, with that field's error (and its student number's, where
    // that field is a score behind one at fault); any other too-long field is
    // read to its end and reported with its record, as before.
    grades::Visit visit_too_long_field(const CheckedRecord& record) override
    {
        const Role role = record.score_field.check == FieldCheck::too_long ? Role::SCORE : Role::STUDENT_NUMBER;
        const CheckedField& field = role == Role::SCORE ? record.score_field : record.student_number_field;
        if (field.text.view().find('\0') == std::string_view::npos) {
            return grades::Visit::go_on;
        }
        module_.visit(record, problems_);
        stop_ = Stop{record, role};
        return grades::Visit::stop;
    }

    void finish(const grades::CheckOutcome& outcome, const LineEndWatcher& line_ends)
    {
        pairing_.finish();
        if (stop_) {
            add_stop();
        }
        if (const std::optional<std::int64_t> column = line_ends.carriage_return_column()) {
            // Its cause named whatever the cap: the problems' places depend on it.
            Problem problem = make_problem(Severity::WARNING, Code::CR_LINE_ENDS, {1, *column, *column}, 0,
                                           carriage_return_problem());
            problem.source = problems_.excerpt(problem.where);
            problems_.add_uncapped(std::move(problem));
        }
        report_.file_error = outcome.file_error;
        if (outcome.status == grades::ReadStatus::cannot_open) {
            problems_.add(make_problem(Severity::ERROR, Code::CANNOT_OPEN, {}, 0, open_failure(outcome.file_error)));
        } else if (outcome.status == grades::ReadStatus::cannot_read) {
            problems_.add(make_problem(Severity::ERROR, Code::CANNOT_READ, {}, 0, read_failure(outcome.file_error)));
        }
        // A stop past the records that selftest reads leaves them as read through.
        const bool past_the_list = stop_ && stop_->record.number > grades::MAX_GRADES;
        module_.finish(outcome.status == grades::ReadStatus::read_through || past_the_list, problems_, report_);
        problems_.finish();
    }

private:
    // The record that the check stopped in, as far as it was read, and its field that stopped it.
    struct Stop {
        CheckedRecord record;
        Role role = Role::STUDENT_NUMBER;
    };

    void add_stop()
    {
        const CheckedRecord& record = stop_->record;
        if (stop_->role == Role::SCORE && record.student_number_field.check != FieldCheck::valid) {
            problems_.add(field_problem(record, Role::STUDENT_NUMBER));
        }
        Problem problem = field_problem(record, stop_->role);
        problem.note = Note{problem.where, zero_byte_stop_note(), std::nullopt};
        problems_.add(std::move(problem));
    }

    // The error of a field of `record` that its pairing never saw, placed and worded as the pairing would.
    static Problem field_problem(const CheckedRecord& record, Role role)
    {
        const HandedField field = handed(record, role);
        const auto length = static_cast<std::int64_t>(field.text.size());
        const Span where{field.position.line, field.position.column,
                         field.position.column + std::max<std::int64_t>(length, 1) - 1};
        Message message = role == Role::SCORE ? score_problem(field.text, field.judgment, false)
                                              : student_number_problem(field.text, field.judgment);
        return make_problem(Severity::ERROR, message.code, where, record.number, std::move(message.text), field.text);
    }

    // Gradecheck keeps no bytes of a too-long field, as its pairing reports it at its first column.
    static HandedField handed(const CheckedRecord& record, Role role)
    {
        const CheckedField& field = role == Role::STUDENT_NUMBER ? record.student_number_field : record.score_field;
        const bool too_long = field.check == FieldCheck::too_long;
        return {too_long ? std::string_view{} : field.text.view(), too_long, field.position, role,
                judgment_of(record, role)};
    }

    FileReport& report_;
    ProblemList problems_;
    LinePairing pairing_;
    ModuleView module_;
    std::optional<Stop> stop_;
};

}  // namespace

FileReport check_list_file(const char* file_name, const CheckSettings& settings)
{
    FileReport report;
    report.file = file_name;
    SourceLines source;
    SourceLines* const shown = settings.source_lines ? &source : nullptr;
    LineEndWatcher line_ends(shown);
    FirstLineTabs tabs(&line_ends);
    Scan scan(report, settings, shown, tabs);
    scan.finish(grades::check_grade_file(file_name, scan, tabs), line_ends);
    return report;
}

FileReport check_standard_input(const CheckSettings& settings)
{
    FileReport report;
    report.file = "-";
    SourceLines source;
    LineEndWatcher line_ends(&source);
    FirstLineTabs tabs(&line_ends);
    Scan scan(report, settings, settings.source_lines ? &source : nullptr, tabs);
    scan.finish(grades::check_standard_input(scan, tabs), line_ends);
    return report;
}

FileReport check_list_input(std::string_view file_name, grades::InputSource& source, const CheckSettings& settings)
{
    FileReport report;
    report.file = file_name;
    SourceLines source_lines;
    SourceLines* const shown = settings.source_lines ? &source_lines : nullptr;
    LineEndWatcher line_ends(shown);
    FirstLineTabs tabs(&line_ends);
    Scan scan(report, settings, shown, tabs);
    scan.finish(grades::check_grade_input(source, scan, tabs), line_ends);
    return report;
}

FileReport check_list_bytes(std::string_view file_name, std::string_view bytes, const CheckSettings& settings)
{
    FileReport report;
    report.file = file_name;
    SourceLines source(bytes);
    LineEndWatcher line_ends(nullptr);
    FirstLineTabs tabs(&line_ends);
    Scan scan(report, settings, settings.source_lines ? &source : nullptr, tabs);
    scan.finish(grades::check_grade_bytes(bytes, scan, tabs), line_ends);
    return report;
}

}  // namespace gradecheck
