// gradecheck [OPTION]... FILE...: checks list files of student grades for the
// people who prepare them. Every problem is shown where it is, as compilers
// show theirs, and a list without errors is summarized as the module reads it.

#include "check/list_report.hpp"
#include "cli/fix_files.hpp"
#include "cli/options.hpp"
#include "cli/output_stream.hpp"
#include "cli/version.hpp"
#include "messages/messages.hpp"
#include "report/fix_summary.hpp"
#include "report/reports.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr int NO_ERRORS = 0;
constexpr int SOME_ERRORS = 1;
constexpr int TROUBLE = 2;  // a usage error, or output that could not be written

void write(std::FILE* out, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), out);
}

int finished(int status)
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        write(stderr, "gradecheck: cannot write standard output\n");
        return TROUBLE;
    }
    return status;
}

bool is_terminal(std::FILE* stream)
{
#ifdef _WIN32
    return _isatty(_fileno(stream)) != 0;
#else
    return isatty(fileno(stream)) != 0;
#endif
}

// As GCC decides: on a terminal that is not a dumb one, unless NO_COLOR asks for none.
bool wants_color(gradecheck::ColorChoice choice, std::FILE* stream)
{
    if (choice != gradecheck::ColorChoice::AUTO) {
        return choice == gradecheck::ColorChoice::ALWAYS;
    }
    const char* no_color = std::getenv("NO_COLOR");
    const char* term = std::getenv("TERM");
    const bool dumb = term != nullptr && std::string_view(term) == "dumb";
    return (no_color == nullptr || *no_color == '\0') && !dumb && is_terminal(stream);
}

gradecheck::FileReport check(const char* file, const gradecheck::CheckSettings& settings)
{
    if (std::string_view(file) != gradecheck::STANDARD_INPUT) {
        return gradecheck::check_list_file(file, settings);
    }
    return gradecheck::check_standard_input(settings);
}

// A file's report, and before it what --fix did: in words, and for the JSON.
struct Checked {
    gradecheck::FileReport report;
    std::string fixed;
    std::optional<gradecheck::FixDone> fix;
};

// A file that --fix could not read or write, reported as a check reports a file it cannot open.
Checked fix_failed(const char* file, const gradecheck::FileFix& fix)
{
    Checked failed;
    failed.report.file = file;
    failed.report.unwritten_fix = fix.failure == gradecheck::Code::CANNOT_WRITE;
    failed.report.errors = 1;
    failed.report.problems.push_back(
        gradecheck::make_problem(gradecheck::Severity::ERROR, fix.failure, {}, 0, fix.error));
    return failed;
}

std::string what_was_fixed(const char* file, const gradecheck::FileFix& fix, const std::string& target)
{
    return gradecheck::shown(file) + ": " +
           (fix.unchanged ? gradecheck::unchanged_summary()
                          : gradecheck::fix_summary(fix.counts, gradecheck::shown(target))) +
           "\n";
}

// A problem of the fix that the report of the fixed list counts, in its place
// before the list's own.
void add_warning(gradecheck::FileReport& report, gradecheck::Code code, std::string message)
{
    report.problems.insert(report.problems.begin(),
                           gradecheck::make_problem(gradecheck::Severity::WARNING, code, {}, 0, std::move(message)));
    ++report.warnings;
}

Checked refused(const char* file, const std::string& target, const std::string& reason)
{
    return fix_failed(file,
                      gradecheck::failed_fix(gradecheck::Code::CANNOT_WRITE, "cannot write " + target + ": " + reason));
}

// --fix into what cannot be replaced whole: standard output, a descriptor the
// shell opened, a device, a FIFO; streamed, and checked as it was written.
Checked fix_streamed(const char* file, const gradecheck::StreamTarget& target,
                     const gradecheck::CheckSettings& settings)
{
    gradecheck::FileReport report;
    const gradecheck::FileFix fix = gradecheck::fix_into(file, target, settings, report);
    if (!fix.done) {
        return fix_failed(file, fix);
    }
    return {std::move(report), what_was_fixed(file, fix, target.described), gradecheck::FixDone{file, fix.counts}};
}

// --fix into a file that a rename replaces: FILE.fixed, -o OUT or, with --in-place, FILE itself.
Checked fix_replacing(const char* file, const std::string& target, const gradecheck::Options& options,
                      const gradecheck::CheckSettings& settings)
{
    std::error_code no_count;
    const std::uintmax_t links = options.in_place ? std::filesystem::hard_link_count(file, no_count) : 1;
    const gradecheck::FileFix fix =
        gradecheck::fix_file(file, {target, options.in_place || options.output, options.in_place}, settings.columns);
    if (!fix.done) {
        return fix_failed(file, fix);
    }
    Checked checked{check(target.c_str(), of_fixed_list(settings)), what_was_fixed(file, fix, target),
                    gradecheck::FixDone{file, fix.counts}};
    if (!fix.owner_not_kept.empty()) {
        add_warning(checked.report, gradecheck::Code::OWNER_NOT_KEPT, fix.owner_not_kept);
    }
    if (!no_count && links > 1 && !fix.unchanged) {
        // The new file is renamed over one name only, so that no reader sees half a list.
        add_warning(checked.report, gradecheck::Code::HARD_LINKS,
                    "it had " + std::to_string(links) + " hard links; its other names keep the old list");
    }
    return checked;
}

