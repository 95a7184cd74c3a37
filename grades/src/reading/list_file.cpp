/*
 * Opens a list by name or takes over standard input, and reads it straight from the descriptor,
 * with one set of definitions for Windows and one for POSIX. Once a descriptor is there,
 * learn_kind asks the system what it refers to: a directory leaves an error behind, a regular file
 * its size. Failures pass through error_of into error_, where a later one replaces an earlier.
 */
#include "reading/list_file.hpp"

#include <cerrno>
#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace grades::internal {
namespace {

// The system's error number in the module's own words.
FileError error_of(int error_number)
{
    switch (error_number) {
    case ENOENT:
        return {FileReason::no_such_file, error_number};
    case EISDIR:
        return {FileReason::is_a_directory, error_number};
    case EACCES:
    case EPERM:
        return {FileReason::permission_denied, error_number};
    default:
        return {FileReason::other, error_number};
    }
}

}  // namespace

#ifdef _WIN32

ListFile::ListFile(const char* name) : descriptor_(_open(name, _O_RDONLY | _O_TEXT))
{
    struct _stat64 info {};
    if (descriptor_ < 0) {
        // Windows refuses to open a directory as if it were a file it may not read.
        const int error_number = errno;
        // errno is saved first, because _stat64 may set it as well.
        const bool directory = _stat64(name, &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFDIR;
        error_ = error_of(error_number == EACCES && directory ? EISDIR : error_number);
        return;
    }
    learn_kind();
}

// Standard input is in text mode unless the program changed it.
ListFile::ListFile(StandardInput) : descriptor_(_fileno(stdin)), owned_(false)
{
    learn_kind();
}

void ListFile::learn_kind()
{
    struct _stat64 info {};
    if (_fstat64(descriptor_, &info) == 0) {
        is_directory_ = (info.st_mode & _S_IFMT) == _S_IFDIR;
        // Only a regular file gives a size; for a pipe or a console it stays 0, which
        // is_read_through takes as not known.
        size_ = (info.st_mode & _S_IFMT) == _S_IFREG ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
    if (is_directory_) {
        error_ = error_of(EISDIR);
    }
}

ListFile::~ListFile()
{
    // Standard input is not owned and stays open for the rest of the program.
    if (descriptor_ >= 0 && owned_) {
        _close(descriptor_);
    }
}

std::ptrdiff_t ListFile::read(std::span<char> into)
{
    // _read returns an int, so one call asks for at most INT_MAX bytes: a span of 3000000000 gets
    // up to 2147483647, and the rest is left to further calls.
    const auto length = into.size() < INT_MAX ? static_cast<unsigned>(into.size()) : static_cast<unsigned>(INT_MAX);
    const int result = _read(descriptor_, into.data(), length);
    if (result < 0) {
        error_ = error_of(errno);
    }
    return result;
}

#else

ListFile::ListFile(const char* name) : descriptor_(::open(name, O_RDONLY | O_CLOEXEC))
{
    if (descriptor_ < 0) {
        error_ = error_of(errno);
        return;
    }
    learn_kind();
}

ListFile::ListFile(StandardInput) : descriptor_(STDIN_FILENO), owned_(false)
{
    learn_kind();
}

void ListFile::learn_kind()
{
    struct stat info {};
    if (::fstat(descriptor_, &info) == 0) {
        is_directory_ = S_ISDIR(info.st_mode);
        size_ = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
    // The descriptor stays open; is_open is false through is_directory_ alone.
    if (is_directory_) {
        error_ = error_of(EISDIR);
    }
}

ListFile::~ListFile()
{
    if (descriptor_ >= 0 && owned_) {
        ::close(descriptor_);
    }
}

std::ptrdiff_t ListFile::read(std::span<char> into)
{
    for (;;) {
        const ssize_t length = ::read(descriptor_, into.data(), into.size());
        // A short count is returned as it is; only an interrupted call, which read nothing, goes
        // round again.
        if (length >= 0) {
            return length;
        }
        if (errno != EINTR) {
            error_ = error_of(errno);
            return -1;
        }
    }
}

#endif

}  // namespace grades::internal
