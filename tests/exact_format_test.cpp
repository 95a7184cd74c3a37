/*
 * Checks the text written for binary32 values, in fixed and exponent form, and the integer and
 * exact-decimal writers beneath it. Hand-picked cases go through the parameterized fixtures to the
 * `fixed` and `exponent` helpers and pin down rounding, padding and special values. Sweeps over
 * bit patterns and binary fractions then compare the same helpers with a separate reference.
 * Further tests hold buffer sizes against the longest texts possible, and static assertions at the
 * end stop a temporary's characters from being viewed.
 */
#include "grades/exact_format.hpp"
#include "numbers_out/digit_writing.hpp"
#include "numbers_out/exact_decimal.hpp"

#include "binary32.hpp"
#include "decimal_arithmetic.hpp"
#include "formatted_text.hpp"
#include "reference_decimal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using grades::testing::exponent;
using grades::testing::fixed;
using grades::testing::from_bits;

// `value` is the float nearest the literal, and `expected` is the rounding of that stored value,
// not of the decimal in the source. `width` is a minimum: longer text is not cut.
struct FixedCase {
    float value;
    int decimals;
    int width;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup and shows the expected text for a parameter
// instead of its raw bytes.
void PrintTo(const FixedCase& c, std::ostream* os)
{
    *os << '"' << c.expected << '"';
}

class FixedConversion : public ::testing::TestWithParam<FixedCase> {};

TEST_P(FixedConversion, WritesExactlyRoundedText)
{
    const FixedCase& c = GetParam();
    EXPECT_EQ(fixed(c.value, c.decimals, c.width), c.expected);
}

// These values are exact in binary, so the digits cut off are exactly half a unit. Rounding ties
// to even would fail here: 7.25 would give 7.2, 2.5 would give 2 and 0.125 would give 0.12.
INSTANTIATE_TEST_SUITE_P(HalfwayRoundsAwayFromZero, FixedConversion,
                         ::testing::Values(FixedCase{7.25f, 1, 3, "7.3"}, FixedCase{0.25f, 1, 3, "0.3"},
                                           FixedCase{7.75f, 1, 3, "7.8"}, FixedCase{4.25f, 1, 2, "4.3"},
                                           FixedCase{4.75f, 1, 2, "4.8"}, FixedCase{-7.25f, 1, 3, "-7.3"},
                                           FixedCase{0.5f, 0, 0, "1"}, FixedCase{2.5f, 0, 0, "3"},
                                           FixedCase{0.125f, 2, 0, "0.13"}));

// Few decimals are exact in binary, so the stored value decides: 8.65f lies just below 8.65 and
// gives 8.6, while 5.55f lies just above 5.55 and gives 5.6. Rounding the short decimal spelling
// instead would turn 8.65 into 8.7.
INSTANTIATE_TEST_SUITE_P(RoundsFromTheStoredValue, FixedConversion,
                         ::testing::Values(FixedCase{5.55f, 1, 3, "5.6"},  // 5.55000019073486328125
                                           FixedCase{8.65f, 1, 3, "8.6"},  // 8.6499996185302734375
                                           FixedCase{9.99f, 1, 3, "10.0"},  // 9.9899997711181640625
                                           FixedCase{0.05f, 1, 3, "0.1"},  // 0.0500000007450580596923828125
                                           FixedCase{0.04f, 1, 3, "0.0"}, FixedCase{0.95f, 1, 3, "0.9"},
                                           FixedCase{from_bits(0x3E4CCCCC), 1, 3, "0.2"}));  // 0.1999999880790710...

// A value that rounds to zero keeps its minus sign, as negative zero does. Width 3 leaves the four
// characters of 10.0 and -0.0 whole.
INSTANTIATE_TEST_SUITE_P(WidthAndSign, FixedConversion,
                         ::testing::Values(FixedCase{10.0f, 1, 3, "10.0"}, FixedCase{0.0f, 1, 3, "0.0"},
                                           FixedCase{-0.0f, 1, 3, "-0.0"}, FixedCase{-0.04f, 1, 3, "-0.0"},
                                           FixedCase{1.0f, 1, 6, "   1.0"}, FixedCase{1.0f, 1, 0, "1.0"},
                                           FixedCase{42.0f, 0, 4, "  42"}));

// The sign is part of the text that the width pads, in every form of value:
// with a fraction, integral, and infinite.
INSTANTIATE_TEST_SUITE_P(PaddingCountsTheSign, FixedConversion,
                         ::testing::Values(FixedCase{-7.25f, 1, 6, "  -7.3"}, FixedCase{-0.0f, 1, 5, " -0.0"},
                                           FixedCase{-0.04f, 2, 6, " -0.04"},
                                           FixedCase{from_bits(0x80000001), 3, 8, "  -0.000"},
                                           FixedCase{-42.0f, 0, 4, " -42"},
                                           FixedCase{-16777216.0f, 1, 12, " -16777216.0"},
                                           FixedCase{-16777216.0f, 0, 9, "-16777216"},
                                           FixedCase{-std::numeric_limits<float>::infinity(), 1, 6, "  -inf"},
                                           FixedCase{-std::numeric_limits<float>::infinity(), 1, 4, "-inf"}));

// The largest float must show all 39 integer digits, not a rounded prefix filled up with zeros.
// Infinity and NaN ignore the number of decimals but are still padded, and a NaN's sign is
// dropped.
INSTANTIATE_TEST_SUITE_P(ExtremesAndSpecials, FixedConversion,
                         ::testing::Values(FixedCase{std::numeric_limits<float>::max(), 1, 3,
                                                     "340282346638528859811704183484516925440.0"},
                                           FixedCase{16777216.0f, 2, 0, "16777216.00"},
                                           FixedCase{from_bits(0x00000001), 9, 0, "0.000000000"},
                                           FixedCase{std::numeric_limits<float>::infinity(), 1, 3, "inf"},
                                           FixedCase{-std::numeric_limits<float>::infinity(), 1, 3, "-inf"},
                                           FixedCase{std::numeric_limits<float>::quiet_NaN(), 1, 3, "nan"},
                                           FixedCase{-std::numeric_limits<float>::quiet_NaN(), 1, 5, "  nan"}));

// There is no precision or width to vary: the exponent form has six decimals and no padding.
struct ExponentCase {
    float value;
    const char* expected;
};

void PrintTo(const ExponentCase& c, std::ostream* os)
{
    *os << '"' << c.expected << '"';
}

class ExponentConversion : public ::testing::TestWithParam<ExponentCase> {};

TEST_P(ExponentConversion, WritesExactlyRoundedText)
{
    EXPECT_EQ(exponent(GetParam().value), GetParam().expected);
}

// 1048576.5 is exact in binary32 and has one digit more than the seven written, so its final 5 is
// a true tie; ties to even would give 1.048576e+06. 1e-40f is subnormal and has fewer significand
// bits, so its stored value already differs from 1e-40 within the digits shown.
INSTANTIATE_TEST_SUITE_P(Cases, ExponentConversion,
                         ::testing::Values(ExponentCase{12.5f, "1.250000e+01"}, ExponentCase{0.0f, "0.000000e+00"},
                                           ExponentCase{-0.0f, "-0.000000e+00"}, ExponentCase{-3.0f, "-3.000000e+00"},
                                           ExponentCase{10.00001f, "1.000001e+01"},
                                           ExponentCase{1048576.5f, "1.048577e+06"},  // exactly halfway: away from zero
                                           ExponentCase{9999999.5f, "1.000000e+07"},  // the carry adds a digit
                                           ExponentCase{0.1f, "1.000000e-01"}, ExponentCase{1e-40f, "9.999946e-41"},
                                           ExponentCase{from_bits(0x00000001), "1.401298e-45"},
                                           ExponentCase{std::numeric_limits<float>::max(), "3.402823e+38"},
                                           ExponentCase{std::numeric_limits<float>::infinity(), "inf"},
                                           ExponentCase{-std::numeric_limits<float>::infinity(), "-inf"},
                                           ExponentCase{-std::numeric_limits<float>::quiet_NaN(), "nan"}));

// Out-of-range arguments are taken as the nearest bound; the text stays within its capacity.
TEST(FormatArguments, OutsideTheirRangesAreTakenAsTheNearestBound)
{
    // Decimals below 0 count as 0, so 7.25 becomes 7, padded to three characters.
    EXPECT_EQ(fixed(7.25f, -5, 3), "  7");
    EXPECT_EQ(fixed(7.25f, 99, 0), "7.250000000");
    EXPECT_EQ(fixed(7.25f, 1, -4), "7.3");
    // The width is held to 16: thirteen spaces and the three characters of 7.3.
    EXPECT_EQ(fixed(7.25f, 1, 1000), std::string(13, ' ') + "7.3");
    // The longest fixed text: a sign, 39 integer digits, the point and 9 decimals make 50
    // characters. The width adds nothing, since even its upper bound is shorter.
    const std::string widest = fixed(-std::numeric_limits<float>::max(), 2147483647, 2147483647);
    EXPECT_EQ(widest, "-340282346638528859811704183484516925440.000000000");
    EXPECT_LE(widest.size(), grades::FORMAT_CAPACITY);
}

TEST(DecimalIntegers, AreWrittenAsPercentD)
{
    // The writer returns the end of its text and the array starts uninitialised, so the string is
    // built from the two pointers rather than up to a NUL. Sixteen characters are ample for the 11
    // of -2147483648.
    const auto written = [](std::int32_t value) {
        std::array<char, 16> text;
        const char* end = grades::internal::write_decimal(text, value);
        return std::string(static_cast<const char*>(text.data()), end);
    };
    // Both sides of several powers of ten, where the digit count changes. The minimum is spelled
    // -2147483647 - 1 because 2147483648 does not fit a 32-bit int; its magnitude has no positive
    // int32_t counterpart either, which a plain negation in the writer would trip over.
    std::vector<std::int32_t> values = {0,          1,        9,        10,        99,         100,
                                        9999999,    10000000, 99999999, 100000000, 999999999,  1000000000,
                                        2147483647, -1,       -10,      -99999999, -100000000, -2147483647 - 1};
    // Runs 1, 4, 13, 40 and so on through every digit count. The counter is 64 bits wide because
    // the step after 1743392200 gives 5230176601, which would overflow 32 bits.
    for (std::int64_t value = 1; value < 2147483647; value = value * 3 + 1) {
        values.push_back(static_cast<std::int32_t>(value));
        values.push_back(static_cast<std::int32_t>(-value));
    }
    for (const std::int32_t value : values) {
        EXPECT_EQ(written(value), std::to_string(value));
    }
}

TEST(DecimalIntegers, DigitCountIsRightAtEveryPowerOfTen)
{
    // Zero is written as one digit, although it has no significant ones.
    EXPECT_EQ(grades::internal::digit_count(0), 1);
    std::uint64_t power = 1;
    // Each round tests the smallest and the largest number of that length, such as 100 and 999 for
    // three. It stops at 19 because 10^20, needed for a twentieth round, does not fit in 64 bits.
    for (int digits = 1; digits <= 19; ++digits, power *= 10) {
        EXPECT_EQ(grades::internal::digit_count(power), digits);
        EXPECT_EQ(grades::internal::digit_count(power * 10 - 1), digits);
    }
    EXPECT_EQ(grades::internal::digit_count(~std::uint64_t{0}), 20);
}

// Every 1048573rd bit pattern, which visits every exponent with varied significands.
TEST(ExactFormatAgainstReference, AgreesAcrossTheWholeRange)
{
    // The counter needs 64 bits: a 32-bit one could not pass 0xFFFFFFFF, so the loop would not
    // end. The step is just under an eighth of the 2^23 patterns that share a sign and exponent,
    // so each such group gets about eight values, NaNs included.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFu; bits += 1048573) {
        const float value = from_bits(static_cast<std::uint32_t>(bits));
        ASSERT_EQ(exponent(value), grades::testing::reference_exponent(value)) << "bits " << bits;
        ASSERT_EQ(fixed(value, 1, 3), grades::testing::reference_fixed(value, 1, 3)) << "bits " << bits;
        ASSERT_EQ(fixed(value, 9, 0), grades::testing::reference_fixed(value, 9, 0)) << "bits " << bits;
    }
}

