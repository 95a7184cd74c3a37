#pragma once

#include "base/assert.hpp"
#include "base/byte_scan.hpp"
#include "base/record_rules.hpp"
#include "grades/list_outcome.hpp"
#include "reading/list_scanner.hpp"
#include "reading/record_loop.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

namespace grades::internal {

// Stores the records of a list file as read_grades does: in file order, up to
// the list's capacity, stopping at the first that cannot be read or is
// invalid. The capacity is MAX_GRADES, or less when either span is shorter; a
// list of capacity 0 is full before its first record.
class ListReader {
public:
    ListReader(std::span<float> scores, std::span<std::int32_t> student_numbers)
        : store_(scores, student_numbers), scanner_(store_)
    {
    }

    // As ListScanner::feed and finish. Once the list is full, the rest of the
    // piece at hand tells what the input held past it; nothing more is read.
    bool feed(std::span<const char> piece, bool is_last)
    {
        if (store_.outcome.status == ReadStatus::capacity_reached) {  // a list with no entry
            note_rest(piece.data(), piece, is_last);
            return false;
        }
        if (scanner_.feed(piece, is_last)) {
            return true;
        }
        if (store_.outcome.status == ReadStatus::capacity_reached) {
            note_rest(scanner_.last_scanned(), piece, is_last);
        }
        return false;
    }
    void finish() { scanner_.finish(); }

    // Complete once the scan has ended.
    const ReadOutcome& outcome() const { return store_.outcome; }

private:
    void note_rest(const char* from, std::span<const char> piece, bool is_last)
    {
        const char* const end = piece.data() + piece.size();
        if (skip_blanks(from, end) != end) {
            store_.outcome.rest = Rest::more;
        } else if (!is_last) {
            store_.outcome.rest = Rest::unknown;
        }
    }

    class RecordStore {
    public:
        static constexpr bool SKIPS_LONG_FIELDS = false;

        RecordStore(std::span<float> scores, std::span<std::int32_t> student_numbers)
            : scores_(scores.data()),
              student_numbers_(student_numbers.data()),
              capacity_(static_cast<std::int32_t>(
                  std::min({scores.size(), student_numbers.size(), static_cast<std::size_t>(MAX_GRADES)})))
        {
            constexpr auto LARGEST = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
            outcome.storage_size =
                static_cast<std::int32_t>(std::min({scores.size(), student_numbers.size(), LARGEST}));
            if (capacity_ == 0) {
                outcome.status = ReadStatus::capacity_reached;
            }
        }

        template <class Scanner>
        bool student_number(const Field& field, const ParsedInteger& number, Scanner& scanner)
        {
            student_number_ = number;
            if (number.kind == ParsedInteger::Kind::IN_RANGE && is_valid_student_number(number.value)) [[likely]] {
                return true;
            }
            // An invalid number is reported once its score is read, when the
            // field's bytes may be gone: its text is kept now.
            outcome.field.text.assign(field.text);
            if (number.kind == ParsedInteger::Kind::NOT_AN_INTEGER) {
                return fail(ReadStatus::unreadable_student_number, unreadable(field), scanner.position(field));
            }
            return true;
        }

        template <class Scanner>
        bool score(const Field& field, std::optional<float> score, Scanner& scanner)
        {
            if (!score) {
                outcome.field.text.assign(field.text);
                return fail(ReadStatus::unreadable_score, unreadable(field), scanner.position(field));
            }
            if (student_number_.kind != ParsedInteger::Kind::IN_RANGE ||
                !is_valid_student_number(student_number_.value)) {
                outcome.student_number = student_number_.value;
                const bool beyond_32_bits = student_number_.kind == ParsedInteger::Kind::OUT_OF_RANGE;
                return fail(ReadStatus::invalid_student_number,
                            beyond_32_bits ? FieldCheck::beyond_32_bits : FieldCheck::below_minimum,
                            scanner.student_number_position());
            }
            if (!is_valid_score(*score)) {
                outcome.student_number = student_number_.value;
                outcome.score = *score;
                outcome.field.text.assign(field.text);
                return fail(ReadStatus::invalid_score, FieldCheck::out_of_range, scanner.position(field));
            }
            store(student_number_.value, *score);
            return outcome.status != ReadStatus::capacity_reached;
        }

        RecordSlots plain_slots() const
        {
            GRADES_ASSERT(outcome.records_stored < capacity_);
            const auto stored = static_cast<std::size_t>(outcome.records_stored);
            return {scores_ + stored, student_numbers_ + stored, capacity_ - outcome.records_stored};
        }

        // Counts records stored in the slots; the list is full at its capacity.
        void took_plain_records(std::ptrdiff_t count)
        {
            outcome.records_stored += static_cast<std::int32_t>(count);
            if (outcome.records_stored == capacity_) {
                outcome.status = ReadStatus::capacity_reached;
            }
        }

        template <class Scanner>
        void end_after_student_number(Scanner& scanner)
        {
            outcome.field.text.assign({});
            fail(ReadStatus::unreadable_score, FieldCheck::missing, scanner.student_number_position());
        }

        ReadOutcome outcome;

    private:
        void store(std::int32_t student_number, float score)
        {
            const auto index = static_cast<std::size_t>(outcome.records_stored);
            student_numbers_[index] = student_number;
            scores_[index] = score;
            took_plain_records(1);
        }

        static FieldCheck unreadable(const Field& field)
        {
            return field.too_long ? FieldCheck::too_long : FieldCheck::not_a_number;
        }

        // Ends the read at the field at fault, which starts at `position`; its text is in the outcome.
        bool fail(ReadStatus status, FieldCheck check, FilePosition position)
        {
            outcome.status = status;
            outcome.record = outcome.records_stored + 1;
            outcome.field.check = check;
            outcome.field.position = position;
            return false;
        }

        float* scores_;
        std::int32_t* student_numbers_;
        std::int32_t capacity_;
        ParsedInteger student_number_;
    };

    RecordStore store_;
    ListScanner<RecordStore> scanner_;
};

}  // namespace grades::internal
