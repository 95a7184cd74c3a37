#pragma once

#include "check/line_pairing.hpp"
#include "input/text_input.hpp"

#include "grades/list_format.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fields of a file's text as the module would split and pair them, for a
// file in UTF-16, whose bytes the module reads as no list: gradecheck's
// pairing then takes these fields, from the re-encoded text, as it takes the
// module's from a file in UTF-8.
namespace gradecheck {

class TextFields final : public TextWatcher {
public:
    explicit TextFields(const TextInput& input) : input_(input) {}

    void text(std::string_view piece) override;

    // The file is known to be a list, or not: from here the fields go to
    // `pairing`, those held first; to none when it is null.
    void start(LinePairing* pairing);

    // The file ended.
    void finish();

private:
    struct Field {
        std::string text;  // its first MAX_FIELD_LENGTH + 1 bytes
        std::size_t length = 0;
        grades::FilePosition position;
        Role role = Role::STUDENT_NUMBER;
    };

    void end_field();
    void hand(const Field& field);

    const TextInput& input_;
    bool started_ = false;
    LinePairing* pairing_ = nullptr;
    std::vector<Field> held_;  // until the file is known: a few lines' worth
    std::optional<Field> open_;  // the field the text is in
    Role next_role_ = Role::STUDENT_NUMBER;
    grades::FilePosition at_{1, 1};
};

}  // namespace gradecheck
