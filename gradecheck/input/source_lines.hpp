#pragma once

#include "grades/list_check.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The lines a problem is shown on, from the input as the check reads it: the
// piece being checked, and a copy of the last lines of the one before, so
// memory stays bounded. A line that the check has read well past is no longer
// there to show.
namespace gradecheck {

// A problem's line, or the part of a long one around its columns.
struct SourceExcerpt {
    std::string text;  // the line's bytes, without its line end
    std::int64_t first_column = 1;  // the column of text's first byte
    bool cut_before = false;  // the line starts before text
    bool cut_after = false;  // and goes on after it
};

// A long line is shown from a little before the problem's column.
inline constexpr std::int64_t SHOWN_LINE_LENGTH = 240;
inline constexpr std::int64_t SHOWN_BEFORE_COLUMN = 60;

// What is kept of a piece once the next one comes: its last lines, which a
// problem found in the next piece may be on, and at least a few kilobytes.
inline constexpr int KEPT_LINES = 16;
inline constexpr std::size_t KEPT_BYTES = 16 * 1024;

class SourceLines final : public grades::InputWatcher {
public:
    SourceLines() = default;
    // For an input held whole in memory, which outlives the check: nothing is copied.
    explicit SourceLines(std::string_view whole);

    void watch(std::string_view piece) override;

    // Line `line`, or its part around columns `column` to `end_column`,
    // when the bytes are still kept. On a line that starts with a byte order
    // mark, columns count after it, as the problems' columns do.
    std::optional<SourceExcerpt> excerpt(std::int64_t line, std::int64_t column, std::int64_t end_column);

private:
    struct Piece {
        std::string_view view;
        std::int64_t offset = 0;  // in the input, of its first byte
        std::int64_t first_line = 1;  // the line its first byte is on
        std::int64_t first_line_start = 0;  // where that line starts in the input
    };

    // Where line `line` starts in the input, if known.
    std::optional<std::int64_t> line_start(std::int64_t line);
    std::optional<std::int64_t> start_within(const Piece& piece, std::int64_t line);
    std::int64_t line_end(std::int64_t from) const;
    std::string bytes_between(std::int64_t from, std::int64_t to) const;
    std::int64_t kept_from() const;
    std::int64_t kept_to() const;
    void remember(std::int64_t line, std::int64_t start);
    std::int64_t column_shift(std::int64_t line_start) const;

    Piece previous_;  // the kept end of the piece before
    Piece current_;  // the check's, or the whole input
    std::string kept_;  // the bytes of previous_
    Piece next_previous_;  // the end of current_, copied while it is there
    std::string next_kept_;
    std::int64_t lines_ = 1;  // the line the next byte is on
    std::int64_t line_start_ = 0;  // where that line starts
    std::int64_t offset_ = 0;  // of the next byte
    bool watch_whole_ = false;  // the input is current_, held whole

    // Line starts found lately: most excerpts are asked for lines near each other.
    struct Known {
        std::int64_t line = 0;
        std::int64_t start = 0;
    };
    std::array<Known, 8> known_{};
    std::size_t next_known_ = 0;
};

}  // namespace gradecheck
