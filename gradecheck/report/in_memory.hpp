#pragma once

#include <string>
#include <string_view>

// gradecheck for a list held in memory, for a caller that has neither files
// nor streams: the browser page, through the WebAssembly build.
namespace gradecheck {

// The document that `gradecheck --json NAME` writes for a file named
// `file_name` that holds `bytes`.
std::string json_document(std::string_view file_name, std::string_view bytes);

// The bytes that `gradecheck --fix` writes for a file that holds `bytes`: the
// same bytes when nothing in it has one certain correction. What stays to fix
// by hand is the fixed list's own document.
std::string fixed_list(std::string_view bytes);

// What `gradecheck --fix` says it changed in a file that holds `bytes`, after
// "wrote FILE.fixed: " ("header row removed, 4 decimal commas made points");
// empty when nothing has one certain correction.
std::string fixed_list_changes(std::string_view bytes);

}  // namespace gradecheck
