#pragma once

#include "check/file_report.hpp"
#include "check/problem_list.hpp"

#include "grades/list_format.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Where each student ID number first appears among the first MAX_GRADES
// records, so that a later one is warned of as a duplicate, with a note at
// its first appearance.
namespace gradecheck {

class FirstAppearances {
public:
    // The warning for the student number `number`, written `text`, of record
    // `record` at `where`, if it appeared before; else its first appearance
    // is noted, with its line while `problems` has it.
    std::optional<Problem> duplicate(std::string_view text, std::int32_t number, const Span& where, std::int64_t record,
                                     const ProblemList& problems);

private:
    struct Slot {
        std::int32_t number = 0;
        Span where;  // line 0 for a free slot
        std::optional<SourceExcerpt> source;
    };

    Slot& slot_of(std::int32_t number);

    std::vector<Slot> slots_ = std::vector<Slot>(2 * grades::MAX_GRADES);
};

}  // namespace gradecheck
