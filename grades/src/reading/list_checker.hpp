#pragma once

#include "base/record_rules.hpp"
#include "grades/list_check.hpp"
#include "reading/line_locator.hpp"
#include "reading/list_scanner.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace grades::internal {

// Judges every record of a list file and hands it to a visitor.
class ListChecker {
public:
    explicit ListChecker(RecordVisitor& visitor) : judge_(visitor), scanner_(judge_) {}

    // As ListScanner::feed and finish.
    bool feed(std::span<const char> piece, bool is_last) { return scanner_.feed(piece, is_last); }
    void finish() { scanner_.finish(); }

private:
    class RecordJudge {
    public:
        static constexpr bool SKIPS_LONG_FIELDS = true;

        explicit RecordJudge(RecordVisitor& visitor) : visitor_(visitor) {}

        template <class Scanner>
        bool student_number(const Field& field, const ParsedInteger& number, Scanner& scanner)
        {
            record_ = CheckedRecord{};
            record_.number = interface_number(++records_);
            // The field's bytes are gone once its score comes.
            const auto length =
                static_cast<std::size_t>(std::copy(field.text.begin(), field.text.end(), student_number_text_.begin()) -
                                         student_number_text_.begin());
            record_.student_number_field = {
                student_number_check(field, number), scanner.position(field), {student_number_text_.data(), length}};
            return true;
        }

        template <class Scanner>
        bool score(const Field& field, std::optional<float> score, Scanner& scanner)
        {
            record_.score_field = {score_check(field, score), scanner.position(field), field.text};
            visitor_.visit(record_);
            return true;
        }

        template <class Scanner>
        void end_after_student_number(Scanner&)
        {
            record_.score_field = {FieldCheck::MISSING, {}, {}};
            visitor_.visit(record_);
        }

    private:
        FieldCheck student_number_check(const Field& field, const ParsedInteger& parsed)
        {
            if (field.too_long) {
                return FieldCheck::TOO_LONG;
            }
            if (parsed.kind == ParsedInteger::Kind::NOT_AN_INTEGER) {
                return FieldCheck::NOT_A_NUMBER;
            }
            if (parsed.kind == ParsedInteger::Kind::OUT_OF_RANGE) {
                return FieldCheck::BEYOND_32_BITS;
            }
            record_.student_number = parsed.value;
            return is_valid_student_number(parsed.value) ? FieldCheck::VALID : FieldCheck::BELOW_MINIMUM;
        }

        FieldCheck score_check(const Field& field, std::optional<float> score)
        {
            if (!score) {
                return field.too_long ? FieldCheck::TOO_LONG : FieldCheck::NOT_A_NUMBER;
            }
            record_.score = *score;
            return is_valid_score(*score) ? FieldCheck::VALID : FieldCheck::OUT_OF_RANGE;
        }

        RecordVisitor& visitor_;
        std::int64_t records_ = 0;
        CheckedRecord record_;
        std::array<char, MAX_FIELD_LENGTH> student_number_text_{};
    };

    RecordJudge judge_;
    ListScanner<RecordJudge> scanner_;
};

}  // namespace grades::internal
