#pragma once

#include <bit>
#include <cstdint>

// The IEEE 754 binary32 layout, and the few binary64 facts that judge a
// binary64 value's rounding to binary32: the fields named as Ryu names them.
// Every decode and encode of a binary32 bit pattern in the module goes through
// here.
namespace grades::internal {

inline constexpr int FLOAT_MANTISSA_BITS = 23;
inline constexpr int FLOAT_EXPONENT_BITS = 8;
inline constexpr int FLOAT_BIAS = 127;

inline constexpr std::uint32_t FLOAT_MANTISSA_MASK = (std::uint32_t{1} << FLOAT_MANTISSA_BITS) - 1;
// The biased exponent of infinities and NaNs.
inline constexpr std::uint32_t FLOAT_EXPONENT_ALL_ONES = (std::uint32_t{1} << FLOAT_EXPONENT_BITS) - 1;
inline constexpr std::uint32_t FLOAT_SIGN_BIT = std::uint32_t{1} << (FLOAT_MANTISSA_BITS + FLOAT_EXPONENT_BITS);
inline constexpr std::uint32_t FLOAT_INFINITY_BITS = FLOAT_EXPONENT_ALL_ONES << FLOAT_MANTISSA_BITS;

// A finite value is significand × 2^exponent. Subnormals (biased exponent 0)
// have no implicit leading bit and the exponent of the smallest normals.
inline constexpr int FLOAT_MIN_EXPONENT = 1 - FLOAT_BIAS - FLOAT_MANTISSA_BITS;  // -149
inline constexpr std::uint32_t FLOAT_IMPLICIT_BIT = std::uint32_t{1} << FLOAT_MANTISSA_BITS;

struct Binary32Fields {
    bool sign = false;
    std::uint32_t ieee_exponent = 0;  // biased
    std::uint32_t ieee_mantissa = 0;
};

constexpr Binary32Fields fields_of(float value)
{
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return {(bits & FLOAT_SIGN_BIT) != 0, (bits >> FLOAT_MANTISSA_BITS) & FLOAT_EXPONENT_ALL_ONES,
            bits & FLOAT_MANTISSA_MASK};
}

// |value| = significand × 2^exponent, for a finite value.
struct Binary32Value {
    bool negative = false;
    std::uint32_t significand = 0;
    int exponent = 0;
};

constexpr Binary32Value value_of(const Binary32Fields& fields)
{
    if (fields.ieee_exponent == 0) {
        return {fields.sign, fields.ieee_mantissa, FLOAT_MIN_EXPONENT};
    }
    return {fields.sign, fields.ieee_mantissa | FLOAT_IMPLICIT_BIT,
            static_cast<int>(fields.ieee_exponent) - FLOAT_BIAS - FLOAT_MANTISSA_BITS};
}

constexpr float with_sign(bool negative, std::uint32_t magnitude_bits)
{
    return std::bit_cast<float>(magnitude_bits | (negative ? FLOAT_SIGN_BIT : 0u));
}

// Binary64: a finite binary64 value within binary32's normal range has as many
// bits below binary32's precision as the mantissas differ in length.
inline constexpr int DOUBLE_MANTISSA_BITS = 52;
inline constexpr int DOUBLE_BIAS = 1023;
inline constexpr int BITS_BELOW_FLOAT_PRECISION = DOUBLE_MANTISSA_BITS - FLOAT_MANTISSA_BITS;  // 29

}  // namespace grades::internal
