#pragma once

#include "grades/list_check.hpp"

#include <cstdint>
#include <string>
#include <string_view>

// The texts of gradecheck's problems. Field texts appear as written, quoted,
// with bytes that a terminal would act on shown as \xNN.
namespace gradecheck {

// For a student number field that is not VALID and not MISSING.
std::string student_number_problem(const grades::CheckedField& field);

// For a score field that is not VALID and not MISSING; `score` is its value
// when it is OUT_OF_RANGE.
std::string score_problem(const grades::CheckedField& field, float score);

std::string missing_score_problem(const grades::CheckedField& student_number_field);

std::string duplicate_problem(std::int32_t student_number, std::int64_t first_line);

std::string capacity_problem(std::int64_t records);

// `text` between double quotes, escaped as described above.
std::string quoted(std::string_view text);

}  // namespace gradecheck
