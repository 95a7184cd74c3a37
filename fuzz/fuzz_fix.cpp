// Any bytes through gradecheck --fix: each valid record that the module
// reads from the fixed list is one it read from the bytes before, or both its
// fields come from one line of the bytes, each written there as a number of
// its own (a decimal comma made a point at most). A field cut from a longer
// number is none of its own: where the bytes beside it across a comma or a
// foreign blank (1034512, ,5; 6,5; 1 034 512) join it into a valid field of
// another value, the fix has split what may be one number.
//
// A record whose fields stand apart at a comma, as "7803110,43e-6" (or
// "7,1034512"), with no number before them in their row, is the row's own
// too where no row before it holds a field that could wait for a score: read
// as one number, the row would hold a score without a student.
//
// The records checked are those a read stores (the valid ones before the
// first invalid record) and those with both fields on one line: past an
// invalid record, a line whose fields the fix made more or fewer pairs the
// fields of the lines below anew, which no fix of a line can help.

#include "fix/fixer.hpp"

#include "grades/list_check.hpp"
#include "grades/list_reading.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

struct Field {
    std::string text;
    bool student_number = false;  // its role in the record
};

struct Found {
    Field student_number;
    Field score;
    std::pair<std::int32_t, std::uint32_t> value;
    bool read = false;  // stored by a read: no invalid record before it
    bool on_one_line = false;
};

class ValidRecords final : public grades::RecordVisitor {
public:
    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }
    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        invalid_before_ = invalid_before_ || !record.is_valid();
        if (record.is_valid()) {
            records.push_back({{std::string(record.student_number_field.text.view()), true},
                               {std::string(record.score_field.text.view()), false},
                               {record.student_number, std::bit_cast<std::uint32_t>(record.score)},
                               !invalid_before_,
                               record.student_number_field.position.line == record.score_field.position.line});
        }
        return grades::Visit::go_on;
    }

    std::vector<Found> records;

private:
    bool invalid_before_ = false;
};

// Whether the module reads any field as a number, valid or not.
class NumberFields final : public grades::RecordVisitor {
public:
    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }
    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        any = any || is_number(record.student_number_field) || is_number(record.score_field);
        return grades::Visit::go_on;
    }

    bool any = false;

private:
    static bool is_number(const grades::CheckedField& field)
    {
        return field.check != grades::FieldCheck::not_a_number && field.check != grades::FieldCheck::missing &&
               field.check != grades::FieldCheck::too_long;
    }
};

std::vector<Found> valid_records(std::string_view bytes)
{
    ValidRecords visitor;
    static_cast<void>(grades::check_grade_bytes(bytes, visitor));  // read through: the visitor never stops
    return std::move(visitor.records);
}

// Lines as the module counts them: ended by a line feed.
std::vector<std::string_view> lines_of(std::string_view bytes)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(std::min(bytes.size(), end + 1));
    }
    return lines;
}

// What a number is written with, besides digits: its sign, point, exponent and letters.
bool continues_a_number(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '+' ||
           c == '-';
}

// What a number may be written across: a spreadsheet's decimal comma; a
// blank of no width, which stands inside a number wherever it is; and a
// visible foreign blank, which groups a number's digits by three.
constexpr std::string_view COMMA = ",";
constexpr std::array<std::string_view, 3> INVISIBLE_BLANKS = {"\xE2\x80\x8B", "\xE2\x81\xA0", "\xEF\xBB\xBF"};
constexpr std::array<std::string_view, 3> VISIBLE_BLANKS = {"\xC2\xA0", "\xE2\x80\xAF", "\xE2\x80\x89"};

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t digits_from(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && is_digit(text[end])) {
        ++end;
    }
    return end - at;
}

std::size_t digits_before(std::string_view text, std::size_t end)
{
    std::size_t begin = end;
    while (begin > 0 && is_digit(text[begin - 1])) {
        --begin;
    }
    return end - begin;
}

