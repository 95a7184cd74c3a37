// A read() that fails partway through one file, preloaded into a program with
// LD_PRELOAD (Linux only). The first read of the file whose path ends in
// GRADES_FAILING_READ_FILE gives at most GRADES_FAILING_READ_BYTES bytes, and
// every later read of it fails with EIO. Every other read is the system's own.

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

int failing_descriptor = -1;

bool names_the_failing_file(int descriptor)
{
    const char* const name = std::getenv("GRADES_FAILING_READ_FILE");
    if (name == nullptr || *name == '\0') {
        return false;
    }
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", descriptor);
    char path[PATH_MAX];
    const ssize_t length = readlink(link, path, sizeof path);
    const std::size_t name_length = std::strlen(name);
    return length >= static_cast<ssize_t>(name_length) &&
           std::memcmp(path + length - static_cast<ssize_t>(name_length), name, name_length) == 0;
}

std::size_t bytes_before_the_failure()
{
    const char* const bytes = std::getenv("GRADES_FAILING_READ_BYTES");
    return bytes == nullptr ? 0 : static_cast<std::size_t>(std::strtoul(bytes, nullptr, 10));
}

ssize_t system_read(int descriptor, void* buffer, std::size_t count)
{
    return syscall(SYS_read, descriptor, buffer, count);
}

}  // namespace

extern "C" ssize_t read(int descriptor, void* buffer, std::size_t count)
{
    if (!names_the_failing_file(descriptor)) {
        return system_read(descriptor, buffer, count);
    }
    if (descriptor == failing_descriptor) {
        errno = EIO;
        return -1;
    }
    failing_descriptor = descriptor;
    const std::size_t most = bytes_before_the_failure();
    return system_read(descriptor, buffer, count < most ? count : most);
}
