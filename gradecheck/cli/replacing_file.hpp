#pragma once

#include "cli/byte_sink.hpp"

#include <cstddef>
#include <string>
#include <string_view>

// A file written whole before it replaces another, for --fix: an interruption
// leaves the old file or the new one, never half of it, and no temporary file
// that a later run would not remove.
namespace gradecheck {

// The file that `name` names past symbolic links, whether it exists or not;
// `name` itself when it is no link or the links cannot be followed.
std::string linked_file(const std::string& name);

// A new file beside `target`, made by this process alone, that replaces
// `target` on commit and is gone otherwise, even when the process is killed
// (where the system has files without a name: Linux). The new file takes the
// target's permissions and, where the system lets it, its owner and group.
class ReplacingFile final : public ByteSink {
public:
    explicit ReplacingFile(const std::string& target);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    bool is_open() const { return descriptor_ >= 0; }
    // Why the last step failed.
    const std::string& error() const { return error_; }
    // Why the new file has another owner or group than the target had, or nothing.
    const std::string& owner_not_kept() const { return owner_not_kept_; }

    bool write(std::string_view bytes) override;
    // Whether the bytes written are those of the file `name`.
    bool holds_the_bytes_of(const std::string& name);
    // Writes the file through to the disk and renames it over the target.
    bool commit();

private:
    bool create();
    bool create_named();
    void take_the_targets_owner_and_mode();
    bool fail(int error);
    void cannot_create(int error);

    std::string target_;
    std::string temporary_;  // its name; empty while it has none
    int descriptor_ = -1;
    bool committed_ = false;
    std::string error_;
    std::string owner_not_kept_;
    std::size_t unsynced_ = 0;  // bytes written since the disk was last asked to take them
};

}  // namespace gradecheck
