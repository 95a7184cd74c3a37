#include "table/cell_kinds.hpp"

#include "input/characters.hpp"
#include "table/cell_values.hpp"
#include "table/dialect.hpp"

#include <algorithm>
#include <cstddef>

namespace gradecheck {

bool is_class(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && is_digit(text[digits])) {
        ++digits;
    }
    const std::size_t letters = text.size() - digits;
    return digits >= 1 && digits <= 2 && letters >= 1 && letters <= 4 &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digits), text.end(),
                       [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

bool may_be_a_field(std::string_view cell)
{
    if (holds_most_of_an_id(cell)) {
        return true;
    }
    while (!cell.empty() && cell.front() == QUOTE) {
        cell.remove_prefix(1);
    }
    // What starts as a number does, but a class such as "3B" or "12a"; so does a number that a separator or a
    // decimal comma leads, as a blank before the separator leaves one (";7", ",5"), or a record run together at
    // its separator ("GID89i512,6.5").
    for (std::size_t i = 0; i + 1 < cell.size(); ++i) {
        if ((cell[i] == ',' || cell[i] == ';') && is_digit(cell[i + 1])) {
            return true;
        }
    }
    return is_digit_led(cell) && !is_class(cell);
}

bool holds_most_of_an_id(std::string_view cell)
{
    constexpr std::size_t MOST_OF_AN_ID = 5;
    std::size_t run = 0;
    for (std::size_t i = 0; i < cell.size(); ++i) {
        // A foreign blank between digits groups them: "655 059 234" is one run.
        if (const std::size_t length = foreign_blank_length(cell.substr(i)); length > 0 && run > 0) {
            i += length - 1;
            continue;
        }
        run = is_digit(cell[i]) ? run + 1 : 0;
        if (run == MOST_OF_AN_ID) {
            return true;
        }
    }
    return false;
}

}  // namespace gradecheck
