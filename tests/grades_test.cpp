// The operations on a grade list: its report, its average, and the interval
// of a score.

#include "grades/grades.hpp"
#include "grades/version.hpp"

#include "binary32.hpp"
#include "captured_stream.hpp"
#include "formatted_text.hpp"
#include "grade_list_fixture.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

using grades::MAX_GRADES;
using grades::testing::bits_of;
using grades::testing::CapturedStream;
using grades::testing::from_bits;
using grades::testing::SentinelGradeList;

// The spans always cover MAX_GRADES entries, whatever the count, so a test can pass a count that
// is larger than the list or negative.
std::string printed(const SentinelGradeList& list, std::int32_t count)
{
    CapturedStream out;
    grades::print_grades(out.get(), grades::ConstScores(list.scores_storage.data(), MAX_GRADES),
                         grades::ConstStudentNumbers(list.numbers_storage.data(), MAX_GRADES), count);
    return out.text();
}

TEST(PrintGrades, EmptyListPrintsOnlyItsSize)
{
    EXPECT_EQ(printed(SentinelGradeList{}, 0), "The list is empty\n\n");
}

// 0.04 also shows that a score which rounds to nothing still prints its decimal.
TEST(PrintGrades, OneGradeIsSingular)
{
    SentinelGradeList list;
    list.numbers_storage[0] = 1234567;
    list.scores_storage[0] = 0.04f;
    EXPECT_EQ(printed(list, 1), "1234567 : 0.0\nThe list contains 1 grade\n\n");
}

// 7.25 is exact in binary32, so it is a true tie: away from zero gives 7.3, where ties to even
// would give 7.2. The third entry keeps its sentinel and must not appear.
TEST(PrintGrades, LinesRoundHalvesAwayFromZeroAndReadOnlyTheCount)
{
    SentinelGradeList list;
    list.numbers_storage[0] = 1000000;
    list.scores_storage[0] = 7.25f;
    list.numbers_storage[1] = 2147483647;
    list.scores_storage[1] = 10.0f;
    EXPECT_EQ(printed(list, 2), "1000000 : 7.3\n2147483647 : 10.0\nThe list contains 2 grades\n\n");
}

TEST(PrintGrades, FullListNamesItsSize)
{
    SentinelGradeList list;
    // 0.25 is another exact tie, which ties to even would print as 0.2.
    list.scores_storage.fill(0.25f);
    list.numbers_storage.fill(1000000);
    const std::string output = printed(list, MAX_GRADES);
    std::string expected;
    for (int i = 0; i < MAX_GRADES; ++i) {
        expected += "1000000 : 0.3\n";
    }
    EXPECT_EQ(output, expected + "The list contains 1000 grades\n\n");
}

TEST(PrintGrades, CountBeyondTheListPrintsTheWholeList)
{
    SentinelGradeList list;
    list.scores_storage.fill(1.0f);
    list.numbers_storage.fill(1000000);
    std::string expected;
    for (int i = 0; i < MAX_GRADES; ++i) {
        expected += "1000000 : 1.0\n";
    }
    expected += "The list contains 1000 grades\n\n";
    EXPECT_EQ(printed(list, MAX_GRADES + 1), expected);
    // The smallest 32-bit integer is written as a difference because 2147483648 does not fit an
    // int before the minus applies.
    EXPECT_EQ(printed(list, -2147483647 - 1), "The list is empty\n\n");
    EXPECT_EQ(printed(list, -3), "The list is empty\n\n");
}

// Scores below 2^-40 leave the report's one-decimal shortcut; their lines
// keep the same three-character field.
TEST(PrintGrades, ScoresBelowTwoToTheMinus40KeepTheField)
{
    SentinelGradeList list;
    // In order: 2^-40 itself, the binary32 value just below it, a subnormal, and the smallest
    // positive subnormal.
    const std::array<float, 4> scores = {from_bits(0x2B800000), from_bits(0x2B7FFFFF), 1e-40f, from_bits(0x00000001)};
    std::string expected;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        list.numbers_storage[i] = 1000000;
        list.scores_storage[i] = scores[i];
        expected += "1000000 : 0.0\n";
    }
    EXPECT_EQ(printed(list, static_cast<std::int32_t>(scores.size())), expected + "The list contains 4 grades\n\n");
}

