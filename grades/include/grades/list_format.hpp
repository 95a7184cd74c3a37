#pragma once

#include "grades/config.hpp"
#include "grades/version.hpp"

#ifndef GRADES_BEFORE_CXX20

#include <cstddef>
#include <cstdint>
#include <span>

// The facts of lists of student grades that every part of the module, and
// every program on it, shares: what a list holds, what makes a record valid,
// how long a field may be, where a field stands in a file, and how large a
// number's text can get.
//
// Every count, record number, line and column in the module's interface is a
// std::int32_t, the type of a grade list's count, so that they mix without a
// conversion. A line, column or record number beyond its range (a file of
// more than 2 GiB) is given as its largest value, 2147483647.
namespace grades {

// A grade list: two caller-owned parallel arrays of MAX_GRADES entries.
inline constexpr std::int32_t MAX_GRADES = 1000;

// A record is valid when its student ID number is at least MIN_STUDENT_NUMBER
// and its score greater than 0 and at most MAX_SCORE.
inline constexpr std::int32_t MIN_STUDENT_NUMBER = 1000000;
inline constexpr double MAX_SCORE = 10.0;

// Intervals: a score above TOP_INTERVAL_LIMIT is in TOP_INTERVAL; a table of
// interval counters has INTERVAL_COUNT entries, one per interval number.
inline constexpr double TOP_INTERVAL_LIMIT = 9.99;
inline constexpr std::int32_t TOP_INTERVAL = 11;
inline constexpr std::int32_t INTERVAL_COUNT = 12;

// A field longer than this cannot be a number that a list holds; the reader
// refuses it, which keeps its memory bounded whatever the file holds.
inline constexpr std::size_t MAX_FIELD_LENGTH = 256;

using Scores = std::span<float, MAX_GRADES>;
using StudentNumbers = std::span<std::int32_t, MAX_GRADES>;
using ConstScores = std::span<const float, MAX_GRADES>;
using ConstStudentNumbers = std::span<const std::int32_t, MAX_GRADES>;
using IntervalCounts = std::span<std::int32_t, INTERVAL_COUNT>;

// Where a field starts in a file: 1-based, the column counting bytes from the
// line's first. A line ends at a line feed.
struct FilePosition {
    std::int32_t line = 0;
    std::int32_t column = 0;

    friend bool operator==(const FilePosition&, const FilePosition&) = default;
};

// Formatted numbers: at most MAX_FIXED_DECIMALS decimals in a field of at
// most MAX_FIELD_WIDTH, and room for any text: a sign, 39 integer digits
// (FLT_MAX), the point and MAX_FIXED_DECIMALS digits, or a padded field.
inline constexpr int MAX_FIXED_DECIMALS = 9;
inline constexpr int MAX_FIELD_WIDTH = 16;
inline constexpr std::size_t FORMAT_CAPACITY = 64;

}  // namespace grades

#endif  // GRADES_BEFORE_CXX20
