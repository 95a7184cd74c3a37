#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The one place where the property tests call gradecheck: its --fix on a list
// held in memory, and its report of a list. Whoever changes the fixer points
// these two functions at it; the tests see only what is below.
namespace fix_property {

// What --fix says it changed, by kind.
struct Changes {
    std::int64_t byte_order_marks = 0;
    std::int64_t removed_lines = 0;  // header rows, title rows, Excel's separator lines, summary rows
    std::int64_t separated_lines = 0;  // lines whose separators became blanks
    std::int64_t quoted_fields = 0;
    std::int64_t non_ascii_blank_lines = 0;
    std::int64_t decimal_commas = 0;
    std::int64_t empty_cells = 0;
    // Changes that no line's bytes are held to: a table's columns beside the records removed, a re-encoding.
    std::int64_t other_changes = 0;

    bool any() const
    {
        return byte_order_marks + removed_lines + separated_lines + quoted_fields + non_ascii_blank_lines +
                   decimal_commas + empty_cells + other_changes >
               0;
    }
};

struct Fixed {
    std::string bytes;
    Changes changes;
};

// What `gradecheck --fix` writes for a file that holds `bytes`, and what it says it changed.
Fixed fix_list(std::string_view bytes);

// The lines that gradecheck's report of a file names.
class Report {
public:
    // The report of a file that holds `bytes`.
    explicit Report(std::string_view bytes);

    // Whether it names a problem on line `line` (1-based, counting LF, CR LF
    // and CR line ends), there or as a repeat of a problem elsewhere.
    bool names_line(std::int64_t line) const;

private:
    std::vector<std::int64_t> named_;  // the lines, counted as names_line counts them
};

}  // namespace fix_property
