#pragma once

#include "grades/list_format.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

// Reading a list file with its outcome as data: read_grades is
// read_grade_file followed by write_read_message to standard output.
namespace grades {

enum class ReadStatus : std::uint8_t {
    READ_THROUGH,  // the input ended after whole records, all of them stored
    CAPACITY_REACHED,  // MAX_GRADES records stored; the rest of the input was not read
    CANNOT_OPEN,  // the file does not exist, cannot be opened or is a directory
    CANNOT_READ,  // reading the file failed partway
    UNREADABLE_RECORD,  // a field is not a number of its kind, too long, or the score is missing
    INVALID_STUDENT_NUMBER,  // below MIN_STUDENT_NUMBER, or beyond 32 bits
    INVALID_SCORE,  // not greater than 0, or above MAX_SCORE
};

// For an unreadable record: which field is at fault, and how.
enum class UnreadableField : std::uint8_t {
    NONE,
    STUDENT_NUMBER,  // not an integer
    STUDENT_NUMBER_TOO_LONG,  // longer than MAX_FIELD_LENGTH
    SCORE,  // not a number
    SCORE_TOO_LONG,  // longer than MAX_FIELD_LENGTH
    MISSING_SCORE,  // the input ended after the student number
};

struct ReadOutcome {
    ReadStatus status = ReadStatus::READ_THROUGH;

    // What read_grades gives: the records stored, or 0 after a failure.
    std::int32_t count = 0;

    // The entries written, also after a failure: the records before the one at fault.
    std::int32_t stored = 0;

    // For the three record failures: the 1-based number of the record at fault,
    // and the position of the field at fault (the student number for
    // INVALID_STUDENT_NUMBER and MISSING_SCORE). Otherwise 0.
    std::int32_t record = 0;
    FilePosition position;
    UnreadableField unreadable = UnreadableField::NONE;

    // For INVALID_STUDENT_NUMBER and INVALID_SCORE: the student number as read,
    // when it fits 32 bits.
    std::int32_t student_number = 0;
    // For INVALID_SCORE.
    float score = 0.0f;

    // For INVALID_STUDENT_NUMBER beyond 32 bits: the number as written; else empty.
    std::string_view student_number_text() const { return {text_.data(), text_length_}; }
    void set_student_number_text(std::string_view text);

    bool succeeded() const { return status == ReadStatus::READ_THROUGH || status == ReadStatus::CAPACITY_REACHED; }

private:
    std::array<char, MAX_FIELD_LENGTH> text_{};
    std::size_t text_length_ = 0;
};

// Reads the list file `file_name` (a NUL-terminated name, opened as a text
// file) into the arrays, as read_grades does, and prints nothing. Writes only
// entries 0 to the outcome's `stored` - 1.
ReadOutcome read_grade_file(const char* file_name, Scores scores, StudentNumbers student_numbers);

// The same for a list file that holds `bytes` (any bytes), read from memory.
ReadOutcome read_grade_bytes(std::string_view bytes, Scores scores, StudentNumbers student_numbers);

// Writes the line that read_grades prints for `outcome` to `out`, naming the
// file `file_name` (NUL-terminated); nothing for a read that succeeded.
void write_read_message(std::FILE* out, const char* file_name, const ReadOutcome& outcome);

}  // namespace grades
