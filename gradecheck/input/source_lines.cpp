/*
 * Finds a line in input that goes by in pieces, and cuts from it the text to show for a problem.
 * watch() holds a view of the current piece and a copy of the end of the one before, so that the
 * two make one unbroken run of bytes; offsets count from the input's start. excerpt() looks up the
 * line's start and end and copies what lies between, or gives nothing when bytes it needs are not
 * held. Input given whole is a single piece, and watch() then does nothing.
 */
#include "input/source_lines.hpp"

#include "input/utf8.hpp"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace gradecheck {
namespace {

std::int64_t size_of(std::string_view text)
{
    return static_cast<std::int64_t>(text.size());
}

// Line feeds, counted sixteen bytes at a time where SSE2 is, and eight at a
// time elsewhere: every piece of the input is counted.
std::int64_t count_line_feeds(std::string_view text)
{
    std::int64_t count = 0;
    std::size_t i = 0;
#ifdef __SSE2__
    const __m128i line_feeds = _mm_set1_epi8('\n');
    const auto found_in = [&](std::size_t at) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        return _mm_cmpeq_epi8(bytes, line_feeds);
    };
    while (i + 64 <= text.size()) {
        // Each byte of `found` counts the line feeds at its place: at most 4 a round, for 63 rounds.
        __m128i found = _mm_setzero_si128();
        for (int round = 0; round < 63 && i + 64 <= text.size(); ++round, i += 64) {
            // A match is 0xFF, or -1, so the four compares sum to -4 at the lowest, and
            // subtracting the sum counts up. After 63 rounds a byte is at most 252; a 64th could
            // wrap it to 0.
            const __m128i pairs = _mm_add_epi8(_mm_add_epi8(found_in(i), found_in(i + 16)),
                                               _mm_add_epi8(found_in(i + 32), found_in(i + 48)));
            found = _mm_sub_epi8(found, pairs);
        }
        // Adds up the eight bytes of each half; the second half's sum stands in 16-bit lane 4.
        const __m128i sums = _mm_sad_epu8(found, _mm_setzero_si128());
        count += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
    }
#else
    constexpr std::uint64_t LOW_SEVEN = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t LINE_FEEDS = 0x0A0A0A0A0A0A0A0Aull;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + i, 8);
        const std::uint64_t zero_where_line_feed = word ^ LINE_FEEDS;
        // The top bit of each byte that is zero, exactly: no borrow crosses a byte.
        const std::uint64_t zeros =
            ~(((zero_where_line_feed & LOW_SEVEN) + LOW_SEVEN) | zero_where_line_feed | LOW_SEVEN);
        // Each byte's flag moved to its low bit, and all eight summed in the top byte.
        count += static_cast<std::int64_t>(((zeros >> 7) * 0x0101010101010101ull) >> 56);
    }
#endif
    return count + std::count(text.begin() + static_cast<std::ptrdiff_t>(i), text.end(), '\n');
}

// The bytes at the end of `piece` that are kept once the next piece comes:
// from the start of its last KEPT_LINES lines, and at least KEPT_BYTES.
std::size_t kept_length(std::string_view piece)
{
    std::size_t start = piece.size();
    // One turn more than KEPT_LINES, to find the line feed before the first line kept: were
    // KEPT_LINES 1, "a\nb\nc" would step back to index 3, then 1, and keep the 3 bytes after it.
    for (int line = 0; line <= KEPT_LINES && start > 0; ++line) {
        const std::size_t line_feed = piece.rfind('\n', start - 1);
        start = line_feed == std::string_view::npos ? 0 : line_feed;
    }
    const std::size_t lines = start == 0 ? piece.size() : piece.size() - start - 1;
    return std::max(lines, std::min(piece.size(), KEPT_BYTES));
}

}  // namespace

SourceLines::SourceLines(std::string_view whole)
{
    current_.view = whole;
    watch_whole_ = true;
    lines_ = 1 + count_line_feeds(whole);
}

void SourceLines::watch(std::string_view piece)
{
    if (watch_whole_) {
        return;
    }
    // The end copied at the last call becomes the previous piece. Its view is set after the swap,
    // as swapping short strings can move their bytes; kept_ then stays as it is until the next
    // call.
    std::swap(kept_, next_kept_);
    previous_ = next_previous_;
    previous_.view = kept_;
    // Must come before lines_, line_start_ and offset_ move on to describe where the next piece
    // starts.
    current_ = {piece, offset_, lines_, line_start_};
    lines_ += count_line_feeds(piece);
    if (const std::size_t last = piece.rfind('\n'); last != std::string_view::npos) {
        line_start_ = offset_ + static_cast<std::int64_t>(last) + 1;
    }
    offset_ += size_of(piece);
    // Its end, copied now: the bytes are gone once the next piece is read.
    const std::size_t start = piece.size() - kept_length(piece);
    next_kept_.assign(piece.substr(start));
    // The kept end may start inside a line. With no line feed before it in this piece, that line
    // is the one the piece began on, whose start may lie further back.
    const std::size_t line_feed = start == 0 ? std::string_view::npos : piece.rfind('\n', start - 1);
    next_previous_ = {{},
                      current_.offset + static_cast<std::int64_t>(start),
                      lines_ - count_line_feeds(next_kept_),
                      line_feed == std::string_view::npos ? current_.first_line_start
                                                          : current_.offset + static_cast<std::int64_t>(line_feed) + 1};
}

