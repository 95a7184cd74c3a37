#include "input/number_blanks.hpp"

namespace gradecheck {
namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A byte that a number is written with, other than the line's separator.
bool is_number_byte(char c, char separator)
{
    return c != separator && (is_digit(c) || c == '+' || c == '-' || c == '.' || c == ',');
}

std::size_t digits_before(std::string_view text, std::size_t end)
{
    std::size_t begin = end;
    while (begin > 0 && is_digit(text[begin - 1])) {
        --begin;
    }
    return end - begin;
}

std::size_t digits_from(std::string_view text, std::size_t begin)
{
    std::size_t end = begin;
    while (end < text.size() && is_digit(text[end])) {
        ++end;
    }
    return end - begin;
}

// Whether the groups of digits before `at` are a number's leading groups with
// `blank` between them: three digits each, the first one to three, not after a
// point or a comma, which would make them decimals.
bool leading_groups_before(std::string_view text, std::size_t at, std::string_view blank, char separator)
{
    std::size_t end = at;
    for (;;) {
        const std::size_t digits = digits_before(text, end);
        const std::size_t begin = end - digits;
        if (digits == 0 || digits > 3) {
            return false;
        }
        if (begin >= blank.size() && text.substr(begin - blank.size(), blank.size()) == blank) {
            if (digits != 3) {
                return false;
            }
            end = begin - blank.size();
            continue;
        }
        const bool after_mark = begin > 0 && (text[begin - 1] == '.' || text[begin - 1] == ',');
        return !after_mark || text[begin - 1] == separator;
    }
}

}  // namespace

NumberBlank number_blank(std::string_view text, std::size_t at, std::size_t length, bool invisible, char separator)
{
    if (at == 0 || at + length >= text.size()) {
        return NumberBlank::NONE;
    }
    const char before = text[at - 1];
    const char after = text[at + length];
    const std::string_view blank = text.substr(at, length);
    if (!invisible && is_digit(before) && digits_from(text, at + length) == 3 &&
        leading_groups_before(text, at, blank, separator)) {
        return NumberBlank::THOUSANDS_SEPARATOR;
    }
    if (!is_number_byte(before, separator) || !is_number_byte(after, separator)) {
        return NumberBlank::NONE;
    }
    // A visible blank after a digit and before a digit or a sign separates two
    // fields; after a sign or a point, or before a point or a comma, it is inside one number.
    const bool starts_a_number = is_digit(after) || after == '+' || after == '-';
    return !invisible && is_digit(before) && starts_a_number ? NumberBlank::NONE : NumberBlank::INSIDE_NUMBER;
}

std::string without(std::string_view text, std::string_view blank)
{
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, blank.size()) == blank) {
            at += blank.size();
        } else {
            out += text[at++];
        }
    }
    return out;
}

}  // namespace gradecheck
