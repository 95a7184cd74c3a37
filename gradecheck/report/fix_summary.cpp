#include "report/fix_summary.hpp"

#include <cstdint>
#include <string>

namespace gradecheck {
namespace {

std::string counted(std::int64_t count, const char* thing)
{
    return std::to_string(count) + " " + thing + (count == 1 ? "" : "s");
}

// A change of the kind that corrects `code`, made `count` times, in words.
std::string change_text(Code code, std::int64_t count)
{
    const bool one = count == 1;
    switch (code) {
    case Code::UTF_16:
        return "re-encoded from UTF-16 as UTF-8";
    case Code::BYTE_ORDER_MARK:
        return one ? "byte order mark removed" : counted(count, "byte order mark") + " removed";
    case Code::SEPARATOR_LINE:
        return "Excel's separator line removed";
    case Code::HEADER_ROW:
        return one ? "header row removed" : counted(count, "header row") + " removed";
    case Code::EXTRA_COLUMNS:
        return "the columns beside the records removed on " + counted(count, "line");
    case Code::SUMMARY_ROW:
        return one ? "summary row removed" : counted(count, "summary row") + " removed";
    case Code::SEPARATOR:
        return "separators made blanks on " + counted(count, "line");
    case Code::QUOTED_FIELD:
        return "quotes removed around " + counted(count, "field");
    case Code::NON_ASCII_BLANK:
        return "non-ASCII blanks made blanks on " + counted(count, "line");
    case Code::DECIMAL_COMMA:
        return counted(count, "decimal comma") + (one ? " made a point" : " made points");
    default:
        return counted(count, "empty cell") + " removed";
    }
}

}  // namespace

std::string fix_changes(const FixCounts& counts)
{
    std::string done;
    for (const Code code : FIX_CODES) {
        if (counts[code] > 0) {
            done += (done.empty() ? "" : ", ") + change_text(code, counts[code]);
        }
    }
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
