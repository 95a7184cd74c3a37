#include "report/in_memory.hpp"

#include "check/list_report.hpp"
#include "fix/list_fixing.hpp"
#include "messages/messages.hpp"
#include "report/fix_summary.hpp"
#include "report/reports.hpp"

namespace gradecheck {

std::string json_document(std::string_view file_name, std::string_view bytes)
{
    std::string document(JSON_DOCUMENT_START);
    document += json_entry(check_list_bytes(file_name, bytes), true);
    document += JSON_DOCUMENT_END;
    return document;
}

std::string fixed_list(std::string_view bytes)
{
    return fixed_bytes(bytes);
}

std::string fixed_list_changes(std::string_view bytes)
{
    FixCounts counts;
    fixed_bytes(bytes, &counts);
    return fix_changes(counts);
}

}  // namespace gradecheck
