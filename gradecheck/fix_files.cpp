/*
 * Runs a list file through ListFixer and puts the result in a target file or in memory. For a
 * file, the fixed text goes to a temporary file beside the target, which takes the target's name
 * only after the whole input was read and the output written, flushed and closed. Until then the
 * target keeps its old contents, so it may be the input itself. Failures of the input and of the
 * output are kept apart, because each is reported in its own words.
 */
#include "fix_files.hpp"

#include "messages.hpp"
#include "options.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string_view>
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

// For errno values, which belong to the generic category; GetLastError() numbers need the system
// category instead.
std::error_code system_error(int error)
{
    return {error, std::generic_category()};
}

// The file that `name` names past symbolic links, whether it exists or not;
// `name` itself when it is no link or the links cannot be followed.
std::string linked_file(const std::string& name)
{
    constexpr int MOST_LINKS = 40;  // as Linux follows at most
    std::filesystem::path file = name;
    std::error_code error;
    // A link whose target does not exist ends the loop with that target's path, so the file is
    // created there and the link stays.
    for (int links = 0; std::filesystem::is_symlink(file, error); ++links) {
        const std::filesystem::path link = std::filesystem::read_symlink(file, error);
        if (error || links == MOST_LINKS) {
            return name;
        }
        // A relative link counts from the directory that holds it: a/list pointing to ../b gives
        // a/../b.
        file = link.is_absolute() ? link : file.parent_path() / link;
    }
    return file.string();
}

// A new file beside `target`, made by this process alone, that replaces
// `target` on commit and is removed otherwise.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& target) : target_(target) { create(); }
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    ~ReplacingFile()
    {
        // Closed before it is removed, since Windows does not remove a file that is open this way.
        if (stream_ != nullptr) {
            std::fclose(stream_);
        }
        if (!committed_ && !temporary_.empty()) {
            std::remove(temporary_.c_str());
        }
    }

    bool is_open() const { return stream_ != nullptr; }
    const std::string& error() const { return error_; }

    bool write(std::string_view bytes)
    {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stream_) != bytes.size()) {
            return fail(errno);
        }
        return true;
    }

    // Whether what was written so far is all on its way to the file.
    bool flush() { return std::fflush(stream_) == 0 || fail(errno); }

    // The name to open for reading back what was written; call flush() first, or bytes still in
    // the stream's buffer are not seen.
    const std::string& temporary() const { return temporary_; }

    bool commit()
    {
        // Synced before the rename, so that the target's name does not come to stand for data that
        // has not reached the disk.
        const bool flushed = std::fflush(stream_) == 0 && sync();
        // Saved now because fclose may overwrite errno.
        const int flush_error = errno;
        const bool closed = std::fclose(stream_) == 0;
        // fclose ends the stream even when it fails, so the destructor must not close it again.
        stream_ = nullptr;
        if (!flushed || !closed) {
            return fail(flushed ? errno : flush_error);
        }
        if (const std::error_code error = replace(temporary_, target_)) {
            error_ = system_reason(error, Access::WRITING);
            return false;
        }
        // Set only after the rename; on every earlier return the destructor still removes the
        // temporary file.
        committed_ = true;
        return true;
    }

private:
    // Always returns false, so that callers can record the reason and return in one expression.
    bool fail(int error)
    {
        error_ = system_reason(system_error(error), Access::WRITING);
        return false;
    }

    // The temporary file goes beside the target: where it cannot be made, the
    // directory is at fault, not the target.
    void cannot_create(int error)
    {
        // A bare file name such as list.txt has an empty parent path, which is shown as ".".
        const std::filesystem::path directory = std::filesystem::path(target_).parent_path();
        error_ = "cannot create a temporary file in its directory, " +
                 gradecheck::quoted(directory.empty() ? "." : directory.string()) + ": " +
                 system_reason(system_error(error), Access::WRITING);
        // No file of ours exists under this name; on Windows it may even be another's that was in
        // the way. Left empty, it keeps the destructor from removing anything.
        temporary_.clear();
    }

