#pragma once

#include <string>
#include <string_view>

// gradecheck for a list held in memory, for a caller that has neither files
// nor streams: the browser page, through the WebAssembly build.
namespace gradecheck {

// The document that `gradecheck --json NAME` writes for a file named
// `file_name` that holds `bytes`.
std::string json_document(std::string_view file_name, std::string_view bytes);

}  // namespace gradecheck
