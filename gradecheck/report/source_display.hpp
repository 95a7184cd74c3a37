#pragma once

#include "check/file_report.hpp"

#include <cstddef>
#include <string>
#include <string_view>

// A problem's source line as GCC shows it: the line after its number, and
// under it a caret at the problem's first column and tildes to its last.
// Tabs are expanded to columns of 8; what a terminal would act on or show as
// nothing is written as <XX> for a byte and <U+XXXX> for a character.
namespace gradecheck {

// How the character at the start of `text`, which must not be empty, is shown:
// as itself, or escaped as <XX> or <U+XXXX>. A tab is itself here: the columns
// it takes depend on where it stands.
struct ShownCharacter {
    std::string text;
    std::size_t bytes = 1;  // of `text`'s start that it shows
    bool escaped = false;
};

ShownCharacter shown_character(std::string_view text);

std::string source_display(const SourceExcerpt& excerpt, const Span& where, bool color);

}  // namespace gradecheck
