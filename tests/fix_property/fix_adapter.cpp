#include "fix_adapter.hpp"

#include "check/list_report.hpp"
#include "fix/fixer.hpp"

#include <algorithm>

namespace fix_property {

Fixed fix_list(std::string_view bytes)
{
    using gradecheck::Code;
    gradecheck::FixCounts counts;
    Fixed fixed;
    fixed.bytes = gradecheck::fixed_bytes(bytes, &counts);
    fixed.changes.byte_order_marks = counts[Code::BYTE_ORDER_MARK];
    fixed.changes.removed_lines = counts[Code::HEADER_ROW] + counts[Code::SEPARATOR_LINE] + counts[Code::SUMMARY_ROW];
    fixed.changes.separated_lines = counts[Code::SEPARATOR];
    fixed.changes.quoted_fields = counts[Code::QUOTED_FIELD];
    fixed.changes.non_ascii_blank_lines = counts[Code::NON_ASCII_BLANK];
    fixed.changes.decimal_commas = counts[Code::DECIMAL_COMMA];
    fixed.changes.empty_cells = counts[Code::EMPTY_CELL];
    fixed.changes.other_changes = counts[Code::EXTRA_COLUMNS] + counts[Code::UTF_16];
    return fixed;
}

Report::Report(std::string_view bytes)
{
    const gradecheck::FileReport report =
        gradecheck::check_list_bytes("fixed", bytes, gradecheck::CheckSettings{0, false, {}});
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
