#pragma once

#include "check/file_report.hpp"
#include "check/line_pairing.hpp"
#include "check/problem_list.hpp"
#include "input/text_input.hpp"
#include "messages/messages.hpp"

#include "grades/list_outcome.hpp"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// What a file's check keeps beside its stages: the module's fields as its
// pairing takes them, the note of its encoding, and the records that come
// before it is told what the file is.
namespace gradecheck {

// A field of the module's as gradecheck's pairing takes it. Gradecheck keeps
// no bytes of a too-long field, as its pairing reports it at its first column.
inline HandedField handed(const grades::CheckedRecord& record, Role role)
{
    const grades::CheckedField& field = role == Role::STUDENT_NUMBER ? record.student_number_field : record.score_field;
    const bool too_long = field.check == grades::FieldCheck::too_long;
    return {too_long ? std::string_view{} : field.text.view(), too_long, field.position, role,
            judgment_of(record, role)};
}

// Names the file's encoding where it is UTF-16, before the problems of its text.
class EncodingNote final : public TextWatcher {
public:
    EncodingNote(const TextInput& input, ProblemList& problems) : input_(input), problems_(problems) {}

    void text(std::string_view) override
    {
        const Encoding encoding = input_.encoding()->encoding;
        if (!std::exchange(told_, true) && (encoding == Encoding::utf16_le || encoding == Encoding::utf16_be)) {
            problems_.add(make_problem(Severity::ERROR, Code::UTF_16, {1, 1, 1}, 1, utf16_problem()));
        }
    }

private:
    const TextInput& input_;
    ProblemList& problems_;
    bool told_ = false;
};

// A record, held in less room than the module hands it over in.
class HeldRecord {
public:
    explicit HeldRecord(const grades::CheckedRecord& record)
        : number_(record.number),
          student_number_(record.student_number_field),
          value_(record.student_number),
          score_(record.score_field),
          score_value_(record.score)
    {
    }

    grades::CheckedRecord checked() const
    {
        return {number_, student_number_.checked(), value_, score_.checked(), score_value_};
    }

private:
    struct Field {
        explicit Field(const grades::CheckedField& field)
            : check(field.check), position(field.position), text(field.text.view())
        {
        }
        grades::CheckedField checked() const { return {check, position, grades::FieldText(text)}; }

        grades::FieldCheck check;
        grades::FilePosition position;
        std::string text;
    };

    std::int32_t number_;
    Field student_number_;
    std::int32_t value_;
    Field score_;
    float score_value_;
};

}  // namespace gradecheck
