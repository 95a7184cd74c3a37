/*
 * Tells line ends of a carriage return alone from LF and CR LF, across pieces cut anywhere. A
 * carriage return is judged by the byte after it, even when that comes with the next piece, and
 * any line feed settles the answer for good.
 */
#include "input/line_ends.hpp"

#include "input/utf8.hpp"

namespace gradecheck {

void LineEndWatcher::watch(std::string_view piece)
{
    if (also_ != nullptr) {
        also_->watch(piece);
    }
    if (start_.size() < BYTE_ORDER_MARK.size()) {
        start_.append(piece.substr(0, BYTE_ORDER_MARK.size() - start_.size()));
    }
    look_for_line_end(piece);
    // Moved on only after the search, which adds the piece's own index to it.
    offset_ += static_cast<std::int64_t>(piece.size());
}

void LineEndWatcher::look_for_line_end(std::string_view piece)
{
    if (piece.empty() || seen_ == Seen::LINE_FEED) {
        return;
    }
    if (seen_ == Seen::CARRIAGE_RETURN) {
        seen_ = piece.front() == '\n' ? Seen::LINE_FEED : Seen::CARRIAGE_RETURNS_ALONE;
    }
    if (seen_ == Seen::CARRIAGE_RETURNS_ALONE) {
        // A line feed anywhere makes the carriage returns alone strays, not the file's line ends.
        if (piece.find('\n') != std::string_view::npos) {
            seen_ = Seen::LINE_FEED;
        }
        return;
    }
    const std::size_t end = piece.find_first_of("\r\n");
    if (end == std::string_view::npos) {
        return;
    }
    if (piece[end] == '\n') {
        seen_ = Seen::LINE_FEED;
        return;
    }
    carriage_return_ = offset_ + static_cast<std::int64_t>(end);
    seen_ = Seen::CARRIAGE_RETURN;
    look_for_line_end(piece.substr(end + 1));
}

std::optional<std::int64_t> LineEndWatcher::carriage_return_column() const
{
    if (seen_ != Seen::CARRIAGE_RETURNS_ALONE) {
        return std::nullopt;
    }
    // Columns count from 1, after a byte order mark: in a marked file, a carriage return at offset
    // 5 is at column 5 + 1 - 3 = 3.
    const std::int64_t shift = start_ == BYTE_ORDER_MARK ? static_cast<std::int64_t>(BYTE_ORDER_MARK.size()) : 0;
    return carriage_return_ + 1 - shift;
}

}  // namespace gradecheck
