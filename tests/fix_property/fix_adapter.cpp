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

namespace {

// Where each line starts, by the line ends that gradecheck counts (LF alone: a
// lone CR is a blank to the module, so a file of CR line ends is one line to
// it) or by every kind of line end, as the property counts.
std::vector<std::size_t> line_starts(std::string_view bytes, bool lone_cr_ends)
{
    std::vector<std::size_t> starts{0};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool cr_alone = bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n');
        if (bytes[i] == '\n' || (lone_cr_ends && cr_alone)) {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

}  // namespace

Report::Report(std::string_view bytes)
{
    const gradecheck::FileReport report =
        gradecheck::check_list_bytes("fixed", bytes, gradecheck::CheckSettings{0, false, {}});
    const std::vector<std::size_t> checked_lines = line_starts(bytes, false);
    const std::vector<std::size_t> lines = line_starts(bytes, true);
    const std::size_t mark = bytes.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
    // A place's byte, from the check's line and column (bytes, after a byte order mark on line 1), then its line.
    const auto name = [&](const gradecheck::Span& where) {
        if (where.line < 1 || static_cast<std::size_t>(where.line) > checked_lines.size()) {
            return;
        }
        const std::size_t line = static_cast<std::size_t>(where.line - 1);
        const std::size_t at = checked_lines[line] + (line == 0 ? mark : 0) +
                               static_cast<std::size_t>(std::max<std::int64_t>(where.column - 1, 0));
        named_.push_back(std::upper_bound(lines.begin(), lines.end(), at) - lines.begin());
    };
    for (const gradecheck::Problem& problem : report.problems) {
        name(problem.where);
        std::for_each(problem.repeated_at.begin(), problem.repeated_at.end(), name);
    }
}

bool Report::names_line(std::int64_t line) const
{
    return std::find(named_.begin(), named_.end(), line) != named_.end();
}

}  // namespace fix_property
