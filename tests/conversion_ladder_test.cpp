#include "base/binary32.hpp"
#include "base/powers_of_ten.hpp"
#include "numbers_in/big_natural.hpp"
#include "numbers_in/binary32_conversion.hpp"
#include "numbers_in/number_grammar.hpp"

#include "binary32.hpp"
#include "decimal_arithmetic.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using grades::internal::DecimalDigits;
using grades::internal::DecimalNumber;
using grades::internal::DecimalSignificand;
using grades::internal::round_to_binary32;
using grades::testing::bits_of;
using grades::testing::from_bits;

struct RoundingCase {
    const char* what;
    bool negative;
    std::uint64_t mantissa;
    std::int64_t exponent;
    bool sticky;
    std::uint32_t bits;
};

void PrintTo(const RoundingCase& c, std::ostream* os)
{
    *os << c.what;
}

class RoundToBinary32 : public ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundToBinary32, GivesTheNearestTiesToEven)
{
    const RoundingCase& c = GetParam();
    EXPECT_EQ(bits_of(round_to_binary32(c.negative, c.mantissa, c.exponent, c.sticky)), c.bits) << c.what;
}

constexpr std::uint64_t TWO_24 = std::uint64_t{1} << 24;
constexpr std::uint64_t TWO_25 = std::uint64_t{1} << 25;
constexpr std::uint64_t TWO_63 = std::uint64_t{1} << 63;

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundToBinary32,
    ::testing::Values(RoundingCase{"one", false, 1, 0, false, 0x3F800000},
                      RoundingCase{"minus one", true, 1, 0, false, 0xBF800000},
                      RoundingCase{"zero keeps its sign", true, 0, 5, true, 0x80000000},
                      RoundingCase{"halfway, even below", false, TWO_24 + 1, -24, false, 0x3F800000},
                      RoundingCase{"halfway with more, up", false, TWO_24 + 1, -24, true, 0x3F800001},
                      RoundingCase{"halfway, odd below", false, TWO_24 + 3, -24, false, 0x3F800002},
                      RoundingCase{"below halfway", false, TWO_25 + 1, -25, true, 0x3F800000},
                      RoundingCase{"above halfway", false, TWO_25 + 3, -25, false, 0x3F800001},
                      RoundingCase{"carry into the next binade", false, TWO_25 - 1, -25, false, 0x3F800000},
                      RoundingCase{"all 64 bits", false, ~std::uint64_t{0}, -64, false, 0x3F800000},
                      RoundingCase{"largest finite", false, TWO_24 - 1, 104, false, 0x7F7FFFFF},
                      RoundingCase{"halfway to 2^128 overflows", false, TWO_25 - 1, 103, false, 0x7F800000},
                      RoundingCase{"just below halfway to 2^128", false, 2 * TWO_25 - 3, 102, false, 0x7F7FFFFF},
                      RoundingCase{"2^128", false, 1, 128, false, 0x7F800000},
                      RoundingCase{"2^129", false, 1, 129, false, 0x7F800000},
                      RoundingCase{"1.5 x 2^128", false, 3, 127, false, 0x7F800000},
                      RoundingCase{"huge exponent", true, 1, 1'000'000, false, 0xFF800000},
                      RoundingCase{"smallest subnormal", false, 1, -149, false, 0x00000001},
                      RoundingCase{"2^-150, halfway to zero", false, 1, -150, false, 0x00000000},
                      RoundingCase{"just above 2^-150", false, 1, -150, true, 0x00000001},
                      RoundingCase{"three quarters of the smallest", false, 3, -151, false, 0x00000001},
                      RoundingCase{"2^-151", false, 1, -151, true, 0x00000000},
                      RoundingCase{"64 bits all cut, just above half", false, TWO_63 + 1, -213, false, 0x00000001},
                      RoundingCase{"64 bits all cut, exactly half", false, TWO_63, -213, false, 0x00000000},
                      RoundingCase{"64 bits all cut, half and more", false, TWO_63, -213, true, 0x00000001},
                      RoundingCase{"largest subnormal", false, TWO_24 - 2, -150, false, 0x007FFFFF},
                      RoundingCase{"subnormal carries into the normals", false, TWO_24 - 1, -150, false, 0x00800000},
                      RoundingCase{"halfway between subnormals, odd below", false, 3, -150, false, 0x00000002},
                      RoundingCase{"tiny exponent", false, ~std::uint64_t{0}, -1'000'000, true, 0x00000000}));