#ifdef _WIN32
    // A rename that replaces the target in one step, as rename() does on POSIX systems.
    static std::error_code replace(const std::string& from, const std::string& to)
    {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
            return {static_cast<int>(GetLastError()), std::system_category()};
        }
        return {};
    }

    void create()
    {
        // _O_EXCL makes the open fail if the name is taken, and only then is the next number
        // tried, as in list.txt.tmp1234-0, then list.txt.tmp1234-1. Any other error would meet
        // each name alike.
        for (int attempt = 0; attempt < 100; ++attempt) {
            temporary_ = target_ + ".tmp" + std::to_string(_getpid()) + "-" + std::to_string(attempt);
            const int descriptor =
                _open(temporary_.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
            if (descriptor >= 0) {
                stream_ = _fdopen(descriptor, "wb");
                return;
            }
            if (errno != EEXIST) {
                break;
            }
        }
        cannot_create(errno);
    }

    bool sync()
    {
        return _commit(_fileno(stream_)) == 0;
    }
#else
    static std::error_code replace(const std::string& from, const std::string& to)
    {
        if (std::rename(from.c_str(), to.c_str()) != 0) {
            return system_error(errno);
        }
        return {};
    }

    void create()
    {
        const std::filesystem::path target(target_);
        const std::filesystem::path directory = target.parent_path();
        // In the target's own directory, because rename cannot cross file systems. For
        // data/list.txt the pattern is data/.list.txt.XXXXXX; mkstemp writes the final name over
        // the X's, in temporary_ itself.
        temporary_ = (directory / ("." + target.filename().string() + ".XXXXXX")).string();
        const int descriptor = mkstemp(temporary_.data());
        if (descriptor < 0) {
            cannot_create(errno);
            return;
        }
        // mkstemp gives access to the owner alone, and the rename would carry that over to the
        // target.
        fchmod(descriptor, mode_for_target());
        stream_ = fdopen(descriptor, "wb");
    }

    // The target's own permissions, or those of a new file.
    mode_t mode_for_target() const
    {
        struct stat info {};
        if (::stat(target_.c_str(), &info) == 0) {
            return info.st_mode & 07777;
        }
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // a new file 0644.
        const mode_t mask = umask(0);
        umask(mask);
        return 0666 & ~mask;
    }

    bool sync()
    {
        return fsync(fileno(stream_)) == 0;
    }
#endif

    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
    std::string error_;
};

// Owns the stream it opens, but only borrows standard input, which is never closed here. A null
// stream() after construction means that the open failed, with the reason in error().
class Input {
public:
    explicit Input(const char* name)
        : standard_(std::string_view(name) == STANDARD_INPUT), stream_(standard_ ? stdin : open(name, error_))
    {
#ifdef _WIN32
        if (standard_) {
            // In text mode Windows would turn CR LF into LF on reading, and the line ends could
            // not be copied as they are.
            _setmode(_fileno(stdin), _O_BINARY);
        }
#endif
    }
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input()
    {
        close();
    }

    // Windows replaces no file that is open.
    void close()
    {
        if (stream_ != nullptr && !standard_) {
            std::fclose(stream_);
        }
        // Makes a second call harmless: fix_stream closes the input early, and the destructor
        // calls this again.
        stream_ = nullptr;
    }

    std::FILE* stream() const
    {
        return stream_;
    }

    // Why it could not be opened or read: the system's error number.
    int error() const
    {
        return error_;
    }

    void failed(int error)
    {
        error_ = error;
    }

private:
    // A directory is refused as the check refuses it, whether or not the
    // system opens it as a file.
    static std::FILE* open(const char* name, int& error)
    {
        std::error_code ignored;
        // A failed lookup counts as no directory, so that fopen gives the actual reason.
        if (std::filesystem::is_directory(name, ignored)) {
            error = EISDIR;
            return nullptr;
        }
        std::FILE* stream = std::fopen(name, "rb");
        error = stream == nullptr ? errno : 0;
        return stream;
    }

    bool standard_;
    // Must stay declared before stream_, whose initializer stores the open's error here; declared
    // after it, the 0 would overwrite that error.
    int error_ = 0;
    std::FILE* stream_;
};

// Tells the caller which side failed, and so whether the reason is in the Input or with the
// writer.
enum class Streamed : std::uint8_t { WHOLE, READ_FAILED, WRITE_FAILED };

