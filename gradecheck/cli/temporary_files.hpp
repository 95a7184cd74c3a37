#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

// The temporary files that --fix writes a list into before it renames them
// over their target: named ".NAME.gradecheck-XXXXXX" beside the target NAME,
// where XXXXXX are six letters or digits. A run that is killed can leave one
// (where the system has no unnamed files, or in the instant between linking
// one to its name and the rename); a later run in that folder removes it when
// it is stale: its own, and with no run still writing it.
namespace gradecheck {

// A temporary file is only removed when it has not been written to for this
// long: the instant between its creation and its lock, and clocks that
// differ between a network file system's machines, are far shorter.
inline constexpr std::chrono::seconds STALE_AFTER{10 * 60};

// Whether `name`, a file name without its folder, is one that --fix gives its temporary files.
bool is_temporary_name(std::string_view name);

// A new name for a temporary file beside `target`: the folder's, with the
// pattern above; another each call.
std::string temporary_name_for(const std::filesystem::path& target);

// Creates the named temporary file `name`, read and write, for this process
// alone; its descriptor, or -1 with errno set (EEXIST when the name is taken).
int create_temporary(const std::string& name);

// Marks the temporary file open as `descriptor` as being written: no other
// run removes it while this process holds it open.
void hold(int descriptor);

// Removes, in `directory`, the temporary files that are stale: of the name
// pattern above, regular files with one link, owned by this process's user
// (where files have owners), not written to for STALE_AFTER, and neither
// held (see hold()) nor open in another run.
void remove_stale_temporaries(const std::filesystem::path& directory);

}  // namespace gradecheck
