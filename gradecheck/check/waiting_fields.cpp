#include "check/table_check.hpp"

#include "input/characters.hpp"
#include "table/cell_values.hpp"
#include "table/field_judging.hpp"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

// Which of a list's fields wait for their score on a later row, as the module
// pairs fields across lines: a row after one that may be such a score with a
// decimal comma ("7803110,43e-6") is a guess, and a student number written
// alone must not be given a score by the fix.
namespace gradecheck {
namespace {

// The fields of a row of numbers and blanks, as the module reads them: apart at blanks.
std::size_t blank_separated_fields(std::string_view text)
{
    std::size_t fields = 0;
    bool in_field = false;
    for (const char c : text) {
        fields += !is_blank(c) && !in_field ? 1 : 0;
        in_field = !is_blank(c);
    }
    return fields;
}

// Whether cells `a` and `b`, unquoted, stand apart by a comma alone, foreign blanks beside it at most: a
// decimal comma's place.
bool comma_between(std::string_view text, const ListCell& a, const ListCell& b)
{
    if (a.quoted || b.quoted || b.begin <= a.end) {
        return false;
    }
    std::string_view between = text.substr(a.end, b.begin - a.end);
    bool comma = false;
    while (!between.empty()) {
        const std::size_t length = !comma && between.front() == ',' ? 1 : foreign_blank_length(between);
        if (length == 0) {
            return false;
        }
        comma = comma || between.front() == ',';
        between.remove_prefix(length);
    }
    return comma;
}

// Whether the comma between cells `a` and `b` may be the decimal comma of one score.
bool joins_into_a_score(std::string_view text, const ListCell& a, const ListCell& b)
{
    return comma_between(text, a, b) && judge(a.text + "." + b.text, Role::SCORE).is_valid();
}

// "1034512,6,5": a record with a decimal comma, or three fields whose last, after a comma and no student number,
// is a score's decimals or a stray field: no student number that waits for its score on the next row.
bool is_one_record(std::string_view text, const std::vector<const ListCell*>& filled)
{
    return filled.size() == 3 && comma_between(text, *filled[1], *filled[2]) && is_digit(filled[2]->text.front()) &&
           !judge(filled[2]->text, Role::STUDENT_NUMBER).is_valid();
}

// The first field of `text` as the module reads it: up to a blank.
std::string_view first_field(std::string_view text)
{
    const std::size_t begin = std::min(text.size(), text.find_first_not_of(" \t\n\v\f\r"));
    const std::size_t end = std::min(text.size(), text.find_first_of(" \t\n\v\f\r", begin));
    return text.substr(begin, end - begin);
}

}  // namespace

TableCheck::RowFields TableCheck::fields_of(std::string_view text, const std::vector<const ListCell*>& filled) const
{
    return {filled.size(), is_one_record(text, filled)};
}

// A row that holds a field tells whether the next row's first number may be a score it waits for: where the
// row's fields do not pair, whether they read or not.
void TableCheck::note_fields(const RowFields& fields)
{
    if (fields.count > 0) {
        unpaired_before_ = !fields.one_record && fields.count % 2 == 1;
    }
}

// Of rows of numbers and blanks, only the last that holds a field tells.
void TableCheck::note_number_rows(std::string_view text)
{
    const std::size_t last = text.find_last_not_of(" \t\n\v\f\r");
    if (last != std::string_view::npos) {
        const std::size_t line_feed = text.rfind('\n', last);
        const std::size_t begin = line_feed == std::string_view::npos ? 0 : line_feed + 1;
        note_fields({blank_separated_fields(text.substr(begin, last + 1 - begin)), false});
    }
}

// After a field without its pair, a row that starts "7803110,43e-6" may hold its score with a decimal comma:
// whether that comma separates two fields is a guess.
bool TableCheck::may_continue_a_score(std::string_view text, const std::vector<const ListCell*>& filled) const
{
    return unpaired_before_ && filled.size() >= 2 && joins_into_a_score(text, *filled[0], *filled[1]);
}

// "1034512;" fixed to "1034512" is a record without its score, which the module pairs with the next field it
// reads: held until the next row that holds a field shows whether that field would be its score.
void TableCheck::hold_lone_number(Edit edit)
{
    lone_number_ = std::move(edit);
}

// `written`, the next row as the fixed list holds it: where its first field would read as the score, the
// separators stay, and the student number is told of alone.
void TableCheck::release_lone_number(std::string_view written)
{
    if (!lone_number_ || only_blanks(written)) {
        return;
    }
    if (!judge(first_field(written), Role::SCORE).is_valid()) {
        edit_list(std::move(*lone_number_));
    }
    lone_number_.reset();
}

}  // namespace gradecheck