// Whether the visible blank at `at`, `length` bytes, groups a number's digits
// by three: a leading group of one to three digits before it, or a group of
// three before it or after it that the same blank ends ("0001 034 512");
// not "1034512 005", a field and another.
bool groups_digits(std::string_view line, std::size_t at, std::size_t length)
{
    const std::string_view blank = line.substr(at, length);
    const std::size_t before = digits_before(line, at);
    if (before == 0 || digits_from(line, at + length) != 3) {
        return false;
    }
    const bool leading = before <= 3;
    const bool blank_before_group = before >= 3 && at >= 3 + length && line.substr(at - 3 - length, length) == blank;
    return leading || blank_before_group || line.substr(at + length + 3, length) == blank;
}

// The blank of `blanks` that `line` holds at `at`, or none.
template <std::size_t N>
std::size_t blank_at(std::string_view line, std::size_t at, const std::array<std::string_view, N>& blanks)
{
    for (const std::string_view blank : blanks) {
        if (line.substr(at, blank.size()) == blank) {
            return blank.size();
        }
    }
    return 0;
}

template <std::size_t N>
std::size_t blank_before(std::string_view line, std::size_t at, const std::array<std::string_view, N>& blanks)
{
    for (const std::string_view blank : blanks) {
        if (at >= blank.size() && line.substr(at - blank.size(), blank.size()) == blank) {
            return blank.size();
        }
    }
    return 0;
}

// The value of `text` as a valid field of its kind, or none.
std::optional<std::uint64_t> value_as(const std::string& text, bool student_number)
{
    std::array<float, 1> scores{};
    std::array<std::int32_t, 1> numbers{};
    const std::string list = student_number ? text + " 5" : "1000000 " + text;
    if (grades::read_grade_bytes(list, scores, numbers).list_count() != 1) {
        return std::nullopt;
    }
    return student_number ? static_cast<std::uint64_t>(numbers[0]) : std::bit_cast<std::uint32_t>(scores[0]);
}

// Joined into `joined`, the field would read as another valid value: 5 of ,5, not 7 of 7,.
bool another_value(const std::string& joined, const Field& field)
{
    const std::optional<std::uint64_t> value = value_as(joined, field.student_number);
    return value && value != value_as(field.text, field.student_number);
}

// Whether `field`, at bytes `at` to `end` of `line`, is cut from a longer
// number across what stands just before it.
// The number that ends at byte `end` of `line`, a blank of no width inside it
// left out, as the module would read it without.
std::string number_before(std::string_view line, std::size_t end)
{
    std::string number;
    while (end > 0) {
        const std::size_t invisible = blank_before(line, end, INVISIBLE_BLANKS);
        if (invisible == 0 && !continues_a_number(line[end - 1])) {
            break;
        }
        end -= std::max<std::size_t>(invisible, 1);
        if (invisible == 0) {
            number.insert(number.begin(), line[end]);
        }
    }
    return number;
}

std::string number_from(std::string_view line, std::size_t at)
{
    std::string number;
    while (at < line.size()) {
        const std::size_t invisible = blank_at(line, at, INVISIBLE_BLANKS);
        if (invisible == 0 && !continues_a_number(line[at])) {
            break;
        }
        if (invisible == 0) {
            number += line[at];
        }
        at += std::max<std::size_t>(invisible, 1);
    }
    return number;
}

// Whether the comma at byte `at` of `line` follows a cell in quotes, as a
// separator does: "1034512",5.
bool follows_quotes(std::string_view line, std::size_t at)
{
    return at >= 2 && line[at - 1] == '"' && line[at - 2] != '"' && line[at - 2] != ',' &&
           std::count(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(at), '"') % 2 == 0;
}

// Whether a number may start with the comma at byte `at` of `line`, as ",5"
// does after a blank or a separator: not glued to other bytes, "(,5".
bool stands_apart(std::string_view line, std::size_t at)
{
    return at == 0 || is_blank(line[at - 1]) || line[at - 1] == ',' || line[at - 1] == ';' ||
           blank_before(line, at, VISIBLE_BLANKS) > 0;
}

