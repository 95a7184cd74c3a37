#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace grades::internal {

// The exact decimal expansion of significand × 2^exponent, for a positive
// finite binary32 value: a significand below 2^24 and an exponent from -149 to
// 104. Every such value has one of at most 112 significant digits.
class ExactDecimal {
public:
    static constexpr int CAPACITY = 117;  // 13 limbs of nine digits

    ExactDecimal(std::uint32_t significand, int exponent);

    // Most significant first, with no leading zeros.
    std::string_view digits() const { return {digits_.data(), static_cast<std::size_t>(count_)}; }

    // The power of ten of the first digit.
    int leading_place() const { return leading_place_; }

private:
    std::array<char, CAPACITY> digits_{};
    int count_ = 0;
    int leading_place_ = 0;
};

}  // namespace grades::internal
