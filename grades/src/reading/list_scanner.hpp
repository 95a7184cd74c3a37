#pragma once

#include "base/byte_scan.hpp"
#include "grades/list_format.hpp"
#include "numbers_in/common_forms.hpp"
#include "numbers_in/number_grammar.hpp"
#include "reading/field.hpp"
#include "reading/field_handler.hpp"
#include "reading/line_locator.hpp"
#include "reading/pending_field.hpp"
#include "reading/record_loop.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

// How each form of input is read, and the test that pins that path's
// agreement with the general grammar, which says what every path must give:
// - Whole records of the common forms (a student number of up to 15 digits,
//   optionally signed; blanks; an unsigned score of up to 15 digits with a
//   point and an exponent part of up to three digits, or with more digits
//   after its point) with PLAIN_SPAN bytes left in the piece, each read by
//   read_valid_plain_record (plain_record.hpp): for the reader, the record
//   loop, store_plain_records in record_loop.cpp; for the check, its loop,
//   check_plain_records in check_loop.cpp, which also counts the line ends it
//   passes. Pinned by RecordLayouts.OnePassReadingMatchesFieldByField,
//   RecordLayout.ScoresOfEveryLengthReadAsFieldByField and
//   BlankScanning.EveryByteValueAtEveryPlaceInAWordSplitsFieldsAlike, which
//   read each layout whole and a byte at a time, when only the general grammar
//   reads (list_reading_test.cpp); and for the check, with every position and
//   text, by CheckedLayouts.OnePassCheckMatchesFieldByField and
//   CheckedLists.EveryPieceSizeChecksAsByteByByte (check_loop_test.cpp).
// - A score of the common forms, with a sign too, with PLAIN_SPAN bytes left,
//   where a loop stopped at it: read_plain_decimal (common_forms.hpp) in
//   take_plain_score. Pinned by
//   WordAtATimeReading.AgreesWithTheGrammarWhateverFollows and
//   WordAtATimeReading.LongDecimalsAgreeWithTheGrammar
//   (number_parse_test.cpp).
// - Any other field (hexadecimal, infinities, NaNs, longer numbers), and every
//   field near a piece's end, across two pieces or too long: the general
//   grammar, parse_int32 and parse_binary32 (number_grammar.cpp). Pinned by
//   ScoreConversion and StudentNumberConversion (number_parse_test.cpp).
// Every path converts a decimal score with the one ladder of
// binary32_conversion.hpp, whose rungs ConversionLadder checks against the
// exact conversion (conversion_ladder_test.cpp).
namespace grades::internal {

inline constexpr auto LONGEST_FIELD = static_cast<std::ptrdiff_t>(MAX_FIELD_LENGTH);

// Splits a list file, given in pieces of any size, into fields separated by
// blanks, two fields to a record, reads each as its number, and hands both
// over to the handler (a FieldHandler), which judges them.
template <class Handler>
class ListScanner {
    static_assert(FieldHandler<Handler, ListScanner>, "a ListScanner hands its fields to a FieldHandler");

public:
    explicit ListScanner(Handler& handler) : handler_(handler) {}
    ListScanner(const ListScanner&) = delete;
    ListScanner& operator=(const ListScanner&) = delete;

    // Takes the next piece of the input, the last one when `is_last`. True
    // while the scan wants more input; false once the handler stopped it or the
    // input ended.
    bool feed(std::span<const char> piece, bool is_last)
    {
        if (stopped_) {
            return false;
        }
        const char* next = piece.data();
        const char* const end = next + piece.size();
        piece_begin_ = next;
        locator_.begin_piece(piece, piece_offset_);
        const bool goes_on = continue_pending_field(next, end) && scan(next, end);
        last_scanned_ = next;
        if (!goes_on) {
            stopped_ = true;
            return false;
        }
        if (is_last) {
            finish();
            return false;
        }
        keep_pending_positions();
        locator_.end_piece();
        piece_offset_ += static_cast<std::int64_t>(piece.size());
        return true;
    }

    // Marks the end of the input, when the last piece was not marked as such.
    void finish()
    {
        if (stopped_) {
            return;
        }
        stopped_ = true;
        if (pending_.is_open() && !hand_over(pending_.take())) {
            return;
        }
        if (awaiting_score_) {
            handler_.end_after_student_number(*this);
        }
    }