std::int64_t SourceLines::column_shift(std::int64_t line_start) const
{
    const auto length = static_cast<std::int64_t>(BYTE_ORDER_MARK.size());
    return bytes_between(line_start, line_start + length) == BYTE_ORDER_MARK ? length : 0;
}

std::int64_t SourceLines::kept_from() const
{
    return previous_.view.empty() ? current_.offset : previous_.offset;
}

std::int64_t SourceLines::kept_to() const
{
    return current_.offset + size_of(current_.view);
}

void SourceLines::remember(std::int64_t line, std::int64_t start)
{
    known_[next_known_] = {line, start};
    next_known_ = (next_known_ + 1) % known_.size();
}

std::optional<std::int64_t> SourceLines::start_within(const Piece& piece, std::int64_t line)
{
    // This line may start before the piece, where a search of its bytes cannot find it.
    if (line == piece.first_line) {
        return piece.first_line_start;
    }
    // From the nearest line start known before it, or from the piece's start.
    std::int64_t at_line = piece.first_line;
    std::int64_t at = piece.offset;
    for (const Known& known : known_) {
        if (known.line != 0 && known.line <= line && known.line > at_line && known.start >= piece.offset &&
            known.start < piece.offset + size_of(piece.view)) {
            at_line = known.line;
            at = known.start;
        }
    }
    const std::string_view bytes = piece.view;
    auto index = static_cast<std::size_t>(at - piece.offset);
    while (at_line < line) {
        index = bytes.find('\n', index);
        if (index == std::string_view::npos) {
            return std::nullopt;
        }
        ++index;
        ++at_line;
    }
    const std::int64_t start = piece.offset + static_cast<std::int64_t>(index);
    remember(line, start);
    return start;
}

std::optional<std::int64_t> SourceLines::line_start(std::int64_t line)
{
    for (const Known& known : known_) {
        if (known.line == line) {
            return known.start;
        }
    }
    if (line >= current_.first_line) {
        return start_within(current_, line);
    }
    if (!previous_.view.empty() && line >= previous_.first_line) {
        return start_within(previous_, line);
    }
    return std::nullopt;
}

std::int64_t SourceLines::line_end(std::int64_t from) const
{
    // In input order, as a line without a line feed in the previous piece goes on at the current
    // one's first byte. Without one there either, the result is the end of the bytes held.
    for (const Piece* piece : {&previous_, &current_}) {
        const std::int64_t end = piece->offset + size_of(piece->view);
        if (from >= piece->offset && from < end) {
            const std::size_t found = piece->view.find('\n', static_cast<std::size_t>(from - piece->offset));
            if (found != std::string_view::npos) {
                return piece->offset + static_cast<std::int64_t>(found);
            }
            from = end;
        }
    }
    return from;
}

std::string SourceLines::bytes_between(std::int64_t from, std::int64_t to) const
{
    // Bytes not held are left out with no sign of it, so excerpt() checks its range before it
    // relies on the text.
    std::string bytes;
    for (const Piece* piece : {&previous_, &current_}) {
        const std::int64_t begin = std::max(from, piece->offset);
        const std::int64_t end = std::min(to, piece->offset + size_of(piece->view));
        if (begin < end) {
            bytes.append(piece->view.substr(static_cast<std::size_t>(begin - piece->offset),
                                            static_cast<std::size_t>(end - begin)));
        }
    }
    return bytes;
}

std::optional<SourceExcerpt> SourceLines::excerpt(std::int64_t line, std::int64_t column, std::int64_t end_column)
{
    const std::optional<std::int64_t> start = line_start(line);
    if (!start) {
        return std::nullopt;
    }
    const std::int64_t shift = column_shift(*start);
    column += shift;
    end_column += shift;
    const std::int64_t field = *start + column - 1;
    // Searches from the field, but no earlier than the bytes held, as a long line's start may be
    // gone.
    const std::int64_t end = line_end(std::max(field, std::max(*start, kept_from())));
    std::int64_t from = *start;
    std::int64_t to = end;
    if (to - from > SHOWN_LINE_LENGTH) {
        // Were the two lengths 100 and 40, a field at offset 300 of a line of 1000 bytes from
        // offset 0 would show 260 to 360, or up to end_column where that is further.
        from = std::max(*start, field - SHOWN_BEFORE_COLUMN);
        to = std::min(end, std::max(from + SHOWN_LINE_LENGTH, *start + end_column));
    }
    if (from < kept_from() || field >= kept_to()) {
        return std::nullopt;
    }
    // The column of the text's first byte is -2 when the text starts with a byte order mark, which
    // puts column 1 on the byte after the mark.
    SourceExcerpt excerpt{bytes_between(from, to), from - *start + 1 - shift, from > *start, to < end};
    if (!excerpt.cut_after && !excerpt.text.empty() && excerpt.text.back() == '\r') {
        excerpt.text.pop_back();
    }
    return excerpt;
}

}  // namespace gradecheck
