/*
 * Turns a walk over the records of a list into a FileReport. The checker hands the records in turn
 * to Scan::visit, which adds problems to the report, looks for repeated student numbers and stores
 * the scores of valid records. Scan::finish has to come after the walk, because the total of
 * records, the outcome for the file and the summary are known only then. The two public functions
 * differ just in where the bytes come from; both let a Scan write into a report of their own.
 */
#include "list_report.hpp"

#include "messages.hpp"

#include "grades/exact_format.hpp"
#include "grades/list_check.hpp"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace gradecheck {
namespace {

using grades::CheckedField;
using grades::CheckedRecord;
using grades::FieldCheck;
using grades::MAX_GRADES;

// The student numbers of the records that the module reads, each with the line
// where it first appears; open addressing in a table twice their number.
class FirstAppearances {
public:
    // The line where `number` appeared before, or 0 when it is new, and noted now at `line`.
    std::int64_t line_before(std::int32_t number, std::int64_t line)
    {
        // The product is unsigned, so it wraps modulo 2^32 instead of overflowing, and a negative
        // number hashes too.
        auto slot = static_cast<std::size_t>(static_cast<std::uint32_t>(number) * 2654435761u) % slots_.size();
        // The search ends because a free slot is left: Scan looks up at most MAX_GRADES numbers in
        // twice as many slots. `line` must not be 0, which marks a free slot.
        for (; slots_[slot].line != 0; slot = (slot + 1) % slots_.size()) {
            if (slots_[slot].number == number) {
                return slots_[slot].line;
            }
        }
        slots_[slot] = {number, line};
        return 0;
    }

private:
    struct Slot {
        std::int32_t number = 0;
        std::int64_t line = 0;  // 0 for a free slot
    };
    std::array<Slot, 2 * MAX_GRADES> slots_{};
};

class Scan final : public grades::RecordVisitor {
public:
    explicit Scan(FileReport& report) : report_(report) {}

    grades::Visit visit(const CheckedRecord& record) override
    {
        report_.records = record.number;
        const bool read_by_module = record.number <= MAX_GRADES;
        const CheckedField& number = record.student_number_field;
        const CheckedField& score = record.score_field;
        // Added at the first record past the capacity, to keep file order, with an empty message
        // because the total is not known yet; finish() fills it in. The index stays empty when the
        // report already holds its limit of problems.
        if (record.number == MAX_GRADES + 1) {
            capacity_problem_ = add(Severity::WARNING, record.number, number.position, "");
        }
        if (number.check != FieldCheck::VALID) {
            add_error(record.number, number.position, student_number_problem(number));
        } else if (read_by_module) {
            // The number is noted before the score is looked at, so a record with a bad score
            // still counts as an appearance.
            if (const std::int64_t line = first_appearances_.line_before(record.student_number, number.position.line)) {
                add(Severity::WARNING, record.number, number.position, duplicate_problem(record.student_number, line));
            }
        }
        // A missing score has no place of its own, so the problem points at the student number
        // before it.
        if (score.check == FieldCheck::MISSING) {
            add_error(record.number, number.position, missing_score_problem(number));
        } else if (score.check != FieldCheck::VALID) {
            add_error(record.number, score.position, score_problem(score, record.score));
        }
        // The first condition also bounds the index: at most MAX_GRADES scores are stored.
        if (read_by_module && record.is_valid()) {
            scores_[static_cast<std::size_t>(stored_++)] = record.score;
        }
        // Goes on after errors and past the capacity, so that later problems and the full count
        // are reported.
        return grades::Visit::GO_ON;
    }

    void finish(const grades::CheckOutcome& outcome)
    {
        const bool file_failed = outcome.status != grades::ReadStatus::READ_THROUGH;
        if (file_failed) {
            report_.file_error = outcome.file_error;
            // Record 0 keeps a failure of the file out of first_error_record.
            add_error(0, {}, outcome.status == grades::ReadStatus::CANNOT_OPEN ? "cannot open" : "cannot read");
        }
        if (capacity_problem_) {
            report_.problems[*capacity_problem_].message = capacity_problem(report_.records);
        }
        // A first error in record MAX_GRADES + 1 leaves the list readable, as the module stops
        // before it; one in record MAX_GRADES does not.
        report_.read_as_list =
            !file_failed && (report_.first_error_record == 0 || report_.first_error_record > MAX_GRADES);
        if (report_.read_as_list) {
            summarize();
        }
    }

private:
    // The index of the problem among those kept, if it is.
    std::optional<std::size_t> add(Severity severity, std::int64_t record, grades::FilePosition position,
                                   std::string message)
    {
        // Counted before the limit is tested, so errors plus warnings equals the kept problems
        // plus more_problems.
        ++(severity == Severity::ERROR ? report_.errors : report_.warnings);
        if (report_.problems.size() == MAX_KEPT_PROBLEMS) {
            ++report_.more_problems;
            return std::nullopt;
        }
        report_.problems.push_back({severity, position.line, position.column, record, std::move(message)});
        return report_.problems.size() - 1;
    }

    void add_error(std::int64_t record, grades::FilePosition position, std::string message)
    {
        if (report_.first_error_record == 0 && record != 0) {
            report_.first_error_record = record;
        }
        add(Severity::ERROR, record, position, std::move(message));
    }

    // The list as selftest would read, print and log it.
    void summarize()
    {
        report_.grades = stored_;
        const grades::ConstScores scores(scores_);
        const float average = stored_ == 0 ? 0.0f : grades::average_grade(scores, stored_);
        const grades::FormattedNumber shown = grades::format_average(average);
        report_.average = std::string(shown.view());
        grades::clear_interval_counts(report_.intervals);
        for (std::size_t i = 0; i < static_cast<std::size_t>(stored_); ++i) {
            ++report_.intervals[static_cast<std::size_t>(grades::grade_interval(scores_[i]))];
        }
    }

    // Not owned: the report must outlive the scan.
    FileReport& report_;
    FirstAppearances first_appearances_;
    std::array<float, MAX_GRADES> scores_{};
    std::int32_t stored_ = 0;
    std::optional<std::size_t> capacity_problem_;
};

}  // namespace

FileReport check_list_file(const char* file_name)
{
    FileReport report;
    report.file = file_name;
    Scan scan(report);
    // The walk is the argument of finish(), so its visits are over before finish() starts.
    scan.finish(grades::check_grade_file(file_name, scan));
    return report;
}

FileReport check_list_bytes(std::string_view file_name, std::string_view bytes)
{
    FileReport report;
    report.file = file_name;
    Scan scan(report);
    scan.finish(grades::check_grade_bytes(bytes, scan));
    return report;
}

}  // namespace gradecheck