    // How far the last piece was scanned: to its end, or, where the handler
    // stopped the scan, past the last field it took.
    const char* last_scanned() const { return last_scanned_; }

    // Where a field starts, during the call that hands it over.
    FilePosition position(const Field& field)
    {
        return field.offset >= piece_offset_ ? locator_.locate(field.offset) : field.earlier_position;
    }

    // Where the current record's student number starts.
    FilePosition student_number_position()
    {
        return student_number_offset_ >= piece_offset_ ? locator_.locate(student_number_offset_)
                                                       : student_number_position_;
    }

private:
    enum class Plain { TAKEN, NOT_PLAIN, STOPPED };

    // Hands over every field that ends within [next, end); false once the handler stops.
    bool scan(const char*& next, const char* end)
    {
        for (;;) {
            // A field ends at a blank, and most often one blank follows it.
            next = skip_blanks(next != end && is_blank(*next) ? next + 1 : next, end);
            if (next == end) {
                return true;
            }
            if (end - next >= PLAIN_SPAN) {
                const Plain plain = take_plain(next, end);
                if (plain == Plain::TAKEN) {
                    continue;
                }
                if (plain == Plain::STOPPED) {
                    return false;
                }
            }
            const char* const limit = next + std::min((LONGEST_FIELD + 1), end - next);
            const char* const field_end = find_blank(next, limit);
            const std::int64_t offset = offset_of(next);
            if (field_end - next > LONGEST_FIELD) {
                const Field field{{next, MAX_FIELD_LENGTH}, offset, true, 0, {}};
                if (!hand_over_long_field(next, field_end, end, field)) {
                    return !stopped_by_handler_;
                }
            } else if (field_end == end) {
                pending_.open(next, end, offset);
                next = end;
                return true;
            } else {
                // Nothing past the field is given as readable: the fast paths
                // have had their try at it, or had no room for one.
                const auto length = static_cast<std::size_t>(field_end - next);
                const char* const field = std::exchange(next, field_end);
                if (!hand_over({{field, length}, offset, false, length, {}})) {
                    return false;
                }
            }
        }
    }

    // Takes what the fast paths can from the field at `next`, which has
    // PLAIN_SPAN bytes before `end`; NOT_PLAIN leaves `next` at a field for the
    // general path.
    Plain take_plain(const char*& next, const char* end)
    {
        if (awaiting_score_) {
            return take_plain_score(next, end);
        }
        return take_plain_records(next, end);
    }

    Plain take_plain_score(const char*& next, const char* end)
    {
        const PlainDecimal plain = read_plain_decimal(next, end);
        if (!ends_field(plain.end)) {
            return Plain::NOT_PLAIN;
        }
        const Field field = plain_field(next, plain.end);
        next = plain.end;
        return taken_unless_stopped(hand_over_score(field, plain.value));
    }

    // Whether a fast path's number, read up to `end` (nullptr where its form
    // did not start), is the whole field.
    static bool ends_field(const char* end) { return end != nullptr && is_blank(*end); }

    static Plain taken_unless_stopped(bool goes_on) { return goes_on ? Plain::TAKEN : Plain::STOPPED; }

    // A handler takes valid records of the common forms at once, many in one
    // step, by storing them (the reader) or by judging them (the check); any
    // other record goes field by field.
    static constexpr bool STORES_PLAIN_RECORDS = RecordStoringHandler<Handler, ListScanner>;
    static_assert(STORES_PLAIN_RECORDS || RecordCheckingHandler<Handler, ListScanner>,
                  "a ListScanner's handler takes the records of the common forms in one step");

    PlainRun run_plain_records(const char* next, const char* end)
    {
        if constexpr (STORES_PLAIN_RECORDS) {
            const PlainRun run = store_plain_records(next, end, handler_.plain_slots());
            handler_.took_plain_records(run.taken);
            return run;
        } else {
            LineMark lines = locator_.mark(next);
            const PlainRun run = handler_.check_plain_records(next, end, {piece_begin_, piece_offset_}, lines);
            locator_.counted_to(run.next, lines);
            return run;
        }
    }

