#include "check/list_report.hpp"

#include "check/line_pairing.hpp"
#include "check/module_view.hpp"
#include "check/problem_list.hpp"
#include "check/scan_parts.hpp"
#include "check/table_reader.hpp"
#include "check/text_fields.hpp"
#include "check/zero_byte_stop.hpp"
#include "input/first_line_tabs.hpp"
#include "input/line_ends.hpp"
#include "input/row_ends.hpp"
#include "input/text_input.hpp"
#include "messages/messages.hpp"
#include "table/field_judging.hpp"

#include "grades/list_check.hpp"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gradecheck {
namespace {

using grades::CheckedField;
using grades::CheckedRecord;
using grades::FieldCheck;

// Hands every record to the module's view, and the file's text to the table
// stage. Once the file is known to be a list in UTF-8, not a table, each of
// the module's fields goes to gradecheck's own pairing; the records that come
// before that are held, few, as it is told from the file's first rows.
class Scan final : public grades::RecordVisitor {
public:
    Scan(FileReport& report, const CheckSettings& settings, SourceLines* source)
        : report_(report),
          problems_(report, settings.max_problems, source),
          table_(settings.columns, problems_, nullptr),
          text_({source, &line_ends_, &row_ends_, &encoding_note_, &table_, &text_fields_}),
          encoding_note_(text_, problems_),
          text_fields_(text_),
          tabs_(&text_),
          pairing_(problems_, &tabs_, &row_ends_)
    {
    }

    grades::InputWatcher& watcher() { return tabs_; }

    void know_file_start(std::string_view start) { text_.know_file_start(start); }

    grades::Visit visit(const CheckedRecord& record) override
    {
        module_.visit(record, problems_);
        // As most records are, once the file is known to be a list: nothing but the pairing's own path.
        if (pairs_fields_ && record.is_valid()) {
            pairing_.take_valid_record(record);
        } else {
            visit_otherwise(record);
        }
        return grades::Visit::go_on;
    }

    // A field past the length limit: where it holds a 0 byte, the check stops there.
    grades::Visit visit_too_long_field(const CheckedRecord& record) override
    {
        stop_ = zero_byte_stop(record, text_.encoding_so_far());
        if (!stop_) {
            return grades::Visit::go_on;
        }
        module_.visit(record, problems_);
        return grades::Visit::stop;
    }

