/*
 * Cuts re-encoded text at blanks into fields that take turns as student number and score. Fields
 * that end before start() queue in held_; start() hands them on in order, and later ones go
 * straight to the pairing. finish() must come last, since a field with no blank after it is still
 * open.
 */
#include "check/text_fields.hpp"

#include "input/characters.hpp"

#include <utility>

namespace gradecheck {

void TextFields::text(std::string_view piece)
{
    const Encoding encoding = input_.encoding()->encoding;
    if ((started_ && pairing_ == nullptr) || (encoding != Encoding::utf16_le && encoding != Encoding::utf16_be)) {
        return;
    }
    for (const char c : piece) {
        if (is_blank(c)) {
            end_field();
        } else {
            if (!open_) {
                open_ = Field{{}, 0, at_, next_role_};
            }
            // The length goes on counting past what is stored, so hand() can tell a field is too
            // long without its whole text.
            if (open_->text.size() <= grades::MAX_FIELD_LENGTH) {
                open_->text.push_back(c);
            }
            ++open_->length;
        }
        if (c == '\n') {
            at_ = {at_.line + 1, 1};
        } else {
            ++at_.column;
        }
    }
}

void TextFields::end_field()
{
    if (!open_) {
        return;
    }
    // The turn carries over line ends: a number alone on its line makes the next line's first
    // field a score.
    next_role_ = open_->role == Role::STUDENT_NUMBER ? Role::SCORE : Role::STUDENT_NUMBER;
    if (started_) {
        hand(*open_);
    } else {
        held_.push_back(std::move(*open_));
    }
    open_.reset();
}

void TextFields::start(LinePairing* pairing)
{
    started_ = true;
    pairing_ = pairing;
    for (const Field& field : std::exchange(held_, {})) {
        hand(field);
    }
}

void TextFields::finish()
{
    end_field();
}

void TextFields::hand(const Field& field)
{
    if (pairing_ == nullptr) {
        return;
    }
    const bool too_long = field.length > grades::MAX_FIELD_LENGTH;
    const Judgment judgment =
        too_long ? Judgment{grades::FieldCheck::too_long, 0, 0.0f} : judge(field.text, field.role);
    pairing_->take(
        {too_long ? std::string_view{} : std::string_view(field.text), too_long, field.position, field.role, judgment});
}

}  // namespace gradecheck
