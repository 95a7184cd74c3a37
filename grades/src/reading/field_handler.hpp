#pragma once

#include "numbers_in/number_grammar.hpp"
#include "reading/check_loop.hpp"
#include "reading/field.hpp"
#include "reading/line_locator.hpp"
#include "reading/record_loop.hpp"

#include <concepts>
#include <cstddef>
#include <optional>
#include <type_traits>

namespace grades::internal {

// What a scanner hands the fields of a list to, and the scanner it hands them
// with (to ask where a field starts). A field's text lives only during the
// call that hands it over.
// clang-format off
template <class Handler, class Scanner>
concept FieldHandler = requires(Handler& handler, const Field& field, const ParsedInteger& student_number,
                                std::optional<float> score, Scanner& scanner) {
    // A record's fields, read as their numbers; false stops the scan. A
    // too-long field comes as not a number.
    { handler.student_number(field, student_number, scanner) } -> std::same_as<bool>;
    { handler.score(field, score, scanner) } -> std::same_as<bool>;
    // The input ended inside a record.
    { handler.end_after_student_number(scanner) } -> std::same_as<void>;
    // Whether a too-long field is read to its end before it is handed over; a
    // handler that does not skip them must stop at one. One that skips them is
    // shown each, as a score or not, once it passes MAX_FIELD_LENGTH; false
    // stops the scan there.
    typename std::bool_constant<Handler::SKIPS_LONG_FIELDS>;
    requires !Handler::SKIPS_LONG_FIELDS || requires(bool is_score) {
        { handler.passed_limit(field, is_score, scanner) } -> std::same_as<bool>;
    };
};

// A handler that stores valid records of the common forms itself, many in
// one step (the record loop): where they may go, and how many went there.
template <class Handler, class Scanner>
concept RecordStoringHandler = FieldHandler<Handler, Scanner> && requires(Handler& handler, std::ptrdiff_t count) {
    { handler.plain_slots() } -> std::same_as<RecordSlots>;
    { handler.took_plain_records(count) } -> std::same_as<void>;
};

// A handler that judges valid records of the common forms itself, many in one
// step (the check's loop), from `next` in the piece at `piece` up to `end`,
// with where lines stand at `next` (and then at the run's next) in `lines`.
template <class Handler, class Scanner>
concept RecordCheckingHandler = FieldHandler<Handler, Scanner> &&
    requires(Handler& handler, const char* next, const char* end, PieceStart piece, LineMark& lines) {
    { handler.check_plain_records(next, end, piece, lines) } -> std::same_as<PlainRun>;
};
// clang-format on

}  // namespace grades::internal
