/*
 * Judges a single field by wrapping it in a one-record list and running the grades checker over
 * that, with a visitor that keeps the verdict for the field's role.
 */
#include "field_judging.hpp"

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
        return grades::Visit::STOP;
    }

    Judgment judgment;

private:
    Role role_;
};

}  // namespace

Judgment judge(std::string_view text, Role role)
{
    // Blanks separate fields, so an empty student number would leave the record " 1", and the
    // filler 1 would be judged in its place.
    if (text.empty()) {
        return {FieldCheck::MISSING, 0, 0.0f};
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

}  // namespace gradecheck
