/*
 * Turns the judgment of a field or record into the words a user reads, and for fields also into a
 * problem code. For a score the code is chosen first and the text is then worded from it, so the
 * two agree. Suggested corrections are found by trial: a repaired copy of the field goes through
 * judge() again, and the suggestion appears only if that copy is valid. Field text passes through
 * the escaping helper before it enters a message, and limits are taken from the constants in
 * grades.
 */
#include "messages/messages.hpp"

#include "input/utf8.hpp"
#include "table/export_shapes.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

// The texts of the problems of fields and records.
namespace gradecheck {
namespace {

using grades::FieldCheck;

const std::string& max_score_text()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // usable.
    static const std::string text = shortest(grades::MAX_SCORE);
    return text;
}

std::string longer_than_allowed(const char* what)
{
    return std::string(what) + " is longer than " + std::to_string(grades::MAX_FIELD_LENGTH) + " characters";
}

// " (read as VALUE)" where the module's value is written otherwise than `text`.
std::string read_as(std::string_view text, const std::string& value)
{
    // The comparison is of spelling, not of value: a text of 007 with the value 7 gives " (read as
    // 7)", while 7 adds nothing.
    return text == value ? "" : " (read as " + value + ")";
}

// A whole number just above the largest score, as a score missing its point
// is: 55 for 5.5, up to ten times the largest score.
std::optional<std::string> with_point_before_last_digit(std::string_view text, float score)
{
    const double value = score;
    // Moving the point by one digit divides by ten, so a value above ten times the largest score
    // would still be too high afterwards.
    if (!is_digits(text) || value <= grades::MAX_SCORE || value > 10 * grades::MAX_SCORE) {
        return std::nullopt;
    }
    std::string with_point(text);
    // The point goes before the last character: 55 becomes 5.5 and 100 becomes 10.0.
    with_point.insert(with_point.size() - 1, ".");
    return judge(with_point, Role::SCORE).is_valid() ? std::optional(with_point) : std::nullopt;
}

// `text` with what a terminal would act on or show as nothing escaped; a quote
// and a backslash too when `quoting`.
std::string escaped(std::string_view text, bool quoting)
{
    std::string out;
    while (!text.empty()) {
        const char c = text.front();
        // Plain char may be signed, and bytes from 0x80 up would then be negative and pass the
        // test for control bytes below 0x20.
        const auto byte = static_cast<unsigned char>(c);
        // One byte is consumed unless a whole UTF-8 sequence is decoded below; the length must
        // never be 0, or the loop would not end.
        std::size_t length = 1;
        if (quoting && (c == '"' || c == '\\')) {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x" + utf8::hex_digits(byte, 2, true);
        } else if (byte >= 0x80) {
            const utf8::Decoded decoded = utf8::decode(text);
            if (decoded.length == 0) {
                // A length of 0 means that no character could be decoded here. Only this byte is
                // escaped and skipped, so decoding is tried afresh at the next one.
                out += "\\x" + utf8::hex_digits(byte, 2, true);
            } else if (utf8::is_invisible(decoded.code_point)) {
                out += "\\u" + utf8::hex_digits(decoded.code_point, 4, false);
                length = decoded.length;
            } else {
                // A visible character is copied with all its bytes, so a multi-byte sequence is
                // not split.
                out.append(text.data(), decoded.length);
                length = decoded.length;
            }
        } else {
            out += c;
        }
        text.remove_prefix(length);
    }
    return out;
}

}  // namespace

std::string quoted(std::string_view text)
{
    return "\"" + escaped(text, true) + "\"";
}

std::string shown(std::string_view text)
{
    return escaped(text, false);
}

template <class Number>
std::string shortest_text(Number value)
{
    // Handled first because to_chars may write a NaN with a sign or a payload, differently from
    // one library to another.
    if (std::isnan(value)) {
        return "nan";
    }
    // Without a precision to_chars writes the shortest text that reads back exactly, at most 24
    // characters for a double, so the buffer cannot run out.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    // to_chars adds no terminating zero, so the end has to come from result.ptr.
    return {text.data(), result.ptr};
}

// A float needs its own overload: 0.1f gives 0.1 here, but widened to double it would give
// 0.10000000149011612.
std::string shortest(float value)
{
    return shortest_text(value);
}

