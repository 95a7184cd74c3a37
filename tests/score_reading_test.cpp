// Scores at the corners of number conversion, read from a list by both of the
// reader's paths for numbers: the one-pass reading of the common forms, and
// the general conversions. Expected bit patterns are the correctly rounded
// binary32 values, ties to even, worked out with exact rational arithmetic.

#include "binary32.hpp"
#include "score_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace {

using grades::testing::from_bits;
using grades::testing::path_name;
using grades::testing::ScoreReader;

constexpr ScoreReader::Path BOTH_PATHS[] = {ScoreReader::Path::COMMON_FORM, ScoreReader::Path::GENERAL};

struct ScoreCase {
    const char* name;
    std::string text;
    std::uint32_t bits;
};

void PrintTo(const ScoreCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScoreCorners : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreCorners, GiveTheNearestBinary32OnBothPaths)
{
    ScoreReader reader;
    for (const ScoreReader::Path path : BOTH_PATHS) {
        EXPECT_EQ(reader.read(GetParam().text, path), GetParam().bits)
            << '"' << GetParam().text << "\" on the " << path_name(path) << " path";
    }
}

const auto case_name = [](const auto& info) { return info.param.name; };

// Their digits wrap to 0 in 64 bits, or near it.
INSTANTIATE_TEST_SUITE_P(
    IntegersOf64BitsAndMore, ScoreCorners,
    ::testing::Values(ScoreCase{"TwoToThe64", "18446744073709551616", 0x5F800000},
                      ScoreCase{"TwoToThe65", "36893488147419103232", 0x60000000},
                      ScoreCase{"TenTimesTwoToThe64", "184467440737095516160", 0x61200000},
                      ScoreCase{"TwoToThe64WithAZeroDecimal", "18446744073709551616.0", 0x5F800000},
                      ScoreCase{"TwoToThe64WithLeadingZeros", "00018446744073709551616", 0x5F800000},
                      ScoreCase{"JustBelowTwoToThe64", "18446744073709551615", 0x5F800000},
                      ScoreCase{"TenToThe20", "100000000000000000000", 0x60AD78EC},
                      // 2^64 + 2^40, halfway between 2^64 and the next binary32 value.
                      ScoreCase{"HalfwayAboveTwoToThe64", "18446745173221179392", 0x5F800000},
                      ScoreCase{"JustAboveHalfwayAboveTwoToThe64", "18446745173221179393", 0x5F800001},
                      ScoreCase{"TwoToThe128", "340282366920938463463374607431768211456", 0x7F800000}),
    case_name);

// Sixteen hexadecimal digits are kept; the dropped ones count only as not all zero.
INSTANTIATE_TEST_SUITE_P(
    HexadecimalDroppedDigits, ScoreCorners,
    ::testing::Values(ScoreCase{"DroppedFractionDigitAboveHalfway", "0x1.0000010000000001p0", 0x3F800001},
                      ScoreCase{"DroppedFractionZerosLeaveHalfway", "0x1.0000010000000000p0", 0x3F800000},
                      ScoreCase{"DroppedDigitFarAboveHalfway", "0x1.000001" + std::string(60, '0') + "1p0", 0x3F800001},
                      ScoreCase{"DroppedIntegerDigitAboveHalfway", "0x10000010000000001", 0x5F800001},
                      ScoreCase{"DroppedIntegerZeroLeavesHalfway", "0x10000010000000000", 0x5F800000},
                      ScoreCase{"LeadingZerosNotKept", "0x0000000000000000001.0000010000000001p0", 0x3F800001},
                      ScoreCase{"KeptFromTheFirstNonzeroFractionDigit", "0x0.80000080000000001p1", 0x3F800001}),
    case_name);

