#include "table/field_judging.hpp"

#include "input/characters.hpp"

#include <algorithm>
#include <string>

namespace gradecheck {
namespace {

using grades::FieldCheck;

class OneRecord final : public grades::RecordVisitor {
public:
    explicit OneRecord(Role role) : role_(role) {}

    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        judgment = judgment_of(record, role_);
        return grades::Visit::stop;
    }

    Judgment judgment;

private:
    Role role_;
};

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
    OneRecord one(role);
    grades::check_grade_bytes(record, one);
    return one.judgment;
}

namespace {

class BothFields final : public grades::RecordVisitor {
public:
    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        judgment = {judgment_of(record, Role::STUDENT_NUMBER), judgment_of(record, Role::SCORE)};
        return grades::Visit::stop;
    }

    RecordJudgment judgment;
};

}  // namespace

RecordJudgment judge_record(std::string_view student_number, std::string_view score)
{
    if (student_number.empty() || score.empty() || holds_blank(student_number) || holds_blank(score)) {
        return {judge(student_number, Role::STUDENT_NUMBER), judge(score, Role::SCORE)};
    }
    std::string record;
    record.reserve(student_number.size() + score.size() + 1);
    record.append(student_number).append(" ").append(score);
    BothFields both;
    grades::check_grade_bytes(record, both);
    return both.judgment;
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
