#pragma once

#include "table/export_shapes.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The corrections --fix makes: only those that have one certain form, from
// what export_shapes recognises. A byte order mark, Excel's separator line and
// a header row go; the
// separators of a spreadsheet's export, the quotes around its fields and the
// foreign blanks between fields become blanks; a decimal comma becomes a point
// where the score then reads as valid; empty columns beside a record go. Everything else is copied byte for
// byte, line ends as they are; a file in UTF-16 is copied whole.
namespace gradecheck {

struct FixCounts {
    std::int64_t byte_order_marks = 0;
    std::int64_t separator_lines = 0;  // Excel's "sep=;"
    std::int64_t header_rows = 0;
    std::int64_t separated_lines = 0;  // lines whose separators became blanks
    std::int64_t quoted_fields = 0;
    std::int64_t non_ascii_blanks = 0;
    std::int64_t decimal_commas = 0;
    std::int64_t empty_cells = 0;  // empty columns beside a record

    void add(const FixCounts& more)
    {
        byte_order_marks += more.byte_order_marks;
        separator_lines += more.separator_lines;
        header_rows += more.header_rows;
        separated_lines += more.separated_lines;
        quoted_fields += more.quoted_fields;
        non_ascii_blanks += more.non_ascii_blanks;
        decimal_commas += more.decimal_commas;
        empty_cells += more.empty_cells;
    }

    // A line that was changed, then removed: what changed in it is gone
    // with it, and only the removal and the byte order mark count.
    FixCounts removed_after(const FixCounts& removal) const
    {
        FixCounts counts;
        counts.byte_order_marks = byte_order_marks + removal.byte_order_marks;
        counts.separator_lines = separator_lines + removal.separator_lines;
        counts.header_rows = header_rows + removal.header_rows;
        return counts;
    }

    bool any() const
    {
        return byte_order_marks + separator_lines + header_rows + separated_lines + quoted_fields + non_ascii_blanks +
                   decimal_commas + empty_cells >
               0;
    }
};

struct SplitField;

// A line longer than this is copied as it is: its fields are too many for a
// spreadsheet's record.
inline constexpr std::size_t MAX_FIXED_LINE = 64 * 1024;

// Fixes a list given in pieces of any size, in order.
class ListFixer {
public:
    // Appends to `out` the fixed form of the lines that `piece` completes.
    void feed(std::string_view piece, std::string& out);

    // The input ended: appends the rest.
    void finish(std::string& out);

    const FixCounts& counts() const { return counts_; }

private:
    // What a run over a file knows from the lines before.
    struct Run {
        ShapeRecognizer recognizer;
        bool seen_a_field = false;
        bool seen_a_line = false;  // a byte order mark is the file's only on its first line
        bool utf16 = false;  // the file is in UTF-16: converting it is the user's choice, so it is copied

        // A line copied whatever a run knows, with its `fields`.
        void take_copied(const std::vector<SplitField>& fields);
    };

    void take_line(std::string_view line, std::string_view line_end, std::string& out);
    // Fixes the line in `run`, and returns whether it is copied whatever a run
    // knows; then `next`, when not null, has taken it as well.
    bool fix_line(Run& run, Run* next, FixCounts& counts, std::string_view line, std::string_view line_end,
                  std::string& out);

    std::string line_;  // the current line, as far as it came
    bool copying_ = false;  // the current line is too long: copied through
    Run run_;
    // A run over the fixed lines, as a second --fix would make: each fixed line
    // is fixed again until that run would leave it as it is.
    Run next_run_;
    LineShape shape_;  // the line's, in storage kept from line to line
    FixCounts counts_;
};

// The whole fixed list of `bytes`.
std::string fixed_bytes(std::string_view bytes, FixCounts* counts = nullptr);

}  // namespace gradecheck
