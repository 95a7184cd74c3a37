#pragma once

#include "base/assert.hpp"
#include "base/byte_scan.hpp"
#include "grades/list_format.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

namespace grades::internal {

// A line, column or record number as the interface gives it: beyond the
// 32-bit range, its largest value.
constexpr std::int32_t interface_number(std::int64_t number)
{
    return static_cast<std::int32_t>(std::min<std::int64_t>(number, std::numeric_limits<std::int32_t>::max()));
}

// Where lines stand at a byte of the input: the line it is on, and the offset
// of that line's first byte.
struct LineMark {
    std::int64_t line = 1;
    std::int64_t line_start = 0;
};

// Moves `mark` from where lines stand at `from`, whose offset is `offset`, to
// where they stand at `to`. Between two fields there are most often one or two
// blanks: those are looked at one by one.
inline void pass_line_ends(const char* from, const char* to, std::int64_t offset, LineMark& mark)
{
    if (to - from <= 2) {
        for (const char* at = from; at != to; ++at) {
            if (*at == '\n') {
                ++mark.line;
                mark.line_start = offset + (at - from) + 1;
            }
        }
        return;
    }
    if (const std::int64_t line_ends = count_line_ends(from, to); line_ends > 0) {
        mark.line += line_ends;
        mark.line_start = offset + (find_last_line_end(from, to) - from) + 1;
    }
}

// Turns offsets in an input that comes in pieces into lines and columns. Line
// ends are counted only up to the offsets asked for, and over a whole piece
// only when another piece follows, so a read that needs no position counts
// none in its last piece.
class LineLocator {
public:
    // The next piece of the input, whose first byte is at `offset`.
    void begin_piece(std::span<const char> piece, std::int64_t offset)
    {
        piece_ = piece;
        piece_offset_ = offset;
        cursor_ = piece.data();
        piece_mark_ = mark_;
    }

    // Where the byte at `offset`, within the current piece, lies.
    FilePosition locate(std::int64_t offset)
    {
        GRADES_ASSERT(offset >= piece_offset_ && offset - piece_offset_ < static_cast<std::int64_t>(piece_.size()));
        move_to(piece_.data() + (offset - piece_offset_));
        const std::int64_t line = mark_.line;
        const std::int64_t column = offset - mark_.line_start + 1;
        // Both the line and the column are at most offset + 1.
        if (offset < std::numeric_limits<std::int32_t>::max()) [[likely]] {
            return {static_cast<std::int32_t>(line), static_cast<std::int32_t>(column)};
        }
        return {interface_number(line), interface_number(column)};
    }

    // Where lines stand at `at`, within the current piece or at its end.
    LineMark mark(const char* at)
    {
        move_to(at);
        return mark_;
    }

    // Lines were counted elsewhere from the last place asked for up to `at`,
    // within the current piece or at its end, where they stand at `mark`.
    void counted_to(const char* at, LineMark mark)
    {
        GRADES_ASSERT(at >= cursor_ && at <= piece_.data() + piece_.size());
        cursor_ = at;
        mark_ = mark;
    }

    // Counts the rest of the current piece.
    void end_piece() { move_to(piece_.data() + piece_.size()); }

private:
    void move_to(const char* at)
    {
        GRADES_ASSERT(at >= piece_.data() && at <= piece_.data() + piece_.size());
        if (at < cursor_) {
            cursor_ = piece_.data();
            mark_ = piece_mark_;
        }
        pass_line_ends(cursor_, at, piece_offset_ + (cursor_ - piece_.data()), mark_);
        cursor_ = at;
    }

    std::span<const char> piece_;
    std::int64_t piece_offset_ = 0;
    const char* cursor_ = nullptr;  // lines are counted up to here
    LineMark mark_;  // at the cursor
    LineMark piece_mark_;  // at the piece's first byte
};

}  // namespace grades::internal
