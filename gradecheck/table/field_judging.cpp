#include "table/field_judging.hpp"

#include "input/characters.hpp"

#include <algorithm>
#include <string>

namespace gradecheck {
namespace {

using grades::FieldCheck;

// Judges the first record of a text held in memory, and stops there.
class FirstRecord final : public grades::RecordVisitor {
public:
    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        judgment = {judgment_of(record, Role::STUDENT_NUMBER), judgment_of(record, Role::SCORE)};
        return grades::Visit::stop;
    }

    // A text held in memory ends: it is judged whole.
    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }

    RecordJudgment judgment;
};

RecordJudgment first_record(std::string_view text)
{
    FirstRecord first;
    static_cast<void>(grades::check_grade_bytes(text, first));  // stopped at the one record
    return first.judgment;
}

bool holds_blank(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), is_blank);
}

}  // namespace

Judgment judge(std::string_view text, Role role)
{
    if (text.empty()) {
        return {FieldCheck::missing, 0, 0.0f};
    }
    if (holds_blank(text)) {
        return {FieldCheck::not_a_number, 0, 0.0f};  // a number never does: a cell of text
    }
    // The text in a record whose other field is valid.
    std::string record;
    if (role == Role::STUDENT_NUMBER) {
        record.append(text).append(" 1");
    } else {
        record.append(std::to_string(grades::MIN_STUDENT_NUMBER)).append(" ").append(text);
    }
    const RecordJudgment judgment = first_record(record);
    return role == Role::STUDENT_NUMBER ? judgment.student_number : judgment.score;
}

RecordJudgment judge_record(std::string_view student_number, std::string_view score)
{
    if (student_number.empty() || score.empty() || holds_blank(student_number) || holds_blank(score)) {
        return {judge(student_number, Role::STUDENT_NUMBER), judge(score, Role::SCORE)};
    }
    std::string record;
    record.reserve(student_number.size() + score.size() + 1);
    record.append(student_number).append(" ").append(score);
    return first_record(record);
}

std::optional<std::string> with_decimal_point(std::string_view text)
{
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 == text.size() ||
        text.find(',', comma + 1) != std::string_view::npos || !is_digit(text[comma - 1]) ||
        !is_digit(text[comma + 1])) {
        return std::nullopt;
    }
    std::string fixed(text);
    fixed[comma] = '.';
    return fixed;
}

}  // namespace gradecheck