bool joins_before(std::string_view line, std::size_t at, const Field& field)
{
    if (line.substr(0, at).ends_with(COMMA)) {
        // A blank of no width stands inside a number: 1034512<U+FEFF>,5 is no 0,5 beside 1034512.
        const std::size_t comma = at - COMMA.size();
        const std::string before = number_before(line, comma);
        return !follows_quotes(line, comma) && (!before.empty() || stands_apart(line, comma)) &&
               another_value(before + "." + field.text, field);
    }
    const std::size_t invisible = blank_before(line, at, INVISIBLE_BLANKS);
    if (invisible > 0) {
        return at > invisible && continues_a_number(line[at - invisible - 1]);
    }
    const std::size_t visible = blank_before(line, at, VISIBLE_BLANKS);
    return visible > 0 && at > visible && groups_digits(line, at - visible, visible);
}

bool joins_after(std::string_view line, std::size_t end, const Field& field)
{
    if (line.substr(end).starts_with(COMMA)) {
        return another_value(field.text + "." + number_from(line, end + COMMA.size()), field);
    }
    const std::size_t invisible = blank_at(line, end, INVISIBLE_BLANKS);
    if (invisible > 0) {
        return end + invisible < line.size() && continues_a_number(line[end + invisible]);
    }
    const std::size_t visible = blank_at(line, end, VISIBLE_BLANKS);
    return visible > 0 && groups_digits(line, end, visible);
}

// The field written at `at` of `line`, a point of it as a comma there at most.
bool written_at(std::string_view line, std::size_t at, const std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = line[at + i];
        if (c != text[i] && !(text[i] == '.' && c == ',')) {
            return false;
        }
    }
    return true;
}

// Where `field` is written in `line` as a number of its own.
std::vector<std::size_t> own_numbers_in(std::string_view line, const Field& field)
{
    std::vector<std::size_t> found;
    for (std::size_t at = 0; at + field.text.size() <= line.size(); ++at) {
        const std::size_t end = at + field.text.size();
        if (written_at(line, at, field.text) && (at == 0 || !continues_a_number(line[at - 1])) &&
            (end == line.size() || !continues_a_number(line[end])) && !joins_before(line, at, field) &&
            !joins_after(line, end, field)) {
            found.push_back(at);
        }
    }
    return found;
}

bool only_blanks(std::string_view text)
{
    return text.find_first_not_of(" \t\r\v\f") == std::string_view::npos;
}

std::vector<std::string> blank_separated(std::string_view line)
{
    std::vector<std::string> fields;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(" \t\r\v\f", at)) != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(" \t\r\v\f", at), line.size());
        fields.emplace_back(line.substr(at, end - at));
        at = end;
    }
    return fields;
}

bool is_valid_student_number(const std::string& text)
{
    return value_as(text, true).has_value();
}

// Whether `line` holds no field that could wait for a score: it holds text,
// a field that is no number to the module (a comma read as a blank), as a
// header or a title does, and no list's line; or its fields pair; or they
// pair with its last comma a decimal one, "1034512,6,5", and the field after
// that comma, were it one, is no student number. "768" alone waits.
bool owns_no_score(std::string_view line)
{
    std::string list(line);
    const std::size_t last_comma = list.rfind(',');
    std::replace(list.begin(), list.end(), ',', ' ');
    const std::vector<std::string> fields = blank_separated(list);
    const bool text = std::any_of(fields.begin(), fields.end(), [](const std::string& field) {
        NumberFields number;
        static_cast<void>(grades::check_grade_bytes(field, number));
        return !number.any;
    });
    if (text || fields.size() % 2 == 0) {
        return true;
    }
    if (last_comma == std::string::npos) {
        return false;
    }
    list[last_comma] = '.';
    const std::vector<std::string> after = blank_separated(std::string_view(list).substr(last_comma + 1));
    return blank_separated(list).size() % 2 == 0 && !after.empty() && !is_valid_student_number(after.front());
}

// Rows as gradecheck counts them: ended by a line feed or a carriage return.
std::vector<std::string_view> rows_of(std::string_view bytes)
{
    std::vector<std::string_view> rows;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find_first_of("\r\n"), bytes.size());
        rows.push_back(bytes.substr(0, end));
        bytes.remove_prefix(std::min(bytes.size(), end + 1));
    }
    return rows;
}

