#pragma once

#include <bit>
#include <cstdint>

// Exact binary32 values by bit pattern, so that a test names the very value it means.
namespace grades::testing {

inline float from_bits(std::uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

inline std::uint32_t bits_of(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

}  // namespace grades::testing