// 2^-23 and 10 are binary32 values; 10 + 2^-21 lies halfway above 10.
INSTANTIATE_TEST_SUITE_P(SixteenDigitsJustAboveTen, ScoreCorners,
                         ::testing::Values(ScoreCase{"AboveHalfway", "10.00000047683716", 0x41200001},
                                           ScoreCase{"BelowHalfway", "10.00000047683715", 0x41200000},
                                           ScoreCase{"LastDigitOnly", "10.00000000000001", 0x41200000},
                                           ScoreCase{"AboveHalfwayWithExponent", "1.000000047683716e1", 0x41200001},
                                           ScoreCase{"SevenBeforeThePoint", "1000000.047683716e-5", 0x41200001}),
                         case_name);

// Digits past the ones kept for exact conversion count only as not all zero;
// 1 + 2^-24 = 1.000000059604644775390625 lies halfway between 1 and the next value.
const std::string HALFWAY_ABOVE_ONE = "1.000000059604644775390625";

INSTANTIATE_TEST_SUITE_P(
    LongDecimals, ScoreCorners,
    ::testing::Values(
        ScoreCase{"LastNonzeroDigitFarPastTheKeptOnes", HALFWAY_ABOVE_ONE + std::string(150, '0') + "1", 0x3F800001},
        ScoreCase{"LastNonzeroDigitJustPastTheKeptOnes", HALFWAY_ABOVE_ONE + std::string(95, '0') + "1", 0x3F800001},
        ScoreCase{"LastNonzeroDigitTheLastKept", HALFWAY_ABOVE_ONE + std::string(94, '0') + "1", 0x3F800001},
        ScoreCase{"OnlyZerosPastTheKeptOnes", HALFWAY_ABOVE_ONE + std::string(200, '0'), 0x3F800000},
        ScoreCase{"NonzeroDigitThenZeros", HALFWAY_ABOVE_ONE + std::string(120, '0') + "1" + std::string(30, '0'),
                  0x3F800001}),
    case_name);

// 2^-150, halfway between 0 and the smallest subnormal, has 105 significant digits.
const std::string TWO_TO_THE_MINUS_150_DIGITS =
    "7006492321624085354618647916449580656401309709382578858785341419448955413429303007433190941810607910156"
    "25";

INSTANTIATE_TEST_SUITE_P(
    SmallestSubnormal, ScoreCorners,
    ::testing::Values(
        ScoreCase{"HalfwayGivesZero", "7." + TWO_TO_THE_MINUS_150_DIGITS.substr(1) + "e-46", 0x00000000},
        ScoreCase{"JustAboveHalfway", "7." + TWO_TO_THE_MINUS_150_DIGITS.substr(1) + std::string(20, '0') + "1e-46",
                  0x00000001},
        ScoreCase{"JustAboveHalfwayWithinTheKeptDigits",
                  "7." + TWO_TO_THE_MINUS_150_DIGITS.substr(1) + std::string(5, '0') + "1e-46", 0x00000001},
        ScoreCase{"JustAboveHalfwayWrittenOut",
                  "0." + std::string(45, '0') + TWO_TO_THE_MINUS_150_DIGITS + std::string(20, '0') + "1", 0x00000001},
        ScoreCase{"JustBelowHalfway", "7." + TWO_TO_THE_MINUS_150_DIGITS.substr(1, 103) + "49999999999e-46",
                  0x00000000}),
    case_name);

// NaN's parentheses may hold digits, letters of either case and underscores.
TEST(NanScores, TakeLettersAtTheEndOfTheAlphabetInEitherCase)
{
    ScoreReader reader;
    for (const char* text : {"nan(Z)", "NAN(XYZ)", "nan(z)", "NaN(Yy_9)", "-nan(zZ)"}) {
        for (const ScoreReader::Path path : BOTH_PATHS) {
            const std::optional<std::uint32_t> bits = reader.read(text, path);
            ASSERT_TRUE(bits.has_value()) << text << " on the " << path_name(path) << " path";
            EXPECT_TRUE(std::isnan(from_bits(*bits))) << text << " on the " << path_name(path) << " path";
        }
    }
    for (const char* text : {"nan(Z-)", "nan([)", "nan(`)", "nan({)"}) {
        for (const ScoreReader::Path path : BOTH_PATHS) {
            EXPECT_FALSE(reader.read(text, path).has_value()) << text << " on the " << path_name(path) << " path";
        }
    }
}

}  // namespace
