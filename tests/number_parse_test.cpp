/*
 * Checks the reading of text as binary32 scores and as 32-bit integers. Fixed tables pair a text
 * with the result it must give, covering rounding, range limits and refused spellings. Random
 * texts then compare parse_binary32 with strtof where glibc is present, and compare two call forms
 * of the same parser: one given only the text, the other given a field plus the number of bytes
 * that may be read from its start. A last loop tests the byte-scanning helpers by themselves.
 * Floats are compared by their bits, so a wrong sign of zero or a one-step rounding error shows.
 */
#include "base/byte_scan.hpp"
#include "numbers_in/number_grammar.hpp"

#include "binary32.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <random>
#include <string>

namespace {

using grades::internal::parse_binary32;
using grades::internal::parse_int32;
using grades::internal::ParsedInteger;
using grades::testing::bits_of;

struct ScoreCase {
    const char* text;
    // Expected result as a bit pattern, because == would accept 0 for -0 and hide the sign.
    std::uint32_t bits;
};

// GoogleTest finds this by argument-dependent lookup, so a failing case is shown by its text and
// not as the raw bytes of the struct.
void PrintTo(const ScoreCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class ScoreConversion : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreConversion, GivesTheNearestBinary32)
{
    const auto value = parse_binary32(GetParam().text);
    // ASSERT and not EXPECT: the next line dereferences the optional, so the test must stop here
    // when the text was refused.
    ASSERT_TRUE(value.has_value()) << GetParam().text;
    EXPECT_EQ(bits_of(*value), GetParam().bits) << GetParam().text;
}

// Different spellings of one value must meet in the same bits: 7.5 is 1.875 * 2^2, which is
// 0x40F00000, and a minus sign only sets the top bit, giving 0xC0F00000. The last case has an
// exponent too large for 32 bits, yet zero digits still make zero.
INSTANTIATE_TEST_SUITE_P(DecimalForms, ScoreConversion,
                         ::testing::Values(ScoreCase{"7.5", 0x40F00000}, ScoreCase{"75e-1", 0x40F00000},
                                           ScoreCase{"0.75E+1", 0x40F00000}, ScoreCase{"+7.5", 0x40F00000},
                                           ScoreCase{"-7.5", 0xC0F00000}, ScoreCase{"7.", 0x40E00000},
                                           ScoreCase{".5", 0x3F000000}, ScoreCase{"0005.6", 0x40B33333},
                                           ScoreCase{"0.1", 0x3DCCCCCD}, ScoreCase{"10", 0x41200000},
                                           ScoreCase{"-0", 0x80000000}, ScoreCase{"0e99999999999", 0x00000000}));

// Near 2^24 neighbouring binary32 values are 2 apart, so 16777217 is halfway and goes down to the
// even 16777216, while 16777219 is halfway and goes up to 16777220. The long text with a final 1
// shows that no digit may be dropped, however far out, since it alone breaks the tie. Too large a
// value is accepted as infinity and too small a one as zero with its sign kept; neither is
// refused. 18446744073709551621 is 2^64 + 5, so its digits do not fit a 64-bit integer.
INSTANTIATE_TEST_SUITE_P(
    CorrectRounding, ScoreConversion,
    ::testing::Values(ScoreCase{"10.0000001", 0x41200000},  // nearer 10 than the next binary32
                      ScoreCase{"10.00001", 0x4120000A},
                      // 1 + 2^-24 exactly halfway: ties to even, and a hair above it rounds up.
                      ScoreCase{"1.000000059604644775390625", 0x3F800000},
                      ScoreCase{"1.000000059604644775390625000000000000000000000000000000000000000000000000000000"
                                "0000000000000000000000000000000000000000000000000000000000001",
                                0x3F800001},
                      ScoreCase{"16777217", 0x4B800000}, ScoreCase{"16777219", 0x4B800002},
                      ScoreCase{"3.4028235e38", 0x7F7FFFFF}, ScoreCase{"3.4028236e38", 0x7F800000},
                      ScoreCase{"1e39", 0x7F800000}, ScoreCase{"1e-40", 0x000116C2},
                      ScoreCase{"1.401298e-45", 0x00000001}, ScoreCase{"7.006e-46", 0x00000000},
                      ScoreCase{"7.0065e-46", 0x00000001}, ScoreCase{"1e-50", 0x00000000},
                      ScoreCase{"-1e-50", 0x80000000},
                      // A binary64 quotient of these lands on a binary32 midpoint; rounding it again would err.
                      ScoreCase{"1.717070996761322", 0x3FDBC8FB}, ScoreCase{"1.498661458492279", 0x3FBFD423},
                      ScoreCase{"99999997952", 0x51BA43B7}, ScoreCase{"18446744073709551621", 0x5F800000},
                      ScoreCase{"0.00016777216", 0x392FEBFF}, ScoreCase{"0x000000000000000001p0", 0x3F800000}));

// The hexadecimal exponent is a power of two and is optional: 0x1.8p2 is 1.5 * 4 = 6, and 0x18 is
// 24. 0x1p-149 is the smallest subnormal; 0x1p-150 is halfway between it and zero and goes to the
// even zero.
INSTANTIATE_TEST_SUITE_P(HexadecimalAndSpecialForms, ScoreConversion,
                         ::testing::Values(ScoreCase{"0x1.8p2", 0x40C00000}, ScoreCase{"0X1.8P+2", 0x40C00000},
                                           ScoreCase{"0x18", 0x41C00000}, ScoreCase{"0x.8", 0x3F000000},
                                           ScoreCase{"-0xAp-1", 0xC0A00000},
                                           ScoreCase{"0x1.000001p0", 0x3F800000},  // halfway, ties to even
                                           ScoreCase{"0x1.0000010000000000000001p0", 0x3F800001},
                                           ScoreCase{"0x1p-149", 0x00000001}, ScoreCase{"0x1p-150", 0x00000000},
                                           ScoreCase{"0x1p128", 0x7F800000}, ScoreCase{"inf", 0x7F800000},
                                           ScoreCase{"-INF", 0xFF800000}, ScoreCase{"Infinity", 0x7F800000}));

TEST(ScoreConversion, ReadsNanInEveryForm)
{
    for (const char* text : {"nan", "NaN", "-nan", "nan()", "nan(0x7fc00000)", "NAN(_a1)"}) {
        const auto value = parse_binary32(text);
        ASSERT_TRUE(value.has_value()) << text;
        // Many bit patterns are NaN, so only the kind is checked; sign and payload are left open.
        EXPECT_TRUE(std::isnan(*value)) << text;
    }
}

// Many of these begin with a valid number or word, such as 7.5abc, 1e or infinit, so a parser that
// stops at the first byte it cannot use would wrongly accept them. Spaces on either side are
// refused too.
TEST(ScoreConversion, RefusesTextThatIsNotOneWholeNumber)
{
    for (const char* text :
         {"",     "+",   "-",   ".",  "e5", "7,5",     "7.5abc",    "1e",   "1e+",      "1.2.3", "0x",  "0x.p1",
          "0x1p", "--1", "+-1", " 7", "7 ", "infinit", "infinityy", "nan(", "nan(a-b)", "nanx",  "five"}) {
        EXPECT_FALSE(parse_binary32(text).has_value()) << '"' << text << '"';
    }
}

// glibc's strtof rounds correctly; whole-text acceptance and every bit must agree.
#ifdef __GLIBC__
std::string random_number_text(std::mt19937& random)
{
    // Needs a non-empty set of choices, as size() - 1 would wrap around for an empty one.
    const auto pick = [&](const std::string& choices) {
        return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
    };
    // The length runs from 0 to most inclusive, so digits(1, "+-") is an optional sign and
    // digits(1, ".") an optional point.
    const auto digits = [&](int most, const std::string& alphabet) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(0, most)(random);
        for (int i = 0; i < length; ++i) {
            text += pick(alphabet);
        }
        return text;
    };
    std::string text = digits(1, "+-");
    const bool hex = std::uniform_int_distribution<int>(0, 4)(random) == 0;
    const std::string alphabet = hex ? "0123456789abcdefABCDEF" : "0123456789";
    // About one text in ten may have up to 130 digits on each side of the point; the others stay
    // at 12 or fewer.
    const int long_digits = std::uniform_int_distribution<int>(0, 9)(random) == 0 ? 130 : 12;
    text += hex ? "0x" : "";
    text += digits(long_digits, alphabet) + digits(1, ".") + digits(long_digits, alphabet);
    if (std::uniform_int_distribution<int>(0, 1)(random) == 1) {
        // The exponent may come out with no digits, which makes a text both parsers must refuse as
        // a whole. Three decimal digits are enough to reach overflow and underflow.
        text += std::string(1, hex ? pick("pP") : pick("eE")) + digits(1, "+-") + digits(3, "0123456789");
    }
    return text;
}

