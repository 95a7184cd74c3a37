#pragma once

#include "list_report.hpp"

#include <cstdio>
#include <string>
#include <string_view>

// gradecheck's two forms of output.
namespace gradecheck {

// Each problem as compilers write theirs (FILE:LINE:COLUMN: error: MESSAGE),
// then the file's summary.
void write_text_report(std::FILE* out, const FileReport& report);

// One JSON document for all the files, {"files": [REPORT, ...]}, written a
// file at a time: JSON_DOCUMENT_START, each file's entry, JSON_DOCUMENT_END.
inline constexpr std::string_view JSON_DOCUMENT_START = "{\"files\": [";
inline constexpr std::string_view JSON_DOCUMENT_END = "\n]}\n";

// A file's report in the document, with what separates it from the one before.
std::string json_entry(const FileReport& report, bool is_first);

}  // namespace gradecheck
