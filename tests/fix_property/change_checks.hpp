#pragma once

#include "fix_adapter.hpp"
#include "list_text.hpp"
#include "property.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the fix says it changed, against what differs between its input and
// its output.
namespace fix_property {

// Adds the failure of `property` unless it is there already.
void add_failure(std::vector<Failure>& failures, Property property, std::string detail,
                 std::size_t first_line = NO_LINE, std::size_t last_line = NO_LINE);

// The changes, as a message names them.
std::string shown(const Changes& changes);

// `at` gives each line of `c` its line of `out`, the fixed list's, if it stays.
void check_changes(const Case& c, std::string_view input, const Fixed& fixed, const std::vector<TextLine>& out,
                   const std::vector<std::optional<std::size_t>>& at, std::vector<Failure>& failures);

}  // namespace fix_property
