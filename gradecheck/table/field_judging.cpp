#include "table/field_judging.hpp"

#include "input/characters.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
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

// The text in a record whose other field is valid, judged by the module.
Judgment judged_in_record(std::string_view text, Role role)
{
    std::string record;
    if (role == Role::STUDENT_NUMBER) {
        record.append(text).append(" 1");
    } else {
        record.append(std::to_string(grades::MIN_STUDENT_NUMBER)).append(" ").append(text);
    }
    const RecordJudgment judgment = first_record(record);
    return role == Role::STUDENT_NUMBER ? judgment.student_number : judgment.score;
}

// The judgments of the last short texts of one role, by their text. An
// export's scores are a few values over and over, each judged once more by
// what its problem says; a student ID number is judged again by the next
// question about its line. A judgment is the same each time it is asked.
template <std::size_t SLOTS>
class RememberedJudgments {
public:
    explicit RememberedJudgments(Role role) : role_(role) {}

    Judgment judge(std::string_view text)
    {
        if (text.size() > MAX_TEXT) {
            return judged_in_record(text, role_);
        }
        Slot& slot = slots_[SLOTS == 1 ? 0 : std::hash<std::string_view>{}(text) % SLOTS];
        if (!slot.filled || slot.text() != text) {
            std::copy(text.begin(), text.end(), slot.bytes.begin());
            slot.size = static_cast<std::uint8_t>(text.size());
            slot.judgment = judged_in_record(text, role_);
            slot.filled = true;
        }
        return slot.judgment;
    }

private:
    static constexpr std::size_t MAX_TEXT = 15;
    struct Slot {
        std::array<char, MAX_TEXT> bytes{};
        std::uint8_t size = 0;
        bool filled = false;
        Judgment judgment;

        std::string_view text() const { return {bytes.data(), size}; }
    };
    Role role_;
    std::array<Slot, SLOTS> slots_{};
};

}  // namespace

Judgment judge(std::string_view text, Role role)
{
    if (text.empty()) {
        return {FieldCheck::missing, 0, 0.0f};
    }
    if (holds_blank(text)) {
        return {FieldCheck::not_a_number, 0, 0.0f};  // a number never does: a cell of text
    }
    if (role == Role::SCORE) {
        thread_local RememberedJudgments<64> scores(Role::SCORE);
        return scores.judge(text);
    }
    thread_local RememberedJudgments<1> student_number(Role::STUDENT_NUMBER);
    return student_number.judge(text);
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
