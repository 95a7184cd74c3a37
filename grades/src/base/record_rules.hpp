#pragma once

#include "grades/list_format.hpp"

#include <bit>
#include <concepts>
#include <cstdint>

// What makes a record valid. Every path that stores or judges a record asks these.
namespace grades::internal {

// For a signed 32-bit number, or a magnitude already known to be one.
template <std::integral Number>
constexpr bool is_valid_student_number(Number student_number)
{
    return student_number >= MIN_STUDENT_NUMBER;
}

// Tested on the stored binary32 value: greater than 0 and at most MAX_SCORE,
// false for a NaN. Positive binary32 values order as their bit patterns do;
// the patterns of negative values and NaNs lie above theirs, and zero's wraps
// to the top once 1 is taken off. MAX_SCORE is a binary32 value, so one
// unsigned comparison decides.
constexpr bool is_valid_score(float score)
{
    constexpr auto LARGEST = static_cast<float>(MAX_SCORE);
    static_assert(static_cast<double>(LARGEST) == MAX_SCORE, "MAX_SCORE must be a binary32 value");
    return std::bit_cast<std::uint32_t>(score) - 1 < std::bit_cast<std::uint32_t>(LARGEST);
}

}  // namespace grades::internal
