#pragma once

#include "grades/grades.hpp"

#include <cstdint>

// What makes a record valid. Every path that stores or judges a record asks these.
namespace grades::internal {

constexpr bool is_valid_student_number(std::int32_t student_number)
{
    return student_number >= MIN_STUDENT_NUMBER;
}

// Tested on the stored binary32 value, widened exactly; false for a NaN.
constexpr bool is_valid_score(float score)
{
    const double widened = score;
    return widened > 0.0 && widened <= MAX_SCORE;
}

}  // namespace grades::internal
