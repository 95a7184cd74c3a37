#include "reading/list_file.hpp"

#include <cerrno>
#include <climits>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace grades::internal {

#ifdef _WIN32

ListFile::ListFile(const char* name) : descriptor_(_open(name, _O_RDONLY | _O_TEXT))
{
    struct _stat64 info {};
    if (descriptor_ >= 0 && _fstat64(descriptor_, &info) == 0) {
        is_directory_ = (info.st_mode & _S_IFMT) == _S_IFDIR;
        size_ = (info.st_mode & _S_IFMT) == _S_IFREG ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
}

ListFile::~ListFile()
{
    if (descriptor_ >= 0) {
        _close(descriptor_);
    }
}

std::ptrdiff_t ListFile::read(std::span<char> into) const
{
    const auto length = into.size() < INT_MAX ? static_cast<unsigned>(into.size()) : static_cast<unsigned>(INT_MAX);
    return _read(descriptor_, into.data(), length);
}

#else

ListFile::ListFile(const char* name) : descriptor_(::open(name, O_RDONLY | O_CLOEXEC))
{
    struct stat info {};
    if (descriptor_ >= 0 && ::fstat(descriptor_, &info) == 0) {
        is_directory_ = S_ISDIR(info.st_mode);
        size_ = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
    }
}

ListFile::~ListFile()
{
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

std::ptrdiff_t ListFile::read(std::span<char> into) const
{
    for (;;) {
        const ssize_t length = ::read(descriptor_, into.data(), into.size());
        if (length >= 0 || errno != EINTR) {
            return length;
        }
    }
}

#endif

}  // namespace grades::internal
