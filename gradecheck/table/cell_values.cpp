#include "table/cell_values.hpp"

#include "input/characters.hpp"
#include "input/number_blanks.hpp"
#include "input/utf8.hpp"

#include <algorithm>

namespace gradecheck {
namespace {

// The length of the foreign blank at the end of `text`, or 0.
std::size_t foreign_blank_before_end(std::string_view text)
{
    for (std::size_t length = 2; length <= 3 && length <= text.size(); ++length) {
        if (foreign_blank_length(text.substr(text.size() - length)) == length) {
            return length;
        }
    }
    return 0;
}

// Whether `text` ends with a foreign blank that shows, as U+00A0: a writer's blank, where one of no width
// stands inside a number.
bool ends_with_visible_blank(std::string_view text)
{
    const std::size_t length = foreign_blank_before_end(text);
    return length > 0 && !utf8::is_zero_width(utf8::decode(text.substr(text.size() - length)).code_point);
}

}  // namespace

std::size_t foreign_blank_length(std::string_view text)
{
    if (text.empty() || static_cast<unsigned char>(text.front()) < 0x80) {
        return 0;
    }
    const utf8::Decoded decoded = utf8::decode(text);
    return decoded.length > 0 && utf8::is_foreign_blank(decoded.code_point) ? decoded.length : 0;
}

bool holds_comma_before_digit(std::string_view row)
{
    for (std::size_t i = 1; i + 1 < row.size(); ++i) {
        if (row[i] == ',' && is_digit(row[i + 1]) &&
            (is_blank(row[i - 1]) || ends_with_visible_blank(row.substr(0, i)))) {
            return true;
        }
    }
    return false;
}

FixedValue foreign_blanks_of(std::string_view value, char separator)
{
    FixedValue fixed;
    // A foreign blank is no ASCII byte: most values have none to look for.
    if (std::all_of(value.begin(), value.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        fixed.trimmed = value;
        fixed.text = value;
        return fixed;
    }
    const std::size_t before = foreign_blank_length(value);
    const std::size_t after = value.size() > before ? foreign_blank_before_end(value.substr(before)) : 0;
    const auto note = [&](FixedValue::Blank blank, std::size_t at, std::size_t length) {
        if (fixed.blank == FixedValue::Blank::none) {
            fixed.blank = blank;
            fixed.blank_at = at;
            fixed.blank_length = length;
            fixed.blank_code_point = utf8::decode(value.substr(at)).code_point;
        }
    };
    if (before > 0) {
        note(FixedValue::Blank::at_edge, 0, before);
    } else if (after > 0) {
        note(FixedValue::Blank::at_edge, value.size() - after, after);
    }
    std::string_view trimmed = value.substr(before, value.size() - before - after);
    // Quotes that a foreign blank stood outside of, where CSV allows none: still the cell's quotes.
    if (before + after > 0 && trimmed.size() >= 2 && trimmed.front() == '"' && trimmed.back() == '"' &&
        trimmed.find('"', 1) == trimmed.size() - 1) {
        trimmed = trimmed.substr(1, trimmed.size() - 2);
        fixed.unquoted = true;
    }
    fixed.trimmed = trimmed;
    fixed.text = trimmed;
    for (std::size_t at = 0; at < trimmed.size(); ++at) {
        const std::size_t length = foreign_blank_length(trimmed.substr(at));
        if (length == 0) {
            continue;
        }
        const bool invisible = utf8::is_zero_width(utf8::decode(trimmed.substr(at)).code_point);
        const NumberBlank inside = number_blank(trimmed, at, length, invisible, separator);
        fixed.blank = FixedValue::Blank::none;  // the one inside tells more than one at an edge
        note(inside == NumberBlank::NONE                  ? FixedValue::Blank::between_fields
             : inside == NumberBlank::THOUSANDS_SEPARATOR ? FixedValue::Blank::thousands_separator
                                                          : FixedValue::Blank::in_number,
             before + at, length);
        return fixed;
    }
    return fixed;
}

FixedValue fixed_value(std::string_view value, Role role, char separator)
{
    FixedValue fixed = foreign_blanks_of(value, separator);
    // A foreign blank inside the value is for a person to mend first.
    const bool blank_inside = fixed.blank != FixedValue::Blank::none && fixed.blank != FixedValue::Blank::at_edge;
    if (role == Role::SCORE && !blank_inside) {
        const std::optional<std::string> with_point = with_decimal_point(fixed.trimmed);
        if (with_point && !judge(fixed.trimmed, Role::SCORE).is_valid() && judge(*with_point, Role::SCORE).is_valid()) {
            fixed.decimal_comma = true;
            fixed.text = *with_point;
        }
    }
    return fixed;
}

}  // namespace gradecheck
