#pragma once

#include "input/text_input.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A file's text cut into the rows of its table: at each line end, LF, CR LF
// or a CR alone, but for one inside quotes, which belongs to its cell. Places
// are counted as the module counts them: a line ends at a line feed.
namespace gradecheck {

// A row longer than this is no row of a table: only its first bytes are read.
inline constexpr std::size_t MAX_ROW = 64 * 1024;
// A quote that has not closed within this many bytes is taken for a quote
// mark in the text, not one around a cell that goes on over lines.
inline constexpr std::size_t MAX_QUOTED_LINES = 4 * 1024;

struct Place {
    std::int64_t line = 1;
    std::int64_t column = 1;  // bytes from the line's start, 1-based
};

struct Row {
    std::string_view text;  // without its line end; valid during the call
    std::string_view line_end;  // "\n", "\r\n", "\r", or empty at the file's end
    std::int64_t offset = 0;  // of its first byte in the text
    Place start;  // of its first byte
    bool cut = false;  // longer than MAX_ROW: `text` is its first bytes
    bool ends_line = false;  // its line end, inside quotes or not, is a line feed's

    // Where byte `at` of the row is, its line ends inside quotes counted.
    Place place_of(std::size_t at) const;
};

// A row kept past the call that handed it on: of the file's start, as a
// table's shape is told from it, or held until what it is shows.
struct SampleRow {
    std::string text;
    std::string line_end;
    std::int64_t offset = 0;
    Place start;
    bool cut = false;

    // The row it keeps, valid while it lives.
    Row row() const
    {
        Row kept;
        kept.text = text;
        kept.line_end = line_end;
        kept.offset = offset;
        kept.start = start;
        kept.cut = cut;
        return kept;
    }
};

// `row`, kept past the call that handed it on.
inline SampleRow kept(const Row& row)
{
    return {std::string(row.text), std::string(row.line_end), row.offset, row.start, row.cut};
}

class RowSink {
public:
    virtual void row(const Row& row) = 0;

    // Whether the next rows that hold numbers and blanks alone (is_number_byte)
    // may come as a count, to number_rows(), as a list's most rows do.
    virtual bool takes_number_rows() const { return false; }
    // `count` such rows, `text` their bytes, each ended by a line feed; the next row starts at `end`.
    virtual void number_rows(std::string_view /*text*/, std::size_t /*count*/, std::int64_t /*end*/) {}
    // The text up to `offset` belongs to a row cut at MAX_ROW, handed on
    // already: nothing of it beyond the cut is read, and no fix reaches it.
    virtual void passing(std::int64_t /*offset*/) {}

protected:
    ~RowSink() = default;  // not deleted through this interface
};

class RowReader final : public TextWatcher {
public:
    explicit RowReader(RowSink& sink) : sink_(sink) {}

    // Line ends inside `quote` belong to the cell from now on; 0 for none.
    void set_quote(char quote) { quote_ = quote; }

    void text(std::string_view piece) override;

    // The text ended: its last row, if it has no line end.
    void finish();

private:
    std::size_t continue_line(std::string_view piece);
    std::size_t pass_number_rows(std::string_view piece, std::size_t at);
    void hold(std::string_view bytes);
    void take_line(std::string_view text, std::string_view line_end, std::size_t length);
    void deliver(std::string_view text, std::string_view line_end, std::size_t length);
    void deliver_joined_apart();
    void advance(std::string_view text, std::string_view line_end, std::size_t length);

    RowSink& sink_;
    char quote_ = 0;
    std::string line_;  // a line that the last piece did not end, up to MAX_ROW bytes of it
    std::size_t line_length_ = 0;  // all of its bytes
    bool holds_line_ = false;
    bool cut_delivered_ = false;  // the held line, cut at MAX_ROW
    struct JoinedLine {
        std::size_t length = 0;
        std::size_t end_length = 0;
    };
    std::string joined_;  // lines whose quotes have not closed yet, with their line ends
    std::vector<JoinedLine> joined_lines_;
    bool joining_ = false;  // a row of joined lines is being handed on
    std::int64_t offset_ = 0;  // of the next row's first byte
    Place next_;  // of the next row's first byte
};

}  // namespace gradecheck
