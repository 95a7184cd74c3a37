/*
 * Prints one file's report as plain lines on the caller's stream: its problems, a note counting
 * those left out, then either a closing tally or the grade count, average and histogram. Each line
 * is built whole as a string and goes out through write_line. The figures come ready in the
 * report; only bar lengths are worked out here.
 */
#include "reports.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

namespace gradecheck {
namespace {

constexpr int LONGEST_BAR = 40;

// Plurals just add "s", so `thing` must be a singular that allows it: 0 gives "0 errors", 1 gives
// "1 error".
std::string counted(std::int64_t count, const char* thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

void write_line(std::FILE* out, const std::string& line)
{
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}

// The largest count gets LONGEST_BAR marks, the others as many in proportion,
// rounded, and at least one when they are not 0.
int bar_length(std::int32_t count, std::int32_t largest)
{
    // Also keeps the division below from a zero divisor, since `largest` is 0 when all counts are.
    if (count == 0) {
        return 0;
    }
    // Adding half the divisor rounds to nearest: 3 of 7 gives (240 + 7) / 14 = 17. The 64-bit
    // product cannot overflow.
    const auto scaled = (std::int64_t{count} * LONGEST_BAR * 2 + largest) / (std::int64_t{largest} * 2);
    return static_cast<int>(std::max<std::int64_t>(scaled, 1));
}

void write_histogram(std::FILE* out, const FileReport& report)
{
    const std::int32_t largest = *std::max_element(report.intervals.begin(), report.intervals.end());
    for (std::size_t interval = 0; interval < report.intervals.size(); ++interval) {
        const std::int32_t count = report.intervals[interval];
        // Pads one-digit numbers so that the bars line up.
        std::string line = interval < 10 ? " " : "";
        line += std::to_string(interval) + " | " +
                std::string(static_cast<std::size_t>(bar_length(count, largest)), '#') + " " + std::to_string(count);
        write_line(out, line);
    }
}

}  // namespace

void write_text_report(std::FILE* out, const FileReport& report)
{
    for (const Problem& problem : report.problems) {
        const char* severity = problem.severity == Severity::ERROR ? "error" : "warning";
        std::string line = report.file;
        if (problem.line != 0) {
            line.append(":").append(std::to_string(problem.line)).append(":").append(std::to_string(problem.column));
        }
        write_line(out, line.append(": ").append(severity).append(": ").append(problem.message));
    }
    if (report.more_problems > 0) {
        write_line(out, report.file + ": note: " + counted(report.more_problems, "more problem") + " not shown");
    }
    const std::string tally = counted(report.errors, "error") + ", " + counted(report.warnings, "warning");
    // Ends here, so no average or histogram follows.
    if (!report.read_as_list) {
        write_line(out, report.file + ": " + tally + "; selftest would read it as an empty list");
        return;
    }
    if (report.errors > 0) {
        write_line(out, report.file + ": " + tally + ", all past the first " + std::to_string(grades::MAX_GRADES) +
                            " records, which selftest does not read");
    }
    write_line(out, report.file + ": " + counted(report.grades, "grade") + ", average " + report.average);
    write_histogram(out, report);
}

}  // namespace gradecheck
