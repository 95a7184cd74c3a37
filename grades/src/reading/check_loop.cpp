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

std::uintptr_t address_of(const char* at)
{
    return reinterpret_cast<std::uintptr_t>(at);
}

// Where lines stand in a piece whose every offset is below the 32-bit limit,
// and so every line, column and record number too: a column is one
// subtraction from the address of the byte before its line's first, kept as
// an integer, as that line may start in an earlier piece.
class NearLines {
public:
    NearLines(const LineMark& mark, PieceStart piece)
        : piece_(piece),
          line_(mark.line),
          before_line_(address_of(piece.begin) + static_cast<std::uintptr_t>(mark.line_start - piece.offset) - 1)
    {
    }

    static std::int32_t number(std::int64_t value) { return static_cast<std::int32_t>(value); }

    FilePosition position(const char* at) const
    {
        return {static_cast<std::int32_t>(line_), static_cast<std::int32_t>(address_of(at) - before_line_)};
    }

    // `count` line ends passed, the last at `last`.
    void pass(std::int64_t count, const char* last)
    {
        line_ += count;
        before_line_ = address_of(last);
    }

    LineMark mark() const
    {
        const auto from_piece = static_cast<std::intptr_t>(before_line_ + 1 - address_of(piece_.begin));
        return {line_, piece_.offset + from_piece};
    }

private:
    PieceStart piece_;
    std::int64_t line_;
    std::uintptr_t before_line_;
};

// Where lines stand in a piece that reaches past the 32-bit limit: a number
// beyond it is its largest value.
class FarLines {
public:
    FarLines(const LineMark& mark, PieceStart piece) : piece_(piece), mark_(mark) {}

    static std::int32_t number(std::int64_t value) { return interface_number(value); }

    FilePosition position(const char* at) const
    {
        const std::int64_t offset = piece_.offset + (at - piece_.begin);
        return {interface_number(mark_.line), interface_number(offset - mark_.line_start + 1)};
    }

    void pass(std::int64_t count, const char* last)
    {
        mark_.line += count;
        mark_.line_start = piece_.offset + (last - piece_.begin) + 1;
    }

    LineMark mark() const { return mark_; }

private:
    PieceStart piece_;
    LineMark mark_;
};

// Counts the line ends among the blanks [from, to), at least one blank and
// most often one or two (a CR LF, a second space): those are looked at one by one.
template <class Lines>
void pass_blanks(const char* from, const char* to, Lines& lines)
{
    GRADES_ASSERT(to > from);
    if (to - from <= 2) [[likely]] {
        const char* const last = to - 1;
        if (*last == '\n') {
            lines.pass(last != from && *from == '\n' ? 2 : 1, last);
        } else if (*from == '\n') {
            lines.pass(1, from);
        }
        return;
    }
    if (const std::int64_t line_ends = count_line_ends(from, to); line_ends > 0) {
        lines.pass(line_ends, find_last_line_end(from, to));
    }
}

// The field [begin, end), valid, into `field`.
template <class Lines>
void fill_valid_field(CheckedField& field, const char* begin, const char* end, const Lines& lines)
{
    field.check = FieldCheck::valid;
    field.position = lines.position(begin);
    field.text.assign({begin, static_cast<std::size_t>(end - begin)});
}

template <class Lines>
PlainRun check_run(const char* next, const char* end, PieceStart piece, PlainChecking& checking)
{
    CheckedRecord& checked = checking.record;
    const std::int64_t records_before = checking.records;
    std::int64_t records = records_before;
    Lines lines(checking.lines, piece);
    const auto finish = [&](PlainRun::Stop stop, const char* at, const PlainInteger& number, const char* score_start,
                            const PlainDecimal& score) {
        checking.records = records;
        checking.lines = lines.mark();
        return finished_run(stop, at, static_cast<std::ptrdiff_t>(records - records_before), number, score_start,
                            score);
    };
    while (end - next >= PLAIN_SPAN) {
        // Within the loop, what was read of a record is dead across the visitor's call.
        PlainInteger number;
        const char* score_start = nullptr;
        PlainDecimal score;
        PlainRun::Stop stop = PlainRun::Stop::NEAR_PIECE_END;
        if (!read_valid_plain_record(next, end, number, score_start, score, stop)) {
            return finish(stop, next, number, score_start, score);
        }
        checked.number = Lines::number(++records);
        fill_valid_field(checked.student_number_field, next, number.end, lines);
        checked.student_number = static_cast<std::int32_t>(number.magnitude);
        pass_blanks(number.end, score_start, lines);
        fill_valid_field(checked.score_field, score_start, score.end, lines);
        checked.score = score.value;
        if (checking.visitor.visit(checked) == Visit::stop) {
            return finish(PlainRun::Stop::ENOUGH, score.end, number, score_start, score);
        }
        next = skip_blanks(score.end + 1, end);
        pass_blanks(score.end, next, lines);
    }
    return finish(PlainRun::Stop::NEAR_PIECE_END, next, {}, nullptr, {});
}

}  // namespace

// Out of line, as the reader's loop is: its registers are its own.
PlainRun check_plain_records(const char* next, const char* end, PieceStart piece, PlainChecking& checking)
{
    GRADES_ASSERT(piece.begin <= next && next <= end);
    if (piece.offset + (end - piece.begin) <= std::numeric_limits<std::int32_t>::max()) [[likely]] {
        return check_run<NearLines>(next, end, piece, checking);
    }
    return check_run<FarLines>(next, end, piece, checking);
}

}  // namespace grades::internal
