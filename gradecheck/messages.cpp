#include "messages.hpp"

#include "export_shapes.hpp"
#include "list_fixing.hpp"
#include "utf8.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace gradecheck {
namespace {

using grades::FieldCheck;

constexpr std::array<char, 16> HEX = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

std::string hex_byte(unsigned char byte)
{
    const auto upper = [](char c) { return c >= 'a' ? static_cast<char>(c - 'a' + 'A') : c; };
    return {'\\', 'x', upper(HEX[byte >> 4]), upper(HEX[byte & 0xF])};
}

std::string code_point_name(char32_t code_point)
{
    std::string name = "U+";
    for (int shift = 12; shift >= 0; shift -= 4) {
        name += static_cast<char>(std::toupper(HEX[(code_point >> shift) & 0xF]));
    }
    return name;
}

std::string escaped_code_point(char32_t code_point)
{
    std::string text = "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        text += HEX[(code_point >> shift) & 0xF];
    }
    return text;
}

std::string shortest_double(double value)
{
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), result.ptr};
}

const std::string& max_score_text()
{
    static const std::string text = shortest_double(grades::MAX_SCORE);
    return text;
}

std::string longer_than_allowed(const char* what)
{
    return std::string(what) + " is longer than " + std::to_string(grades::MAX_FIELD_LENGTH) + " characters";
}

// " (read as VALUE)" where the module's value is written otherwise than `text`.
std::string read_as(std::string_view text, const std::string& value)
{
    return text == value ? "" : " (read as " + value + ")";
}

bool is_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A whole number just above the largest score, as a score missing its point
// is: 55 for 5.5, up to ten times the largest score.
std::optional<std::string> with_point_before_last_digit(std::string_view text, float score)
{
    const double value = score;
    if (!is_digits(text) || value <= grades::MAX_SCORE || value > 10 * grades::MAX_SCORE) {
        return std::nullopt;
    }
    std::string with_point(text);
    with_point.insert(with_point.size() - 1, ".");
    return judge(with_point, Role::SCORE).is_valid() ? std::optional(with_point) : std::nullopt;
}

std::string blank_name(char32_t blank)
{
    switch (blank) {
    case 0x00A0:
        return "no-break space";
    case 0x2007:
        return "figure space";
    case 0x2009:
        return "thin space";
    case 0x200B:
        return "zero-width space";
    case 0x202F:
        return "narrow no-break space";
    case 0x2060:
        return "word joiner";
    case 0x3000:
        return "ideographic space";
    case 0xFEFF:
        return "zero-width no-break space";
    default:
        return "a Unicode space";
    }
}

std::string next_field_as_score(const BrokenLine& broken)
{
    return "the next field, " + quoted(broken.next) + " on line " + std::to_string(broken.next_line) + ", as its score";
}

// What the module makes of the line's last cell, after "; ".
std::string module_reading(const BrokenLine& broken, bool last_is_student_number)
{
    if (!broken.module_in_step) {
        return "";
    }
    if (broken.at_end) {
        return last_is_student_number ? "; the file ends there, without its score"
                                      : "; the module reads it as a student ID number, and the file ends there";
    }
    if (last_is_student_number) {
        return "; the module reads " + next_field_as_score(broken);
    }
    return "; the module reads " + quoted(broken.last) + " as a student ID number, and " + next_field_as_score(broken);
}

}  // namespace

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    while (!text.empty()) {
        const char c = text.front();
        const auto byte = static_cast<unsigned char>(c);
        std::size_t length = 1;
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += hex_byte(byte);
        } else if (byte >= 0x80) {
            const utf8::Decoded decoded = utf8::decode(text);
            if (decoded.length == 0) {
                out += hex_byte(byte);
            } else if (utf8::is_invisible(decoded.code_point)) {
                out += escaped_code_point(decoded.code_point);
                length = decoded.length;
            } else {
                out.append(text.data(), decoded.length);
                length = decoded.length;
            }
        } else {
            out += c;
        }
        text.remove_prefix(length);
    }
    return out + "\"";
}

std::string shortest(float value)
{
    if (std::isnan(value)) {
        return "nan";
    }
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value);
    return {text.data(), result.ptr};
}

