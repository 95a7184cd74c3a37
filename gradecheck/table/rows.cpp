#include "table/rows.hpp"

#include "input/characters.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace gradecheck {
namespace {

// Where the first CR or LF at or after `at` is, or npos: each found with
// memchr, which scans a word at a time.
std::size_t line_end_from(std::string_view text, std::size_t at)
{
    if (at >= text.size()) {
        return std::string_view::npos;
    }
    const char* const from = text.data() + at;
    const std::size_t size = text.size() - at;
    const auto* line_feed = static_cast<const char*>(std::memchr(from, '\n', size));
    const std::size_t before = line_feed == nullptr ? size : static_cast<std::size_t>(line_feed - from);
    const auto* carriage_return = static_cast<const char*>(std::memchr(from, '\r', before));
    if (carriage_return != nullptr) {
        return at + static_cast<std::size_t>(carriage_return - from);
    }
    return line_feed == nullptr ? std::string_view::npos : at + before;
}

std::size_t count_of(std::string_view text, char c)
{
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), c));
}

}  // namespace

Place Row::place_of(std::size_t at) const
{
    const std::string_view before = text.substr(0, at);
    const std::size_t last_line_feed = before.rfind('\n');
    if (last_line_feed == std::string_view::npos) {
        return {start.line, start.column + static_cast<std::int64_t>(at)};
    }
    return {start.line + static_cast<std::int64_t>(count_of(before, '\n')),
            static_cast<std::int64_t>(at - last_line_feed)};
}

void RowReader::text(std::string_view piece)
{
    std::size_t at = holds_line_ ? continue_line(piece) : 0;
    while (at < piece.size()) {
        if (joined_lines_.empty() && sink_.takes_number_rows()) {
            at = pass_number_rows(piece, at);
            if (at == piece.size()) {
                return;
            }
        }
        const std::size_t end = line_end_from(piece, at);
        // A CR that ends the piece may be the first half of CR LF.
        if (end == std::string_view::npos || (piece[end] == '\r' && end + 1 == piece.size())) {
            hold(piece.substr(at));
            return;
        }
        const std::size_t end_length = piece[end] == '\r' && piece[end + 1] == '\n' ? 2 : 1;
        take_line(piece.substr(at, end - at), piece.substr(end, end_length), end - at);
        at = end + end_length;
    }
}

namespace {

// What a byte does to a run of rows of numbers: goes on with it, ends a row,
// or stops it. A CR stops it, as it may end its row alone: such a row is read
// as any other. A quote is no number's byte.
enum class NumberRowByte : std::uint8_t { stops, goes_on, ends_row };

constexpr std::array<NumberRowByte, 256> NUMBER_ROW_BYTES = [] {
    std::array<NumberRowByte, 256> bytes{};
    for (std::size_t b = 0; b < bytes.size(); ++b) {
        const char c = static_cast<char>(b);
        bytes[b] = c == '\n'                        ? NumberRowByte::ends_row
                   : is_number_byte(c) && c != '\r' ? NumberRowByte::goes_on
                                                    : NumberRowByte::stops;
    }
    return bytes;
}();

}  // namespace

// The whole lines from `at` on that hold numbers and blanks alone, as a count:
// where the rows after them start.
std::size_t RowReader::pass_number_rows(std::string_view piece, std::size_t at)
{
    std::size_t rows = 0;
    std::size_t after = at;  // after the last line feed passed
    const char* const begin = piece.data();
    const char* const end = begin + piece.size();
    for (const char* p = begin + at; p != end; ++p) {
        const NumberRowByte kind = NUMBER_ROW_BYTES[static_cast<unsigned char>(*p)];
        if (kind != NumberRowByte::goes_on) {  // the rare case first out of the way
            if (kind == NumberRowByte::stops) {
                break;
            }
            ++rows;
            after = static_cast<std::size_t>(p - begin) + 1;
        }
    }
    if (rows > 0) {
        offset_ += static_cast<std::int64_t>(after - at);
        next_ = {next_.line + static_cast<std::int64_t>(rows), 1};
        sink_.number_rows(piece.substr(at, after - at), rows, offset_);
    }
    return after;
}

void RowReader::hold(std::string_view bytes)
{
    holds_line_ = true;
    line_length_ += bytes.size();
    if (line_.size() < MAX_ROW + 1) {
        line_.append(bytes.substr(0, MAX_ROW + 1 - line_.size()));
    }
    if (cut_delivered_) {
        sink_.passing(offset_ + static_cast<std::int64_t>(line_length_));
    } else if (line_.size() > MAX_ROW) {
        // Handed on at once, so that what waits for the row waits no longer than for MAX_ROW bytes.
        if (!joined_lines_.empty()) {
            deliver_joined_apart();
        }
        cut_delivered_ = true;
        Row row;
        row.text = std::string_view(line_).substr(0, MAX_ROW);
        row.offset = offset_;
        row.start = next_;
        row.cut = true;
        sink_.row(row);
    }
}

