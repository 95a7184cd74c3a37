#include "report/in_memory.hpp"

#include "check/list_report.hpp"
#include "fix/fixer.hpp"
#include "input/text_input.hpp"
#include "input/utf8.hpp"
#include "messages/messages.hpp"
#include "report/fix_summary.hpp"
#include "report/reports.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace gradecheck {
namespace {

// A line's bytes in the file: where it starts, and how many of them are shown,
// without the line feed and a carriage return before it (as a source line
// shows it).
struct LineBytes {
    std::size_t start = 0;
    std::size_t shown = 0;
};

// The lines named in `wanted` (its keys), found in one pass over `bytes`.
void find_lines(std::string_view bytes, std::map<std::int64_t, LineBytes>& wanted)
{
    std::int64_t line = 1;
    std::size_t start = 0;
    for (auto& [number, found] : wanted) {
        for (; line < number && start < bytes.size(); ++line) {
            const std::size_t line_feed = bytes.find('\n', start);
            start = line_feed == std::string_view::npos ? bytes.size() : line_feed + 1;
        }
        const std::size_t line_feed = std::min(bytes.find('\n', start), bytes.size());
        std::size_t end = line_feed;
        if (end > start && line_feed < bytes.size() && bytes[end - 1] == '\r') {
            --end;
        }
        found = {start, end - start};
    }
}

// The bytes of a problem's place in its line: its columns count after a byte
// order mark that starts the line, as the problems' columns do.
std::string json_mark(std::string_view bytes, const Span& where, const LineBytes& line)
{
    const std::size_t shift =
        bytes.substr(line.start, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK ? BYTE_ORDER_MARK.size() : 0;
    const auto at = [&](std::int64_t offset) {
        return std::min(static_cast<std::size_t>(std::max<std::int64_t>(offset, 0)) + shift, line.shown);
    };
    const std::size_t from = at(where.column - 1);
    const std::size_t to = std::max(from, at(where.end_column));
    return "{\"line\": " + std::to_string(where.line) + ", \"from\": " + std::to_string(from) +
           ", \"to\": " + std::to_string(to) + "}";
}

// The places of a problem that are marked in the file's lines: its own, and its repeats'.
std::vector<Span> marked_places(const Problem& problem)
{
    if (problem.where.line == 0) {
        return {};
    }
    std::vector<Span> places{problem.where};
    places.insert(places.end(), problem.repeated_at.begin(), problem.repeated_at.end());
    return places;
}

std::string json_marks(std::string_view bytes, const FileReport& report)
{
    std::map<std::int64_t, LineBytes> lines;
    for (const Problem& problem : report.problems) {
        for (const Span& place : marked_places(problem)) {
            lines[place.line];
        }
    }
    find_lines(bytes, lines);
    std::string text = "[";
    for (const Problem& problem : report.problems) {
        text += text.size() > 1 ? ", [" : "[";
        const char* separator = "";
        for (const Span& place : marked_places(problem)) {
            text += separator + json_mark(bytes, place, lines.at(place.line));
            separator = ", ";
        }
        text += "]";
    }
    return text + "]";
}

// The fixed list of `bytes`, with the file's line that each of its lines
// comes from; none for a file that is no text, as --fix writes none.
std::optional<std::string> fixed_by_line(std::string_view bytes, std::string_view columns, FixCounts& counts,
                                         LineOrigins& origins)
{
    ListFix fix(columns);
    fix.count_lines(origins);
    std::string out;
    fix.feed(bytes, out);
    fix.finish(out);
    if (fix.not_text()) {
        return std::nullopt;
    }
    counts = fix.counts();
    return out;
}

// For each problem of the fixed list, the file's line it is on and the file's
// problem there: of the same code, else the first.
std::string json_by_hand(const FileReport& file, const FileReport& fixed, const LineOrigins& origins)
{
    std::string text = "[";
    for (const Problem& problem : fixed.problems) {
        const std::int64_t line = problem.where.line == 0 ? 0 : origins.origin(problem.where.line);
        const auto on_line = [&](const Problem& other) { return other.where.line == line; };
        auto same = std::find_if(file.problems.begin(), file.problems.end(),
                                 [&](const Problem& other) { return on_line(other) && other.code == problem.code; });
        if (same == file.problems.end()) {
            same = std::find_if(file.problems.begin(), file.problems.end(), on_line);
        }
        text += text.size() > 1 ? ", " : "";
        text += "{\"line\": " + (line == 0 ? std::string("null") : std::to_string(line)) + ", \"problem\": " +
                (same == file.problems.end() ? std::string("null") : std::to_string(same - file.problems.begin())) +
                "}";
    }
    return text + "]";
}

CheckSettings settings_of(std::string_view columns)
{
    CheckSettings settings;
    settings.columns = std::string(columns);
    return settings;
}

std::string document_of(const FileReport& report, const std::optional<FixDone>& fix = std::nullopt)
{
    return std::string(JSON_DOCUMENT_START) + json_entry(report, true, fix) + std::string(JSON_DOCUMENT_END);
}

}  // namespace

std::string json_document(std::string_view file_name, std::string_view bytes, std::string_view columns)
{
    return document_of(check_list_bytes(file_name, bytes, settings_of(columns)));
}

std::string fixed_list(std::string_view bytes, std::string_view columns)
{
    return fixed_bytes(bytes, nullptr, columns);
}

std::string fixed_list_changes(std::string_view bytes, std::string_view columns)
{
    FixCounts counts;
    fixed_bytes(bytes, &counts, columns);
    return fix_changes(counts);
}

std::string fixed_list_name(std::string_view file_name)
{
    const std::size_t dot = file_name.rfind('.');
    const std::size_t slash = file_name.find_last_of("/\\");
    const bool has_extension =
        dot != std::string_view::npos && dot > 0 && (slash == std::string_view::npos || dot > slash + 1);
    if (!has_extension) {
        return std::string(file_name) + "-fixed.txt";
    }
    return std::string(file_name.substr(0, dot)) + "-fixed" + std::string(file_name.substr(dot));
}

PageCheck page_check(std::string_view file_name, std::string_view bytes, std::string_view columns)
{
    PageCheck page;
    const CheckSettings settings = settings_of(columns);
    const FileReport report = check_list_bytes(file_name, bytes, settings);
    page.document = document_of(report);
    std::string by_hand = "null";
    // Every correction the fix makes is of an error: without one, fixing the
    // file would only copy it.
    if (report.errors > 0) {
        FixCounts counts;
        LineOrigins origins;
        std::optional<std::string> fixed = fixed_by_line(bytes, columns, counts, origins);
        if (fixed && *fixed != bytes) {
            const FileReport fixed_report =
                check_list_bytes(fixed_list_name(file_name), *fixed, of_fixed_list(settings));
            page.fixed_document = document_of(fixed_report, FixDone{std::string(file_name), counts});
            by_hand = json_by_hand(report, fixed_report, origins);
            page.changes = fix_changes(counts);
            page.fixed = std::move(*fixed);
            page.fixes = true;
        }
    }
    const Encoding encoding = encoding_of(bytes).encoding;
    if (encoding == Encoding::utf16_le || encoding == Encoding::utf16_be) {
        page.text = text_of(bytes);
    }
    const std::string_view shown = page.text.empty() ? bytes : page.text;
    page.places = "{\"marks\": " + json_marks(shown, report) + ", \"by_hand\": " + by_hand + "}";
    return page;
}

}  // namespace gradecheck
