/*
 * Turns checked records, taken one at a time, into the summary of a report. visit() keeps only
 * running state: the record count, the first invalid record, and the scores before it up to
 * MAX_GRADES. finish() reads that state once the input has ended, and fills in grades, average and
 * intervals only where the file reads as a list. It has to run before the problem list's own
 * finish(), which puts the warning about unread records in its place.
 */
#include "check/module_view.hpp"

#include "messages/messages.hpp"

#include "grades/exact_format.hpp"

#include <algorithm>

namespace gradecheck {
namespace {

using grades::FieldCheck;

// Where the reader stops in an invalid record: a field it cannot read comes
// before a value out of range, and the student number before the score.
grades::FilePosition stop_position(const grades::CheckedRecord& record)
{
    const FieldCheck number = record.student_number_field.check;
    const FieldCheck score = record.score_field.check;
    const bool unreadable_number = number == FieldCheck::not_a_number || number == FieldCheck::too_long;
    const bool unreadable_score = score == FieldCheck::not_a_number || score == FieldCheck::too_long;
    // With the score missing, the position is the student number's, even where that number is
    // valid.
    if (unreadable_number || score == FieldCheck::missing) {
        return record.student_number_field.position;
    }
    // A number out of range before a score such as "abc" gives the score's position; with both out
    // of range, it gives the number's.
    if (unreadable_score || number == FieldCheck::valid) {
        return record.score_field.position;
    }
    return record.student_number_field.position;
}

}  // namespace

void ModuleView::visit(const grades::CheckedRecord& record, const ProblemList& problems)
{
    records_ = record.number;
    if (record.number == grades::MAX_GRADES + 1) {
        const grades::FilePosition at = record.student_number_field.position;
        const auto length = static_cast<std::int64_t>(record.student_number_field.text.view().size());
        // The end column is inclusive: 8 characters from column 3 span 3 to 10, and an empty field
        // still spans one column.
        first_unread_ = {at.line, at.column, at.column + std::max<std::int64_t>(length, 1) - 1};
        first_unread_line_ = problems.excerpt(first_unread_);
    }
    // After the first invalid record no more scores are stored, but the record count above goes
    // on.
    if (first_invalid_ != 0) {
        return;
    }
    if (!record.is_valid()) {
        first_invalid_ = record.number;
        first_invalid_start_ = record.student_number_field.position;
        first_invalid_position_ = stop_position(record);
    } else if (stored_ < grades::MAX_GRADES) {
        scores_[static_cast<std::size_t>(stored_++)] = record.score;
    }
}

void ModuleView::finish(bool read_through, ProblemList& problems, FileReport& report) const
{
    report.records = records_;
    if (records_ > grades::MAX_GRADES) {
        // Whatever the cap: the records past it are what the summary would hide.
        Problem unread = make_problem(Severity::WARNING, Code::RECORDS_NOT_READ, first_unread_, grades::MAX_GRADES + 1,
                                      capacity_problem(records_));
        unread.source = first_unread_line_;
        problems.add_uncapped(std::move(unread));
    }
    report.first_invalid_record = first_invalid_;
    report.first_invalid_start = first_invalid_start_;
    report.first_invalid_position = first_invalid_position_;
    // An invalid record past MAX_GRADES does not stop the file from reading as a list: the records
    // up to the cap were valid, and their scores are stored.
    report.read_as_list = read_through && (first_invalid_ == 0 || first_invalid_ > grades::MAX_GRADES);
    if (!report.read_as_list) {
        return;
    }
    if (records_ == 0) {
        problems.add(make_problem(Severity::WARNING, Code::EMPTY_LIST, {1, 1, 1}, 0, empty_list_problem()));
    }
    report.grades = stored_;
    const grades::ConstScores scores(scores_);
    // Without grades the average is set to 0 here, so average_grade is not asked about an empty
    // list.
    const float average = stored_ == 0 ? 0.0f : grades::average_grade(scores, stored_);
    const grades::FormattedNumber shown = grades::format_average(average);
    report.average = std::string(shown.view());
    grades::clear_interval_counts(report.intervals);
    for (std::size_t i = 0; i < static_cast<std::size_t>(stored_); ++i) {
        ++report.intervals[static_cast<std::size_t>(grades::grade_interval(scores_[i]))];
    }
}

}  // namespace gradecheck
