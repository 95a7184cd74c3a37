/*
 * Writes one file's report as a JSON object by joining strings. json_entry lays out the fields in
 * a fixed order and calls json_fix for what a fix changed and json_problem for each problem kept.
 * File names, messages and quoted text pass through json_string, which keeps the result valid JSON
 * whatever bytes they hold; codes and severities are written as they are.
 */
#include "input/utf8.hpp"
#include "report/reports.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gradecheck {
namespace {

// Each change --fix counts, under the code of the problem it corrects.
struct FixKind {
    Code code;
    // A pointer to a member, so that json_fix can read each count in one loop.
    std::int64_t FixCounts::*count;
};

// The order here is the order of "changes" in the JSON.
constexpr std::array<FixKind, 8> FIX_KINDS = {{
    {Code::BYTE_ORDER_MARK, &FixCounts::byte_order_marks},
    {Code::SEPARATOR_LINE, &FixCounts::separator_lines},
    {Code::HEADER_ROW, &FixCounts::header_rows},
    {Code::SEPARATOR, &FixCounts::separated_lines},
    {Code::QUOTED_FIELD, &FixCounts::quoted_fields},
    {Code::NON_ASCII_BLANK, &FixCounts::non_ascii_blanks},
    {Code::DECIMAL_COMMA, &FixCounts::decimal_commas},
    {Code::EMPTY_CELL, &FixCounts::empty_cells},
}};
// A count added to FixCounts needs its code here, or the JSON would not say what it changed.
static_assert(sizeof(FixCounts) == FIX_KINDS.size() * sizeof(std::int64_t));

// A JSON string: valid UTF-8 as it is, control characters escaped, and each
// byte that is not part of valid UTF-8 as U+FFFD, the replacement character.
std::string json_string(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        const char c = text.front();
        const std::size_t length = utf8::decode(text).length;
        // A length of 0 means that no valid character starts here. Only one byte is skipped, so a
        // valid character right after a bad byte is still read whole.
        if (length == 0) {
            out += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        // Testing the first byte is enough: in UTF-8 each byte of a longer character is 0x80 or
        // higher, so it can't look like a quote, a backslash or a control character.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u" + utf8::hex_digits(static_cast<unsigned char>(c), 4, false);
        } else {
            out.append(text.data(), length);
        }
        text.remove_prefix(length);
    }
    return out + "\"";
}

std::string number_or_null(std::int64_t value)
{
    // Lines, columns and records count from 1, so 0 stands for none and is written as null. Real
    // counts, such as repeats, go through std::to_string instead and keep their 0.
    return value == 0 ? "null" : std::to_string(value);
}

std::string_view severity_name(Severity severity)
{
    switch (severity) {
    case Severity::ERROR:
        return "error";
    case Severity::WARNING:
        return "warning";
    case Severity::NOTE:
        // Leaves the switch for the return below it, which also gives every path a value.
        break;
    }
    return "note";
}

std::string json_span(const Span& where)
{
    return "\"line\": " + number_or_null(where.line) + ", \"column\": " + number_or_null(where.column) +
           ", \"end_column\": " + number_or_null(where.end_column);
}

std::string json_problem(const Problem& problem)
{
    std::string text = "  {" + json_span(problem.where) + ", \"record\": " + number_or_null(problem.record) +
                       ", \"severity\": \"" + std::string(severity_name(problem.severity)) + "\", \"code\": \"" +
                       std::string(code_name(problem.code)) + "\", \"message\": " + json_string(problem.message) +
                       ", \"text\": " + (problem.text ? json_string(*problem.text) : "null") +
                       ", \"repeats\": " + std::to_string(problem.repeats) + ", \"notes\": [";
    // "notes" is an array though a problem has at most one note; without one it is written empty.
    if (problem.note) {
        text += "{" + json_span(problem.note->where) +
                ", \"severity\": \"note\", \"message\": " + json_string(problem.note->message) + "}";
    }
    return text + "]}";
}

// The file that --fix read, and a change for each kind it made: as many as it counted.
std::string json_fix(const FixDone& fix)
{
    std::string text = ", \"fixed_from\": " + json_string(fix.from) + ", \"changes\": [";
    bool first = true;
    for (const FixKind& kind : FIX_KINDS) {
        const std::int64_t count = fix.counts.*kind.count;
        // Kinds that changed nothing are left out, so "changes" is empty when all counts are 0.
        if (count > 0) {
            text += std::string(first ? "" : ", ") + "{\"code\": \"" + std::string(code_name(kind.code)) +
                    "\", \"count\": " + std::to_string(count) + "}";
            // Cleared only once an entry is written, so skipped kinds before the first entry leave
            // no stray comma.
            first = false;
        }
    }
    return text + "]";
}

}  // namespace

std::string json_entry(const FileReport& report, bool is_first, const std::optional<FixDone>& fix)
{
    // The separator goes before the entry, so a caller can write files one at a time without
    // knowing which is last.
    std::string text = is_first ? "\n" : ",\n";
    text += "{\"file\": " + json_string(report.file) + (fix ? json_fix(*fix) : "") +
            ", \"records\": " + std::to_string(report.records) + ", \"grades\": " + std::to_string(report.grades) +
            ", \"average\": " + (report.read_as_list ? json_string(report.average) : "null") + ", \"intervals\": [";
    for (std::size_t i = 0; i < report.intervals.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(report.intervals[i]);
    }
    text += "], \"errors\": " + std::to_string(report.errors) + ", \"warnings\": " + std::to_string(report.warnings) +
            ", \"repeats\": " + std::to_string(report.repeats) + ", \"problems\": [";
    for (std::size_t i = 0; i < report.problems.size(); ++i) {
        text += std::string(i == 0 ? "\n" : ",\n") + json_problem(report.problems[i]);
    }
    // No newline ends the entry: the next entry or JSON_DOCUMENT_END brings its own.
    text += "], \"more_problems\": " + std::to_string(report.more_problems) + "}";
    return text;
}

}  // namespace gradecheck
