#pragma once

#include "check/file_report.hpp"

#include "grades/list_check.hpp"

#include <string_view>

// Checks a list file: every record handed to the module's view and each of its
// fields to gradecheck's own pairing, in one pass.
namespace gradecheck {

// Checks the list file `file_name` (NUL-terminated), reading it once.
FileReport check_list_file(const char* file_name, const CheckSettings& settings = {});

// Checks the standard input, reported as "-".
FileReport check_standard_input(const CheckSettings& settings = {});

// Checks the bytes that `source` gives, as they come, reported under the name
// `file_name`: a list written out while it is checked, held nowhere whole.
FileReport check_list_input(std::string_view file_name, grades::InputSource& source,
                            const CheckSettings& settings = {});

// Checks a list file that holds `bytes`, reported under the name `file_name`.
FileReport check_list_bytes(std::string_view file_name, std::string_view bytes, const CheckSettings& settings = {});

}  // namespace gradecheck
