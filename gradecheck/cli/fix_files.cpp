#include "cli/fix_files.hpp"

#include "check/list_report.hpp"
#include "cli/options.hpp"
#include "cli/output_stream.hpp"
#include "cli/replacing_file.hpp"
#include "fix/fixer.hpp"
#include "messages/messages.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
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

enum class Streamed : std::uint8_t { GOING_ON, WHOLE, READ_FAILED, WRITE_FAILED };

// Reads a list piece by piece, fixes each piece and writes what it made of it
// to `out`: only a piece and its unfinished line are held at a time.
class FixingRun {
public:
    FixingRun(Input& in, ByteSink& out, std::string_view columns) : in_(in), out_(out), fixer_(columns) {}

    // Reads, fixes and writes the next piece, or the end of the list: false
    // once the list was written whole, or a step failed.
    bool step()
    {
        if (outcome_ != Streamed::GOING_ON) {
            return false;
        }
        fixed_.clear();
        const std::size_t length = std::fread(piece_.data(), 1, piece_.size(), in_.stream());
        if (length > 0) {
            fixer_.feed({piece_.data(), length}, fixed_);
        } else if (std::ferror(in_.stream()) != 0) {
            in_.failed(errno);
            outcome_ = Streamed::READ_FAILED;
            return false;
        } else {
            fixer_.finish(fixed_);
            in_.close();
            outcome_ = Streamed::WHOLE;
        }
        if (!out_.write(fixed_)) {
            outcome_ = Streamed::WRITE_FAILED;
            return false;
        }
        return true;
    }

    // What the last step wrote.
    std::string_view fixed() const { return fixed_; }
    Streamed outcome() const { return outcome_; }
    const FixCounts& counts() const { return fixer_.counts(); }
    const ListFix& fixer() const { return fixer_; }

private:
    Input& in_;
    ByteSink& out_;
    ListFix fixer_;
    std::array<char, 64 * 1024> piece_;
    std::string fixed_;
    Streamed outcome_ = Streamed::GOING_ON;
};

// The fixed list for its check, as the run writes it: each piece once it is written.
class WrittenList final : public grades::InputSource {
public:
    explicit WrittenList(FixingRun& run) : run_(run) {}

    std::size_t read(std::span<char> into) override
    {
        while (given_ == run_.fixed().size()) {
            if (!run_.step()) {
                return 0;
            }
            given_ = 0;
        }
        const std::size_t length = std::min(into.size(), run_.fixed().size() - given_);
        std::copy_n(run_.fixed().data() + given_, length, into.data());
        given_ += length;
        return length;
    }

private:
    FixingRun& run_;
    std::size_t given_ = 0;
};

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

// A file that is no text has no fixed list: the fix fails with its one problem.
std::optional<FileFix> no_text(const FixingRun& run)
{
    if (!run.fixer().not_text()) {
        return std::nullopt;
    }
    return failed_fix(Code::NOT_TEXT, not_text_problem(run.fixer().not_text_format()));
}

// Runs the fix to its end, the fixed list checked as it is written, under `name`.
void run_checked(FixingRun& run, std::string_view name, const CheckSettings& settings, FileReport& report)
{
    WrittenList written(run);
    report = check_list_input(name, written, of_fixed_list(settings));
    while (run.step()) {  // what the check did not ask for
    }
}

}  // namespace

FileFix fix_file(const char* input, const FixTarget& target, const CheckSettings& settings, FileReport& report)
{
    Input in(input);
    if (in.stream() == nullptr) {
        return input_failure(Code::CANNOT_OPEN, in);
    }
    ReplacingFile out(target.follow_link ? linked_file(target.name) : target.name);
    if (!out.is_open()) {
        return output_failure(target.name, out.error());
    }
    FixingRun run(in, out, settings.columns);
    run_checked(run, target.name, settings, report);
    if (run.outcome() == Streamed::READ_FAILED) {
        return input_failure(Code::CANNOT_READ, in);
    }
    if (std::optional<FileFix> failure = no_text(run)) {
        return *failure;
    }
    FileFix result;
    if (run.outcome() == Streamed::WHOLE && target.keep_unchanged && out.holds_the_bytes_of(target.name)) {
        result.done = true;
        result.unchanged = true;
        return result;
    }
    if (run.outcome() == Streamed::WRITE_FAILED || !out.commit()) {
        return output_failure(target.name, out.error());
    }
    result.done = true;
    result.counts = run.counts();
    result.owner_not_kept = out.owner_not_kept();
    return result;
}

FileFix fix_into(const char* input, const StreamTarget& target, const CheckSettings& settings, FileReport& report)
{
    Input in(input);
    if (in.stream() == nullptr) {
        return input_failure(Code::CANNOT_OPEN, in);
    }
    // Opened once the input is: a FIFO's reader is not kept waiting for nothing.
    OutputStream out = target.descriptor ? OutputStream(*target.descriptor) : OutputStream(target.name);
    if (!out.is_open()) {
        return output_failure(target.described, out.error());
    }
    FixingRun run(in, out, settings.columns);
    run_checked(run, target.name, settings, report);
    const bool closed = out.close();
    if (run.outcome() == Streamed::READ_FAILED) {
        return input_failure(Code::CANNOT_READ, in);
    }
    if (run.outcome() == Streamed::WRITE_FAILED || !closed) {
        return output_failure(target.described, out.error());
    }
    if (std::optional<FileFix> failure = no_text(run)) {
        return *failure;
    }
    FileFix result;
    result.done = true;
    result.counts = run.counts();
    return result;
}

bool same_file(const char* a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace gradecheck
