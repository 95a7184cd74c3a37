/*
 * Turns the command line into an Options value and builds the usage and help texts. One pass over
 * the arguments sorts them into files and options; an option that needs a value may take the next
 * argument too, by moving the cursor that the pass shares. Combinations are judged only after the
 * pass, so the order of options on the command line doesn't matter to them. Nothing is printed and
 * nothing exits here: the first mistake is kept in Options::error, which the caller must look at
 * before it uses the rest.
 */
#include "cli/options.hpp"

#include "check/file_report.hpp"
#include "messages/messages.hpp"

#include "grades/list_format.hpp"

#include <charconv>
#include <string_view>

namespace gradecheck {
namespace {

// A count given to an option: decimal digits only.
std::optional<std::int64_t> count_of(std::string_view text)
{
    // from_chars stops at the first character it can't use and still succeeds, so the end is
    // compared too: "12" gives 12, "12x" nothing. It takes a minus sign, hence the test of the
    // front, which refuses "-0" as well; a number too large for 64 bits comes back as a failure.
    std::int64_t value = 0;
    const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || text.front() == '-' || failure != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Holds the state of one pass: next_ is the index of the argument being read, and options_ fills
// up as the pass goes on. An object serves for one parse(), which moves options_ out at its end.
class Parser {
public:
    Parser(int argc, char** argv) : argc_(argc), argv_(argv) {}

    Options parse()
    {
        // Options itself starts with 0 here, which would mean no limit, so the default has to be
        // set before any --max-problems is read.
        options_.max_problems = DEFAULT_MAX_PROBLEMS;
        bool options_ended = false;
        for (next_ = 1; next_ < argc_; ++next_) {
            const std::string_view argument = argv_[next_];
            // A lone "-" and an empty argument count as files, and so does everything after the
            // first "--". Files and options can be mixed: in "a --json b" both a and b are files.
            if (options_ended || argument == STANDARD_INPUT || argument.empty() || argument.front() != '-') {
                options_.files.push_back(argv_[next_]);
            } else if (argument == "--") {
                options_ended = true;
            } else {
                option(argument);
            }
        }
        check_combinations();
        return std::move(options_);
    }

private:
    void option(std::string_view argument)
    {
        // Only the first '=' splits, so "--output=a=b" has the value "a=b". Without one, equals is
        // npos and substr gives the whole argument as the name.
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        const std::optional<std::string_view> attached =
            equals == std::string_view::npos ? std::nullopt : std::optional(argument.substr(equals + 1));
        // A switch matches only without a value: "--json=1" passes all these branches and ends as
        // an unknown option.
        if (name == "--json" && !attached) {
            options_.json = true;
        } else if ((name == "-q" || name == "--quiet") && !attached) {
            options_.quiet = true;
        } else if (name == "--no-source" && !attached) {
            options_.source = false;
        } else if ((name == "-h" || name == "--help") && !attached) {
            options_.help = true;
        } else if ((name == "-V" || name == "--version") && !attached) {
            options_.version = true;
        } else if (name == "--warnings-as-errors" && !attached) {
            options_.warnings_as_errors = true;
        } else if (name == "--fix" && !attached) {
            options_.fix = true;
        } else if (name == "--in-place" && !attached) {
            options_.in_place = true;
        } else if (name == "--max-problems") {
            if (const std::optional<std::int64_t> count = counted_value(name, attached)) {
                // count_of lets no negative number through, so the cast can't turn one into a huge
                // limit.
                options_.max_problems = static_cast<std::size_t>(*count);
            }
        } else if (name == "--max-warnings") {
            options_.max_warnings = counted_value(name, attached);
        } else if (name == "--color") {
            color(attached);
        } else if (name == "-o" || name == "--output") {
            if (const std::optional<std::string_view> out = value(name, attached)) {
                options_.output = std::string(*out);
            }
        } else if (argument.size() > 2 && !argument.starts_with("--")) {
            // Reached only by a single dash with two or more characters after it that matched no
            // name above. The whole argument is passed on, not the name, so that "-oa=b" keeps
            // "a=b" as its output.
            short_options(argument);
        } else {
            fail("unknown option " + std::string(argument));
        }
    }

    // Short options written together, as getopt takes them: -qV, -qo OUT, -oOUT.
    void short_options(std::string_view argument)
    {
        // Each letter goes back through option() as an argument of its own, such as "-q"; with a
        // length of two it can't come back here, so the recursion ends. For "-qo OUT", q is set
        // first, then o finds nothing after it and takes OUT.
        for (std::size_t i = 1; i < argument.size(); ++i) {
            const char letter = argument[i];
            if (letter == 'o') {
                // The rest of the argument is its value, or else the next argument.
                const std::string_view rest = argument.substr(i + 1);
                if (rest.empty()) {
                    option("-o");
                } else {
                    // Copied without going through value(), so the next argument stays where it
                    // is, to be read by the main loop.
                    options_.output = std::string(rest);
                }
                return;
            }
            if (letter != 'q' && letter != 'h' && letter != 'V') {
                fail(std::string("unknown option -") + letter + " in " + std::string(argument));
                return;
            }
            option(std::string{'-', letter});
        }
    }

    // The option's value: after '=', or the next argument.
    std::optional<std::string_view> value(std::string_view name, std::optional<std::string_view> attached)
    {
        if (attached) {
            return attached;
        }
        if (next_ + 1 < argc_) {
            // Moving next_ keeps the loop in parse() from reading the value again as a file or an
            // option. The argument is taken whatever it looks like, which lets "-o -" name
            // standard output; it also means that "-o --fix" writes to a file called "--fix".
            return std::string_view(argv_[++next_]);
        }
        fail(std::string(name) + " needs a value");
        return std::nullopt;
    }

    // Nothing is returned both for a missing value and for a malformed one; either way the error
    // is already recorded, so callers needn't report it.
    std::optional<std::int64_t> counted_value(std::string_view name, std::optional<std::string_view> attached)
    {
        const std::optional<std::string_view> text = value(name, attached);
        if (!text) {
            return std::nullopt;
        }
        const std::optional<std::int64_t> count = count_of(*text);
        if (!count) {
            fail(std::string(name) + " needs a whole number of 0 or more, not \"" + std::string(*text) + "\"");
        }
        return count;
    }

    void color(std::optional<std::string_view> when)
    {
        // The value is optional and can only follow '=': in "--color never", the colour is set to
        // always and "never" is taken as a file.
        if (!when || *when == "always") {
            options_.color = ColorChoice::ALWAYS;
        } else if (*when == "never") {
            options_.color = ColorChoice::NEVER;
        } else if (*when == "auto") {
            options_.color = ColorChoice::AUTO;
        } else {
            fail("--color takes auto, always or never, not \"" + std::string(*when) + "\"");
        }
    }

    // Since fail() keeps the first message, the order of these checks decides which one the user
    // sees when several apply. Mistakes found during the pass come before all of them.
    void check_combinations()
    {
        // Help and version need no file, so "gradecheck --help" alone must pass. An unknown option
        // beside them is still an error, recorded earlier.
        if (options_.help || options_.version) {
            return;
        }
        if (options_.files.empty()) {
            fail("no file to check");
        }
        if ((options_.output || options_.in_place) && !options_.fix) {
            fail(options_.in_place ? "--in-place needs --fix" : "-o needs --fix");
        }
        if (options_.fix && options_.output && options_.in_place) {
            fail("-o and --in-place exclude each other");
        }
        if (options_.fix && options_.output && options_.files.size() > 1) {
            fail("-o takes one file to fix");
        }
        // Without -o the target's name is made from the file's own, and standard input has none.
        if (options_.fix && !options_.output) {
            for (const char* file : options_.files) {
                if (std::string_view(file) == STANDARD_INPUT) {
                    fail("--fix on standard input needs -o");
                }
            }
        }
    }

    // Doesn't stop the parsing; later messages are dropped, as they may only follow from the first
    // mistake.
    void fail(std::string message)
    {
        if (options_.error.empty()) {
            options_.error = std::move(message);
        }
    }

    int argc_;
    char** argv_;
    int next_ = 1;
    Options options_;
};

}  // namespace

Options parse_options(int argc, char** argv)
{
    return Parser(argc, argv).parse();
}

// Ends its line itself, because it is printed after an error message and also opens the help text.
std::string usage_text()
{
    return "usage: gradecheck [OPTION]... FILE...\n";
}

// The limits come from the constants of the grades library and from DEFAULT_MAX_PROBLEMS, so those
// numbers in the help follow a change there. The option list is plain text and must be kept in
// step with Parser::option by hand.
std::string help_text()
{
    const std::string max_grades = std::to_string(grades::MAX_GRADES);
    return usage_text() +
           "Checks list files of student grades: records of a student ID number (a\n"
           "whole number of at least " +
           std::to_string(grades::MIN_STUDENT_NUMBER) + ") and a score (above 0, at most " +
           shortest(grades::MAX_SCORE) +
           "),\n"
           "separated by blanks. Shows every problem as FILE:LINE:COLUMN, as compilers\n"
           "do, with the line and a caret under the column; then, for a file without\n"
           "errors, what selftest's module makes of it: its grades (the first " +
           max_grades +
           "\n"
           "records; the module does not read the rest), their average, and how many\n"
           "fall in each interval. A score's interval is its nearest whole number, and " +
           std::to_string(grades::TOP_INTERVAL) +
           "\n"
           "for the scores above " +
           shortest(grades::TOP_INTERVAL_LIMIT) +
           ".\n"
           "\n"
           "  -                     read standard input, reported as \"-\"\n"
           "  --json                write one JSON document instead of text\n"
           "  -q, --quiet           show errors only, and no histogram\n"
           "  --max-problems N      show at most N problems a file (" +
           std::to_string(DEFAULT_MAX_PROBLEMS) +
           " unless given;\n"
           "                        0 shows them all); the others are counted\n"
           "  --warnings-as-errors  exit with 1 when there is a warning\n"
           "  --max-warnings N      exit with 1 when there are more than N warnings\n"
           "  --color[=WHEN]        colour the problems: auto (the default: on a terminal,\n"
           "                        unless NO_COLOR is set), always or never\n"
           "  --no-source           leave out each problem's line and caret\n"
           "  --fix                 write FILE.fixed, with what has one certain\n"
           "                        correction corrected, and check it\n"
           "  -o, --output OUT      with --fix, write OUT instead; - writes the fixed list\n"
           "                        to standard output and the report to standard error\n"
           "  --in-place            with --fix, replace FILE itself, or the file it links\n"
           "                        to; a file with nothing to fix is left untouched\n"
           "  -h, --help            show this help and exit\n"
           "  -V, --version         show the version and exit\n"
           "  --                    take every argument after it as a file\n"
           "Short options can be written together: -qV, -qo OUT.\n"
           "\n"
           "Exit status: 0 when no file has an error (and the warnings are allowed),\n"
           "1 when any has, 2 for a usage error or when output cannot be written.\n";
}

}  // namespace gradecheck
