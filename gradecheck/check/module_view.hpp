#pragma once

#include "check/file_report.hpp"
#include "check/problem_list.hpp"

#include "grades/list_check.hpp"

#include <array>
#include <cstdint>

// What selftest makes of a list, from the module's own records: how many the
// file holds, the first invalid one, and the grades it stores.
namespace gradecheck {

class ModuleView {
public:
    // `problems` gives the line of the first record past MAX_GRADES while it is at hand.
    void visit(const grades::CheckedRecord& record, const ProblemList& problems);

    // Fills the report's summary once the file ended, read through or not.
    void finish(bool read_through, ProblemList& problems, FileReport& report) const;

private:
    std::int64_t records_ = 0;
    Span first_unread_;  // of the first record past MAX_GRADES
    std::optional<SourceExcerpt> first_unread_line_;
    std::int64_t first_invalid_ = 0;
    grades::FilePosition first_invalid_start_;
    grades::FilePosition first_invalid_position_;
    std::array<float, grades::MAX_GRADES> scores_{};
    std::int32_t stored_ = 0;
};

}  // namespace gradecheck
