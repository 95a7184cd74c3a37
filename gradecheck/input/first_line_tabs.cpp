/*
 * Notes where the tabs stand on the first lines with text, byte by byte, so that the pieces may be
 * cut anywhere. Once unknown_from_ is set, nothing more is taken, and questions are answered only
 * for the lines before it.
 */
#include "input/first_line_tabs.hpp"

namespace gradecheck {
namespace {

// The module's blanks, as the C library's isspace() has them.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

void FirstLineTabs::watch(std::string_view piece)
{
    if (also_ != nullptr) {
        also_->watch(piece);
    }
    for (const char c : piece) {
        if (unknown_from_ != 0) {
            return;
        }
        take(c);
    }
}

void FirstLineTabs::take(char c)
{
    if (c == '\n') {
        lines_with_text_ += line_has_text_ ? 1 : 0;
        // Its slots are used again, so the tabs of at most TAB_LINES lines are held and tabs_
        // cannot overflow.
        tab_count_ -= line_has_text_ ? 0 : line_tabs_;  // a line of blanks is no header
        line_has_text_ = false;
        line_tabs_ = 0;
        column_ = 0;
        ++line_;
        // line_ is already the next line here, so the lines just finished can still be asked
        // about.
        unknown_from_ = lines_with_text_ == TAB_LINES ? line_ : 0;
        return;
    }
    if (++column_ > MAX_HEADER_LENGTH) {
        unknown_from_ = line_;
        return;
    }
    if (c == '\t') {
        if (line_tabs_ == MAX_LINE_TABS) {
            unknown_from_ = line_;
            return;
        }
        ++line_tabs_;
        tabs_[tab_count_++] = {line_, column_};
    }
    line_has_text_ = line_has_text_ || !is_blank(c);
}

std::optional<std::size_t> FirstLineTabs::tabs_before(std::int64_t line, std::int64_t column) const
{
    // One column past the last byte taken is allowed, as only the tabs before it count.
    const bool watched = line < line_ || (line == line_ && column <= column_ + 1);
    if ((unknown_from_ != 0 && line >= unknown_from_) || !watched) {
        return std::nullopt;
    }
    std::size_t before = 0;
    for (std::size_t i = 0; i < tab_count_; ++i) {
        before += tabs_[i].line == line && tabs_[i].column < column ? 1 : 0;
    }
    return before;
}

}  // namespace gradecheck