TEST(ScoreConversionAgainstStrtof, AgreesOnRandomTexts)
{
    std::mt19937 random(20261222);
    for (int i = 0; i < 200000; ++i) {
        const std::string text = random_number_text(random);
        char* end = nullptr;
        const float expected = std::strtof(text.c_str(), &end);
        // strtof accepts a valid prefix and leaves end at the first unused character, so for 1e it
        // stops at the e and the text is not whole. Empty text needs its own check, because there
        // *end is the terminator although nothing was converted.
        const bool whole = !text.empty() && *end == '\0';
        const auto value = parse_binary32(text);
        ASSERT_EQ(value.has_value(), whole) << '"' << text << '"';
        if (whole) {
            ASSERT_EQ(bits_of(*value), bits_of(expected)) << '"' << text << '"';
        }
    }
}
#endif

// The one-pass reading of common fields may read bytes past the field; what
// they hold must change nothing, and it must agree with the field grammar.
TEST(WordAtATimeReading, AgreesWithTheGrammarWhateverFollows)
{
    std::mt19937 random(8);
    const std::string alphabet = "0123456789.eE+-x ";
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        const int length = std::uniform_int_distribution<int>(1, 18)(random);
        for (int k = 0; k < length; ++k) {
            // About three in four characters are surely digits, so that many texts are valid
            // numbers while the rest still break the grammar in places.
            const bool digit = std::uniform_int_distribution<int>(0, 3)(random) != 0;
            text += digit ? static_cast<char>('0' + random() % 10) : alphabet[random() % alphabet.size()];
        }
        // As many bytes after the text as the word-at-a-time reading may touch.
        std::string padded = text;
        for (int k = 0; k < grades::internal::PLAIN_SPAN; ++k) {
            padded += static_cast<char>(random() % 256);
        }
        // The view covers only the text but points into padded, which must therefore stay
        // unchanged while the view is in use.
        const std::string_view field(padded.data(), text.size());
        const auto general = parse_binary32(text);
        const auto word_wise = parse_binary32(field, padded.size());
        ASSERT_EQ(general.has_value(), word_wise.has_value()) << '"' << text << '"';
        if (general) {
            ASSERT_EQ(bits_of(*general), bits_of(*word_wise)) << '"' << text << '"';
        }
        const ParsedInteger integer = parse_int32(text);
        const ParsedInteger integer_word_wise = parse_int32(field, padded.size());
        ASSERT_EQ(integer.kind, integer_word_wise.kind) << '"' << text << '"';
        // Compared for every kind, so both call forms must also leave the same value when the text
        // is out of range or no integer.
        ASSERT_EQ(integer.value, integer_word_wise.value) << '"' << text << '"';
    }
}

