#include "cli/replacing_file.hpp"

#include "cli/descriptors.hpp"
#include "cli/file_owner.hpp"
#include "cli/temporary_files.hpp"
#include "messages/messages.hpp"

#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace gradecheck {
namespace {

std::error_code system_error(int error)
{
    return {error, std::generic_category()};
}

std::string directory_of(const std::string& target)
{
    const std::filesystem::path directory = std::filesystem::path(target).parent_path();
    return directory.empty() ? "." : directory.string();
}

#ifdef _WIN32
// Windows's errors that a rename meets, as the system's error numbers that name them on every platform.
std::error_code windows_error(DWORD error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return system_error(EACCES);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return system_error(EBUSY);
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
        return system_error(ENOENT);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return system_error(ENOSPC);
    case ERROR_WRITE_PROTECT:
        return system_error(EROFS);
    case ERROR_NOT_SAME_DEVICE:
        return system_error(EXDEV);
    case ERROR_DIR_NOT_EMPTY:
        return system_error(ENOTEMPTY);
    case ERROR_FILENAME_EXCED_RANGE:
        return system_error(ENAMETOOLONG);
    default:
        return {static_cast<int>(error), std::system_category()};
    }
}

// A rename that replaces the target in one step, as rename() does on POSIX systems.
std::error_code replace(const std::string& from, const std::string& to)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        return windows_error(GetLastError());
    }
    return {};
}
#else
std::error_code replace(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return system_error(errno);
    }
    return {};
}
#endif

#ifdef __linux__
// The name of the file open as `descriptor`, for a link to it; empty where /proc is not there.
std::string descriptor_path(int descriptor)
{
    std::string path = "/proc/self/fd/" + std::to_string(descriptor);
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 ? path : std::string();
}

// A file without a name in `directory`, which no kill can leave behind: its
// descriptor, or -1 with errno set; errno is EOPNOTSUPP where the file system
// or the system has none.
int create_unnamed(const std::string& directory)
{
    const int descriptor = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (errno == EISDIR || errno == EINVAL) {
            errno = EOPNOTSUPP;  // a system older than O_TMPFILE
        }
        return -1;
    }
    if (descriptor_path(descriptor).empty()) {
        close_descriptor(descriptor);  // no way to give it a name
        errno = EOPNOTSUPP;
        return -1;
    }
    return descriptor;
}

// Links the file without a name open as `descriptor` to a temporary name
// beside `target`, to be renamed over it: a kill in between leaves it, stale,
// for a later run to remove. The name, or none with errno set.
std::string name_beside(int descriptor, const std::string& target)
{
    const std::string path = descriptor_path(descriptor);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = temporary_name_for(target);
        if (linkat(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return name;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return {};
}
#endif

}  // namespace

std::string linked_file(const std::string& name)
{
    constexpr int MOST_LINKS = 40;  // as Linux follows at most
    std::filesystem::path file = name;
    std::error_code error;
    for (int links = 0; std::filesystem::is_symlink(file, error); ++links) {
        const std::filesystem::path link = std::filesystem::read_symlink(file, error);
        if (error || links == MOST_LINKS) {
            return name;
        }
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    return file.string();
}

ReplacingFile::ReplacingFile(const std::string& target) : target_(target)
{
    remove_stale_temporaries(directory_of(target_));
    if (create()) {
        hold(descriptor_);
        take_the_targets_owner_and_mode();
    }
}

ReplacingFile::~ReplacingFile()
{
    if (descriptor_ >= 0) {
        close_descriptor(descriptor_);
    }
    if (!committed_ && !temporary_.empty()) {
        std::remove(temporary_.c_str());
    }
}

bool ReplacingFile::create()
{
#ifdef __linux__
    descriptor_ = create_unnamed(directory_of(target_));
    if (descriptor_ >= 0) {
        return true;
    }
    if (errno != EOPNOTSUPP) {
        cannot_create(errno);
        return false;
    }
#endif
    return create_named();
}

bool ReplacingFile::create_named()
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = temporary_name_for(target_);
        descriptor_ = create_temporary(temporary_);
        if (descriptor_ >= 0) {
            return true;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    temporary_.clear();
    cannot_create(errno);
    return false;
}

void ReplacingFile::take_the_targets_owner_and_mode()
{
    owner_not_kept_ = take_owner_and_mode(descriptor_, target_);
}

bool ReplacingFile::write(std::string_view bytes)
{
    const int error = write_all(descriptor_, bytes);
    // The disk takes the list while it is made: the sync before the rename then waits for its last part alone.
    constexpr std::size_t WRITEBACK_BYTES = 8 * 1024 * 1024;
    unsynced_ += bytes.size();
    if (unsynced_ >= WRITEBACK_BYTES) {
        start_writeback(descriptor_);
        unsynced_ = 0;
    }
    return error == 0 || fail(error);
}

bool ReplacingFile::holds_the_bytes_of(const std::string& name)
{
    const auto close = [](std::FILE* file) { std::fclose(file); };
    const std::unique_ptr<std::FILE, decltype(close)> other(std::fopen(name.c_str(), "rb"), close);
    if (other == nullptr || rewind_descriptor(descriptor_) != 0) {
        return false;
    }
    std::array<char, 16 * 1024> one;
    std::array<char, 16 * 1024> another;
    for (;;) {
        const std::ptrdiff_t length = read_some(descriptor_, one.data(), one.size());
        if (length < 0) {
            return false;
        }
        const auto count = static_cast<std::size_t>(length);
        if (std::fread(another.data(), 1, count, other.get()) != count ||
            !std::equal(one.begin(), one.begin() + length, another.begin())) {
            return false;
        }
        if (length == 0) {
            return std::fgetc(other.get()) == EOF && std::ferror(other.get()) == 0;
        }
    }
}

bool ReplacingFile::commit()
{
    if (const int error = sync_descriptor(descriptor_); error != 0) {
        return fail(error);
    }
#ifdef _WIN32
    // Windows renames no file that is open.
    const int close_error = close_descriptor(descriptor_);
    descriptor_ = -1;
    if (close_error != 0) {
        return fail(close_error);
    }
#elif defined(__linux__)
    if (temporary_.empty()) {
        temporary_ = name_beside(descriptor_, target_);
        if (temporary_.empty()) {
            return fail(errno);
        }
    }
#endif
    if (const std::error_code error = replace(temporary_, target_)) {
        error_ = system_reason(error, Access::WRITING);
        return false;
    }
    committed_ = true;
    return true;
}

bool ReplacingFile::fail(int error)
{
    error_ = system_reason(system_error(error), Access::WRITING);
    return false;
}

// The temporary file goes beside the target: where it cannot be made, the
// directory is at fault, not the target.
void ReplacingFile::cannot_create(int error)
{
    error_ = "cannot create a temporary file in its directory, " + gradecheck::quoted(directory_of(target_)) + ": " +
             system_reason(system_error(error), Access::WRITING);
    temporary_.clear();
}

}  // namespace gradecheck
