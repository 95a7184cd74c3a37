#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A list's bytes as the property sees them: lines with their ends, and the
// records the module reads.
namespace fix_property {

struct TextLine {
    std::string_view text;
    std::string_view end;  // "\n", "\r\n", "\r", or "" at the end
};

// The lines of `bytes`, ended by LF, CR LF or CR.
std::vector<TextLine> lines_of(std::string_view bytes);

// Only blanks, ASCII or foreign, and byte order marks.
bool is_blank(std::string_view text);

struct ReadRecord {
    std::int32_t student_number = 0;
    std::uint32_t score_bits = 0;
    bool valid = false;
    std::int32_t line = 0;  // of its student number, as the module counts lines
    std::int32_t score_line = 0;

    // The same record, wherever it stands.
    bool operator==(const ReadRecord& other) const
    {
        return student_number == other.student_number && score_bits == other.score_bits && valid == other.valid;
    }
};

// Every record the module finds in `bytes`, valid or not, past the 1000th too.
std::vector<ReadRecord> records_in(std::string_view bytes);

std::string shown(const ReadRecord& record);

// `bytes` in C's escapes, for a message.
std::string escaped(std::string_view bytes);

std::size_t occurrences(std::string_view text, std::string_view part);

// What is left of a line without its byte order mark, separators, quotes and blanks.
std::string letters_of(std::string_view text);

std::string digits_of(std::string_view text);

}  // namespace fix_property
