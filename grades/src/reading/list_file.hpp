#pragma once

#include "grades/list_outcome.hpp"

#include <cstddef>
#include <cstdint>
#include <span>

namespace grades::internal {

// A list file read with the system's own calls: no stream and no buffer to
// allocate, and a file of known size needs no further call to learn that it
// ended. Text as a stream opened with "r" reads it: on Windows, CR LF comes as
// LF and Ctrl-Z ends the file.
class ListFile {
public:
    explicit ListFile(const char* name);
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;
    ~ListFile();

    // Opening a directory for reading succeeds on POSIX systems; it is no list file.
    bool is_open() const { return descriptor_ >= 0 && !is_directory_; }

    // Why the file could not be opened, or why the last read failed.
    FileError error() const { return error_; }

    // Whether `bytes_read` cover the size that the file had when it was opened.
    // Files of the proc file system give their size as 0, and text reading on
    // Windows gives fewer bytes than the size; those are read to the end.
    bool is_read_through(std::uint64_t bytes_read) const { return size_ > 0 && bytes_read >= size_; }

    // Fills `into` with the next bytes: their number, 0 at the end, or -1 when
    // reading failed. A read that a signal interrupts is made again.
    std::ptrdiff_t read(std::span<char> into);

private:
    int descriptor_;
    bool is_directory_ = false;
    std::uint64_t size_ = 0;  // 0 when not known
    FileError error_;
};

}  // namespace grades::internal
