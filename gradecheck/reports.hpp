#pragma once

#include "list_report.hpp"

#include <cstdio>

// gradecheck's two forms of output.
namespace gradecheck {

// Each problem as compilers write theirs (FILE:LINE:COLUMN: error: MESSAGE),
// then the file's summary.
void write_text_report(std::FILE* out, const FileReport& report);

// One JSON document for all the files, written a file at a time:
// {"files": [REPORT, ...]}.
void begin_json_reports(std::FILE* out);
void write_json_report(std::FILE* out, const FileReport& report, bool is_first);
void end_json_reports(std::FILE* out);

}  // namespace gradecheck
