#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace grades::internal {

// 10^0 to 10^19, every power of ten that 64 bits hold.
inline constexpr std::array<std::uint64_t, 20> POWERS_OF_TEN = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (std::uint64_t& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// 10^0 to 10^22, every power of ten that binary64 holds exactly (5^22 < 2^53).
inline constexpr std::array<double, 23> EXACT_BINARY64_POWERS_OF_TEN = [] {
    std::array<double, 23> powers{};
    double power = 1.0;
    for (double& entry : powers) {
        entry = power;
        power *= 10.0;  // exact: the next power is exact too
    }
    return powers;
}();

// 10^0 to 10^10, every power of ten that binary32 holds exactly (5^10 < 2^24).
inline constexpr std::array<float, 11> EXACT_BINARY32_POWERS_OF_TEN = [] {
    std::array<float, 11> powers{};
    float power = 1.0f;
    for (float& entry : powers) {
        entry = power;
        power *= 10.0f;  // exact: the next power is exact too
    }
    return powers;
}();

}  // namespace grades::internal
