#pragma once

#include "file_report.hpp"

#include <string>

// A problem's source line as GCC shows it: the line after its number, and
// under it a caret at the problem's first column and tildes to its last.
// Tabs are expanded to columns of 8; what a terminal would act on or show as
// nothing is written as <XX> for a byte and <U+XXXX> for a character.
namespace gradecheck {

std::string source_display(const SourceExcerpt& excerpt, const Span& where, bool color);

}  // namespace gradecheck