    void finish(const grades::CheckOutcome& outcome)
    {
        text_.finish();
        table_.finish();
        if (!reading_) {
            start_reading();
        }
        text_fields_.finish();
        pairing_.finish();
        if (stop_) {
            report_zero_byte_stop(*stop_, !pairs_fields_, problems_, report_);
        }
        if (const std::optional<std::int64_t> column = line_ends_.carriage_return_column()) {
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
        report_table();
        if (text_.encoding() && text_.encoding()->encoding == Encoding::not_text) {
            tell_not_text(text_.encoding()->format);
        }
    }

private:
    // Out of the way of the valid records' path.
    [[gnu::noinline]] void visit_otherwise(const CheckedRecord& record)
    {
        if (!reading_ && !start_reading()) {
            held_.emplace_back(record);
        } else if (pairs_fields_) {
            pair(record);
        }
    }

    // Starts reading the file's text for what it is, once its encoding is known.
    bool start_reading()
    {
        const std::optional<EncodingFound>& found = text_.encoding();
        if (!found || (found->encoding != Encoding::not_text && !table_.shape())) {
            return false;
        }
        reading_ = true;
        const bool utf16 = found->encoding == Encoding::utf16_le || found->encoding == Encoding::utf16_be;
        pairs_fields_ = found->encoding == Encoding::utf8 && !table_.is_table();
        if (pairs_fields_ || (utf16 && !table_.is_table())) {
            pairing_.follow(*table_.shape(), table_.sample());
        } else {
            row_ends_.stop();  // a table's rows are the table stage's
        }
        // In UTF-16, the module's fields are none of the text's: the pairing takes the text's own.
        text_fields_.start(utf16 && !table_.is_table() ? &pairing_ : nullptr);
        for (const HeldRecord& record : std::exchange(held_, {})) {
            if (pairs_fields_) {
                pair(record.checked());
            }
        }
        return true;
    }

    void pair(const CheckedRecord& record)
    {
        if (record.is_valid()) {
            pairing_.take_valid_record(record);
            return;
        }
        pairing_.take(handed(record, Role::STUDENT_NUMBER));
        if (record.score_field.check != FieldCheck::missing) {
            pairing_.take(handed(record, Role::SCORE));
        }
    }

    // A file read as a table, or as a spreadsheet's list of two columns: how it is written, and its columns.
    void report_table()
    {
        const std::optional<TableShape>& shape = table_.shape();
        if (!shape ||
            !(shape->is_table || (shape->regular && (shape->dialect.separator != BLANKS || shape->has_header)))) {
            return;
        }
        TableReport table{shape->dialect.separator, shape->dialect.quote, shape->dialect.decimal_mark, 0, {},
                          shape->score_candidates};
        if (const SampleRow* header = shape->header(table_.sample())) {
            table.header_line = header->start.line;
        }
        for (const Column& column : shape->columns) {
            using Role = TableReport::Column::Role;
            table.columns.push_back({column.number, column.header,
                                     column.role == ColumnRole::student_number ? Role::student_number
                                     : column.role == ColumnRole::score        ? Role::score
                                                                               : Role::other});
        }
        report_.table = std::move(table);
    }

    // The file is named as what it is, and nothing else is reported of it.
    void tell_not_text(std::string_view format)
    {
        report_.problems.clear();
        report_.errors = 0;
        report_.warnings = 0;
        report_.repeats = 0;
        report_.more_problems = 0;
        problems_.add(make_problem(Severity::ERROR, Code::NOT_TEXT, {}, 0, not_text_problem(format)));
    }

    FileReport& report_;
    ProblemList problems_;
    LineEndWatcher line_ends_;
    RowEnds row_ends_;
    TableReader table_;
    TextInput text_;
    EncodingNote encoding_note_;
    TextFields text_fields_;
    FirstLineTabs tabs_;
    LinePairing pairing_;
    ModuleView module_;
    bool reading_ = false;
    bool pairs_fields_ = false;
    std::vector<HeldRecord> held_;
    std::optional<ZeroByteStop> stop_;
};

#ifdef _WIN32
// A file's first bytes as they are, read apart from the module's reading.
std::string first_bytes_of(const char* file_name)
{
    std::string bytes(ENCODING_SAMPLE, '\0');
    std::FILE* file = std::fopen(file_name, "rb");
    if (file == nullptr) {
        return {};
    }
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    std::fclose(file);
    return bytes;
}
#endif

// The report of `file_name`, whose records `check` hands the scan it is
// given, with its watcher; `source` keeps its lines where they are asked for.
template <typename Check>
FileReport scanned(std::string_view file_name, const CheckSettings& settings, SourceLines source, Check check)
{
    FileReport report;
    report.file = file_name;
    Scan scan(report, settings, settings.source_lines ? &source : nullptr);
    scan.finish(check(scan, scan.watcher()));
    return report;
}

}  // namespace

FileReport check_list_file(const char* file_name, const CheckSettings& settings)
{
    return scanned(file_name, settings, SourceLines(), [file_name](Scan& scan, grades::InputWatcher& watcher) {
#ifdef _WIN32
        scan.know_file_start(first_bytes_of(file_name));
#endif
        return grades::check_grade_file(file_name, scan, watcher);
    });
}

FileReport check_standard_input(const CheckSettings& settings)
{
    return scanned("-", settings, SourceLines(), [](Scan& scan, grades::InputWatcher& watcher) {
        return grades::check_standard_input(scan, watcher);
    });
}

FileReport check_list_input(std::string_view file_name, grades::InputSource& source, const CheckSettings& settings)
{
    return scanned(file_name, settings, SourceLines(), [&source](Scan& scan, grades::InputWatcher& watcher) {
        return grades::check_grade_input(source, scan, watcher);
    });
}

FileReport check_list_bytes(std::string_view file_name, std::string_view bytes, const CheckSettings& settings)
{
    return scanned(file_name, settings, SourceLines(bytes), [bytes](Scan& scan, grades::InputWatcher& watcher) {
        return grades::check_grade_bytes(bytes, scan, watcher);
    });
}

}  // namespace gradecheck
