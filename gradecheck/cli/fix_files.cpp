#include "cli/fix_files.hpp"

#include "cli/options.hpp"
#include "cli/replacing_file.hpp"
#include "messages/messages.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace gradecheck {
namespace {

class Input {
public:
    explicit Input(const char* name)
        : standard_(std::string_view(name) == STANDARD_INPUT), stream_(standard_ ? stdin : open(name, error_))
    {
#ifdef _WIN32
        if (standard_) {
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
        if (std::filesystem::is_directory(name, ignored)) {
            error = EISDIR;
            return nullptr;
        }
        std::FILE* stream = std::fopen(name, "rb");
        error = stream == nullptr ? errno : 0;
        return stream;
    }

    bool standard_;
    int error_ = 0;
    std::FILE* stream_;
};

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
        if (length == 0) {
            break;
        }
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
        if (std::fread(other.data(), 1, other.size(), second.get()) != length ||
            !std::equal(one.begin(), one.begin() + static_cast<std::ptrdiff_t>(length), other.begin())) {
            return false;
        }
        if (length == 0) {
            return std::ferror(first.get()) == 0 && std::ferror(second.get()) == 0;
        }
    }
}

// The check's own words for the input's failure, the error number the system's.
FileFix input_failure(Code failure, const Input& in)
{
    const grades::FileError error{grades::FileReason::other, in.error()};
    return failed_fix(failure, failure == Code::CANNOT_OPEN ? open_failure(error) : read_failure(error));
}

FileFix output_failure(const std::string& target, const std::string& reason)
{
    return failed_fix(Code::CANNOT_WRITE, "cannot write " + target + ": " + reason);
}

}  // namespace

FileFix fix_file(const char* input, const FixTarget& target)
{
    FileFix result;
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
        result.done = true;
        result.unchanged = true;
        return result;
    }
    if (streamed == Streamed::WRITE_FAILED || !out.commit()) {
        return output_failure(target.name, out.error());
    }
    result.done = true;
    result.counts = fixer.counts();
    return result;
}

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

bool same_file(const char* a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace gradecheck