Message student_number_problem(std::string_view text, const Judgment& judgment)
{
    const std::string shown = "student ID number " + quoted(text);
    switch (judgment.check) {
    case FieldCheck::TOO_LONG:
        return {Code::TOO_LONG, longer_than_allowed("student ID number")};
    case FieldCheck::BELOW_MINIMUM:
        return {Code::BELOW_MINIMUM, shown + " is below " + std::to_string(grades::MIN_STUDENT_NUMBER) +
                                         read_as(text, std::to_string(judgment.student_number))};
    case FieldCheck::BEYOND_32_BITS:
        return {Code::BEYOND_32_BITS, shown + " is beyond 32 bits (the largest is " +
                                          std::to_string(std::numeric_limits<std::int32_t>::max()) + ")"};
    default: {
        std::string message = shown + " is not a whole number";
        const bool digits_and_marks =
            is_digit_led(text) && text.find_first_not_of("0123456789.,") == std::string_view::npos;
        if (digits_and_marks && text.find_first_of(".,") != std::string_view::npos &&
            !judge(text, Role::SCORE).is_valid()) {
            message += "; it is written with digits only";
        }
        return {Code::NOT_A_NUMBER, message};
    }
    }
}

Message score_problem(std::string_view text, const Judgment& judgment)
{
    const std::string shown = "score " + quoted(text);
    switch (judgment.check) {
    case FieldCheck::TOO_LONG:
        return {Code::TOO_LONG, longer_than_allowed("score")};
    case FieldCheck::OUT_OF_RANGE: {
        const double value = judgment.score;
        std::string message = shown + (value > 0.0 ? " is above " + max_score_text() : " is not greater than 0") +
                              read_as(text, shortest(judgment.score));
        if (const std::optional<std::string> fixed = with_point_before_last_digit(text, judgment.score)) {
            message += "; is a decimal point missing: " + *fixed + "?";
        } else if (judge(text, Role::STUDENT_NUMBER).is_valid()) {
            message += "; it reads as a student ID number: a score is probably missing before it";
        }
        return {Code::OUT_OF_RANGE, message};
    }
    default: {
        std::string message = shown + " is not a number";
        if (const std::optional<std::string> fixed = with_decimal_point(text)) {
            const Judgment fixed_judgment = judge(*fixed, Role::SCORE);
            if (fixed_judgment.is_valid()) {
                return {Code::DECIMAL_COMMA, message + "; a decimal point is needed: " + *fixed};
            }
            if (fixed_judgment.check == FieldCheck::OUT_OF_RANGE) {
                message += "; with a decimal point, " + *fixed + ", it would still be out of range";
            }
        }
        return {Code::NOT_A_NUMBER, message};
    }
    }
}

std::string swapped_fields_problem(std::string_view student_number, std::string_view score)
{
    return "the score comes first: " + quoted(student_number) + " is a score and " + quoted(score) +
           " a student ID number; a record is a student ID number, then its score";
}

std::string missing_score_at_end(std::string_view text)
{
    return "the file ends after student ID number " + quoted(text) + ", which has no score";
}

std::string broken_line_problem(const BrokenLine& b)
{
    const std::string line = "line " + std::to_string(b.line);
    switch (b.kind) {
    case Code::MISSING_SCORE:
        if (b.cells == 1) {
            return line + " holds only a student ID number, " + quoted(b.last) + module_reading(b, true);
        }
        if (b.cells == 3) {
            return line + " holds a record and then student ID number " + quoted(b.last) + " without its score" +
                   module_reading(b, true);
        }
        return "student ID number " + quoted(b.last) + " ends " + line + " without its score" + module_reading(b, true);
    case Code::MISSING_STUDENT_NUMBER:
        return line + " holds only a score, " + quoted(b.last) + ", without its student ID number" +
               module_reading(b, false);
    case Code::SPLIT_STUDENT_NUMBER: {
        std::string message = line + " holds 3 fields, " + quoted(b.first[0]) + " " + quoted(b.first[1]) + " " +
                              quoted(b.first[2]) + ", where a record has two: is it student ID number " +
                              std::string(b.first[0]) + std::string(b.first[1]) + ", typed with a blank in it?";
        if (b.module_in_step) {
            message += " The module reads " + quoted(b.first[0]) + " as a student ID number and " + quoted(b.first[1]) +
                       " as its score";
        }
        return message;
    }
    case Code::EXTRA_FIELD:
        if (b.extra_first) {
            return line + " holds 3 fields, one more than a record: " + quoted(b.first[0]) +
                   " comes before student ID number " + quoted(b.first[1]);
        }
        return line + " holds 3 fields, one more than a record" + module_reading(b, false);
    default:
        if (b.cells == 1) {
            return line + " holds one field, " + quoted(b.last) + ", where a record has two" + module_reading(b, false);
        }
        if (b.cells == 3) {
            return line + " holds 3 fields where a record has two" + module_reading(b, false);
        }
        return line + " ends with " + quoted(b.last) + ", a field without its pair" + module_reading(b, false);
    }
}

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

