#include "cli/fix_files.hpp"

#include "cli/options.hpp"
#include "cli/replacing_file.hpp"
#include "fix/fixer.hpp"
#include "messages/messages.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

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
        std::FILE* const stream = std::exchange(stream_, nullptr);
        if (stream != nullptr && !standard_) {
            std::fclose(stream);
        }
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

// Where the fixer's pieces go: a function that says whether it took them.
template <typename Write>
class Output final : public FixedOutput {
public:
    explicit Output(Write write) : write_(std::move(write)) {}
    bool write(std::string_view bytes) override { return write_(bytes); }

private:
    Write write_;
};

// Fixes the list `input`, which opened, handing each fixed piece to `write`;
// a failure of the input's, or a file that is no text, as the fix's failure.
template <typename Write>
std::optional<FileFix> fixed_into(const char* input, std::string_view columns, Write write, FixResult& result)
{
    Output output(std::move(write));
    result = fix_list_file(input, output, columns);
    if (result.outcome.status == grades::ReadStatus::cannot_open) {
        return failed_fix(Code::CANNOT_OPEN, open_failure(result.outcome.file_error));
    }
    if (result.outcome.status == grades::ReadStatus::cannot_read) {
        return failed_fix(Code::CANNOT_READ, read_failure(result.outcome.file_error));
    }
    if (result.not_text) {
        return failed_fix(Code::NOT_TEXT, not_text_problem(result.not_text_format));
    }
    return std::nullopt;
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

FileFix fix_file(const char* input, const FixTarget& target, std::string_view columns)
{
    FileFix result;
    Input in(input);
    if (in.stream() == nullptr) {
        return input_failure(Code::CANNOT_OPEN, in);
    }
    in.close();
    ReplacingFile out(target.follow_link ? linked_file(target.name) : target.name);
    if (!out.is_open()) {
        return output_failure(target.name, out.error());
    }
    FixResult fixed;
    if (std::optional<FileFix> failure = fixed_into(
            input, columns, [&](std::string_view bytes) { return out.write(bytes); }, fixed)) {
        return *failure;
    }
    if (!fixed.output_failed && target.keep_unchanged && out.flush() && same_contents(out.temporary(), target.name)) {
        result.done = true;
        result.unchanged = true;
        return result;
    }
    if (fixed.output_failed || !out.commit()) {
        return output_failure(target.name, out.error());
    }
    result.done = true;
    result.counts = fixed.counts;
    return result;
}

FileFix fix_to_memory(const char* input, std::string& fixed, std::string_view columns)
{
    FileFix result;
    Input in(input);
    if (in.stream() == nullptr) {
        return input_failure(Code::CANNOT_OPEN, in);
    }
    in.close();
    FixResult done;
    const auto append = [&](std::string_view bytes) {
        fixed.append(bytes);
        return true;
    };
    if (std::optional<FileFix> failure = fixed_into(input, columns, append, done)) {
        return *failure;
    }
    result.done = true;
    result.counts = done.counts;
    return result;
}

bool same_file(const char* a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace gradecheck