// The number `text` spells (digits, an optional point, an optional exponent
// part), taken apart as the grammars take it.
struct SpelledNumber {
    std::string integer;
    std::string fraction;
    std::int64_t exponent = 0;

    DecimalDigits digits() const { return {integer, fraction, exponent}; }

    DecimalNumber number() const
    {
        DecimalSignificand significand;
        significand.take_run(integer.data(), integer.data() + integer.size());
        significand.take_run(fraction.data(), fraction.data() + fraction.size());
        return grades::internal::decimal_number(false, significand, digits());
    }
};

// "123.456" as its parts; no exponent part.
SpelledNumber spelled(const std::string& text)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos) {
        return {text, "", 0};
    }
    return {text.substr(0, point), text.substr(point + 1), 0};
}

SpelledNumber random_number(std::mt19937& random)
{
    const auto digits = [&](int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += static_cast<char>('0' + random() % 10);
        }
        return text;
    };
    std::uniform_int_distribution<int> length(0, 24);
    SpelledNumber number{digits(length(random)), digits(length(random)),
                         std::uniform_int_distribution<int>(-60, 45)(random)};
    if (random() % 4 == 0) {
        number.fraction = std::string(random() % 12, '0') + number.fraction;
    }
    return number;
}

// Each rung that takes a number must give what the exact conversion gives;
// each must take most of the numbers it is there for.
TEST(ConversionLadder, EveryRungThatDecidesAgreesWithTheExactConversion)
{
    std::mt19937 random(61);
    int one_operation = 0;
    int bracketed = 0;
    int long_numbers = 0;
    for (int i = 0; i < 200000; ++i) {
        const SpelledNumber spelled = random_number(random);
        const DecimalNumber number = spelled.number();
        const float exact = grades::internal::exact_decimal_to_binary32(false, spelled.digits());
        const std::string text = spelled.integer + "." + spelled.fraction + "e" + std::to_string(spelled.exponent);
        if (!number.truncated) {
            const float fast = grades::internal::convert_in_one_operation(number.significand, number.exponent);
            if (!std::isnan(fast)) {
                ++one_operation;
                ASSERT_EQ(bits_of(fast), bits_of(exact)) << text;
            }
        }
        const float bracket = grades::internal::bracketed_decimal_to_binary32(number);
        if (!std::isnan(bracket)) {
            ++bracketed;
            ASSERT_EQ(bits_of(bracket), bits_of(exact)) << text;
        }
        long_numbers += number.truncated && std::abs(number.exponent) <= 22 ? 1 : 0;
        ASSERT_EQ(bits_of(grades::internal::decimal_to_binary32(number)), bits_of(exact)) << text;
    }
    EXPECT_GT(one_operation, 10000);
    EXPECT_GT(bracketed, long_numbers);
}

// `text` rounded to its first `significant` significant digits, halves up;
// the digits after them become 0, and those after the point are dropped.
std::string rounded_to(std::string text, int significant)
{
    int seen = 0;
    bool up = false;
    std::size_t last_kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char& c = text[i];
        if (c == '.' || (seen == 0 && c == '0')) {
            continue;
        }
        if (seen++ < significant) {
            last_kept = i;
            continue;
        }
        up = up || (seen == significant + 1 && c >= '5');
        c = '0';
    }
    for (std::size_t i = last_kept + 1; up && i-- > 0;) {
        if (text[i] == '.') {
            continue;
        }
        up = text[i] == '9';
        text[i] = up ? '0' : static_cast<char>(text[i] + 1);
    }
    if (up) {
        text.insert(0, "1");
    }
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
    }
    return text;
}

