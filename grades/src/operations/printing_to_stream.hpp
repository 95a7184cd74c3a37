#pragma once

#include "grades/grades.hpp"

#include <cstdint>
#include <cstdio>

// The operations of grades.hpp that print, with their output going to `out`
// instead of standard output.
namespace grades::internal {

std::int32_t read_grades_to(std::FILE* out, const char* file_name, Scores scores, StudentNumbers student_numbers);

void print_grades_to(std::FILE* out, ConstScores scores, ConstStudentNumbers student_numbers, std::int32_t count);

float average_grade_to(std::FILE* out, ConstScores scores, std::int32_t count);

// The count that the operations use for `count`: the nearest of 0 to MAX_GRADES.
constexpr std::int32_t list_size(std::int32_t count)
{
    return count < 0 ? 0 : (count > MAX_GRADES ? MAX_GRADES : count);
}

}  // namespace grades::internal
