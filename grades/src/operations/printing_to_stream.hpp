#pragma once

#include "grades/grades.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

// The operations of grades.hpp that print, with their output going to `out`
// instead of standard output.
namespace grades::internal {

std::int32_t read_grades_to(std::FILE* out, const char* file_name, std::span<float> scores,
                            std::span<std::int32_t> student_numbers);

void print_grades_to(std::FILE* out, std::span<const float> scores, std::span<const std::int32_t> student_numbers,
                     std::int32_t count);

float average_grade_to(std::FILE* out, std::span<const float> scores, std::int32_t count);

// The count that the operations use for `count` over arrays of `entries`:
// the nearest of 0 to MAX_GRADES, or to `entries` when that is fewer.
constexpr std::int32_t list_size(std::int32_t count, std::size_t entries)
{
    const std::int32_t largest = entries < MAX_GRADES ? static_cast<std::int32_t>(entries) : MAX_GRADES;
    return count < 0 ? 0 : (count > largest ? largest : count);
}

}  // namespace grades::internal