// The widest lines the report can be given, across its internal buffer's size.
TEST(PrintGrades, LongestLinesAreWrittenWhole)
{
    SentinelGradeList list;
    // Scores and numbers are paired by index and repeat every five lines. The longest number,
    // -2147483648 with 11 characters, meets the largest score with 41; the next line has 10 and
    // 42, so both come to 56 bytes with " : " and the line end.
    const float widest[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), -1e-45f,
                            -std::numeric_limits<float>::infinity(), 9.95f};
    const std::int32_t numbers[] = {-2147483647 - 1, 2147483647, -1, 0, 1999999999};
    std::string expected;
    for (std::size_t i = 0; i < static_cast<std::size_t>(MAX_GRADES); ++i) {
        list.scores_storage[i] = widest[i % 5];
        list.numbers_storage[i] = numbers[i % 5];
        expected += std::to_string(numbers[i % 5]) + " : " + grades::testing::fixed(widest[i % 5], 1, 3) + "\n";
    }
    EXPECT_EQ(printed(list, MAX_GRADES), expected + "The list contains 1000 grades\n\n");
    // The loop takes its expected text from the library's own conversion, so this line holds one
    // value against its written-out digits, 2^128 - 2^104.
    EXPECT_EQ(grades::testing::fixed(widest[1], 1, 3), "-340282346638528859811704183484516925440.0");
}

struct Average {
    float value;
    std::string printed;
};

// The quiet form gives the same value, bit for bit, in every case.
Average averaged(const SentinelGradeList& list, std::int32_t count)
{
    CapturedStream out;
    const grades::ConstScores scores(list.scores_storage.data(), MAX_GRADES);
    const float value = grades::average_grade(out.get(), scores, count);
    // Bits are compared because == would take -0.0 for 0.0 and would never find two NaNs equal.
    EXPECT_EQ(bits_of(grades::average_grade_quietly(scores, count)), bits_of(value)) << count;
    return {value, out.text()};
}

// What the process writes to its standard output while `run` runs.
template <class Run>
std::string standard_output_during(Run run)
{
    CapturedStream out;
    // Text already buffered must leave before descriptor 1 is redirected, or it would end up in
    // the capture.
    std::fflush(stdout);
#ifdef _WIN32
    const int saved = _dup(1);
    _dup2(_fileno(out.get()), 1);
    run();
    std::fflush(stdout);
    _dup2(saved, 1);
    _close(saved);
#else
    const int saved = dup(1);
    dup2(fileno(out.get()), 1);
    run();
    // The flush has to come before the descriptor is restored: what run printed may still sit in
    // the buffer of stdout, and would otherwise go to the real output and be missing from the
    // capture.
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
#endif
    return out.text();
}

TEST(AverageGradeQuietly, PrintsNothingForAnEmptyList)
{
    const std::vector<float> scores = {7.5f};
    // Starting from 1.0 shows that the call really gave the zero.
    float empty = 1.0f;
    const std::string printed = standard_output_during([&] { empty = grades::average_grade_quietly(scores, 0); });
    EXPECT_EQ(printed, "");
    EXPECT_EQ(bits_of(empty), 0u);
    // The capture sees what the printing form prints (with the platform's line end).
    EXPECT_NE(standard_output_during([&] { empty = grades::average_grade(scores, 0); }).find("equals zero"),
              std::string::npos);
}

TEST(AverageGrade, EmptyListReportsAndGivesPositiveZero)
{
    const Average average = averaged(SentinelGradeList{}, 0);
    EXPECT_EQ(average.printed, "Number of items equals zero\n");
    // Zero bits mean positive zero; negative zero would be 0x80000000.
    EXPECT_EQ(bits_of(average.value), 0u);
}

