#pragma once

#include "grades/list_format.hpp"

#ifndef GRADES_BEFORE_CXX20

#include <cstdint>
#include <cstdio>
#include <span>

// Lists of student grades: two caller-owned parallel arrays, student ID numbers
// and their binary32 scores, with a count of the filled entries. The module keeps
// no state and allocates nothing; it reads and writes only the entries that the
// count covers, and writes its messages to standard output, or to a stream of
// the caller's in the forms that take one.
namespace grades {

// Reads the list file `file_name` (a NUL-terminated name, opened as a text
// file) into the arrays and returns the number of records stored, 0 to
// MAX_GRADES. Stops at the first record that cannot be read or is invalid, and
// at MAX_GRADES records. A failure prints one line and gives 0; the entries
// before the failing record then hold its file's earlier records. See
// list_reading.hpp for the same read with its outcome as data.
[[nodiscard]] GRADES_EXPORT std::int32_t read_grades(const char* file_name, Scores scores,
                                                     StudentNumbers student_numbers) noexcept;

// Prints "<student number> : <score>" for each of the first `count` entries, then
// the list's size. A count outside 0 to MAX_GRADES is taken as the nearest of
// those bounds: below 0 as an empty list.
GRADES_EXPORT void print_grades(ConstScores scores, ConstStudentNumbers student_numbers, std::int32_t count) noexcept;

// The mean of the first `count` scores, summed and divided in binary32. An empty
// list prints a line and gives +0.0. A count outside 0 to MAX_GRADES is taken as
// the nearest of those bounds, as print_grades takes it.
[[nodiscard]] GRADES_EXPORT float average_grade(ConstScores scores, std::int32_t count) noexcept;

// The score's interval number: its nearest integer, ties to even, or TOP_INTERVAL
// above TOP_INTERVAL_LIMIT. Any value is accepted: a NaN, negative infinity or a
// score below the 32-bit range gives the smallest 32-bit integer.
[[nodiscard]] GRADES_EXPORT std::int32_t grade_interval(float score) noexcept;

// Sets every interval counter to zero.
GRADES_EXPORT void clear_interval_counts(IntervalCounts counts) noexcept;

// The first three over storage of any length: a std::vector, a std::array, a
// C array, part of one. read_grades stores at most as many records as the
// shorter of the two spans has entries, and at most MAX_GRADES, and returns
// that many when the file holds more. The others take `count` within 0 and
// the shorter span's length (and MAX_GRADES). They are templates only so that
// an array of exactly MAX_GRADES entries, which converts to both forms, goes
// to the one above: a function that is no template wins that tie.
template <class = void>
[[nodiscard]] GRADES_EXPORT std::int32_t read_grades(const char* file_name, std::span<float> scores,
                                                     std::span<std::int32_t> student_numbers) noexcept;
template <class = void>
GRADES_EXPORT void print_grades(std::span<const float> scores, std::span<const std::int32_t> student_numbers,
                                std::int32_t count) noexcept;
template <class = void>
[[nodiscard]] GRADES_EXPORT float average_grade(std::span<const float> scores, std::int32_t count) noexcept;

// The three that print, printing to `out` instead of standard output, over
// storage of any length as the forms above.
[[nodiscard]] GRADES_EXPORT std::int32_t read_grades(std::FILE* out, const char* file_name, std::span<float> scores,
                                                     std::span<std::int32_t> student_numbers) noexcept;
GRADES_EXPORT void print_grades(std::FILE* out, std::span<const float> scores,
                                std::span<const std::int32_t> student_numbers, std::int32_t count) noexcept;
[[nodiscard]] GRADES_EXPORT float average_grade(std::FILE* out, std::span<const float> scores,
                                                std::int32_t count) noexcept;

// The mean that average_grade gives, +0.0 for an empty list, printing
// nothing.
[[nodiscard]] GRADES_EXPORT float average_grade_quietly(std::span<const float> scores, std::int32_t count) noexcept;

}  // namespace grades

#endif  // GRADES_BEFORE_CXX20
