#include "cli/replacing_file.hpp"

#include "messages/messages.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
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

// A stream that writes to the new file `temporary`, open as `descriptor`; or
// none, and no file, with errno set.
std::FILE* stream_of(int descriptor, const std::string& temporary)
{
#ifdef _WIN32
    std::FILE* stream = _fdopen(descriptor, "wb");
#else
    std::FILE* stream = fdopen(descriptor, "wb");
#endif
    if (stream == nullptr) {
        const int error = errno;
#ifdef _WIN32
        _close(descriptor);
#else
        close(descriptor);
#endif
        std::remove(temporary.c_str());
        errno = error;
    }
    return stream;
}

#ifdef _WIN32
// A rename that replaces the target in one step, as rename() does on POSIX systems.
std::error_code replace(const std::string& from, const std::string& to)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
        return {static_cast<int>(GetLastError()), std::system_category()};
    }
    return {};
}

// A new file named after `target`, its name in `temporary`; null with errno set when none can be made.
std::FILE* create_beside(const std::string& target, std::string& temporary)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = target + ".tmp" + std::to_string(_getpid()) + "-" + std::to_string(attempt);
        const int descriptor =
            _open(temporary.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (descriptor >= 0) {
            return stream_of(descriptor, temporary);
        }
        if (errno != EEXIST) {
            break;
        }
    }
    return nullptr;
}

bool sync(std::FILE* stream)
{
    return _commit(_fileno(stream)) == 0;
}
#else
std::error_code replace(const std::string& from, const std::string& to)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        return system_error(errno);
    }
    return {};
}

// The target's own permissions, or those of a new file.
mode_t mode_for(const std::string& target)
{
    struct stat info {};
    if (::stat(target.c_str(), &info) == 0) {
        return info.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new file in the directory of `target`, its name in `temporary`; null with errno set when none can be made.
std::FILE* create_beside(const std::string& target, std::string& temporary)
{
    const std::filesystem::path path(target);
    temporary = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int descriptor = mkstemp(temporary.data());
    if (descriptor < 0) {
        return nullptr;
    }
    fchmod(descriptor, mode_for(target));
    return stream_of(descriptor, temporary);
}

bool sync(std::FILE* stream)
{
    return fsync(fileno(stream)) == 0;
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

bool is_special_file(const std::string& name)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

std::string write_into(const std::string& name, std::string_view bytes)
{
    std::FILE* stream = std::fopen(name.c_str(), "wb");
    if (stream == nullptr) {
        return system_reason(system_error(errno), Access::WRITING);
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() && std::fflush(stream) == 0;
    const int write_error = errno;
    const bool closed = std::fclose(stream) == 0;
    if (!written || !closed) {
        return system_reason(system_error(written ? errno : write_error), Access::WRITING);
    }
    return {};
}

ReplacingFile::ReplacingFile(const std::string& target) : target_(target)
{
    stream_ = create_beside(target_, temporary_);
    if (stream_ == nullptr) {
        cannot_create(errno);
    }
}

ReplacingFile::~ReplacingFile()
{
    if (stream_ != nullptr) {
        std::fclose(stream_);
    }
    if (!committed_ && !temporary_.empty()) {
        std::remove(temporary_.c_str());
    }
}

bool ReplacingFile::write(std::string_view bytes)
{
    if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
        return fail(errno);
    }
    return true;
}

bool ReplacingFile::flush()
{
    return std::fflush(stream_) == 0 || fail(errno);
}

bool ReplacingFile::commit()
{
    const bool flushed = std::fflush(stream_) == 0 && sync(stream_);
    const int flush_error = errno;
    const bool closed = std::fclose(stream_) == 0;
    stream_ = nullptr;
    if (!flushed || !closed) {
        return fail(flushed ? errno : flush_error);
    }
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
    const std::filesystem::path directory = std::filesystem::path(target_).parent_path();
    error_ = "cannot create a temporary file in its directory, " +
             gradecheck::quoted(directory.empty() ? "." : directory.string()) + ": " +
             system_reason(system_error(error), Access::WRITING);
    temporary_.clear();
}

}  // namespace gradecheck
