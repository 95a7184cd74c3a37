/*
 * Writes a file's report as text for a terminal. text_report sends each problem, its source line
 * and its note through a Writer, which gathers the output and adds colour only if the style asks
 * for it. Then come a note on the problems left out and the summary, whose form depends on whether
 * the file could be read as a list. totals_line stands apart and sums up several files.
 */
#include "messages/messages.hpp"
#include "report/reports.hpp"
#include "report/source_display.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

namespace gradecheck {
namespace {

constexpr int LONGEST_BAR = 40;

// GCC's colours for the parts of a diagnostic.
constexpr std::string_view BOLD = "\033[01m";
constexpr std::string_view RED = "\033[01;31m";
constexpr std::string_view MAGENTA = "\033[01;35m";
constexpr std::string_view CYAN = "\033[01;36m";
constexpr std::string_view RESET = "\033[m";

std::string counted(std::int64_t count, const char* thing)
{
    // Only 1 is singular: "0 errors", "1 error", "2 errors".
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// Gathers the output in one string, which take moves out, so it should be called last. The style
// is held by reference and must outlive the Writer.
class Writer {
public:
    explicit Writer(const TextStyle& style) : style_(style) {}

    void painted(std::string_view colour, std::string_view text)
    {
        if (style_.color) {
            // Each painted piece ends with its own reset, so no colour runs on into the text after
            // it.
            out_.append(colour).append(text).append(RESET);
        } else {
            out_.append(text);
        }
    }

    void text(std::string_view text) { out_.append(text); }

    void diagnostic(const std::string& file, const Span& where, Severity severity, const std::string& message)
    {
        // A name or a message (which names files) may hold what a terminal acts on.
        std::string locus = shown(file);
        if (where.line != 0) {
            locus += ":" + std::to_string(where.line) + ":" + std::to_string(where.column);
        }
        painted(BOLD, locus + ":");
        text(" ");
        switch (severity) {
        case Severity::ERROR:
            painted(RED, "error:");
            break;
        case Severity::WARNING:
            painted(MAGENTA, "warning:");
            break;
        case Severity::NOTE:
            painted(CYAN, "note:");
            break;
        }
        text(" " + shown(message) + "\n");
    }

    std::string take() { return std::move(out_); }

private:
    const TextStyle& style_;
    std::string out_;
};

// The largest count gets LONGEST_BAR marks, the others as many in proportion,
// rounded, and at least one when they are not 0.
int bar_length(std::int32_t count, std::int32_t largest)
{
    // Returning here also guards the division: a count above 0 means that largest is above 0 too.
    if (count == 0) {
        return 0;
    }
    // Doubling both sides and adding largest rounds to the nearest whole in integers. With a
    // largest of 30, a count of 8 gives (640 + 30) / 60 = 11 marks, for 10.67. The 64-bit type
    // keeps the product from overflowing.
    const auto scaled = (std::int64_t{count} * LONGEST_BAR * 2 + largest) / (std::int64_t{largest} * 2);
    // With a largest of 100, a count of 1 scales to 180 / 200 = 0 and is raised to 1, so that it
    // stays visible.
    return static_cast<int>(std::max<std::int64_t>(scaled, 1));
}

void write_histogram(Writer& out, const FileReport& report)
{
    // The result is dereferenced at once, so intervals must not be empty.
    const std::int32_t largest = *std::max_element(report.intervals.begin(), report.intervals.end());
    for (std::size_t interval = 0; interval < report.intervals.size(); ++interval) {
        const std::int32_t count = report.intervals[interval];
        // Pads single digits so that the bars line up with those of intervals from 10 up.
        std::string line = interval < 10 ? " " : "";
        line += std::to_string(interval) + " | " +
                std::string(static_cast<std::size_t>(bar_length(count, largest)), '#') + " " + std::to_string(count);
        out.text(line + "\n");
    }
}

std::string tally(const FileReport& report)
{
    std::string text = counted(report.errors, "error") + ", " + counted(report.warnings, "warning");
    if (report.repeats > 0) {
        text += ", and " + std::to_string(report.repeats) + " more of the same kinds";
    }
    return text;
}

void write_summary(Writer& out, const FileReport& report, const TextStyle& style)
{
    // The order of these cases matters: the first two each write one line and return, so the
    // grades and the average below are written only for a file that was read as a list.
    if (report.unwritten_fix) {
        out.text(shown(report.file) + ": " + tally(report) + "; no fixed list to check\n");
        return;
    }
    if (!report.read_as_list) {
        out.text(shown(report.file) + ": " + tally(report) + "; selftest would read it as an empty list\n");
        return;
    }
    if (report.errors > 0) {
        out.text(shown(report.file) + ": " + tally(report) + ", all past the first " +
                 std::to_string(grades::MAX_GRADES) + " records, which selftest does not read\n");
    }
    std::string grades_line = shown(report.file) + ": " + counted(report.grades, "grade");
    if (report.records > grades::MAX_GRADES) {
        grades_line += " of " + std::to_string(report.records) + " records";
    }
    grades_line += ", average " + report.average;
    if (report.records > grades::MAX_GRADES) {
        grades_line += "; records past the " + std::to_string(grades::MAX_GRADES) + "th are not read";
    }
    out.text(grades_line + "\n");
    // Without grades every bar would be empty, so the histogram is left out.
    if (!style.quiet && report.grades > 0) {
        write_histogram(out, report);
    }
}

}  // namespace

std::string text_report(const FileReport& report, const TextStyle& style)
{
    Writer out(style);
    for (const Problem& problem : report.problems) {
        // Quiet drops a warning together with its source line and note, but the summary's tally
        // still counts it.
        if (style.quiet && problem.severity != Severity::ERROR) {
            continue;
        }
        out.diagnostic(report.file, problem.where, problem.severity, problem.message);
        if (problem.source) {
            out.text(source_display(*problem.source, problem.where, style.color));
        }
        if (problem.note) {
            out.diagnostic(report.file, problem.note->where, Severity::NOTE, problem.note->message);
            if (problem.note->source) {
                out.text(source_display(*problem.note->source, problem.note->where, style.color));
            }
        }
    }
    // This total covers errors and warnings alike, and is written even when quiet.
    if (report.more_problems > 0) {
        out.diagnostic(report.file, {}, Severity::NOTE,
                       counted(report.more_problems, "more problem") + " not shown; --max-problems 0 shows them all");
    }
    write_summary(out, report, style);
    return out.take();
}

std::string totals_line(std::int64_t files, std::int64_t errors, std::int64_t warnings)
{
    return counted(files, "file") + ", " + counted(errors, "error") + ", " + counted(warnings, "warning") + "\n";
}

}  // namespace gradecheck
