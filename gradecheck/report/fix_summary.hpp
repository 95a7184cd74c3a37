#pragma once

#include "fix/list_fixing.hpp"

#include <string>

// What --fix says it did to a file.
namespace gradecheck {

// What --fix changed in a file, as a list of changes; empty for none.
std::string fix_changes(const FixCounts& counts);
// What --fix did to a file, written to `target`.
std::string fix_summary(const FixCounts& counts, const std::string& target);
// What --fix --in-place says of a file that it leaves as it was.
std::string unchanged_summary();

}  // namespace gradecheck
