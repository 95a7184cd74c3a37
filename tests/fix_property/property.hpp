#pragma once

#include "ground_truth.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What --fix must do to every rendering of a ground-truth list:
// - every valid record the module reads from the fixed list is a record of
//   the list, in order, with its exact value;
// - a rendering whose lines are all certain reads back as exactly the list;
// - each line that goes is one that may go, and line ends stay;
// - a certain line reads as exactly its records; a doubtful one keeps its
//   cores and is named in the fixed list's report; an "either" line is one or
//   the other;
// - what it says it changed is what differs, and nothing when nothing does;
// - fixing the fixed list changes nothing and says so.
namespace fix_property {

enum class Property : std::uint32_t {
    values_kept = 1u << 0,
    certain_list_reads_back = 1u << 1,
    lines_that_go_may_go = 1u << 2,
    line_ends_stay = 1u << 3,
    certain_line_reads_back = 1u << 4,
    doubtful_line_kept = 1u << 5,
    kept_line_named = 1u << 6,
    changes_are_changes = 1u << 7,
    counts_agree = 1u << 8,
    certain_counts = 1u << 9,
    fixing_again_changes_nothing = 1u << 10,
    fixing_again_says_nothing = 1u << 11,
};

// What a message calls it.
const char* name_of(Property property);

inline constexpr std::size_t NO_LINE = static_cast<std::size_t>(-1);

struct Failure {
    Property property;
    std::string detail;
    std::size_t first_line = NO_LINE;  // the lines of the case it is about, if it is
    std::size_t last_line = NO_LINE;
};

// The properties that `c` breaks, each once, with what shows it.
std::vector<Failure> failures_of(const Case& c);

}  // namespace fix_property
