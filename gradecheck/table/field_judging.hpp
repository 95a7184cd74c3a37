#pragma once

#include "grades/list_check.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How a text stands as one field of a record, judged by the module itself:
// gradecheck pairs fields on its own where the module's pairing has gone
// astray, and then needs each one judged in the role it gives it.
namespace gradecheck {

enum class Role : std::uint8_t { STUDENT_NUMBER, SCORE };

struct Judgment {
    grades::FieldCheck check = grades::FieldCheck::not_a_number;
    std::int32_t student_number = 0;  // for VALID and BELOW_MINIMUM
    float score = 0.0f;  // for VALID and OUT_OF_RANGE

    bool is_valid() const { return check == grades::FieldCheck::valid; }
};

// `text` is one field, with no blank in it; an empty one is MISSING.
Judgment judge(std::string_view text, Role role);

// The module's judgment of a field it handed over.
inline Judgment judgment_of(const grades::CheckedRecord& record, Role role)
{
    if (role == Role::STUDENT_NUMBER) {
        return {record.student_number_field.check, record.student_number, 0.0f};
    }
    return {record.score_field.check, 0, record.score};
}

// `text` with a decimal point for its decimal comma, when it has one comma
// between digits; what the module makes of it is another matter.
std::optional<std::string> with_decimal_point(std::string_view text);

// Whether `text` starts as a number does: a digit, after a sign and a point.
bool is_digit_led(std::string_view text);

// Whether `text` is a run of decimal digits and nothing else.
bool is_digits(std::string_view text);

}  // namespace gradecheck
