/*
 * Turns a list's bytes into what the property compares: lines with their ends, records as the
 * grades module reads them, and text reduced to its letters or digits or escaped for messages. The
 * lines are views into the caller's bytes, which must outlive them. Records come through
 * Collector, a visitor that the module calls for each record and whose vector records_in hands on.
 */
#include "list_text.hpp"

#include "drawing.hpp"

#include "grades/exact_format.hpp"
#include "grades/list_check.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iterator>

namespace fix_property {

std::vector<TextLine> lines_of(std::string_view bytes)
{
    std::vector<TextLine> lines;
    std::size_t begin = 0;
    while (begin < bytes.size()) {
        const std::size_t end = bytes.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            lines.push_back({bytes.substr(begin), ""});
            break;
        }
        // CR LF counts as one end; compare stops at the end of the bytes, so a CR that comes last
        // has width 1. "a\r\nb" gives "a" with its end, then "b" with none, and a final line end
        // adds no empty line.
        const std::size_t width = bytes.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        lines.push_back({bytes.substr(begin, end - begin), bytes.substr(end, width)});
        begin = end + width;
    }
    return lines;
}

bool is_blank(std::string_view text)
{
    static constexpr std::string_view foreign[] = {"\xEF\xBB\xBF", "\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x8B"};
    while (!text.empty()) {
        if (text.front() == ' ' || text.front() == '\t') {
            text.remove_prefix(1);
            continue;
        }
        bool found = false;
        for (const std::string_view blank : foreign) {
            if (text.substr(0, blank.size()) == blank) {
                text.remove_prefix(blank.size());
                found = true;
            }
        }
        // One pass may strip several foreign blanks in turn; a pass that strips none has met
        // something else. Empty text is blank.
        if (!found) {
            return false;
        }
    }
    return true;
}

namespace {

class Collector final : public grades::RecordVisitor {
public:
    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }
    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        // The score is kept as its bits, so that comparing and sorting are exact, even for a NaN
        // or a negative zero. Invalid records are kept too, marked by their flag.
        records.push_back({record.student_number, std::bit_cast<std::uint32_t>(record.score), record.is_valid(),
                           record.student_number_field.position.line, record.score_field.position.line});
        return grades::Visit::go_on;
    }

    std::vector<ReadRecord> records;
};

}  // namespace

std::vector<ReadRecord> records_in(std::string_view bytes)
{
    Collector collector;
    static_cast<void>(grades::check_grade_bytes(bytes, collector));  // read through: the visitor never stops
    // The move is needed: a member of a local is not moved by itself, and the vector would be
    // copied.
    return std::move(collector.records);
}

std::string shown(const ReadRecord& record)
{
    if (!record.valid) {
        return "an invalid record";
    }
    const grades::FormattedNumber score = grades::format_exponent(std::bit_cast<float>(record.score_bits));
    return std::to_string(record.student_number) + " " + std::string(score.view());
}

std::string escaped(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and print with extra hex
        // digits.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte >= 0x7F) {
            // Backslash, x, two digits and the closing null.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

std::string letters_of(std::string_view text)
{
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK) {
        text.remove_prefix(BYTE_ORDER_MARK.size());
    }
    std::string letters;
    for (const char c : text) {
        // Bytes from 0x80 up count as letters, so accented words keep all their bytes, while
        // "Student;Score" and "Student Score" both give StudentScore.
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
            static_cast<unsigned char>(c) >= 0x80) {
            letters += c;
        }
    }
    return letters;
}

std::string digits_of(std::string_view text)
{
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

std::size_t occurrences(std::string_view text, std::string_view part)
{
    std::size_t count = 0;
    // Goes on after the whole match, so "aaa" holds "aa" once. An empty part would never move the
    // search on, so it must not be passed.
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + part.size())) {
        ++count;
    }
    return count;
}

}  // namespace fix_property
