#pragma once

#include "base/byte_scan.hpp"
#include "grades/list_format.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace grades::internal {

// A line, column or record number as the interface gives it: beyond the
// 32-bit range, its largest value.
constexpr std::int32_t interface_number(std::int64_t number)
{
    return static_cast<std::int32_t>(std::min<std::int64_t>(number, std::numeric_limits<std::int32_t>::max()));
}

// Turns offsets in an input that comes in pieces into lines and columns. Line
// ends are counted only up to the offsets asked for, and over a whole piece
// only when another piece follows, so a read that needs no position counts
// none in its last piece.
class LineLocator {
public:
    void begin_piece(const char* piece, std::int64_t offset)
    {
        piece_ = piece;
        piece_offset_ = offset;
        cursor_ = piece;
        piece_line_ = line_;
        piece_line_start_ = line_start_;
    }

    // Where the byte at `offset` lies; requires an offset within the current piece.
    FilePosition locate(std::int64_t offset)
    {
        const char* const at = piece_ + (offset - piece_offset_);
        if (at < cursor_) {
            cursor_ = piece_;
            line_ = piece_line_;
            line_start_ = piece_line_start_;
        }
        advance(at);
        const std::int64_t column = offset - line_start_ + 1;
        // Both the line and the column are at most offset + 1.
        if (offset < std::numeric_limits<std::int32_t>::max()) [[likely]] {
            return {static_cast<std::int32_t>(line_), static_cast<std::int32_t>(column)};
        }
        return {interface_number(line_), interface_number(column)};
    }

    // Counts the rest of the current piece, which ends at `end`.
    void end_piece(const char* end) { advance(end); }

private:
    void advance(const char* to)
    {
        if (const std::int64_t line_ends = count_line_ends(cursor_, to); line_ends > 0) {
            line_ += line_ends;
            line_start_ = piece_offset_ + (find_last_line_end(cursor_, to) - piece_) + 1;
        }
        cursor_ = to;
    }

    const char* piece_ = nullptr;
    std::int64_t piece_offset_ = 0;
    const char* cursor_ = nullptr;  // lines are counted up to here
    std::int64_t line_ = 1;
    std::int64_t line_start_ = 0;  // offset of the first byte of the cursor's line
    std::int64_t piece_line_ = 1;
    std::int64_t piece_line_start_ = 0;
};

}  // namespace grades::internal
