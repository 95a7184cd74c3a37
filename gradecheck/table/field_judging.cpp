#include "table/field_judging.hpp"

#include <algorithm>
#include <string>

namespace gradecheck {
namespace {

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

using grades::FieldCheck;

class OneRecord final : public grades::RecordVisitor {
public:
    explicit OneRecord(Role role) : role_(role) {}

    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        judgment = judgment_of(record, role_);
        return grades::Visit::stop;
    }

    // A text held in memory ends: it is judged whole.
    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }

    Judgment judgment;

private:
    Role role_;
};

}  // namespace

Judgment judge(std::string_view text, Role role)
{
    if (text.empty()) {
        return {FieldCheck::missing, 0, 0.0f};
    }
    // The text in a record whose other field is valid.
    std::string record;
    if (role == Role::STUDENT_NUMBER) {
        record.append(text).append(" 1");
    } else {
        record.append(std::to_string(grades::MIN_STUDENT_NUMBER)).append(" ").append(text);
    }
    OneRecord one(role);
    static_cast<void>(grades::check_grade_bytes(record, one));  // stopped at the one record
    return one.judgment;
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

bool is_digits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool is_digit_led(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '.') {
        text.remove_prefix(1);
    }
    return !text.empty() && is_digit(text.front());
}

}  // namespace gradecheck
