// gradecheck [--json] FILE...: checks list files of student grades for the
// people who prepare them. Every problem is shown where it is, as compilers
// show theirs, and a list without errors is summarized as the module reads it.

#include "list_report.hpp"
#include "reports.hpp"
#include "version.hpp"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Exit statuses: warnings alone still give NO_ERRORS, and TROUBLE takes the place of the other two
// when standard output fails.
constexpr int NO_ERRORS = 0;
constexpr int SOME_ERRORS = 1;
constexpr int TROUBLE = 2;  // a usage error, or output that could not be written

constexpr std::string_view USAGE = "usage: gradecheck [--json] FILE...\n";

constexpr std::string_view HELP =
    "Checks list files of student grades: records of a student ID number and a\n"
    "score, separated by white space. Shows every problem as FILE:LINE:COLUMN,\n"
    "then, for a file without errors, its grades, their average and how many\n"
    "fall in each interval, as selftest's module reads them.\n"
    "\n"
    "  --json     write one JSON document instead of text\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n"
    "  --         take every argument after it as a file\n"
    "\n"
    "Exit status: 0 when no file has an error (warnings allowed), 1 when any\n"
    "has, 2 for a usage error.\n";

struct Arguments {
    bool json = false;
    bool help = false;
    bool version = false;
    // Pointers into argv, which lasts as long as the program; they are NUL-terminated, as
    // check_list_file needs.
    std::vector<const char*> files;
    std::string error;  // set for a usage error
};

// Reads the arguments from left to right and acts on none, so main decides which one prevails. For
// `--json -- --help`, json is set and the one file is `--help`.
Arguments parse_arguments(int argc, char** argv)
{
    Arguments arguments;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // An empty argument and a lone `-` have fewer than two characters and are taken as file
        // names.
        if (options_ended || argument.size() < 2 || argument.front() != '-') {
            arguments.files.push_back(argv[i]);
        } else if (argument == "--") {
            options_ended = true;
        } else if (argument == "--json") {
            arguments.json = true;
        } else if (argument == "--help") {
            arguments.help = true;
        } else if (argument == "--version") {
            arguments.version = true;
        } else if (arguments.error.empty()) {
            // The first unknown option is the one reported; later ones are passed over.
            arguments.error = "unknown option " + std::string(argument);
        }
    }
    // A missing file is no error beside --help or --version, and it does not replace an earlier
    // error.
    if (arguments.error.empty() && arguments.files.empty() && !arguments.help && !arguments.version) {
        arguments.error = "no file to check";
    }
    return arguments;
}

// The result of fwrite is not looked at here: a failed write leaves the stream's error flag set,
// and finished() tests it for stdout.
void write(std::FILE* out, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), out);
}

int finished(int status)
{
    // Flushing first brings out failures that buffering had put off, such as a full disk; ferror
    // then finds those of earlier writes.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        write(stderr, "gradecheck: cannot write standard output\n");
        return TROUBLE;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const Arguments arguments = parse_arguments(argc, argv);
    // Tested first, so `--help --x` prints the usage error and exits with 2 instead of showing the
    // help.
    if (!arguments.error.empty()) {
        write(stderr, "gradecheck: " + arguments.error + "\n");
        write(stderr, USAGE);
        return TROUBLE;
    }
    // Files named beside --help or --version are not checked.
    if (arguments.help) {
        write(stdout, USAGE);
        write(stdout, HELP);
        return finished(NO_ERRORS);
    }
    if (arguments.version) {
        write(stdout, "gradecheck " + std::string(gradecheck::VERSION) + "\n");
        return finished(NO_ERRORS);
    }

    bool any_errors = false;
    if (arguments.json) {
        write(stdout, gradecheck::JSON_DOCUMENT_START);
    }
    for (std::size_t i = 0; i < arguments.files.size(); ++i) {
        const gradecheck::FileReport report = gradecheck::check_list_file(arguments.files[i]);
        // Stays true once set, so a later file without errors does not hide an earlier one that
        // has some.
        any_errors = any_errors || report.errors > 0;
        if (arguments.json) {
            write(stdout, gradecheck::json_entry(report, i == 0));
        } else {
            if (i > 0) {
                write(stdout, "\n");
            }
            gradecheck::write_text_report(stdout, report);
        }
    }
    if (arguments.json) {
        write(stdout, gradecheck::JSON_DOCUMENT_END);
    }
    return finished(any_errors ? SOME_ERRORS : NO_ERRORS);
}