// The line the last piece did not end: its end, if `piece` holds it.
std::size_t RowReader::continue_line(std::string_view piece)
{
    if (line_length_ > 0 && line_.back() == '\r' && line_length_ == line_.size()) {
        // The held CR ends the line, alone or with the line feed that starts this piece.
        line_.pop_back();
        --line_length_;
        const bool line_feed = !piece.empty() && piece.front() == '\n';
        const std::string line = std::move(line_);
        const std::size_t length = line_length_;
        line_.clear();
        line_length_ = 0;
        holds_line_ = false;
        take_line(line, line_feed ? "\r\n" : "\r", length);
        return line_feed ? 1 : 0;
    }
    const std::size_t end = line_end_from(piece, 0);
    if (end == std::string_view::npos || (piece[end] == '\r' && end + 1 == piece.size())) {
        hold(piece);
        return piece.size();
    }
    const std::size_t end_length = piece[end] == '\r' && piece[end + 1] == '\n' ? 2 : 1;
    hold(piece.substr(0, end));
    const std::string line = std::move(line_);
    const std::size_t length = line_length_;
    line_.clear();
    line_length_ = 0;
    holds_line_ = false;
    take_line(line, piece.substr(end, end_length), length);
    return end + end_length;
}

void RowReader::finish()
{
    if (holds_line_) {
        holds_line_ = false;
        std::string line = std::move(line_);
        std::string_view line_end;
        std::size_t length = line_length_;
        if (!line.empty() && line.back() == '\r' && length == line.size()) {
            line.pop_back();
            --length;
            line_end = "\r";
        }
        line_.clear();
        line_length_ = 0;
        take_line(line, line_end, length);
    }
    if (!joined_lines_.empty()) {
        deliver_joined_apart();  // quotes that never closed
    }
}

void RowReader::take_line(std::string_view text, std::string_view line_end, std::size_t length)
{
    if (length != text.size()) {
        deliver(text, line_end, length);  // cut: no row of a table
        return;
    }
    const bool odd_quotes =
        quote_ != 0 && std::memchr(text.data(), quote_, text.size()) != nullptr && count_of(text, quote_) % 2 == 1;
    if (joined_lines_.empty() && !odd_quotes) {
        deliver(text, line_end, length);
        return;
    }
    joined_.append(text).append(line_end);
    joined_lines_.push_back({text.size(), line_end.size()});
    if (joined_lines_.size() > 1 && odd_quotes) {
        // The quotes closed: one row, with the line ends inside them.
        const std::string_view row(joined_);
        joining_ = true;
        deliver(row.substr(0, row.size() - line_end.size()), row.substr(row.size() - line_end.size()),
                row.size() - line_end.size());
        joining_ = false;
        joined_.clear();
        joined_lines_.clear();
    } else if (joined_.size() > MAX_QUOTED_LINES || line_end.empty()) {
        deliver_joined_apart();
    }
}

// A quote that has not closed is a mark in the text: each of its lines is a row.
void RowReader::deliver_joined_apart()
{
    const std::string joined = std::move(joined_);
    joined_.clear();
    const std::vector<JoinedLine> lines = std::move(joined_lines_);
    joined_lines_.clear();
    std::size_t at = 0;
    for (const JoinedLine& line : lines) {
        deliver(std::string_view(joined).substr(at, line.length),
                std::string_view(joined).substr(at + line.length, line.end_length), line.length);
        at += line.length + line.end_length;
    }
}

void RowReader::deliver(std::string_view text, std::string_view line_end, std::size_t length)
{
    if (std::exchange(cut_delivered_, false)) {
        advance(text, line_end, length);
        return;
    }
    Row row;
    row.cut = length > text.size() || text.size() > MAX_ROW;
    row.text = text.substr(0, std::min(text.size(), MAX_ROW));
    row.line_end = line_end;
    row.offset = offset_;
    row.start = next_;
    row.ends_line = line_end.find('\n') != std::string_view::npos;
    sink_.row(row);
    advance(text, line_end, length);
}

void RowReader::advance(std::string_view text, std::string_view line_end, std::size_t length)
{
    // Only a row of lines joined inside quotes holds line feeds.
    const std::size_t line_feeds = joining_ ? count_of(text, '\n') : 0;
    offset_ += static_cast<std::int64_t>(length + line_end.size());
    if (line_end.find('\n') != std::string_view::npos) {
        next_ = {next_.line + static_cast<std::int64_t>(line_feeds) + 1, 1};
    } else if (line_feeds > 0) {
        next_ = {next_.line + static_cast<std::int64_t>(line_feeds),
                 static_cast<std::int64_t>(text.size() - text.rfind('\n') + line_end.size())};
    } else {
        next_.column += static_cast<std::int64_t>(length + line_end.size());
    }
}

}  // namespace gradecheck