TEST(AverageGrade, OneScoreIsItsOwnAverage)
{
    SentinelGradeList list;
    // These bits are 5.6 as binary32. Adding it to zero and dividing by one must not change a bit,
    // and a list with scores prints nothing.
    list.scores_storage[0] = from_bits(0x40B33333);
    const Average average = averaged(list, 1);
    EXPECT_EQ(bits_of(average.value), 0x40B33333u);
    EXPECT_EQ(average.printed, "");
}

// A binary64 running sum would give 0.100000001490116119384765625 (0x3DCCCCCD).
TEST(AverageGrade, EverySumIsRoundedToBinary32)
{
    SentinelGradeList list;
    // Ten binary32 additions of 0.1f end at 1 + 2^-23, and a tenth of that rounds to the value one
    // step above 0.1f.
    std::fill_n(list.scores_storage.begin(), 10, 0.1f);
    EXPECT_EQ(bits_of(averaged(list, 10).value), 0x3DCCCCCEu);  // 0.10000000894069671630859375
}

TEST(AverageGrade, EntriesPastTheCountAreIgnored)
{
    SentinelGradeList list;
    list.scores_storage[0] = 4.0f;
    list.scores_storage[1] = 5.0f;
    // Both 9 and 4.5 are exact in binary32, so a plain comparison is enough.
    EXPECT_EQ(averaged(list, 2).value, 4.5f);
}

// The sentinel guard entry past the arrays holds -123: reading it would show.
TEST(AverageGrade, CountBeyondTheListIsTheWholeList)
{
    SentinelGradeList list;
    std::fill_n(list.scores_storage.begin(), MAX_GRADES, 2.0f);
    // The divisor must be limited along with the sum: 2000 divided by 1001 would not be 2.
    for (const std::int32_t count : {MAX_GRADES + 1, 2147483647}) {
        EXPECT_EQ(averaged(list, count).value, 2.0f) << count;
    }
}

TEST(AverageGrade, NegativeCountIsAnEmptyList)
{
    const Average average = averaged(SentinelGradeList{}, -3);
    EXPECT_EQ(average.printed, "Number of items equals zero\n");
    EXPECT_EQ(bits_of(average.value), 0u);
}

