#pragma once

#include "captured_stream.hpp"
#include "grade_list_fixture.hpp"

#include "grades/list_reading.hpp"
#include "reading/list_reader.hpp"
#include "reading/piece_feeding.hpp"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace grades::testing {

using Records = std::vector<std::pair<std::int32_t, float>>;

// What a read gave: its outcome, the line that read_grades would print for it,
// and every entry that it wrote.
struct ReadResult {
    ReadOutcome outcome;
    std::string message;
    Records stored;
};

inline std::string message_for(const ReadOutcome& outcome, const char* file_name = "list.dat")
{
    CapturedStream out;
    write_read_message(out.get(), file_name, outcome);
    return out.text();
}

// Reads `bytes` as a list file that comes in pieces of `piece_size` bytes (all
// at once for 0).
inline ReadResult read_in_pieces(std::string_view bytes, std::size_t piece_size = 0)
{
    SentinelGradeList list;
    internal::ListReader reader(list.scores(), list.student_numbers());
    internal::feed_in_pieces(reader, bytes, piece_size);
    const ReadOutcome outcome = reader.outcome();
    return {outcome, message_for(outcome), list.written()};
}

// `length` digits, each telling where it is: 0123456789012... So a field's
// first bytes are told from any others.
inline std::string counting_digits(std::size_t length)
{
    std::string digits;
    for (std::size_t i = 0; i < length; ++i) {
        digits += static_cast<char>('0' + i % 10);
    }
    return digits;
}

inline ReadResult read_file(const std::string& path)
{
    SentinelGradeList list;
    const ReadOutcome outcome = read_grade_file(path.c_str(), list.scores(), list.student_numbers());
    return {outcome, message_for(outcome, path.c_str()), list.written()};
}

inline std::ostream& operator<<(std::ostream& os, const FilePosition& position)
{
    return os << position.line << ':' << position.column;
}

}  // namespace grades::testing

// GoogleTest finds printers beside the types they print.
namespace grades {

inline void PrintTo(const FileError& error, std::ostream* os)
{
    *os << name(error.reason) << " (error number " << error.error_number << ')';
}

}  // namespace grades
