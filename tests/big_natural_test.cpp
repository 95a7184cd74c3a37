/*
 * Checks arithmetic on naturals of many 32-bit limbs against a slow model that keeps the same
 * number as a string of decimal digits. A test takes both through the same steps, turns the limbs
 * into digits with value_of() and compares the two. from_limbs() and model_of() build one value in
 * both forms from a single list, most significant limb first. from_limbs() itself relies on
 * shift_left() and multiply_add(), so a fault in those also shows in the tests of subtraction,
 * comparison and bit length.
 */
#include "numbers_in/big_natural.hpp"

#include "decimal_arithmetic.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using grades::internal::BigNatural;
using grades::testing::compare;
using grades::testing::minus;
using grades::testing::power;
using grades::testing::shifted_left;
using grades::testing::times_plus;

// The number as decimal digits, from its limbs: Horner's rule in base 2^32.
std::string value_of(const BigNatural& number)
{
    // limbs() has the least significant limb first, so the loop runs backwards. The base 2^32 does
    // not fit a 32-bit factor, so each step multiplies by 2^16 twice and adds the limb the second
    // time. Zero has no limbs and stays "0".
    std::string digits = "0";
    const auto limbs = number.limbs();
    for (auto it = limbs.rbegin(); it != limbs.rend(); ++it) {
        digits = times_plus(times_plus(digits, 1u << 16), 1u << 16, *it);
    }
    return digits;
}

// A number built from `limbs`, most significant first.
BigNatural from_limbs(const std::vector<std::uint32_t>& limbs)
{
    BigNatural number;
    for (const std::uint32_t limb : limbs) {
        // Makes room for the next limb: the lowest one is 0 after the shift, so adding `limb`
        // cannot carry. At the first limb this shifts zero, which has to stay zero.
        number.shift_left(32);
        number.multiply_add(1, limb);
    }
    return number;
}

// The model's side of from_limbs(): the same limbs by the same rule, but without any BigNatural,
// so the expected values do not depend on the code under test.
std::string model_of(const std::vector<std::uint32_t>& limbs)
{
    std::string digits = "0";
    for (const std::uint32_t limb : limbs) {
        digits = times_plus(times_plus(digits, 1u << 16), 1u << 16, limb);
    }
    return digits;
}

TEST(BigNaturalArithmetic, MultiplyAddCarriesIntoNewLimbs)
{
    struct Step {
        std::uint32_t factor;
        std::uint32_t addend;
    };
    // Each step works on the result of the one before. The third takes 0xFFFFFFFF times 0xFFFFFFFF
    // plus 0xFFFFFFFF, which is 0xFFFFFFFF * 2^32: the low limb becomes 0 and the carry fills a
    // new one. The last factor, 0, brings the long number down to 7.
    const std::vector<Step> steps = {{1, 0},          {1, 0xFFFFFFFF}, {0xFFFFFFFF, 0xFFFFFFFF}, {0xFFFFFFFF, 1},
                                     {10, 9},         {0xFFFFFFFF, 0}, {0xFFFFFFFF, 0xFFFFFFFF}, {5, 0},
                                     {0x80000000, 0}, {0x80000000, 1}, {2, 0xFFFFFFFF},          {0, 7}};
    BigNatural number;
    std::string model = "0";
    for (const Step& step : steps) {
        number.multiply_add(step.factor, step.addend);
        model = times_plus(model, step.factor, step.addend);
        // ASSERT, not EXPECT: once the two differ, every later step would start from a wrong
        // number.
        ASSERT_EQ(value_of(number), model) << step.factor << ", " << step.addend;
    }
}

TEST(BigNaturalArithmetic, ShiftLeftMovesWholeLimbsAndCarriesBitsOut)
{
    const std::vector<std::vector<std::uint32_t>> values = {
        {1}, {0xFFFFFFFF}, {0x80000000, 0}, {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}, {0x12345678, 0x9ABCDEF0, 1}};
    for (const auto& limbs : values) {
        // The counts lie on and around multiples of 32. At 0, 32 and 64 no bits cross between
        // limbs, a case of its own because shifting a 32-bit value by 32 - 0 is undefined in C++.
        for (const int bits : {0, 1, 5, 31, 32, 33, 63, 64, 65, 97, 200}) {
            BigNatural number = from_limbs(limbs);
            number.shift_left(bits);
            ASSERT_EQ(value_of(number), shifted_left(model_of(limbs), bits)) << model_of(limbs) << " << " << bits;
        }
    }
}