std::string capacity_problem(std::int64_t records)
{
    return "the module reads only the first " + std::to_string(grades::MAX_GRADES) + " records; this file holds " +
           std::to_string(records);
}

std::string empty_list_problem()
{
    return "the list is empty";
}

std::string byte_order_mark_problem()
{
    return "the file starts with a byte order mark, U+FEFF, which the module reads as part of the first field; save "
           "the file without one";
}

std::string separator_problem(char separator)
{
    return std::string("fields are separated by '") + separator + "'; a list file separates them with blanks";
}

std::string quoted_field_problem(std::string_view content)
{
    return "field " + quoted(content) + " is written in quotes, which the module reads as part of it";
}

std::string non_ascii_blank_problem(std::string_view field, char32_t blank, bool between_parts)
{
    const std::string named = code_point_name(blank) + " (" + blank_name(blank) + ")";
    if (between_parts) {
        return "field " + quoted(field) + " holds " + named +
               " between two fields; the module does not take it for a blank and reads one field";
    }
    return "field " + quoted(field) + " holds " + named + ", which the module reads as part of the field";
}

std::string header_row_problem()
{
    return "line 1 holds no number, as a header row does; a list file holds records only";
}

std::string empty_cell_problem(char separator)
{
    return std::string("an empty cell between two '") + separator + "': a field is missing";
}

std::string system_reason(const std::error_code& error, Access access)
{
    const std::error_condition condition = error.default_error_condition();
    if (condition == std::errc::no_such_file_or_directory) {
        return access == Access::READING ? "no such file" : "no such directory";
    }
    if (condition == std::errc::is_a_directory) {
        return "it is a directory";
    }
    if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted) {
        return "permission denied";
    }
    if (condition == std::errc::not_a_directory) {
        return "a part of the path is no directory";
    }
    if (condition == std::errc::no_space_on_device) {
        return "the disk is full";
    }
    if (condition == std::errc::read_only_file_system) {
        return "the file system is read-only";
    }
    if (condition == std::errc::filename_too_long) {
        return "the name is too long";
    }
    if (condition == std::errc::too_many_files_open || condition == std::errc::too_many_files_open_in_system) {
        return "too many files are open";
    }
    if (condition == std::errc::io_error) {
        return "the device reports an error";
    }
    return "system error " + std::to_string(error.value());
}

namespace {

std::string file_reason(const grades::FileError& error)
{
    switch (error.reason) {
    case grades::FileReason::NO_SUCH_FILE:
        return "no such file";
    case grades::FileReason::IS_A_DIRECTORY:
        return "it is a directory";
    case grades::FileReason::PERMISSION_DENIED:
        return "permission denied";
    case grades::FileReason::NONE:
    case grades::FileReason::OTHER:
        break;
    }
    return system_reason(error.error_code(), Access::READING);
}

}  // namespace

std::string open_failure(const grades::FileError& error)
{
    return "cannot open: " + file_reason(error);
}

std::string read_failure(const grades::FileError& error)
{
    return "cannot read it to its end: " + file_reason(error);
}

std::string fix_summary(const FixCounts& counts, const std::string& target)
{
    std::string done;
    const auto add = [&](std::int64_t count, const std::string& what) {
        if (count > 0) {
            done += (done.empty() ? "" : ", ") + what;
        }
    };
    const auto counted = [](std::int64_t count, const char* thing) {
        return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
    };
    add(counts.byte_order_marks, "byte order mark removed");
    add(counts.header_rows, "header row removed");
    add(counts.separated_lines, "separators made blanks on " + counted(counts.separated_lines, "line"));
    add(counts.quoted_fields, "quotes removed around " + counted(counts.quoted_fields, "field"));
    add(counts.non_ascii_blanks, "non-ASCII blanks made blanks on " + counted(counts.non_ascii_blanks, "line"));
    add(counts.decimal_commas, counted(counts.decimal_commas, "decimal comma") + " made points");
    return "wrote " + target + ": " + (done.empty() ? "nothing has one certain fix; the same bytes" : done);
}

std::string repeated_on(std::int64_t more_lines)
{
    return " (and on " + std::to_string(more_lines) + (more_lines == 1 ? " more line)" : " more lines)");
}

}  // namespace gradecheck