    Plain take_plain_records(const char*& next, const char* end)
    {
        const PlainRun run = run_plain_records(next, end);
        next = run.next;
        switch (run.stop) {
        case PlainRun::Stop::NEAR_PIECE_END:
            return Plain::TAKEN;
        case PlainRun::Stop::ENOUGH:
            return Plain::STOPPED;
        case PlainRun::Stop::STUDENT_NUMBER:
            return Plain::NOT_PLAIN;
        case PlainRun::Stop::SCORE:
        case PlainRun::Stop::INVALID:
            break;
        }
        if (!hand_over_student_number(plain_field(next, run.student_number_end), run.student_number)) {
            return Plain::STOPPED;
        }
        next = run.score_start;
        if (run.stop == PlainRun::Stop::SCORE) {
            return Plain::NOT_PLAIN;
        }
        next = run.score_end;
        return taken_unless_stopped(hand_over_score(plain_field(run.score_start, run.score_end), run.score));
    }

    // A field that a fast path read, [begin, end) within the piece.
    Field plain_field(const char* begin, const char* end) const
    {
        return {{begin, static_cast<std::size_t>(end - begin)}, offset_of(begin), false, 0, {}};
    }

    // The too-long `field`, its first bytes, which goes on from `known`:
    // handed over at once; or, when the handler skips such fields, shown to
    // it now and handed over after its end. False when the piece ends inside
    // it or the handler stopped, which stopped_by_handler_ tells.
    bool hand_over_long_field(const char*& next, const char* known, const char* end, const Field& field)
    {
        next = known;
        if constexpr (Handler::SKIPS_LONG_FIELDS) {
            if (!handler_.passed_limit(field, awaiting_score_, *this)) {
                stopped_by_handler_ = true;
                return false;
            }
            next = find_blank(known, end);
            if (next == end) {
                pending_.skip(field);
                stopped_by_handler_ = false;
                return false;
            }
        }
        stopped_by_handler_ = !hand_over(field);
        return !stopped_by_handler_;
    }

    // A field found by the general path, read by the general conversions.
    bool hand_over(const Field& field)
    {
        if (awaiting_score_) {
            return hand_over_score(field, field.too_long ? std::nullopt : parse_binary32(field.text, field.readable));
        }
        return hand_over_student_number(field,
                                        field.too_long ? ParsedInteger{} : parse_int32(field.text, field.readable));
    }

    bool hand_over_student_number(const Field& field, const ParsedInteger& number)
    {
        awaiting_score_ = true;
        student_number_offset_ = field.offset;
        if (field.offset < piece_offset_) {
            student_number_position_ = field.earlier_position;
        }
        return handler_.student_number(field, number, *this);
    }

    bool hand_over_score(const Field& field, std::optional<float> score)
    {
        awaiting_score_ = false;
        return handler_.score(field, score, *this);
    }

    // Goes on with a field that the previous piece ended inside; false once the handler stops.
    bool continue_pending_field(const char*& next, const char* end)
    {
        if (!pending_.is_open()) {
            return true;
        }
        switch (pending_.extend(next, end)) {
        case PendingField::Growth::GOES_ON:
            return true;
        case PendingField::Growth::ENDED:
            return hand_over(pending_.take());
        case PendingField::Growth::TOO_LONG:
            break;
        }
        return hand_over_long_field(next, next, end, pending_.take()) || !stopped_by_handler_;
    }

    // Positions within this piece of fields that a later piece completes.
    void keep_pending_positions()
    {
        if (pending_.is_open() && pending_.offset() >= piece_offset_) {
            pending_.set_position(locator_.locate(pending_.offset()));
        }
        if (awaiting_score_ && student_number_offset_ >= piece_offset_) {
            student_number_position_ = locator_.locate(student_number_offset_);
        }
    }

    std::int64_t offset_of(const char* at) const { return piece_offset_ + (at - piece_begin_); }

    Handler& handler_;
    LineLocator locator_;
    const char* piece_begin_ = nullptr;
    const char* last_scanned_ = nullptr;
    std::int64_t piece_offset_ = 0;
    bool stopped_ = false;
    bool stopped_by_handler_ = false;
    bool awaiting_score_ = false;
    std::int64_t student_number_offset_ = 0;
    FilePosition student_number_position_;
    PendingField pending_;
};

}  // namespace grades::internal