std::string shortest(double value)
{
    return shortest_text(value);
}

namespace {

constexpr const char* TEXT_CELL_MARK = "; the ' before it marks a spreadsheet's text cell";

// Whether `text` is a valid score, with a decimal comma or not, after the
// apostrophe that a spreadsheet keeps before a text cell.
bool marked_as_text_cell(std::string_view text)
{
    // A lone apostrophe has nothing after it to judge, hence the minimum of two characters.
    if (text.size() < 2 || text.front() != '\'') {
        return false;
    }
    const std::optional<std::string> with_point = with_decimal_point(text.substr(1));
    return judge(text.substr(1), Role::SCORE).is_valid() || (with_point && judge(*with_point, Role::SCORE).is_valid());
}

// A hint where `text` would be a valid student ID number but for one mark:
// a text cell's apostrophe, or a letter typed for the digit it looks like.
std::string mistyped_student_number(std::string_view text)
{
    const auto valid = [](std::string_view fixed) { return judge(fixed, Role::STUDENT_NUMBER).is_valid(); };
    if (text.size() > 1 && text.front() == '\'' && valid(text.substr(1))) {
        return TEXT_CELL_MARK;
    }
    constexpr std::array<std::pair<char, char>, 4> LOOKALIKES = {{{'O', '0'}, {'o', '0'}, {'l', '1'}, {'I', '1'}}};
    // One position is replaced at a time and the first valid result wins: 1O00001 suggests
    // 1000001. A field with two such letters gets no hint, since each trial copy still holds one
    // of them.
    for (std::size_t i = 0; i < text.size(); ++i) {
        for (const auto& [letter, digit] : LOOKALIKES) {
            std::string fixed(text);
            fixed[i] = digit;
            // The letter is compared first, so judge() runs only on copies where a lookalike was
            // really replaced.
            if (text[i] == letter && valid(fixed)) {
                return "; is the letter " + std::string(1, letter) + " a mistyped " + digit + ": " + fixed + "?";
            }
        }
    }
    return {};
}

}  // namespace

// Words the failed check of a student ID number. Checks without a case of their own fall to the
// default, which calls the field no whole number, so a valid judgment must not be passed in.
Message student_number_problem(std::string_view text, const Judgment& judgment)
{
    const std::string shown = "student ID number " + quoted(text);
    switch (judgment.check) {
    case FieldCheck::too_long:
        // The field itself is left out here, so an overlong one does not swell the message.
        return {Code::TOO_LONG, longer_than_allowed("student ID number")};
    case FieldCheck::below_minimum:
        return {Code::BELOW_MINIMUM, shown + " is below " + std::to_string(grades::MIN_STUDENT_NUMBER) +
                                         read_as(text, std::to_string(judgment.student_number))};
    case FieldCheck::beyond_32_bits:
        return {Code::BEYOND_32_BITS, shown + " is beyond 32 bits (the largest is " +
                                          std::to_string(std::numeric_limits<std::int32_t>::max()) + ")"};
    default: {
        std::string message = shown + " is not a whole number";
        const bool digits_and_marks =
            is_digit_led(text) && text.find_first_not_of("0123456789.,") == std::string_view::npos;
        // Not where the field reads as a score, with a decimal comma or not: then it is no student number.
        const std::optional<std::string> with_point = with_decimal_point(text);
        // The hint needs a point or comma among the digits and a field that is no valid score
        // either way: 7.5 gets none, because it is more likely a score in the wrong place.
        if (digits_and_marks && text.find_first_of(".,") != std::string_view::npos &&
            !judge(text, Role::SCORE).is_valid() && !(with_point && judge(*with_point, Role::SCORE).is_valid())) {
            message += "; a student ID number is written with digits only";
        }
        // At most one hint is added: the one above requires digits, points and commas alone, while
        // this one requires an apostrophe or a letter.
        return {Code::NOT_A_NUMBER, message + mistyped_student_number(text)};
    }
    }
}

