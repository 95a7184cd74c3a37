#pragma once

#include "fix/list_fixing.hpp"
#include "messages/problem_codes.hpp"

#include <string>
#include <utility>

// --fix on files: the fixed list is written to a temporary file beside the
// target and renamed over it once whole, so that an interruption leaves the
// target as it was or as it is meant to be, never half written.
namespace gradecheck {

struct FileFix {
    bool done = false;
    // What failed, when not done: the input (CANNOT_OPEN, CANNOT_READ) or the
    // output (CANNOT_WRITE), and the problem's message.
    Code failure = Code::CANNOT_WRITE;
    std::string error;
    bool unchanged = false;  // the target was kept as it was
    FixCounts counts;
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
// writes its fixed form to `target`.
FileFix fix_file(const char* input, const FixTarget& target);

// The same, with the fixed form appended to `fixed` instead.
FileFix fix_to_memory(const char* input, std::string& fixed);

// Whether `a` and `b` name the same existing file.
bool same_file(const char* a, const std::string& b);

}  // namespace gradecheck
