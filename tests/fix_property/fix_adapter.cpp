#include "fix_adapter.hpp"

#include "check/list_report.hpp"
#include "fix/list_fixing.hpp"

#include <algorithm>

namespace fix_property {

Fixed fix_list(std::string_view bytes)
{
    gradecheck::FixCounts counts;
    Fixed fixed;
    fixed.bytes = gradecheck::fixed_bytes(bytes, &counts);
    fixed.changes.byte_order_marks = counts.byte_order_marks;
    fixed.changes.removed_lines = counts.header_rows + counts.separator_lines;
    fixed.changes.separated_lines = counts.separated_lines;
    fixed.changes.quoted_fields = counts.quoted_fields;
    fixed.changes.non_ascii_blank_lines = counts.non_ascii_blanks;
    fixed.changes.decimal_commas = counts.decimal_commas;
    fixed.changes.empty_cells = counts.empty_cells;
    return fixed;
}

Report::Report(std::string_view bytes)
{
    const gradecheck::FileReport report =
        gradecheck::check_list_bytes("fixed", bytes, gradecheck::CheckSettings{0, false});
    for (const gradecheck::Problem& problem : report.problems) {
        named_.push_back({problem.where.line, problem.repeats});
    }
}

// A problem folded with its repeats names only its first line; where the
// repeats are is not told, so any later line counts as named by it.
bool Report::names_line(std::int64_t line) const
{
    return std::any_of(named_.begin(), named_.end(), [line](const Named& named) {
        return named.line == line || (named.repeats > 0 && named.line < line);
    });
}

}  // namespace fix_property
