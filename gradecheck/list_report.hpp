#pragma once

#include "grades/grades.hpp"
#include "grades/list_outcome.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What gradecheck finds in one list file: its problems, in file order, and
// what the grade list module makes of it.
namespace gradecheck {

enum class Severity { ERROR, WARNING };

struct Problem {
    Severity severity = Severity::ERROR;
    std::int64_t line = 0;  // 1-based; 0 for a problem of the whole file
    std::int64_t column = 0;  // 1-based, in bytes; 0 for a problem of the whole file
    std::int64_t record = 0;  // 1-based; 0 when it is about no record
    std::string message;
};

// Problems past these are counted, not kept.
inline constexpr std::size_t MAX_KEPT_PROBLEMS = 100;

struct FileReport {
    std::string file;
    std::vector<Problem> problems;  // the first MAX_KEPT_PROBLEMS
    std::int64_t more_problems = 0;
    std::int64_t errors = 0;
    std::int64_t warnings = 0;
    std::int64_t records = 0;
    std::int64_t first_error_record = 0;  // 0 when no record has an error
    grades::FileError file_error;  // why the file could not be opened or read

    // For a file that the module reads as a list: the records it stores, their
    // average as selftest logs it, and how many fall in each interval.
    bool read_as_list = false;
    std::int32_t grades = 0;
    std::string average;
    std::array<std::int32_t, grades::INTERVAL_COUNT> intervals{};
};

// Checks the list file `file_name` (NUL-terminated), reading it once.
FileReport check_list_file(const char* file_name);

// Checks a list file that holds `bytes`, reported under the name `file_name`.
FileReport check_list_bytes(std::string_view file_name, std::string_view bytes);

}  // namespace gradecheck