// --fix into a file: FILE.fixed, -o OUT or, with --in-place, FILE itself;
// `descriptor` is the open one that -o names, if any. A rename over a device,
// a FIFO or a stream's file would replace the node itself, so only one that
// the user named with -o is written, into, as `>` would.
Checked fix_beside(const char* file, const gradecheck::Options& options, std::optional<int> descriptor,
                   const gradecheck::CheckSettings& settings)
{
    const std::string target = options.output     ? *options.output
                               : options.in_place ? std::string(file)
                                                  : std::string(file) + ".fixed";
    const bool from_input = std::string_view(file) == gradecheck::STANDARD_INPUT;
    if ((!options.in_place && gradecheck::same_file(file, target)) || (from_input && descriptor == 0)) {
        return refused(file, target, "it is the file to fix; --in-place replaces it");
    }
    if (descriptor) {
        return fix_streamed(file, {target, target, descriptor}, settings);
    }
    // With --in-place the target is the file to fix: a directory is refused as the check refuses it.
    if (!options.in_place && gradecheck::is_directory(target)) {
        return refused(file, target, "it is a directory");
    }
    if (!gradecheck::is_special_file(target)) {
        return fix_replacing(file, target, options, settings);
    }
    if (options.in_place) {
        return refused(file, target,
                       "it is not a regular file; --in-place replaces only those, -o OUT writes elsewhere");
    }
    if (!options.output) {
        return refused(file, target, "it exists and is not a regular file; -o OUT names where to write");
    }
    return fix_streamed(file, {target, target, std::nullopt}, settings);
}

// The open descriptor that --fix -o writes into, if it names one: "-" names standard output.
std::optional<int> output_descriptor(const gradecheck::Options& options)
{
    if (!options.fix || !options.output) {
        return std::nullopt;
    }
    if (*options.output == gradecheck::STANDARD_OUTPUT) {
        return gradecheck::STANDARD_OUTPUT_DESCRIPTOR;
    }
    return gradecheck::named_descriptor(*options.output);
}

Checked fix(const char* file, const gradecheck::Options& options, std::optional<int> descriptor,
            const gradecheck::CheckSettings& settings)
{
    if (options.output && *options.output == gradecheck::STANDARD_OUTPUT) {
        return fix_streamed(file, {gradecheck::STANDARD_OUTPUT, "standard output", descriptor}, settings);
    }
    return fix_beside(file, options, descriptor, settings);
}

}  // namespace

int main(int argc, char** argv)
{
    const gradecheck::Options options = gradecheck::parse_options(argc, argv);
    if (!options.error.empty()) {
        // An argument quoted in the message is shown escaped, as file names are.
        write(stderr, "gradecheck: " + gradecheck::shown(options.error) + "\n" + gradecheck::usage_text());
        return TROUBLE;
    }
    if (options.help) {
        write(stdout, gradecheck::help_text());
        return finished(NO_ERRORS);
    }
    if (options.version) {
        write(stdout, "gradecheck " + std::string(gradecheck::VERSION) + "\n");
        return finished(NO_ERRORS);
    }

    const gradecheck::CheckSettings settings{options.max_problems, options.source && !options.json, options.columns};
    // With the fixed list on standard output, the reports go beside it.
    const std::optional<int> descriptor = output_descriptor(options);
    std::FILE* const reports = descriptor == gradecheck::STANDARD_OUTPUT_DESCRIPTOR ? stderr : stdout;
    const gradecheck::TextStyle style{options.quiet, wants_color(options.color, reports)};
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
    if (options.json) {
        write(reports, gradecheck::JSON_DOCUMENT_START);
    }
    bool trouble = false;
    for (std::size_t i = 0; i < options.files.size(); ++i) {
        const Checked checked = options.fix ? fix(options.files[i], options, descriptor, settings)
                                            : Checked{check(options.files[i], settings), "", std::nullopt};
        errors += checked.report.errors;
        warnings += checked.report.warnings;
        trouble = trouble || checked.report.unwritten_fix;
        if (options.json) {
            write(reports, gradecheck::json_entry(checked.report, i == 0, checked.fix));
        } else {
            write(reports, (i > 0 ? "\n" : "") + checked.fixed + gradecheck::text_report(checked.report, style));
        }
    }
    if (options.json) {
        write(reports, gradecheck::JSON_DOCUMENT_END);
    } else if (options.files.size() > 1) {
        write(reports,
              "\n" + gradecheck::totals_line(static_cast<std::int64_t>(options.files.size()), errors, warnings));
    }
    const bool too_many_warnings =
        options.warnings_as_errors ? warnings > 0 : options.max_warnings && warnings > *options.max_warnings;
    if (too_many_warnings && errors == 0) {
        write(stderr, "gradecheck: " + std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings") +
                          (options.warnings_as_errors
                               ? ", taken as errors\n"
                               : ", more than --max-warnings " + std::to_string(*options.max_warnings) + " allows\n"));
    }
    if (trouble) {
        return finished(TROUBLE);
    }
    return finished(errors > 0 || too_many_warnings ? SOME_ERRORS : NO_ERRORS);
}
