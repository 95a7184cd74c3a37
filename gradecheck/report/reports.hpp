#pragma once

#include "check/file_report.hpp"
#include "fix/list_fixing.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// gradecheck's two forms of output.
namespace gradecheck {

struct TextStyle {
    bool quiet = false;  // errors only, and no histogram
    bool color = false;  // as GCC colours its diagnostics
};

// Each problem as compilers write theirs (FILE:LINE:COLUMN: error: MESSAGE),
// then the file's summary.
std::string text_report(const FileReport& report, const TextStyle& style);

// The line after the reports of several files.
std::string totals_line(std::int64_t files, std::int64_t errors, std::int64_t warnings);

// One JSON document for all the files, {"version": N, "files": [REPORT, ...]},
// written a file at a time: JSON_DOCUMENT_START, each file's entry,
// JSON_DOCUMENT_END. docs/gradecheck-json.md describes it.
inline constexpr std::string_view JSON_DOCUMENT_START = "{\"version\": 1, \"files\": [";
inline constexpr std::string_view JSON_DOCUMENT_END = "\n]}\n";

// What --fix did before the fixed list was checked: the file it read, as
// given, and what it changed there.
struct FixDone {
    std::string from;
    FixCounts counts;
};

// A file's report in the document, with what separates it from the one before;
// with `fix`, the report is that of the list it fixed.
std::string json_entry(const FileReport& report, bool is_first, const std::optional<FixDone>& fix = std::nullopt);

}  // namespace gradecheck
