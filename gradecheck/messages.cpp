/*
 * Builds the sentences for bad fields, repeated student numbers and lists beyond the module's
 * capacity. The check result of a field chooses its sentence, and text that is not known to be a
 * number goes through quoted(), which escapes control bytes. For a score with a comma,
 * score_problem swaps in a point and hands the result to the grade checker as a list of one
 * record, so a spelling is suggested only if the module itself takes it for a number.
 */
#include "messages.hpp"

#include "grades/exact_format.hpp"
#include "grades/grades.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace gradecheck {
namespace {

using grades::FieldCheck;

// Whether `text` reads as a score, judged by the module itself.
bool reads_as_score(std::string_view text)
{
    struct ScoreJudge : grades::RecordVisitor {
        grades::Visit visit(const grades::CheckedRecord& record) override
        {
            // A number out of range counts too: "12,5" becomes 12.5, which is above 10 but still
            // shows that the comma was the trouble.
            is_number =
                record.score_field.check == FieldCheck::VALID || record.score_field.check == FieldCheck::OUT_OF_RANGE;
            return grades::Visit::GO_ON;
        }
        bool is_number = false;
    } judge;
    // The leading 0 fills the student number's place, so that `text` lands in the score field; the
    // judge does not look at how the 0 is checked.
    const std::string record = "0 " + std::string(text);
    grades::check_grade_bytes(record, judge);
    return judge.is_number;
}

std::string with_comma_as_point(std::string_view text)
{
    std::string changed(text);
    std::replace(changed.begin(), changed.end(), ',', '.');
    return changed;
}

std::string longer_than_allowed(const char* what)
{
    return std::string(what) + " is longer than " + std::to_string(grades::MAX_FIELD_LENGTH) + " characters";
}

}  // namespace

std::string quoted(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass for control bytes
        // below; as unsigned values they are copied unchanged, which keeps UTF-8 text whole.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            constexpr std::array<char, 16> HEX = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                  '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
            // The high half of the byte comes first: a tab, 0x09, becomes \x09 and an escape,
            // 0x1B, becomes \x1B.
            out += "\\x";
            out += HEX[byte >> 4];
            out += HEX[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string student_number_problem(const grades::CheckedField& field)
{
    switch (field.check) {
    case FieldCheck::TOO_LONG:
        return longer_than_allowed("student ID number");
    case FieldCheck::BELOW_MINIMUM:
        return "student ID number " + std::string(field.text.view()) + " is below " +
               std::to_string(grades::MIN_STUDENT_NUMBER);
    case FieldCheck::BEYOND_32_BITS:
        return "student ID number " + quoted(field.text.view()) + " is beyond 32 bits (the largest is 2147483647)";
    default: {
        std::string message = "student ID number " + quoted(field.text.view()) + " is not a whole number";
        // "12.5" and "1,234" get this hint, "12a" does not.
        if (field.text.view().find_first_of(".,") != std::string_view::npos) {
            message += "; it is written with digits only";
        }
        return message;
    }
    }
}

std::string score_problem(const grades::CheckedField& field, float score)
{
    switch (field.check) {
    case FieldCheck::TOO_LONG:
        return longer_than_allowed("score");
    case FieldCheck::OUT_OF_RANGE: {
        const grades::FormattedNumber value = grades::format_exponent(score);
        const std::string shown(value.view());
        // The value is known to be out of range, so comparing it with 0 tells which end it passed:
        // 12.5 is above 10, while 0 and -1 are not greater than 0.
        return "score " + shown + (score > 0.0f ? " is above 10" : " is not greater than 0");
    }
    default: {
        std::string message = "score " + quoted(field.text.view()) + " is not a number";
        // "7,5" gets the hint because 7.5 reads as a score; "a,b" holds a comma too but is no
        // number either way.
        if (field.text.view().find(',') != std::string_view::npos &&
            reads_as_score(with_comma_as_point(field.text.view()))) {
            message += "; a decimal point is needed: " + with_comma_as_point(field.text.view());
        }
        return message;
    }
    }
}

std::string missing_score_problem(const grades::CheckedField& student_number_field)
{
    // A number below the minimum is still a number and is shown bare; other text is quoted and
    // escaped.
    const bool is_number =
        student_number_field.check == FieldCheck::VALID || student_number_field.check == FieldCheck::BELOW_MINIMUM;
    const std::string shown =
        is_number ? std::string(student_number_field.text.view()) : quoted(student_number_field.text.view());
    return "the file ends after student ID number " + shown + ", which has no score";
}

std::string duplicate_problem(std::int32_t student_number, std::int64_t first_line)
{
    return "student ID number " + std::to_string(student_number) + " appeared before, on line " +
           std::to_string(first_line);
}

std::string capacity_problem(std::int64_t records)
{
    // `records` has to be the total of the whole file, so the sentence can be built only after the
    // walk.
    return "the module reads only the first " + std::to_string(grades::MAX_GRADES) + " records; this file holds " +
           std::to_string(records);
}

}  // namespace gradecheck
