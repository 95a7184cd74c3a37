#pragma once

#include "grades.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

// The list file reader behind read_grades. Its core takes the file's bytes in
// pieces of any size, so a file and a buffer in memory take the same path.
namespace grades {

// Longer fields cannot be a number that a list holds; refusing them keeps the
// reader's memory bounded whatever the file holds.
inline constexpr std::size_t MAX_FIELD_LENGTH = 256;

class ListParser {
public:
    enum class Status {
        READING,                 // more input may follow
        COMPLETE,                // the input ended after a whole record
        FULL,                    // MAX_GRADES records stored; the rest is not read
        UNREADABLE_RECORD,       // a field is not a number of its kind, or the score is missing
        INVALID_STUDENT_NUMBER,  // below MIN_STUDENT_NUMBER or beyond 32 bits
        INVALID_SCORE,           // not greater than 0 or above MAX_SCORE
    };

    ListParser(Scores scores, StudentNumbers student_numbers);

    // Takes the next bytes; false once the outcome is known and the rest of the
    // input is not needed.
    bool feed(std::span<const char> bytes);

    // Marks the end of the input.
    void finish();

    Status status() const { return status_; }

    // Records stored so far.
    std::int32_t count() const { return count_; }

    // The 1-based number of the record that decided a failure.
    std::int32_t failed_record() const { return count_ + 1; }

    // For INVALID_STUDENT_NUMBER: the number as written, when it lies beyond
    // 32 bits, otherwise empty and student_number() holds it.
    std::string_view student_number_text() const;
    std::int32_t student_number() const { return student_number_; }

    // For INVALID_SCORE.
    float score() const { return score_; }

private:
    // Stores the common records from `next` on, each in one pass, and returns
    // where the first other one starts, for the general path to read.
    const char* take_plain_records(const char* next, const char* end);
    // False when the field did not end in this piece, or its record decided the outcome.
    bool continue_field(const char*& next, const char* end);
    bool end_field(std::string_view field);
    bool end_student_number_field(std::string_view field);
    bool end_score_field(std::string_view field);
    // False once the list is full.
    bool store(std::int32_t student_number, float score);
    bool fail(Status status);

    Scores scores_;
    StudentNumbers student_numbers_;
    Status status_ = Status::READING;
    std::int32_t count_ = 0;

    std::array<char, MAX_FIELD_LENGTH> field_{};
    std::size_t field_length_ = 0;

    bool awaiting_score_ = false;
    bool student_number_in_range_ = false;
    std::int32_t student_number_ = 0;
    std::array<char, MAX_FIELD_LENGTH> student_number_text_{};
    std::size_t student_number_text_length_ = 0;
    float score_ = 0.0f;
};

// Prints the parser's failure, if any, to `out`; returns the count it gives.
std::int32_t report_outcome(std::FILE* out, const char* file_name, const ListParser& parser);

// read_grades with its messages going to `out`.
std::int32_t read_list_file(std::FILE* out, const char* file_name, Scores scores,
                            StudentNumbers student_numbers);

// The same as reading a file that holds `bytes`.
std::int32_t read_list_bytes(std::FILE* out, const char* file_name, std::span<const char> bytes,
                             Scores scores, StudentNumbers student_numbers);

}  // namespace grades