// Whether `text`, a comma read as a blank, holds a field that is a number to
// the module, valid or not.
bool holds_a_number(std::string_view text)
{
    std::string list(text);
    std::replace(list.begin(), list.end(), ',', ' ');
    NumberFields numbers;
    static_cast<void>(grades::check_grade_bytes(list, numbers));
    return numbers.any;
}

// Whether `line` holds `first`, a comma and `second` (a blank of no width
// before the comma, and a point of the second as a comma there, at most), no
// number of the line before them, nothing of a number after them.
bool holds_pair(std::string_view line, const Field& first, const Field& second)
{
    for (std::size_t at = line.find(first.text); at != std::string_view::npos; at = line.find(first.text, at + 1)) {
        std::size_t comma = at + first.text.size();
        while (blank_at(line, comma, INVISIBLE_BLANKS) > 0) {
            comma += blank_at(line, comma, INVISIBLE_BLANKS);
        }
        const std::size_t end = comma + 1 + second.text.size();
        if (end > line.size() || line[comma] != ',' || !written_at(line, comma + 1, second.text) ||
            (at > 0 && continues_a_number(line[at - 1])) || holds_a_number(line.substr(0, at))) {
            continue;
        }
        if ((end == line.size() || !continues_a_number(line[end])) && !joins_after(line, end, second)) {
            return true;
        }
    }
    return false;
}

// A record whose fields stand apart at a comma, "7803110,43e-6" (or its
// score first, "7,1034512"), with no number before them in their row and no
// row with a field before it that could wait for a score: read as one
// number, the row would hold a lone score, so the two fields are the one
// reading that makes a record of it.
bool split_where_nothing_waits(const std::vector<std::string_view>& rows, std::size_t k, const Found& record)
{
    if (!holds_pair(rows[k], record.student_number, record.score) &&
        !holds_pair(rows[k], record.score, record.student_number)) {
        return false;
    }
    std::size_t before = k;
    while (before > 0 && only_blanks(rows[before - 1])) {
        --before;
    }
    return before == 0 || owns_no_score(rows[before - 1]);
}

// Both fields in line `k`, or a record split over line `k` and the next line
// that is not blank: its student number last on the one, its score first on
// the other.
bool from_line(const std::vector<std::string_view>& lines, std::size_t k, const Found& record)
{
    const std::vector<std::size_t> numbers = own_numbers_in(lines[k], record.student_number);
    if (numbers.empty()) {
        return false;
    }
    if (!own_numbers_in(lines[k], record.score).empty()) {
        return true;
    }
    const std::size_t last_end = numbers.back() + record.student_number.text.size();
    std::size_t next = k + 1;
    while (next < lines.size() && only_blanks(lines[next])) {
        ++next;
    }
    if (next == lines.size() || !only_blanks(lines[k].substr(last_end))) {
        return false;
    }
    const std::vector<std::size_t> scores = own_numbers_in(lines[next], record.score);
    return !scores.empty() && only_blanks(lines[next].substr(0, scores.front()));
}

void check(bool condition, const char* what, const Found& record)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s: \"%s\" \"%s\"\n", what, record.student_number.text.c_str(),
                     record.score.text.c_str());
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string fixed = gradecheck::fixed_bytes(bytes);
    if (fixed == bytes) {
        return 0;
    }
    std::set<std::pair<std::int32_t, std::uint32_t>> before;
    for (const Found& record : valid_records(bytes)) {
        before.insert(record.value);
    }
    const std::vector<std::string_view> lines = lines_of(bytes);
    const std::vector<std::string_view> rows = rows_of(bytes);
    for (const Found& record : valid_records(fixed)) {
        if (!record.read && !record.on_one_line) {
            continue;
        }
        bool from_a_line = false;
        for (std::size_t k = 0; k < lines.size() && !from_a_line; ++k) {
            from_a_line = from_line(lines, k, record);
        }
        for (std::size_t k = 0; k < rows.size() && !from_a_line; ++k) {
            from_a_line = split_where_nothing_waits(rows, k, record);
        }
        check(before.count(record.value) > 0 || from_a_line,
              "a record of the fixed list is one the bytes held, or one of a line's own numbers", record);
    }
    return 0;
}
