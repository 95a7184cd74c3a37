#pragma once

#include <cstddef>
#include <string_view>

// The bytes that a list's text is made of, each class decided here once: the
// digits, the module's blanks, and the byte order mark, whose width the
// columns of its line count after.
namespace gradecheck {

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// The blanks of "%d %e", which the module separates fields with: space, tab,
// line feed, vertical tab, form feed, carriage return.
constexpr bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A byte of a line that holds numbers alone: a digit, what a number holds
// beside its digits (. + - e E), or a blank but the line feed.
constexpr bool is_number_byte(char c)
{
    return is_digit(c) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E' || (is_blank(c) && c != '\n');
}

// Whether `text` holds nothing but blanks.
constexpr bool only_blanks(std::string_view text)
{
    for (const char c : text) {
        if (!is_blank(c)) {
            return false;
        }
    }
    return true;
}

// Whether `text` is a run of decimal digits and nothing else.
constexpr bool is_digits(std::string_view text)
{
    for (const char c : text) {
        if (!is_digit(c)) {
            return false;
        }
    }
    return !text.empty();
}

// Whether `text` starts as a number does: a digit, after a sign and a point.
constexpr bool is_digit_led(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
    }
    return !text.empty() && is_digit(text.front());
}

// The UTF-8 byte order mark, U+FEFF.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

// The bytes of a byte order mark that starts `line`, 0 for none: a problem's
// columns on such a line count after it, as an editor shows the line.
constexpr std::size_t leading_mark_width(std::string_view line)
{
    return line.starts_with(BYTE_ORDER_MARK) ? BYTE_ORDER_MARK.size() : 0;
}

}  // namespace gradecheck