// Decimals whose digits go on past the common form's fifteen are read on,
// once, up to the bytes they are given: whatever follows and however many are
// given, they must agree with the field grammar.
TEST(WordAtATimeReading, LongDecimalsAgreeWithTheGrammar)
{
    std::mt19937 random(19);
    const auto digits = [&](int count) {
        std::string text;
        for (int k = 0; k < count; ++k) {
            text += static_cast<char>('0' + random() % 10);
        }
        return text;
    };
    for (int i = 0; i < 200000; ++i) {
        std::string text = digits(std::uniform_int_distribution<int>(0, 7)(random)) + "." +
                           digits(std::uniform_int_distribution<int>(8, 60)(random));
        if (random() % 3 == 0) {
            // Zero exponent digits are possible, so some texts end in a bare e or E- and must be
            // refused by both calls.
            text += (random() % 2 == 0 ? "e" : "E-") + digits(std::uniform_int_distribution<int>(0, 4)(random));
        }
        // Never less than the text itself or PLAIN_SPAN. With a long text and no extra bytes, the
        // readable range ends exactly where the text does.
        const std::size_t readable = std::max(text.size() + std::uniform_int_distribution<std::size_t>(0, 40)(random),
                                              static_cast<std::size_t>(grades::internal::PLAIN_SPAN));
        std::string padded = text;
        while (padded.size() < readable) {
            // Half of the filler is digits, so the run often seems to go on past the field; a
            // reading that missed the field's end would take them into the value.
            padded += random() % 2 == 0 ? static_cast<char>('0' + random() % 10) : static_cast<char>(random() % 256);
        }
        const auto general = parse_binary32(text);
        const auto word_wise = parse_binary32(std::string_view(padded.data(), text.size()), readable);
        ASSERT_EQ(general.has_value(), word_wise.has_value()) << '"' << text << '"';
        if (general) {
            ASSERT_EQ(bits_of(*general), bits_of(*word_wise)) << '"' << text << '"';
        }
    }
}

