#include "reading/check_loop.hpp"

#include "base/assert.hpp"
#include "base/byte_scan.hpp"
#include "reading/line_locator.hpp"
#include "reading/plain_record.hpp"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace grades::internal {

namespace {

// A line, column or record number within a piece whose every offset is below
// the 32-bit limit is below it too (each is at most an offset + 1): only a
// piece that reaches past it needs its numbers bounded.
template <bool WITHIN_32_BITS>
std::int32_t interface_value(std::int64_t number)
{
    if constexpr (WITHIN_32_BITS) {
        return static_cast<std::int32_t>(number);
    } else {
        return interface_number(number);
    }
}

template <bool WITHIN_32_BITS>
FilePosition position_of(const char* at, PieceStart piece, const LineMark& lines)
{
    const std::int64_t offset = piece.offset + (at - piece.begin);
    return {interface_value<WITHIN_32_BITS>(lines.line),
            interface_value<WITHIN_32_BITS>(offset - lines.line_start + 1)};
}

void pass_blanks(const char* from, const char* to, PieceStart piece, LineMark& lines)
{
    pass_line_ends(from, to, piece.offset + (from - piece.begin), lines);
}

// The field [begin, end), valid, into `field`.
template <bool WITHIN_32_BITS>
void fill_valid_field(CheckedField& field, const char* begin, const char* end, PieceStart piece, const LineMark& lines)
{
    field.check = FieldCheck::VALID;
    field.position = position_of<WITHIN_32_BITS>(begin, piece, lines);
    field.text.assign({begin, static_cast<std::size_t>(end - begin)});
}

template <bool WITHIN_32_BITS>
PlainRun check_run(const char* next, const char* end, PieceStart piece, PlainChecking& checking)
{
    RecordVisitor& visitor = checking.visitor;
    CheckedRecord& checked = checking.record;
    std::int64_t records = checking.records;
    LineMark lines = checking.lines;
    std::ptrdiff_t taken = 0;
    PlainRun::Stop stop = PlainRun::Stop::NEAR_PIECE_END;  // unless a break below says otherwise
    PlainInteger number;
    const char* score_start = nullptr;
    PlainDecimal score;
    while (end - next >= PLAIN_SPAN) {
        if (!read_valid_plain_record(next, end, number, score_start, score, stop)) {
            break;
        }
        checked.number = interface_value<WITHIN_32_BITS>(++records);
        fill_valid_field<WITHIN_32_BITS>(checked.student_number_field, next, number.end, piece, lines);
        checked.student_number = static_cast<std::int32_t>(number.magnitude);
        pass_blanks(number.end, score_start, piece, lines);
        fill_valid_field<WITHIN_32_BITS>(checked.score_field, score_start, score.end, piece, lines);
        checked.score = score.value;
        ++taken;
        if (visitor.visit(checked) == Visit::STOP) {
            stop = PlainRun::Stop::ENOUGH;
            next = score.end;
            break;
        }
        next = skip_blanks(score.end + 1, end);
        pass_blanks(score.end, next, piece, lines);
    }
    checking.records = records;
    checking.lines = lines;
    return finished_run(stop, next, taken, number, score_start, score);
}

}  // namespace

// Out of line, as the reader's loop is: its registers are its own.
PlainRun check_plain_records(const char* next, const char* end, PieceStart piece, PlainChecking& checking)
{
    GRADES_ASSERT(piece.begin <= next && next <= end);
    if (piece.offset + (end - piece.begin) <= std::numeric_limits<std::int32_t>::max()) [[likely]] {
        return check_run<true>(next, end, piece, checking);
    }
    return check_run<false>(next, end, piece, checking);
}

}  // namespace grades::internal
