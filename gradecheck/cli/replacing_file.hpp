#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// A file written whole before it replaces another, for --fix: an interruption
// leaves the old file or the new one, never half of it.
namespace gradecheck {

// The file that `name` names past symbolic links, whether it exists or not;
// `name` itself when it is no link or the links cannot be followed.
std::string linked_file(const std::string& name);

// Whether `name` names, past symbolic links, an existing file that is neither
// a regular file nor a directory: a device, a FIFO or a socket, which a rename
// would replace with a regular file.
bool is_special_file(const std::string& name);

// Writes `bytes` into the existing `name` as the shell's `>` would, without
// replacing it; why it failed, or nothing.
std::string write_into(const std::string& name, std::string_view bytes);

// A new file beside `target`, made by this process alone, that replaces
// `target` on commit and is removed otherwise.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& target);
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    ~ReplacingFile();

    bool is_open() const { return stream_ != nullptr; }
    // Why the last step failed.
    const std::string& error() const { return error_; }
    const std::string& temporary() const { return temporary_; }

    bool write(std::string_view bytes);
    // Whether what was written so far is all on its way to the file.
    bool flush();
    // Writes the file through to the disk and renames it over the target.
    bool commit();

private:
    bool fail(int error);
    void cannot_create(int error);

    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
    std::string error_;
};

}  // namespace gradecheck
