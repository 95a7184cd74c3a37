#pragma once

#include "grades/list_format.hpp"
#include "grades/list_outcome.hpp"

#ifndef GRADES_BEFORE_CXX20

#include <cstdint>
#include <cstdio>
#include <span>
#include <string_view>

// Reading a list file with its outcome as data: read_grades is
// read_grade_file followed by write_read_message to standard output.
namespace grades {

// Reads the list file `file_name` (a NUL-terminated name, opened as a text
// file) into the arrays, as read_grades does, and prints nothing. Writes only
// entries 0 to the outcome's `records_stored` - 1.
[[nodiscard]] GRADES_EXPORT ReadOutcome read_grade_file(const char* file_name, Scores scores,
                                                        StudentNumbers student_numbers) noexcept;

// The same for a list file that holds `bytes` (any bytes), read from memory.
[[nodiscard]] GRADES_EXPORT ReadOutcome read_grade_bytes(std::string_view bytes, Scores scores,
                                                         StudentNumbers student_numbers) noexcept;

// The same two into storage of any length: a std::vector, a std::array, a C
// array, part of one. They store at most as many records as the shorter of
// the two spans has entries, and at most MAX_GRADES; the list is full
// (capacity_reached) once they are stored, and a list with no entry is full
// before it stores any. The outcome then gives the storage's size and
// whether the input held more (left_input_unread()), apart from succeeded(),
// which a full list is. They are templates only so that an array of exactly
// MAX_GRADES entries, which converts to both forms, goes to the one above: a
// function that is no template wins that tie.
template <class = void>
[[nodiscard]] GRADES_EXPORT ReadOutcome read_grade_file(const char* file_name, std::span<float> scores,
                                                        std::span<std::int32_t> student_numbers) noexcept;
template <class = void>
[[nodiscard]] GRADES_EXPORT ReadOutcome read_grade_bytes(std::string_view bytes, std::span<float> scores,
                                                         std::span<std::int32_t> student_numbers) noexcept;

// Writes the line that read_grades prints for `outcome` to `out`, naming the
// file `file_name` (NUL-terminated); nothing for a read that succeeded (or
// for stopped, which only a check gives).
GRADES_EXPORT void write_read_message(std::FILE* out, const char* file_name, const ReadOutcome& outcome) noexcept;

}  // namespace grades

#endif  // GRADES_BEFORE_CXX20