TEST(BigNaturalArithmetic, SubtractBorrowsAcrossLimbsAndDropsLeadingZeroLimbs)
{
    struct Case {
        std::vector<std::uint32_t> minuend;
        std::vector<std::uint32_t> subtrahend;
    };
    // No minuend is below its subtrahend, as a natural has no negative result. The fourth case
    // borrows from the top limb and leaves 1; in the fifth the equal low limbs cancel, leaving
    // 2^32 with a low limb of 0.
    const std::vector<Case> cases = {
        {{1, 0, 0}, {1}},  // borrows through two zero limbs
        {{1, 0, 0}, {0xFFFFFFFF, 0xFFFFFFFF}},  // leaves one limb
        {{5, 6, 7}, {5, 6, 7}},  // leaves zero
        {{0x80000000, 0}, {0x7FFFFFFF, 0xFFFFFFFF}},
        {{3, 0xFFFFFFFF}, {2, 0xFFFFFFFF}},
        {{0xFFFFFFFF}, {0}},
    };
    for (const Case& c : cases) {
        BigNatural number = from_limbs(c.minuend);
        number.subtract(from_limbs(c.subtrahend));
        const std::string expected = minus(model_of(c.minuend), model_of(c.subtrahend));
        EXPECT_EQ(value_of(number), expected) << model_of(c.minuend) << " - " << model_of(c.subtrahend);
        EXPECT_EQ(number.is_zero(), expected == "0");
        EXPECT_EQ(number.bit_length(), grades::testing::bit_length(expected));
        // The highest limb must not be 0, and zero has no limbs at all.
        EXPECT_TRUE(number.limbs().empty() || number.limbs().back() != 0) << "a leading zero limb is left";
    }
}

TEST(BigNaturalArithmetic, ComparisonDecidesAtTheHighestDifferingLimb)
{
    // In ascending order, starting with zero, so the positions alone give the expected answer for
    // every pair, equal ones included. {1, 0xFFFFFFFF} before {2, 0} checks that a large low limb
    // does not outweigh the high one.
    const std::vector<std::vector<std::uint32_t>> ordered = {
        {}, {1}, {0xFFFFFFFF}, {1, 0}, {1, 1}, {1, 0xFFFFFFFF}, {2, 0}, {0xFFFFFFFF, 0}, {1, 0, 0}, {1, 0, 1}};
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        for (std::size_t j = 0; j < ordered.size(); ++j) {
            EXPECT_EQ(from_limbs(ordered[i]) >= from_limbs(ordered[j]), i >= j) << i << " >= " << j;
        }
    }
}

TEST(BigNaturalArithmetic, BitLengthCountsToTheLeadingOne)
{
    // 2^bits needs bits + 1 bits, and one less than it needs just `bits`. At 0 this is 1 - 1,
    // which is zero with length 0; at 32 the subtraction drops the top limb.
    for (int bits = 0; bits <= 200; ++bits) {
        BigNatural number;
        number.multiply_add(1, 1);
        number.shift_left(bits);
        EXPECT_EQ(number.bit_length(), bits + 1);
        number.subtract(from_limbs({1}));
        EXPECT_EQ(number.bit_length(), bits) << "2^" << bits << " - 1";
    }
    BigNatural zero;
    // Shifting zero must not leave zero limbs behind, or its length and comparisons would come out
    // wrong.
    zero.shift_left(64);
    EXPECT_TRUE(zero.is_zero());
    EXPECT_EQ(zero.bit_length(), 0);
    EXPECT_TRUE(BigNatural{} >= zero);
}

// The steps the exact conversion takes, at random, against the model.
TEST(BigNaturalArithmetic, AgreesWithDecimalDigitsAtRandom)
{
    // A fixed seed, so that a failing round comes back when the test is run again with the same
    // library.
    std::mt19937 random(2024);
    for (int round = 0; round < 300; ++round) {
        BigNatural a;
        std::string model = "0";
        // `a` has up to 110 digits and `b`, a power of five up to 5^160, up to 112, so either can
        // be the larger. Leading digits of `a` may be 0, which also tries multiply_add(10, 0) on
        // zero.
        const int digits = std::uniform_int_distribution<int>(1, 110)(random);
        for (int i = 0; i < digits; ++i) {
            const auto digit = static_cast<std::uint32_t>(random() % 10);
            a.multiply_add(10, digit);
            model = times_plus(model, 10, digit);
        }
        BigNatural b;
        b.multiply_add(1, 1);
        const int fives = std::uniform_int_distribution<int>(0, 160)(random);
        for (int i = 0; i < fives; ++i) {
            b.multiply_add(5, 0);
        }
        const std::string b_model = power(5, fives);
        ASSERT_EQ(value_of(a), model);
        ASSERT_EQ(value_of(b), b_model);
        ASSERT_EQ(a >= b, compare(model, b_model) >= 0);
        ASSERT_EQ(a.bit_length(), grades::testing::bit_length(model));
        // Subtracting is defined only for a >= b. The comparison itself was checked against the
        // model just above, so a wrong answer stops the test before it gets here.
        if (a >= b) {
            a.subtract(b);
            ASSERT_EQ(value_of(a), minus(model, b_model));
        }
    }
}

}  // namespace
