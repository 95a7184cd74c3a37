#pragma once

#include <string>

namespace gradecheck {

// Gives the new file open as `descriptor` the permissions of the file
// `target` that it is to replace, and its owner and group where this process
// may give them (root may give any; a user, a group of its own); a new
// file's permissions where there is no target yet. Why the owner or the
// group could not be kept, or nothing; always nothing on Windows, whose
// files keep neither.
std::string take_owner_and_mode(int descriptor, const std::string& target);

}  // namespace gradecheck
