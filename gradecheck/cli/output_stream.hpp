#pragma once

#include "cli/byte_sink.hpp"

#include <optional>
#include <string>
#include <string_view>

// Where --fix streams a fixed list that it cannot replace whole: standard
// output, a descriptor the shell opened, a device, a FIFO. What is written
// there goes into what it names, as the shell's redirections would, never
// renamed over it.
namespace gradecheck {

inline constexpr int STANDARD_OUTPUT_DESCRIPTOR = 1;
inline constexpr int STANDARD_ERROR_DESCRIPTOR = 2;

// The descriptor that `name` names, when it names one that is open already:
// /dev/stdout, /dev/stderr, /dev/stdin, /dev/fd/N and /proc/self/fd/N, or a
// regular file that standard output or standard error is open on. Written
// there, the bytes go where that descriptor goes, appended when it was opened
// to append. None on Windows, which has no such names.
std::optional<int> named_descriptor(const std::string& name);

// Whether `name` names, past symbolic links, an existing file that is neither
// a regular file nor a directory: a device, a FIFO or a socket, which a rename
// would replace with a regular file.
bool is_special_file(const std::string& name);

// Whether `name` names, past symbolic links, a directory.
bool is_directory(const std::string& name);

class OutputStream final : public ByteSink {
public:
    // Into `descriptor`, open already and left open.
    explicit OutputStream(int descriptor);
    // Into the existing file `name`, opened as the shell's `>` would open it.
    explicit OutputStream(const std::string& name);
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;
    ~OutputStream();

    bool is_open() const { return descriptor_ >= 0; }
    // Why the last step failed.
    const std::string& error() const { return error_; }

    bool write(std::string_view bytes) override;
    // Closes what it opened; whether all was written.
    bool close();

private:
    bool fail(int error);

    int descriptor_ = -1;
    bool owned_ = false;
    std::string error_;
};

}  // namespace gradecheck