// A digit run ends at its first other byte, whatever that byte and the one
// after it hold: a carry out of one byte must not hide the end.
TEST(WordAtATimeReading, DigitRunEndsAtTheFirstOtherByte)
{
    using namespace grades::internal;
    // Tries every pair of byte values at every pair of neighbouring positions in a word otherwise
    // filled with digits.
    for (std::size_t at = 0; at + 1 < WORD; ++at) {
        for (int first = 0; first < 256; ++first) {
            for (int second = 0; second < 256; ++second) {
                std::string bytes(WORD, '7');
                bytes[at] = static_cast<char>(first);
                bytes[at + 1] = static_cast<char>(second);
                std::ptrdiff_t expected = 0;
                // The plain byte-by-byte count is the reference. With a non-digit first byte at
                // position 2 it gives 2 whatever the second holds; if both are digits it reaches
                // WORD, which the marked-byte search must also return when nothing is marked.
                while (expected < WORD && is_digit(bytes[static_cast<std::size_t>(expected)])) {
                    ++expected;
                }
                ASSERT_EQ(first_marked_byte(not_digit_bits(digit_values(load_word(bytes.data())))), expected)
                    << first << ", " << second << " at " << at;
            }
        }
    }
}

struct IntegerCase {
    const char* text;
    ParsedInteger::Kind kind;
    // Checked only when kind is IN_RANGE; the 0 in the other cases is a filler.
    std::int32_t value;
};

void PrintTo(const IntegerCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class StudentNumberConversion : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(StudentNumberConversion, ReadsWholeDecimalIntegers)
{
    const ParsedInteger parsed = parse_int32(GetParam().text);
    EXPECT_EQ(parsed.kind, GetParam().kind) << GetParam().text;
    if (parsed.kind == ParsedInteger::Kind::IN_RANGE) {
        EXPECT_EQ(parsed.value, GetParam().value) << GetParam().text;
    }
}

constexpr auto IN_RANGE = ParsedInteger::Kind::IN_RANGE;
constexpr auto OUT_OF_RANGE = ParsedInteger::Kind::OUT_OF_RANGE;
constexpr auto NOT_AN_INTEGER = ParsedInteger::Kind::NOT_AN_INTEGER;

// Leading zeros must not count towards the range, so the long zero-padded text still gives
// 2147483647, while one more than that is OUT_OF_RANGE and not NOT_AN_INTEGER. The lowest value is
// written as -2147483647 - 1 because 2147483648 by itself does not fit a 32-bit int. Spellings
// valid for a score, such as 1e6 or 0x10, are no integers here.
INSTANTIATE_TEST_SUITE_P(
    Cases, StudentNumberConversion,
    ::testing::Values(IntegerCase{"1000000", IN_RANGE, 1000000}, IntegerCase{"+1000000", IN_RANGE, 1000000},
                      IntegerCase{"01000000", IN_RANGE, 1000000}, IntegerCase{"-1000000", IN_RANGE, -1000000},
                      IntegerCase{"2147483647", IN_RANGE, 2147483647},
                      IntegerCase{"-2147483648", IN_RANGE, -2147483647 - 1},
                      IntegerCase{"00000000000000000000002147483647", IN_RANGE, 2147483647},
                      IntegerCase{"2147483648", OUT_OF_RANGE, 0}, IntegerCase{"-2147483649", OUT_OF_RANGE, 0},
                      IntegerCase{"99999999999", OUT_OF_RANGE, 0},
                      IntegerCase{"99999999999999999999999999999999", OUT_OF_RANGE, 0},
                      IntegerCase{"", NOT_AN_INTEGER, 0}, IntegerCase{"-", NOT_AN_INTEGER, 0},
                      IntegerCase{"1000000.0", NOT_AN_INTEGER, 0}, IntegerCase{"1e6", NOT_AN_INTEGER, 0},
                      IntegerCase{"0x10", NOT_AN_INTEGER, 0}, IntegerCase{"12ab", NOT_AN_INTEGER, 0},
                      IntegerCase{"+-5", NOT_AN_INTEGER, 0}));

}  // namespace
