/*
 * Wraps the system's calls on descriptors so that callers get one error convention on Windows and
 * elsewhere. Apart from read_some(), which leaves its error in errno, and start_writeback(), which
 * reports none, they return 0 or the error number.
 */
#include "cli/descriptors.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>

#ifdef _WIN32
#include <io.h>
#include <stdio.h>
#else
#include <unistd.h>
#endif
#ifdef __linux__
#include <fcntl.h>
#endif

namespace gradecheck {
namespace {

// Windows writes and reads at most INT_MAX bytes a call.
constexpr std::size_t MOST_A_CALL = INT_MAX / 2;

}  // namespace

int write_all(int descriptor, std::string_view bytes)
{
    // A call may take fewer bytes than asked, so what it took is cut from the front and the rest
    // goes round again.
    while (!bytes.empty()) {
        const std::size_t length = std::min(bytes.size(), MOST_A_CALL);
#ifdef _WIN32
        const int written = _write(descriptor, bytes.data(), static_cast<unsigned int>(length));
#else
        const ssize_t written = ::write(descriptor, bytes.data(), length);
#endif
        if (written < 0) {
            // A signal came before any byte was written: the same bytes are tried again.
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::ptrdiff_t read_some(int descriptor, char* into, std::size_t size)
{
    const std::size_t length = std::min(size, MOST_A_CALL);
    for (;;) {
#ifdef _WIN32
        const int got = _read(descriptor, into, static_cast<unsigned int>(length));
#else
        const ssize_t got = ::read(descriptor, into, length);
#endif
        // errno means something only after a failure, so the count is tested first; 0, the end, is
        // returned too.
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

int rewind_descriptor(int descriptor)
{
#ifdef _WIN32
    return _lseeki64(descriptor, 0, SEEK_SET) < 0 ? errno : 0;
#else
    return lseek(descriptor, 0, SEEK_SET) < 0 ? errno : 0;
#endif
}

void start_writeback(int descriptor)
{
#ifdef __linux__
    static_cast<void>(sync_file_range(descriptor, 0, 0, SYNC_FILE_RANGE_WRITE));  // a hint: its failure is no fault
#else
    static_cast<void>(descriptor);
#endif
}

int sync_descriptor(int descriptor)
{
#ifdef _WIN32
    return _commit(descriptor) != 0 ? errno : 0;
#else
    return fsync(descriptor) != 0 ? errno : 0;
#endif
}

int close_descriptor(int descriptor)
{
#ifdef _WIN32
    return _close(descriptor) != 0 ? errno : 0;
#else
    // Not repeated on EINTR, unlike reads and writes: Linux has already freed the descriptor, and
    // a second call could close another file that got its number.
    return ::close(descriptor) != 0 ? errno : 0;
#endif
}

}  // namespace gradecheck