TEST(ExactFormatAgainstReference, AgreesOnHalvesOfEveryPlace)
{
    // k / 2^n for small n puts exact halves at the first few decimals.
    for (int n = 1; n <= 12; ++n) {
        // Both operands convert to float exactly and the divisor is a power of two, so the
        // quotient is exact as well. For example, k = 29 and n = 2 give 7.25, a tie at one
        // decimal.
        for (int k = 1; k < 4000; k += 7) {
            const float value = static_cast<float>(k) / static_cast<float>(1 << n);
            for (int decimals = 0; decimals <= grades::MAX_FIXED_DECIMALS; ++decimals) {
                ASSERT_EQ(fixed(value, decimals, 0), grades::testing::reference_fixed(value, decimals, 0))
                    << k << " / 2^" << n << " with " << decimals << " decimals";
            }
        }
    }
}

// The longest expansion of a binary32 value has the largest significand at
// the lowest exponent; the expansion's buffer must hold it, digit for digit.
TEST(ExactDecimalBounds, CapacityHoldsTheLongestExpansion)
{
    // All 24 significand bits set. At exponent 104 this is the largest finite float, and -149 is
    // the lowest exponent a binary32 value uses.
    constexpr std::uint32_t LARGEST_SIGNIFICAND = (1u << 24) - 1;
    std::size_t longest = 0;
    for (int exponent = -149; exponent <= 104; ++exponent) {
        // The reference text has a point and perhaps leading zeros; without them it is the bare
        // digit string that ExactDecimal gives.
        std::string digits = grades::testing::exact_text(LARGEST_SIGNIFICAND, exponent);
        digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
        digits = grades::testing::without_leading_zeros(digits);
        longest = std::max(longest, digits.size());
        const grades::internal::ExactDecimal exact(LARGEST_SIGNIFICAND, exponent);
        ASSERT_EQ(exact.digits(), digits) << "2^" << exponent;
    }
    // Pinning the length shows that the loop did reach the longest expansion; the capacity check
    // below would also pass for a search that fell short.
    EXPECT_EQ(longest, 112u);
    EXPECT_LE(longest, static_cast<std::size_t>(grades::internal::ExactDecimal::CAPACITY));
}

