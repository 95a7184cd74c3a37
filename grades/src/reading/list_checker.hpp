#pragma once

#include "base/record_rules.hpp"
#include "grades/list_outcome.hpp"
#include "reading/check_loop.hpp"
#include "reading/line_locator.hpp"
#include "reading/list_scanner.hpp"
#include "reading/record_loop.hpp"

#include <cstdint>
#include <optional>
#include <span>

namespace grades::internal {

// Judges every record of a list file and hands it to a visitor, until the
// input ends or the visitor stops it.
class ListChecker {
public:
    explicit ListChecker(RecordVisitor& visitor, InputWatcher* watcher = nullptr)
        : judge_(visitor), scanner_(judge_), watcher_(watcher)
    {
    }

    // As ListScanner::feed and finish; the watcher sees each piece first.
    bool feed(std::span<const char> piece, bool is_last)
    {
        if (watcher_ != nullptr) {
            watcher_->watch({piece.data(), piece.size()});
        }
        return scanner_.feed(piece, is_last);
    }
    void finish() { scanner_.finish(); }

    // Whether the visitor asked to stop.
    bool stopped() const { return judge_.stopped(); }

private:
    class RecordJudge {
    public:
        // Makes the scanner run on to the blank that ends a too-long field, so that its tail is
        // not taken for the next field and later records stay correctly paired.
        static constexpr bool SKIPS_LONG_FIELDS = true;

        explicit RecordJudge(RecordVisitor& visitor) : visitor_(visitor) {}

        bool stopped() const { return stopped_; }

        // The record is filled field by field in place: it holds both fields'
        // texts, too large to build anew for every record.
        template <class Scanner>
        bool student_number(const Field& field, const ParsedInteger& number, Scanner& scanner)
        {
            record_.number = interface_number(++records_);
            CheckedField& checked = record_.student_number_field;
            checked.check = student_number_check(field, number);
            checked.position = scanner.position(field);
            checked.text.assign(field.text);
            // True even for an invalid number: the score is still to come, and the visitor judges
            // only whole records.
            return true;
        }

        template <class Scanner>
        bool score(const Field& field, std::optional<float> score, Scanner& scanner)
        {
            CheckedField& checked = record_.score_field;
            checked.check = score_check(field, score);
            checked.position = scanner.position(field);
            checked.text.assign(field.text);
            return hand_over();
        }

        // Valid records of the common forms, at once, through the check's loop.
        PlainRun check_plain_records(const char* next, const char* end, PieceStart piece, LineMark& lines)
        {
            PlainChecking checking{visitor_, record_, records_, lines};
            const PlainRun run = internal::check_plain_records(next, end, piece, checking);
            // Written back so that the next record read field by field goes on numbering from the
            // run's last one.
            records_ = checking.records;
            lines = checking.lines;
            stopped_ = run.stop == PlainRun::Stop::ENOUGH;
            return run;
        }

        template <class Scanner>
        void end_after_student_number(Scanner&)
        {
            mark_score_missing();
            hand_over();
        }

        // The record as far as it is read, shown to the visitor when its
        // too-long field passes the limit; false once the visitor asks to stop.
        template <class Scanner>
        bool passed_limit(const Field& field, bool is_score, Scanner& scanner)
        {
            CheckedField& checked = is_score ? record_.score_field : record_.student_number_field;
            checked.check = FieldCheck::too_long;
            checked.position = scanner.position(field);
            checked.text.assign(field.text);
            record_.score = 0.0f;
            if (!is_score) {
                record_.number = interface_number(records_ + 1);
                record_.student_number = 0;
                mark_score_missing();
            }
            stopped_ = visitor_.visit_too_long_field(record_) == Visit::stop;
            return !stopped_;
        }

    private:
        // Where a missing score would be: the reader names its student number.
        void mark_score_missing()
        {
            CheckedField& checked = record_.score_field;
            checked.check = FieldCheck::missing;
            checked.position = record_.student_number_field.position;
            checked.text.assign({});
            record_.score = 0.0f;
        }

        // False once the visitor asks to stop.
        bool hand_over()
        {
            stopped_ = visitor_.visit(record_) == Visit::stop;
            return !stopped_;
        }

        FieldCheck student_number_check(const Field& field, const ParsedInteger& parsed)
        {
            record_.student_number = 0;
            if (field.too_long) {
                return FieldCheck::too_long;
            }
            if (parsed.kind == ParsedInteger::Kind::NOT_AN_INTEGER) {
                return FieldCheck::not_a_number;
            }
            if (parsed.kind == ParsedInteger::Kind::OUT_OF_RANGE) {
                return FieldCheck::beyond_32_bits;
            }
            record_.student_number = parsed.value;
            return is_valid_student_number(parsed.value) ? FieldCheck::valid : FieldCheck::below_minimum;
        }

        FieldCheck score_check(const Field& field, std::optional<float> score)
        {
            record_.score = 0.0f;
            if (!score) {
                return field.too_long ? FieldCheck::too_long : FieldCheck::not_a_number;
            }
            record_.score = *score;
            return is_valid_score(*score) ? FieldCheck::valid : FieldCheck::out_of_range;
        }

        RecordVisitor& visitor_;
        bool stopped_ = false;
        std::int64_t records_ = 0;
        CheckedRecord record_;
    };

    // Declared before scanner_, whose constructor takes a reference to it.
    RecordJudge judge_;
    ListScanner<RecordJudge> scanner_;
    InputWatcher* watcher_;
};

}  // namespace grades::internal
