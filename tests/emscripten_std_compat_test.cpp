// The WebAssembly build's std::to_chars for float and double
// (cmake/emscripten_std_compat.hpp) against the standard library's own, on
// values across every exponent and on both sides of each power of two, where
// the values below are closer together than those above.

#include "../cmake/emscripten_std_compat.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

template <class Float>
std::string standard_text(Float value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

template <class Float>
std::string compat_text(Float value)
{
    char text[64];
    const auto result = grades_std_compat::shortest_chars(text, text + sizeof text, value);
    return {text, result.ptr};
}

// libc++ writes a signalling NaN as "nan(snan)", libstdc++ as "nan": only
// the sign and "nan" are compared.
template <class Float>
void expect_same(Float value)
{
    const std::string standard = standard_text(value);
    const std::string compat = compat_text(value);
    EXPECT_EQ(compat, std::isnan(value) ? standard.substr(0, compat.size()) : standard)
        << std::bit_cast<std::uint64_t>(double{value});
}

TEST(EmscriptenToChars, FloatsAcrossEveryExponent)
{
    for (std::uint64_t bits = 0; bits <= std::numeric_limits<std::uint32_t>::max(); bits += 40961) {
        expect_same(std::bit_cast<float>(static_cast<std::uint32_t>(bits)));
    }
}

TEST(EmscriptenToChars, FloatsBesidePowersOfTwo)
{
    for (std::uint32_t exponent = 0; exponent < 255; ++exponent) {
        for (std::uint32_t step = 0; step < 4; ++step) {
            expect_same(std::bit_cast<float>((exponent << 23) + step));
            expect_same(std::bit_cast<float>((exponent << 23) - step - 1));
        }
    }
}

TEST(EmscriptenToChars, DoublesAcrossEveryExponent)
{
    std::mt19937_64 random(20261224);
    for (int i = 0; i < 50000; ++i) {
        expect_same(std::bit_cast<double>(random()));
    }
    for (std::uint64_t exponent = 0; exponent < 2047; ++exponent) {
        expect_same(std::bit_cast<double>((exponent << 52) + 1));
        expect_same(std::bit_cast<double>((exponent << 52) - 1));
    }
}

TEST(EmscriptenToChars, SignsZerosInfinitiesAndNans)
{
    for (const float value :
         {0.0f, -0.0f, std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
          std::numeric_limits<float>::quiet_NaN(), 55.0f, -1e-45f, 123456792.0f, 1e6f}) {
        expect_same(value);
        expect_same(double{value});
    }
}

TEST(EmscriptenToChars, TooSmallABufferTakesNothing)
{
    char text[4];
    const auto result = grades_std_compat::shortest_chars(text, text + sizeof text, 0.125f);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
}

}  // namespace
