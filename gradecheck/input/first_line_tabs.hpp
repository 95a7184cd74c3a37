#pragma once

#include "grades/list_outcome.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Where the tabs are on a file's first lines with text: the module takes a tab
// for a blank, so its fields hide the cells of a tab-separated export, and a
// header such as "Student ID<TAB>Toets 2" reads as four fields. Only the first
// lines are looked at, as only they can be a header; the rest of the input
// passes through untouched.
namespace gradecheck {

// The lines looked at: a header, or Excel's separator line and the header after it.
inline constexpr int TAB_LINES = 2;
// A line with more tabs or bytes than this is no header of a list: its tabs
// are not known, and nothing after it is looked at.
inline constexpr std::size_t MAX_LINE_TABS = 32;
inline constexpr std::int64_t MAX_HEADER_LENGTH = 4096;

class FirstLineTabs final : public grades::InputWatcher {
public:
    // `also`, when not null, watches the same input.
    explicit FirstLineTabs(grades::InputWatcher* also) : also_(also) {}

    void watch(std::string_view piece) override;

    // How many tabs stand on line `line` before column `column`, when the
    // line is one looked at and its bytes up to `column` have been watched.
    std::optional<std::size_t> tabs_before(std::int64_t line, std::int64_t column) const;

private:
    struct Tab {
        std::int64_t line = 0;
        std::int64_t column = 0;
    };

    void take(char c);

    grades::InputWatcher* also_;
    std::array<Tab, TAB_LINES * MAX_LINE_TABS> tabs_{};
    std::size_t tab_count_ = 0;
    std::size_t line_tabs_ = 0;  // on the current line
    std::int64_t line_ = 1;
    std::int64_t column_ = 0;  // of the last byte taken
    bool line_has_text_ = false;
    int lines_with_text_ = 0;  // done with
    std::int64_t unknown_from_ = 0;  // the first line whose tabs are not known; 0 while watching
};

}  // namespace gradecheck
