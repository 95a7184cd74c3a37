/*
 * Turns the counts of a fix into one line of English. fix_changes joins a phrase for each kind of
 * change that was made, and fix_summary puts the target's name before that list, taking an empty
 * list to mean that the bytes are the same.
 */
#include "report/fix_summary.hpp"

#include <cstdint>
#include <string>

namespace gradecheck {

std::string fix_changes(const FixCounts& counts)
{
    std::string done;
    // The phrase is built before the count is tested, so a count of 0 costs a string but adds
    // nothing. The order of the calls below is the order of the list: one header row and 4 decimal
    // commas give "header row removed, 4 decimal commas made points".
    const auto add = [&](std::int64_t count, const std::string& what) {
        if (count > 0) {
            done += (done.empty() ? "" : ", ") + what;
        }
    };
    const auto counted = [](std::int64_t count, const char* thing) {
        return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
    };
    // A single mark is named without a number, so counted serves only for the plural here.
    add(counts.byte_order_marks, counts.byte_order_marks == 1
                                     ? std::string("byte order mark removed")
                                     : counted(counts.byte_order_marks, "byte order mark") + " removed");
    add(counts.separator_lines, "Excel's separator line removed");
    add(counts.header_rows,
        counts.header_rows == 1 ? "header row removed" : std::to_string(counts.header_rows) + " header rows removed");
    add(counts.separated_lines, "separators made blanks on " + counted(counts.separated_lines, "line"));
    add(counts.quoted_fields, "quotes removed around " + counted(counts.quoted_fields, "field"));
    add(counts.non_ascii_blanks, "non-ASCII blanks made blanks on " + counted(counts.non_ascii_blanks, "line"));
    add(counts.decimal_commas, counted(counts.decimal_commas, "decimal comma") +
                                   (counts.decimal_commas == 1 ? " made a point" : " made points"));
    add(counts.empty_cells, counted(counts.empty_cells, "empty cell") + " removed");
    return done;
}

std::string fix_summary(const FixCounts& counts, const std::string& target)
{
    const std::string done = fix_changes(counts);
    return "wrote " + target + ": " + (done.empty() ? "nothing has one certain fix; the same bytes" : done);
}

std::string unchanged_summary()
{
    return "nothing has one certain fix; left as it was";
}

}  // namespace gradecheck
