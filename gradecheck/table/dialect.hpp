#pragma once

#include <cstdint>

// How a file writes its table: what separates its cells, what quotes them,
// and what its numbers' decimal mark is. Chosen once for the whole file.
namespace gradecheck {

inline constexpr char BLANKS = ' ';  // cells separated by runs of the module's blanks
inline constexpr char QUOTE = '"';

struct Dialect {
    char separator = BLANKS;  // ';', ',', '\t' or BLANKS
    // For ',': only a comma with a blank beside it separates ("1034512, 6,5"),
    // so that a decimal comma between digits stays in its cell.
    bool comma_beside_blank = false;
    char quote = QUOTE;  // or 0 for none
    char decimal_mark = '.';  // or ','

    friend bool operator==(const Dialect&, const Dialect&) = default;
};

}  // namespace gradecheck
