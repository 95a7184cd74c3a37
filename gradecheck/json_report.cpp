/*
 * Builds one file's entry of a JSON array as text. json_entry puts the separator before the entry,
 * so the caller adds the array's brackets and sets is_first for the first entry alone. Free text
 * goes through json_string, which keeps the output well-formed whatever bytes it is given, while
 * counts are written as bare numbers.
 */
#include "reports.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gradecheck {
namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t utf8_sequence_length(std::string_view text)
{
    // Reads the first byte at once, so text must not be empty; the loop in json_string sees to
    // that.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code_point = 0;
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code_point = (code_point << 6) | (byte(i) & 0x3Fu);
    }
    constexpr std::array<std::uint32_t, 5> SMALLEST = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    // The bit pattern alone is not enough: ED A0 80 is shaped like a sequence but gives the
    // surrogate 0xD800, so the result is 0.
    return code_point < SMALLEST[length] || surrogate || code_point > 0x10FFFF ? 0 : length;
}

// A JSON string: valid UTF-8 as it is, control characters escaped, and each
// byte that is not part of valid UTF-8 as U+FFFD, the replacement character.
std::string json_string(std::string_view text)
{
    constexpr std::array<char, 16> HEX = {'0', '1', '2', '3', '4', '5', '6', '7',
                                          '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    std::string out = "\"";
    while (!text.empty()) {
        const char c = text.front();
        const std::size_t length = utf8_sequence_length(text);
        if (length == 0) {
            // One byte is dropped at a time, so reading resumes at the very next one: E2 82
            // followed by 'A' gives two replacement characters and then the 'A'.
            out += "\\ufffd";
            text.remove_prefix(1);
            continue;
        }
        // c is the first byte of the sequence. In a longer sequence it is at least 0xC2, so this
        // test and the next can match only single-byte characters.
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u00";
            out += HEX[static_cast<unsigned char>(c) >> 4];
            out += HEX[static_cast<unsigned char>(c) & 0xF];
        } else {
            out.append(text.data(), length);
        }
        text.remove_prefix(length);
    }
    return out + "\"";
}

std::string number_or_null(std::int64_t value)
{
    // 0 stands for "no number": the problem for a header row, for one, is made with record 0.
    return value == 0 ? "null" : std::to_string(value);
}

}  // namespace

std::string json_entry(const FileReport& report, bool is_first)
{
    std::string text = is_first ? "\n" : ",\n";
    // The average is written as a string, and as null when the file was not read as a list.
    text += "{\"file\": " + json_string(report.file) + ", \"grades\": " + std::to_string(report.grades) +
            ", \"average\": " + (report.read_as_list ? json_string(report.average) : "null") + ", \"intervals\": [";
    for (std::size_t i = 0; i < report.intervals.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(report.intervals[i]);
    }
    text += "], \"errors\": " + std::to_string(report.errors) + ", \"warnings\": " + std::to_string(report.warnings) +
            ", \"problems\": [";
    for (std::size_t i = 0; i < report.problems.size(); ++i) {
        const Problem& problem = report.problems[i];
        text += std::string(i == 0 ? "\n" : ",\n") + "  {\"line\": " + number_or_null(problem.line) +
                ", \"column\": " + number_or_null(problem.column) + ", \"record\": " + number_or_null(problem.record) +
                ", \"severity\": \"" + (problem.severity == Severity::ERROR ? "error" : "warning") +
                "\", \"message\": " + json_string(problem.message) + "}";
    }
    text += "], \"more_problems\": " + std::to_string(report.more_problems) + "}";
    return text;
}

}  // namespace gradecheck