// Whether the decimal `a` is above `b`; both written out without an exponent.
bool above(const std::string& a, const std::string& b)
{
    const auto aligned = [](const std::string& text, std::size_t decimals) {
        const std::size_t point = std::min(text.find('.'), text.size());
        const std::string fraction = point < text.size() ? text.substr(point + 1) : "";
        return text.substr(0, point) + fraction + std::string(decimals - fraction.size(), '0');
    };
    const auto decimals = [](const std::string& text) {
        const std::size_t point = text.find('.');
        return point == std::string::npos ? 0 : text.size() - point - 1;
    };
    const std::size_t most = std::max(decimals(a), decimals(b));
    return grades::testing::compare(aligned(a, most), aligned(b, most)) > 0;
}

// Texts at, just above and just below the midpoints between binary32 values,
// written out exactly: the ladder, the exact conversion and the grammar must
// round them as the midpoint's neighbours say, ties to even.
TEST(ConversionLadder, RoundsAroundEveryKindOfMidpoint)
{
    std::mt19937 random(150);
    std::vector<std::uint32_t> low_bits = {0x00000000, 0x00000001, 0x007FFFFF, 0x00800000, 0x3F7FFFFF,
                                           0x3F800000, 0x40FFFFFF, 0x411FFFFF, 0x4B7FFFFF, 0x7F7FFFFF};
    for (int i = 0; i < 3000; ++i) {
        low_bits.push_back(static_cast<std::uint32_t>(random() % 0x7F7FFFFF));
        low_bits.push_back(0x3A000000 + static_cast<std::uint32_t>(random() % 0x07200000));  // about (0.0005, 10]
    }
    for (const std::uint32_t low : low_bits) {
        const auto parts = grades::internal::value_of(grades::internal::fields_of(from_bits(low)));
        const std::uint32_t even = (low & 1) == 0 ? low : low + 1;
        const std::string midpoint =
            grades::testing::exact_text(2 * std::uint64_t{parts.significand} + 1, parts.exponent - 1);
        const bool whole = midpoint.find('.') == std::string::npos;
        // A midpoint with a fraction ends in 5: odd × 5^k.
        const std::string just_below =
            whole ? grades::testing::minus(midpoint, "1") : midpoint.substr(0, midpoint.size() - 1) + "4";
        struct Text {
            std::string text;
            std::uint32_t bits;
        };
        std::vector<Text> texts = {{midpoint, even},
                                   {midpoint + (whole ? "." : "") + "00000000000000000000000001", low + 1},
                                   {just_below, low}};
        // Rounded to 16 digits, a midpoint often converts to the very midpoint
        // in binary64; to 20, it needs the bracketing or the exact conversion.
        for (const int digits : {9, 16, 17, 20, 40}) {
            const std::string near = rounded_to(midpoint, digits);
            texts.push_back({near, near == midpoint ? even : (above(near, midpoint) ? low + 1 : low)});
        }
        for (const Text& t : texts) {
            const SpelledNumber number = spelled(t.text);
            EXPECT_EQ(bits_of(grades::internal::exact_decimal_to_binary32(false, number.digits())), t.bits) << t.text;
            EXPECT_EQ(bits_of(grades::internal::decimal_to_binary32(number.number())), t.bits) << t.text;
            const auto parsed = grades::internal::parse_binary32(t.text);
            ASSERT_TRUE(parsed.has_value()) << t.text;
            EXPECT_EQ(bits_of(*parsed), t.bits) << t.text;
        }
    }
}