// Feeds `in` through `fixer`, handing each fixed piece to `write`, which says
// whether it could take it.
template <typename Write>
Streamed fix_stream(Input& in, ListFixer& fixer, Write&& write)
{
    std::array<char, 64 * 1024> piece;
    std::string fixed;
    for (;;) {
        const std::size_t length = std::fread(piece.data(), 1, piece.size(), in.stream());
        // A short read does not end the loop, only an empty one, which means either the end or an
        // error; ferror below tells which.
        if (length == 0) {
            break;
        }
        // The fixer appends, so without this the text already written would be written again.
        fixed.clear();
        fixer.feed({piece.data(), length}, fixed);
        if (!write(fixed)) {
            return Streamed::WRITE_FAILED;
        }
    }
    if (std::ferror(in.stream()) != 0) {
        in.failed(errno);
        return Streamed::READ_FAILED;
    }
    fixed.clear();
    fixer.finish(fixed);
    // Closed before the caller commits, as the target may be this same file.
    in.close();
    return write(fixed) ? Streamed::WHOLE : Streamed::WRITE_FAILED;
}

// Whether the files `a` and `b` hold the same bytes.
bool same_contents(const std::string& a, const std::string& b)
{
    const auto close = [](std::FILE* file) {
        if (file != nullptr) {
            std::fclose(file);
        }
    };
    const std::unique_ptr<std::FILE, decltype(close)> first(std::fopen(a.c_str(), "rb"), close);
    const std::unique_ptr<std::FILE, decltype(close)> second(std::fopen(b.c_str(), "rb"), close);
    if (first == nullptr || second == nullptr) {
        return false;
    }
    std::array<char, 16 * 1024> one;
    std::array<char, 16 * 1024> other;
    for (;;) {
        const std::size_t length = std::fread(one.data(), 1, one.size(), first.get());
        // fread falls short only at the end or on an error, so different lengths mean different
        // files. Two files of 20000 bytes compare as 16384, 3616 and then 0 bytes.
        if (std::fread(other.data(), 1, other.size(), second.get()) != length ||
            !std::equal(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(length), other.begin())) {
            return false;
        }
        if (length == 0) {
            // A read error also gives length 0 and must not pass for a common end.
            return std::ferror(first.get()) == 0 && std::ferror(second.get()) == 0;
        }
    }
}

// The check's own words for the input's failure, the error number the system's.
FileFix input_failure(Code failure, const Input& in)
{
    const grades::FileError error{grades::FileReason::OTHER, in.error()};
    return failed_fix(failure, failure == Code::CANNOT_OPEN ? open_failure(error) : read_failure(error));
}

// Names the target as the user gave it, even where a link led to another file.
FileFix output_failure(const std::string& target, const std::string& reason)
{
    return failed_fix(Code::CANNOT_WRITE, "cannot write " + target + ": " + reason);
}

}  // namespace

FileFix fix_file(const char* input, const FixTarget& target)
{
    FileFix result;
    // Opened before the output, so that an input that cannot be opened leads to no temporary file.
    Input in(input);
    if (in.stream() == nullptr) {
        return input_failure(Code::CANNOT_OPEN, in);
    }
    ReplacingFile out(target.follow_link ? linked_file(target.name) : target.name);
    if (!out.is_open()) {
        return output_failure(target.name, out.error());
    }
    ListFixer fixer;
    const Streamed streamed = fix_stream(in, fixer, [&](std::string_view bytes) { return out.write(bytes); });
    if (streamed == Streamed::READ_FAILED) {
        return input_failure(Code::CANNOT_READ, in);
    }
    if (streamed == Streamed::WHOLE && target.keep_unchanged && out.flush() &&
        same_contents(out.temporary(), target.name)) {
        // Returning without a commit leaves the target untouched and lets the destructor remove
        // the temporary file; the counts stay at their defaults.
        result.done = true;
        result.unchanged = true;
        return result;
    }
    // After a failed write no commit is tried, and out.error() still holds the reason for that
    // write.
    if (streamed == Streamed::WRITE_FAILED || !out.commit()) {
        return output_failure(target.name, out.error());
    }
    result.done = true;
    result.counts = fixer.counts();
    return result;
}

// Appends to `fixed` without clearing it. When reading fails midway, it keeps the pieces fixed so
// far, so use it only when the result is done.
FileFix fix_to_memory(const char* input, std::string& fixed)
{
    FileFix result;
    Input in(input);
    if (in.stream() == nullptr) {
        return input_failure(Code::CANNOT_OPEN, in);
    }
    ListFixer fixer;
    if (fix_stream(in, fixer, [&](std::string_view bytes) {
            fixed.append(bytes);
            return true;
        }) == Streamed::READ_FAILED) {
        return input_failure(Code::CANNOT_READ, in);
    }
    result.done = true;
    result.counts = fixer.counts();
    return result;
}

// Compares the files themselves, not their names, so two paths or links to one file match. If
// either does not exist, the answer is false.
bool same_file(const char* a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace gradecheck
