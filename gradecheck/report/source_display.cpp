#include "report/source_display.hpp"

#include "input/utf8.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace gradecheck {
namespace {

constexpr std::int64_t TAB_STOP = 8;
constexpr std::string_view CUT = "...";
constexpr std::string_view GREEN = "\033[01;32m";
constexpr std::string_view RESET = "\033[m";

// The display columns a shown text takes, as GCC counts them: two for a wide
// character (CJK, an emoji), none for a combining mark, else one.
std::int64_t width_of(std::string_view text)
{
    std::int64_t width = 0;
    while (!text.empty()) {
        const utf8::Decoded decoded = utf8::decode(text);
        width += decoded.length == 0 ? 1 : utf8::display_width(decoded.code_point);
        text.remove_prefix(std::max<std::size_t>(decoded.length, 1));
    }
    return width;
}

// GCC's margin: the line number right-aligned in at least five columns.
std::string gutter(const std::string& number, std::size_t width)
{
    return std::string(width - number.size(), ' ') + number + " | ";
}

}  // namespace

ShownCharacter shown_character(std::string_view text)
{
    const auto byte = static_cast<unsigned char>(text.front());
    const auto escaped_byte = [&] { return ShownCharacter{"<" + utf8::hex_digits(byte, 2, true) + ">", 1, true}; };
    if (byte == '\t' || (byte >= 0x20 && byte < 0x7F)) {
        return {std::string(1, static_cast<char>(byte)), 1, false};
    }
    if (byte < 0x80) {
        return escaped_byte();
    }
    const utf8::Decoded decoded = utf8::decode(text);
    if (decoded.length == 0) {
        return escaped_byte();
    }
    if (utf8::is_invisible(decoded.code_point)) {
        return {"<U+" + utf8::hex_digits(decoded.code_point, 4, true) + ">", decoded.length, true};
    }
    return {std::string(text.substr(0, decoded.length)), decoded.length, false};
}

std::string source_display(const SourceExcerpt& excerpt, const Span& where, bool color)
{
    std::string line = excerpt.cut_before ? std::string(CUT) : "";
    std::string caret(line.size(), ' ');
    std::string_view text = excerpt.text;
    std::int64_t column = excerpt.first_column;  // in bytes, as the problem's columns count
    bool caret_drawn = false;
    std::optional<std::size_t> no_width_mark;  // where the caret stands when the first marked character takes no column
    while (!text.empty()) {
        ShownCharacter piece = shown_character(text);
        if (piece.text == "\t") {
            piece.text.assign(static_cast<std::size_t>(TAB_STOP - width_of(line) % TAB_STOP), ' ');
        }
        const std::int64_t width = width_of(piece.text);
        const bool marked = column >= where.column && column <= where.end_column;
        if (marked && width > 0) {
            // The caret on the first character that takes a column: a mark of none stands on no column.
            caret += (caret_drawn ? "~" : "^") + std::string(static_cast<std::size_t>(width - 1), '~');
            caret_drawn = true;
        } else if (!marked) {
            caret += std::string(static_cast<std::size_t>(width), ' ');
        } else if (!no_width_mark) {
            no_width_mark = caret.size();
        }
        line += piece.text;
        text.remove_prefix(piece.bytes);
        column += static_cast<std::int64_t>(piece.bytes);
    }
    if (excerpt.cut_after) {
        line += CUT;
    }
    if (!caret_drawn && !no_width_mark && where.column >= column && !excerpt.cut_after) {
        // Past the line's end, as on an empty line: the caret where that column would be.
        caret.resize(caret.size() + static_cast<std::size_t>(where.column - column), ' ');
        caret += '^';
    } else if (!caret_drawn && no_width_mark) {
        // What is marked takes no column, as a combining mark alone: the caret under the character it is on.
        const std::size_t at = *no_width_mark == 0 ? 0 : *no_width_mark - 1;
        caret.resize(std::max(caret.size(), at + 1), ' ');
        caret[at] = '^';
    }
    caret.erase(caret.find_last_not_of(' ') + 1);
    if (color && !caret.empty()) {
        const std::size_t marked = caret.find_first_not_of(' ');
        caret.insert(marked, GREEN).append(RESET);
    }
    const std::string number = std::to_string(where.line);
    const std::size_t width = std::max<std::size_t>(number.size(), 5);
    return gutter(number, width) + line + "\n" + gutter("", width) + caret + "\n";
}

}  // namespace gradecheck