// Each negative power of the second rung's scales must be the binary64 value
// nearest it: 10^-k lies within half a unit of it, between the midpoints to
// its neighbours.
TEST(ConversionLadder, ScalesBelowOneAreTheNearestBinary64Values)
{
    constexpr std::size_t LARGEST = grades::internal::BINARY64_SCALES.size() / 2;
    for (std::size_t k = 1; k <= LARGEST; ++k) {
        const double scale = grades::internal::BINARY64_SCALES[LARGEST - k];
        int exponent = 0;
        const auto significand = static_cast<std::uint64_t>(std::ldexp(std::frexp(scale, &exponent), 53));
        exponent -= 53;
        const std::string power = "0." + std::string(k - 1, '0') + "1";
        const std::string below = grades::testing::exact_text(2 * significand - 1, exponent - 1);
        const std::string above_it = grades::testing::exact_text(2 * significand + 1, exponent - 1);
        EXPECT_TRUE(above(power, below) && above(above_it, power)) << "10^-" << k;
    }
}

// The number of significant digits of significand × 2^exponent.
int significant_digits(std::uint64_t significand, int exponent)
{
    std::string digits = grades::testing::exact_text(significand, exponent);
    digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
    digits = grades::testing::without_leading_zeros(digits);
    return static_cast<int>(digits.find_last_not_of('0') + 1);
}

// Midpoints are odd multiples of a power of two; the longest is the largest
// 25-bit odd significand at the lowest exponent, 2^-150.
TEST(ExactConversionBounds, KeptDigitsOutnumberThoseOfEveryMidpoint)
{
    constexpr std::uint64_t LARGEST_MIDPOINT_SIGNIFICAND = TWO_25 - 1;
    int longest = 0;
    for (int exponent = grades::internal::FLOAT_MIN_EXPONENT - 1; exponent <= 104; ++exponent) {
        longest = std::max(longest, significant_digits(LARGEST_MIDPOINT_SIGNIFICAND, exponent));
    }
    EXPECT_EQ(longest, 113);
    EXPECT_GT(grades::internal::EXACT_KEPT_DIGITS, longest);
}

// The exact conversion divides numbers of up to EXACT_KEPT_DIGITS + 1 digits
// by powers of five up to 5^(that + 45) (anything smaller is zero), scaled to
// the same length and doubled twice; it must never run out of limbs. At the
// extremes, it must still round correctly.
TEST(ExactConversionBounds, BigNaturalHoldsTheLargestOperands)
{
    constexpr int MOST_DIGITS = grades::internal::EXACT_KEPT_DIGITS + 1;
    const int numerator_bits = grades::testing::bit_length(grades::testing::power(10, MOST_DIGITS));
    const int denominator_bits = grades::testing::bit_length(grades::testing::power(5, MOST_DIGITS + 45));
    EXPECT_LE(std::max(numerator_bits, denominator_bits) + 2, 32 * grades::internal::BigNatural::CAPACITY);

    constexpr int DROPPED = 10;
    const std::string nines(MOST_DIGITS + DROPPED, '9');  // 10^131 - 1
    struct Extreme {
        std::int64_t exponent;
        std::uint32_t bits;
    };
    // Just below 1e-45, the smallest subnormal; just below 1e39, infinity;
    // just below 1e-46, zero; just below 1, one.
    for (const Extreme extreme :
         {Extreme{-45 - MOST_DIGITS - DROPPED, 0x00000001}, Extreme{39 - MOST_DIGITS - DROPPED, 0x7F800000},
          Extreme{-46 - MOST_DIGITS - DROPPED, 0x00000000}, Extreme{-MOST_DIGITS - DROPPED, 0x3F800000}}) {
        const DecimalDigits digits{nines, "", extreme.exponent};
        EXPECT_EQ(bits_of(grades::internal::exact_decimal_to_binary32(false, digits)), extreme.bits)
            << extreme.exponent;
    }
}

}  // namespace