TEST(AverageAsLogged, OneDecimalInAtLeastTwoCharacters)
{
    // With one decimal the shortest text has three characters, so a minimum of two adds no space.
    // The last value is the float next above 0.1f.
    const std::array<std::pair<float, std::string_view>, 4> cases = {{
        {4.25f, "4.3"},
        {10.0f, "10.0"},
        {0.0f, "0.0"},
        {0.10000000894069671630859375f, "0.1"},
    }};
    for (const auto& [average, text] : cases) {
        const grades::FormattedNumber shown = grades::format_average(average);
        EXPECT_EQ(shown.view(), text) << average;
    }
}

// For C's functions: the characters end with a NUL, the longest text too,
// though the writers may have used the room past it.
TEST(FormattedNumberForC, DataEndsWithANulAfterSizeCharacters)
{
    const float largest = std::numeric_limits<float>::max();
    // Covers the longest text, one padded to the full width, the single character 0, a negative
    // exponent form and NaN, so the NUL is checked after very different lengths.
    const std::array<grades::FormattedNumber, 5> numbers = {
        grades::format_fixed(-largest, grades::MAX_FIXED_DECIMALS, grades::MAX_FIELD_WIDTH),
        grades::format_fixed(7.25f, 1, grades::MAX_FIELD_WIDTH), grades::format_fixed(0.0f, 0, 0),
        grades::format_exponent(-std::numeric_limits<float>::denorm_min()),
        grades::format_exponent(std::numeric_limits<float>::quiet_NaN())};
    for (const grades::FormattedNumber& number : numbers) {
        EXPECT_EQ(number.size(), number.view().size());
        // Compares the pointers, not the text: both calls must refer to the same stored
        // characters.
        EXPECT_EQ(number.data(), number.view().data());
        // Building a view from the bare pointer measures up to the first NUL, so equality fails if
        // the NUL is missing, late or early.
        EXPECT_EQ(std::string_view(number.data()), number.view());
    }
}

// A view of a number that is not kept would outlive its characters.
// clang-format off
template <class Text>
concept ViewableWhenTemporary = requires { std::declval<Text>().view(); };
// std::declval of a non-reference type yields an rvalue, which stands for a temporary; the concept
// is false when the call does not compile on one.
template <class Text>
concept CharactersOfATemporary = requires { std::declval<Text>().data(); };
// clang-format on

static_assert(!ViewableWhenTemporary<grades::FormattedNumber>, "format_exponent(x).view() must not compile");
// Without this, the assertion before it would also hold if view() could not be called at all.
static_assert(requires(const grades::FormattedNumber& kept) { kept.view(); });
// The pointer would dangle as soon as the full expression ended.
static_assert(!CharactersOfATemporary<grades::FormattedNumber>, "format_exponent(x).data() must not compile");
// A kept number must still give its characters, so the ban covers temporaries alone.
static_assert(requires(const grades::FormattedNumber& kept) { kept.data(); });

}  // namespace