// Scores are given as bits so that neighbouring values, negative zero and particular NaNs can be
// named exactly.
struct IntervalCase {
    std::uint32_t bits;
    std::int32_t interval;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// IntervalCase. The hex setting sticks to the stream, hence the return to decimal before the
// interval.
void PrintTo(const IntervalCase& c, std::ostream* os)
{
    *os << std::hex << "0x" << c.bits << " gives " << std::dec << c.interval;
}

class GradeInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(GradeInterval, IsTheNearestIntegerTiesToEven)
{
    EXPECT_EQ(grades::grade_interval(from_bits(GetParam().bits)), GetParam().interval) << from_bits(GetParam().bits);
}

// The expected result for a score whose nearest integer is below the 32-bit range, and for NaN.
constexpr std::int32_t NO_COUNTER = std::numeric_limits<std::int32_t>::min();

// 5.6 goes to 6 and 0.1 to 0, but 10 goes to 11: the top scores have an interval of their own
// above the rounded ones.
INSTANTIATE_TEST_SUITE_P(SelfTestScores, GradeInterval,
                         ::testing::Values(IntervalCase{0x40B33333, 6}, IntervalCase{0x3DCCCCCD, 0},
                                           IntervalCase{0x41200000, 11}));

// The halves from 0.5 to 9.5, then the two neighbours of 0.5. Adding a half and truncating would
// fail here: 2.5 would give 3, and the value just below 0.5 would round up to 1 in the binary32
// addition.
INSTANTIATE_TEST_SUITE_P(HalvesGoToTheEvenInterval, GradeInterval,
                         ::testing::Values(IntervalCase{0x3F000000, 0}, IntervalCase{0x3FC00000, 2},
                                           IntervalCase{0x40200000, 2}, IntervalCase{0x40600000, 4},
                                           IntervalCase{0x40900000, 4}, IntervalCase{0x40B00000, 6},
                                           IntervalCase{0x40D00000, 6}, IntervalCase{0x40F00000, 8},
                                           IntervalCase{0x41080000, 8}, IntervalCase{0x41180000, 10},
                                           IntervalCase{0x3EFFFFFF, 0}, IntervalCase{0x3F000001, 1}));

// The top interval starts at 9.99, which lies between two binary32 values: the lower still rounds
// to 10, the upper gives 11. From there on all is 11, even 10.5, which ties to even would put in
// 10, and infinity.
INSTANTIATE_TEST_SUITE_P(Bounds, GradeInterval,
                         ::testing::Values(IntervalCase{0x411FD70A, 10},  // 9.99 as binary32, 9.9899997711181640625
                                           IntervalCase{0x411FD70B, 11},  // 9.99000072479248046875
                                           IntervalCase{0x00000001, 0}, IntervalCase{0x00000000, 0},
                                           IntervalCase{0x80000000, 0}, IntervalCase{0x41280000, 11},  // 10.5
                                           IntervalCase{0x7149F2CA, 11},
                                           IntervalCase{0x7F800000, 11}));  // 1e30, infinity

// Ties go to even below zero too: -0.5 gives 0 and -2.5 gives -2, while -0.6 gives -1. The last
// four are the value just below -2^31, negative infinity and two NaNs.
INSTANTIATE_TEST_SUITE_P(
    NegativeScores, GradeInterval,
    ::testing::Values(IntervalCase{0xBECCCCCD, 0}, IntervalCase{0xBF000000, 0}, IntervalCase{0xBF19999A, -1},
                      IntervalCase{0xBFC00000, -2}, IntervalCase{0xC0200000, -2},
                      IntervalCase{0xCF000000, NO_COUNTER},  // -2^31, the smallest 32-bit integer itself
                      IntervalCase{0xCF000001, NO_COUNTER}, IntervalCase{0xFF800000, NO_COUNTER},
                      IntervalCase{0x7FC00000, NO_COUNTER}, IntervalCase{0xFFC00001, NO_COUNTER}));

TEST(ClearIntervalCounts, ZeroesTwelveCountersAndNothingAfter)
{
    // One entry more than the span covers, filled with 99, so that a write past the last counter
    // would show.
    std::array<std::int32_t, grades::INTERVAL_COUNT + 1> counts;
    counts.fill(99);
    grades::clear_interval_counts(grades::IntervalCounts(counts.data(), grades::INTERVAL_COUNT));
    for (int i = 0; i < grades::INTERVAL_COUNT; ++i) {
        EXPECT_EQ(counts[static_cast<std::size_t>(i)], 0);
    }
    EXPECT_EQ(counts.back(), 99);
}

// Programs built without CMake learn the version from the header and the library.
TEST(Version, IsTheProjectVersion)
{
    const std::string macros = std::to_string(GRADES_VERSION_MAJOR) + "." + std::to_string(GRADES_VERSION_MINOR) + "." +
                               std::to_string(GRADES_VERSION_PATCH);
    EXPECT_EQ(macros, GRADES_PROJECT_VERSION);
    // The single number packs the parts in steps of 100, so 1.2.3 would be 10203; versions keep
    // their order in it as long as minor and patch stay below 100.
    EXPECT_EQ(GRADES_VERSION, GRADES_VERSION_MAJOR * 10000 + GRADES_VERSION_MINOR * 100 + GRADES_VERSION_PATCH);
    // The macros come from the header and the function from the library, so a mismatched pair
    // fails here.
    EXPECT_EQ(grades::version(), (grades::Version{GRADES_VERSION_MAJOR, GRADES_VERSION_MINOR, GRADES_VERSION_PATCH}));
}

}  // namespace
