#pragma once

#include "base/record_rules.hpp"
#include "grades/list_reading.hpp"
#include "reading/list_scanner.hpp"
#include "reading/record_loop.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace grades::internal {

// Stores the records of a list file as read_grades does: in file order, up to
// MAX_GRADES of them, stopping at the first that cannot be read or is invalid.
class ListReader {
public:
    ListReader(Scores scores, StudentNumbers student_numbers) : store_(scores, student_numbers), scanner_(store_) {}

    // As ListScanner::feed and finish.
    bool feed(std::span<const char> piece, bool is_last) { return scanner_.feed(piece, is_last); }
    void finish() { scanner_.finish(); }

    // Complete once the scan has ended.
    ReadOutcome outcome() const
    {
        ReadOutcome outcome = store_.outcome;
        outcome.count = outcome.succeeded() ? outcome.stored : 0;
        return outcome;
    }

private:
    class RecordStore {
    public:
        static constexpr bool SKIPS_LONG_FIELDS = false;

        RecordStore(Scores scores, StudentNumbers student_numbers)
            : scores_(scores.data()), student_numbers_(student_numbers.data())
        {
        }

        template <class Scanner>
        bool student_number(const Field& field, const ParsedInteger& number, Scanner& scanner)
        {
            student_number_ = number;
            if (number.kind == ParsedInteger::Kind::NOT_AN_INTEGER) {
                return fail_unreadable(
                    field.too_long ? UnreadableField::STUDENT_NUMBER_TOO_LONG : UnreadableField::STUDENT_NUMBER,
                    scanner.position(field));
            }
            if (student_number_.kind == ParsedInteger::Kind::OUT_OF_RANGE) {
                // The field's bytes are gone once its score comes.
                wide_student_number_length_ = static_cast<std::size_t>(
                    std::copy(field.text.begin(), field.text.end(), wide_student_number_.begin()) -
                    wide_student_number_.begin());
            }
            return true;
        }

        template <class Scanner>
        bool score(const Field& field, std::optional<float> score, Scanner& scanner)
        {
            if (!score) {
                return fail_unreadable(field.too_long ? UnreadableField::SCORE_TOO_LONG : UnreadableField::SCORE,
                                       scanner.position(field));
            }
            if (student_number_.kind != ParsedInteger::Kind::IN_RANGE ||
                !is_valid_student_number(student_number_.value)) {
                outcome.student_number = student_number_.value;
                if (student_number_.kind == ParsedInteger::Kind::OUT_OF_RANGE) {
                    outcome.set_student_number_text({wide_student_number_.data(), wide_student_number_length_});
                }
                return fail(ReadStatus::INVALID_STUDENT_NUMBER, scanner.student_number_position());
            }
            if (!is_valid_score(*score)) {
                outcome.student_number = student_number_.value;
                outcome.score = *score;
                return fail(ReadStatus::INVALID_SCORE, scanner.position(field));
            }
            store(student_number_.value, *score);
            return outcome.status != ReadStatus::CAPACITY_REACHED;
        }

        RecordSlots plain_slots() const
        {
            const auto stored = static_cast<std::size_t>(outcome.stored);
            return {scores_ + stored, student_numbers_ + stored, MAX_GRADES - outcome.stored};
        }

        // Counts records stored in the slots; the list is full at MAX_GRADES.
        void took_plain_records(std::ptrdiff_t count)
        {
            outcome.stored += static_cast<std::int32_t>(count);
            if (outcome.stored == MAX_GRADES) {
                outcome.status = ReadStatus::CAPACITY_REACHED;
            }
        }

        template <class Scanner>
        void end_after_student_number(Scanner& scanner)
        {
            fail_unreadable(UnreadableField::MISSING_SCORE, scanner.student_number_position());
        }

        ReadOutcome outcome;

    private:
        void store(std::int32_t student_number, float score)
        {
            const auto index = static_cast<std::size_t>(outcome.stored);
            student_numbers_[index] = student_number;
            scores_[index] = score;
            took_plain_records(1);
        }

        bool fail(ReadStatus status, FilePosition position)
        {
            outcome.status = status;
            outcome.record = outcome.stored + 1;
            outcome.position = position;
            return false;
        }

        bool fail_unreadable(UnreadableField field, FilePosition position)
        {
            outcome.unreadable = field;
            return fail(ReadStatus::UNREADABLE_RECORD, position);
        }

        float* scores_;
        std::int32_t* student_numbers_;
        ParsedInteger student_number_;
        std::array<char, MAX_FIELD_LENGTH> wide_student_number_{};
        std::size_t wide_student_number_length_ = 0;
    };

    // Valid records of the common forms go through the record loop: if a
    // change to either side's signatures broke this, reading would still
    // work, field by field, only slower.
    static_assert(RecordStoringHandler<RecordStore, ListScanner<RecordStore>>, "the reader takes the record loop");

    RecordStore store_;
    ListScanner<RecordStore> scanner_;
};

}  // namespace grades::internal
