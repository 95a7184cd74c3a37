#pragma once

#include <cstddef>
#include <string_view>

// The system's calls on open files, for what --fix writes: each of them the
// same on every platform, a system error given as its error number.
namespace gradecheck {

// Writes all of `bytes` to `descriptor`, at the position and with the flags
// (appending, say) that it was opened with: 0, or the system's error number.
int write_all(int descriptor, std::string_view bytes);

// Reads up to `size` bytes from `descriptor` into `into`: their number, 0 at
// the end, or -1 with errno set.
std::ptrdiff_t read_some(int descriptor, char* into, std::size_t size);

// Goes back to the file's first byte: 0, or the system's error number.
int rewind_descriptor(int descriptor);

// Writes what the system holds of the file through to the disk: 0, or the
// system's error number.
int sync_descriptor(int descriptor);

// Starts writing the file's bytes so far to the disk, and returns at once, so
// that the sync at its end waits for less; where the system has no such call,
// nothing.
void start_writeback(int descriptor);

// 0, or the system's error number.
int close_descriptor(int descriptor);

}  // namespace gradecheck