Code score_problem_code(std::string_view text, const Judgment& judgment)
{
    switch (judgment.check) {
    case FieldCheck::too_long:
        return Code::TOO_LONG;
    case FieldCheck::out_of_range:
        return Code::OUT_OF_RANGE;
    default: {
        // A comma decides the code only if the field is valid once it is replaced: 7,5 is
        // DECIMAL_COMMA, but a number still out of range with a point stays NOT_A_NUMBER.
        const std::optional<std::string> fixed = with_decimal_point(text);
        return fixed && judge(*fixed, Role::SCORE).is_valid() ? Code::DECIMAL_COMMA : Code::NOT_A_NUMBER;
    }
    }
}

Message score_problem(std::string_view text, const Judgment& judgment, bool may_follow_missing_score)
{
    const std::string shown = "score " + quoted(text);
    switch (const Code code = score_problem_code(text, judgment)) {
    case Code::TOO_LONG:
        return {code, longer_than_allowed("score")};
    case Code::OUT_OF_RANGE: {
        // Widened only for the comparisons; the text below is made from the float, to keep its
        // short form.
        const double value = judgment.score;
        if (std::isnan(value)) {
            // "not greater than 0" is true of a NaN, but tells its reader nothing.
            return {code, shown + " is not a number the list accepts (NaN)"};
        }
        // The score is already known to be out of range, so a value above 0 can only be too high.
        std::string message = shown + (value > 0.0 ? " is above " + max_score_text() : " is not greater than 0") +
                              read_as(text, shortest(judgment.score));
        // A missing point is tried before a missing score, and a field gets only one of the two
        // hints.
        if (const std::optional<std::string> fixed = with_point_before_last_digit(text, judgment.score)) {
            message += "; is a decimal point missing: " + *fixed + "?";
        } else if (may_follow_missing_score && judge(text, Role::STUDENT_NUMBER).is_valid()) {
            message += "; it reads as a student ID number: a score is probably missing before it";
        }
        return {code, message};
    }
    case Code::DECIMAL_COMMA:
        // Dereferenced without a test because score_problem_code gives DECIMAL_COMMA only when
        // with_decimal_point returned a value for this same text.
        return {code, shown + " is not a number; a decimal point is needed: " + *with_decimal_point(text)};
    default: {
        std::string message = shown + " is not a number";
        const std::optional<std::string> fixed = with_decimal_point(text);
        // Reached by a field such as 55,5, which as 55.5 is a number but still above the largest
        // score.
        if (fixed && judge(*fixed, Role::SCORE).check == FieldCheck::out_of_range) {
            message += "; with a decimal point, " + *fixed + ", it would still be out of range";
        }
        return {code, message + (marked_as_text_cell(text) ? TEXT_CELL_MARK : "")};
    }
    }
}

// The parameters go by what the fields are, not by where they stand: `score` is the one written
// first in the file.
std::string swapped_fields_problem(std::string_view student_number, std::string_view score)
{
    return "the score comes first: " + quoted(student_number) + " is a score and " + quoted(score) +
           " a student ID number; a record is a student ID number, then its score";
}

std::string missing_score_at_end(std::string_view text)
{
    return "the file ends after student ID number " + quoted(text) + ", which has no score";
}

// The number is compared as text, so a repeat written 01000001 is shown quoted with "(read as
// 1000001)", which lets the reader find the earlier spelling.
std::string duplicate_problem(std::string_view text, std::int32_t student_number, std::int64_t first_line)
{
    const std::string number = std::to_string(student_number);
    const std::string shown = text == number ? number : quoted(text) + " (read as " + number + ")";
    return "student ID number " + shown + " appeared before, on line " + std::to_string(first_line);
}

std::string first_appearance_note()
{
    return "first appeared here";
}

std::string zero_byte_stop_note()
{
    return "the check stops here: the field holds a 0 byte, which no text holds, and may never end";
}

std::string zero_byte_field_problem()
{
    // "0 bytes" means bytes whose value is 0, not a field without content.
    return longer_than_allowed("a field of 0 bytes") + ", which the module refuses";
}

// `records` is the count in the whole file, including those past the module's limit.
std::string capacity_problem(std::int64_t records)
{
    return "the module reads only the first " + std::to_string(grades::MAX_GRADES) + " records; this file holds " +
           std::to_string(records);
}

std::string empty_list_problem()
{
    return "the list is empty";
}

}  // namespace gradecheck
