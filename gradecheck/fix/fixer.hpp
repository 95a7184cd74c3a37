#pragma once

#include "check/edits.hpp"
#include "fix/edit_applier.hpp"

#include "grades/list_outcome.hpp"

#include <string>
#include <string_view>

// --fix: a list file read once, as the check reads it, and written out with
// the fixes that the check holds certain made, a piece at a time, so that a
// fixed list of any size goes through bounded memory. The writing of files
// is the caller's: it gets the pieces.
namespace gradecheck {

struct FixResult {
    // How reading the list ended: read_through, cannot_open or cannot_read
    // (with why), or stopped where the output failed.
    grades::CheckOutcome outcome;
    FixCounts counts;  // what was changed
    bool not_text = false;  // the file is no text: no fixed list was written
    std::string_view not_text_format;  // what it is, where its start names a format
    bool output_failed = false;
};

// The list file `file_name`, "-" for standard input; `columns` is --columns.
FixResult fix_list_file(const char* file_name, FixedOutput& out, std::string_view columns = {});

// A list file that holds `bytes`; its text is read in pieces of `piece_size`
// bytes (0: all at once), which give the same fixed list whatever their size.
FixResult fix_list_bytes(std::string_view bytes, FixedOutput& out, std::string_view columns = {},
                         std::size_t piece_size = 0);

// The whole fixed list of `bytes`, for a caller that holds the file in memory.
std::string fixed_bytes(std::string_view bytes, FixCounts* counts = nullptr, std::string_view columns = {});

}  // namespace gradecheck
