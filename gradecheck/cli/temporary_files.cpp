#include "cli/temporary_files.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <sys/file.h>
#include <unistd.h>
#endif

namespace gradecheck {
namespace {

constexpr std::string_view MARK = ".gradecheck-";
constexpr std::string_view LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t SUFFIX_LENGTH = 6;

bool is_letter_or_digit(char c)
{
    return LETTERS.find(c) != std::string_view::npos;
}

int process_id()
{
#ifdef _WIN32
    return _getpid();
#else
    return static_cast<int>(getpid());
#endif
}

// Names drawn apart from those of other runs, which may draw at the same time.
std::uint64_t seed()
{
    std::uint64_t value = static_cast<std::uint64_t>(std::time(nullptr)) * 1000003U;
    value ^= static_cast<std::uint64_t>(process_id()) << 32U;
    try {
        std::random_device device;
        value ^= static_cast<std::uint64_t>(device()) << 16U;
    } catch (const std::exception&) {
        // The time and the process tell runs apart; O_EXCL settles the rest.
    }
    return value;
}

#ifndef _WIN32
// Whether the file open as `descriptor`, which `name` names, is a stale temporary file of this user's.
bool is_stale(int descriptor, const std::filesystem::path& name)
{
    struct stat opened {};
    struct stat named {};
    if (fstat(descriptor, &opened) != 0 || lstat(name.c_str(), &named) != 0) {
        return false;
    }
    const bool same = opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
    const bool untouched = std::time(nullptr) - opened.st_mtime > STALE_AFTER.count();
    // A lock that is granted is held by no run: the system drops a killed run's locks.
    return same && S_ISREG(opened.st_mode) && opened.st_nlink == 1 && opened.st_uid == geteuid() && untouched &&
           flock(descriptor, LOCK_EX | LOCK_NB) == 0;
}

void remove_if_stale(const std::filesystem::path& name)
{
    const int descriptor = open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    if (is_stale(descriptor, name)) {
        unlink(name.c_str());
    }
    close(descriptor);
}
#else
// A file that another run has open cannot be removed: it did not open it for that.
void remove_if_stale(const std::filesystem::path& name)
{
    std::error_code error;
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(name, error)) ||
        std::filesystem::hard_link_count(name, error) != 1 || error) {
        return;
    }
    const auto written = std::filesystem::last_write_time(name, error);
    if (!error && std::filesystem::file_time_type::clock::now() - written > STALE_AFTER) {
        std::filesystem::remove(name, error);
    }
}
#endif

}  // namespace

bool is_temporary_name(std::string_view name)
{
    const std::size_t tail = MARK.size() + SUFFIX_LENGTH;
    if (name.size() < 2 + tail || name.front() != '.') {
        return false;
    }
    const std::string_view suffix = name.substr(name.size() - SUFFIX_LENGTH);
    return name.substr(name.size() - tail, MARK.size()) == MARK &&
           std::all_of(suffix.begin(), suffix.end(), is_letter_or_digit);
}

std::string temporary_name_for(const std::filesystem::path& target)
{
    static std::mt19937_64 random(seed());
    std::string name = "." + target.filename().string() + std::string(MARK);
    for (std::size_t i = 0; i < SUFFIX_LENGTH; ++i) {
        name += LETTERS[static_cast<std::size_t>(random() % LETTERS.size())];
    }
    return (target.parent_path() / name).string();
}

int create_temporary(const std::string& name)
{
#ifdef _WIN32
    return _open(name.c_str(), _O_CREAT | _O_EXCL | _O_RDWR | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    return open(name.c_str(), O_CREAT | O_EXCL | O_RDWR | O_NOFOLLOW | O_CLOEXEC, 0600);
#endif
}

void hold(int descriptor)
{
#ifdef _WIN32
    static_cast<void>(descriptor);  // open as it is, it cannot be removed
#else
    // Where the file system has no locks, the file's age keeps it for a while.
    static_cast<void>(flock(descriptor, LOCK_EX | LOCK_NB));
#endif
}

void remove_stale_temporaries(const std::filesystem::path& directory)
{
    std::error_code error;
    std::filesystem::directory_iterator entries(directory.empty() ? "." : directory, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        if (is_temporary_name(entries->path().filename().string())) {
            remove_if_stale(entries->path());
        }
    }
}

}  // namespace gradecheck
