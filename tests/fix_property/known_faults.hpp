#pragma once

#include "ground_truth.hpp"
#include "property.hpp"

#include <array>
#include <cstdint>

// The faults of today's --fix that the property finds, each by the feature
// of a rendering that shows it and the properties it breaks: a failing case
// counts as known when each of its failures is one of a known fault whose
// feature it has; any other failure is a new one. The rewrite of the fixer as a reader of
// tables fixes them; as each is fixed, the test says so and its entry goes.
namespace fix_property {

struct KnownFault {
    const char* name;
    Feature feature;
    std::uint32_t properties;  // that its cases fail
    const char* fault;
};

// Every property a list whose lines are read as one can break.
inline constexpr std::uint32_t ANY_PROPERTY = 0xFFFFFFFFu;

inline constexpr std::array<KnownFault, 1> KNOWN_FAULTS = {{
    {"CrLineEnds", Feature::cr_line_ends, ANY_PROPERTY,
     "a file of CR line ends is fixed as one line: records joined, a header taken with them, line ends lost"},
}};

}  // namespace fix_property
