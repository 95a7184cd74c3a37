#include "check/list_report.hpp"

#include "check/line_pairing.hpp"
#include "check/module_view.hpp"
#include "check/problem_list.hpp"
#include "input/first_line_tabs.hpp"
#include "input/line_ends.hpp"
#include "messages/messages.hpp"
#include "table/field_judging.hpp"

#include "grades/list_check.hpp"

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

    void finish(const grades::CheckOutcome& outcome, const LineEndWatcher& line_ends)
    {
        pairing_.finish();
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
        module_.finish(outcome.status == grades::ReadStatus::read_through, problems_, report_);
        problems_.finish();
    }

private:
    static HandedField handed(const CheckedRecord& record, Role role)
    {
        const CheckedField& field = role == Role::STUDENT_NUMBER ? record.student_number_field : record.score_field;
        return {field.text.view(), field.check == FieldCheck::too_long, field.position, role,
                judgment_of(record, role)};
    }

    FileReport& report_;
    ProblemList problems_;
    LinePairing pairing_;
    ModuleView module_;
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
