#pragma once

#include "check/edits.hpp"
#include "check/file_report.hpp"
#include "messages/problem_codes.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

// --fix on files: the fixed list is written to a temporary file beside the
// target and renamed over it once whole, so that an interruption leaves the
// target as it was or as it is meant to be, never half written; or, where no
// file can be replaced (standard output, a device, a FIFO), streamed into the
// target as it is made, and checked as it is written, in bounded memory.
namespace gradecheck {

struct FileFix {
    bool done = false;
    // What failed, when not done: the input (CANNOT_OPEN, CANNOT_READ) or the
    // output (CANNOT_WRITE), and the problem's message.
    Code failure = Code::CANNOT_WRITE;
    std::string error;
    bool unchanged = false;  // the target was kept as it was
    FixCounts counts;
    // Why the new file has another owner or group than the one it replaced, or nothing.
    std::string owner_not_kept;
};

// A fix that failed, and the problem's message.
inline FileFix failed_fix(Code failure, std::string message)
{
    FileFix failed;
    failed.failure = failure;
    failed.error = std::move(message);
    return failed;
}

// Where a fixed list goes.
struct FixTarget {
    std::string name;
    // A symbolic link that the user named: the file it names is replaced, and
    // the link kept.
    bool follow_link = false;
    // The input itself (--in-place): left untouched, not even renamed over,
    // when the fixed list holds the same bytes.
    bool keep_unchanged = false;
};

// Reads `input` ("-" for standard input) as it is, line ends included, and
// writes its fixed form to `target`, which it replaces; `report` is then the
// check of what was written, made as it was written, under the target's name.
FileFix fix_file(const char* input, const FixTarget& target, const CheckSettings& settings, FileReport& report);

// Where a fixed list is streamed.
struct StreamTarget {
    std::string name;  // as its report names it
    std::string described;  // as messages name it: "standard output" for "-"
    // The descriptor, open already, to write into; else `name` is opened as the shell's `>` would.
    std::optional<int> descriptor;
};

// Reads `input` as fix_file does and writes its fixed form into `target` as
// it is made; `report` is then the check of what was written.
FileFix fix_into(const char* input, const StreamTarget& target, const CheckSettings& settings, FileReport& report);

// Whether `a` and `b` name the same existing file.
bool same_file(const char* a, const std::string& b);

}  // namespace gradecheck
