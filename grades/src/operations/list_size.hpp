#pragma once

#include "grades/list_format.hpp"

#include <cstddef>
#include <cstdint>

namespace grades::internal {

// The count that the operations use for `count` over arrays of `entries`:
// the nearest of 0 to MAX_GRADES, or to `entries` when that is fewer.
constexpr std::int32_t list_size(std::int32_t count, std::size_t entries)
{
    const std::int32_t largest = entries < MAX_GRADES ? static_cast<std::int32_t>(entries) : MAX_GRADES;
    return count < 0 ? 0 : (count > largest ? largest : count);
}

}  // namespace grades::internal
