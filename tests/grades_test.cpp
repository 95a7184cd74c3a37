#include "grades/grades.hpp"

#include "binary32.hpp"
#include "grade_list_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <ostream>
#include <string>

namespace {

using grades::MAX_GRADES;
using grades::testing::bits_of;
using grades::testing::from_bits;
using grades::testing::SentinelGradeList;

std::string captured_stdout()
{
    std::fflush(stdout);
    return ::testing::internal::GetCapturedStdout();
}

class ListFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ = std::filesystem::temp_directory_path() /
                     ("grades_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string write_file(const std::string& name, const std::string& bytes) const
    {
        const auto path = directory_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    std::string path(const std::string& name) const { return (directory_ / name).string(); }

    std::filesystem::path directory_;
};

TEST_F(ListFiles, ReadsAFileWhole)
{
    const std::string file = write_file("list.dat", "1000001 7.5\n1000002 6");
    SentinelGradeList list;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(grades::read_grades(file.c_str(), list.scores(), list.student_numbers()), 2);
    EXPECT_EQ(captured_stdout(), "");
    EXPECT_EQ(list.written(), (std::vector<std::pair<std::int32_t, float>>{{1000001, 7.5f}, {1000002, 6.0f}}));
}

TEST_F(ListFiles, CrLfReadsLikeLf)
{
    std::string lf;
    for (int i = 0; i < 1000; ++i) {
        lf += std::to_string(1000000 + i) + " " + std::to_string(i % 10) + ".25\n";
    }
    std::string crlf;
    for (const char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    SentinelGradeList from_lf;
    SentinelGradeList from_crlf;
    EXPECT_EQ(grades::read_grades(write_file("lf.dat", lf).c_str(), from_lf.scores(), from_lf.student_numbers()),
              MAX_GRADES);
    EXPECT_EQ(grades::read_grades(write_file("crlf.dat", crlf).c_str(), from_crlf.scores(),
                                  from_crlf.student_numbers()),
              MAX_GRADES);
    EXPECT_EQ(from_lf.written(), from_crlf.written());
}

TEST_F(ListFiles, MissingFileCannotBeOpened)
{
    const std::string missing = path("missing.dat");
    SentinelGradeList list;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(grades::read_grades(missing.c_str(), list.scores(), list.student_numbers()), 0);
    EXPECT_EQ(captured_stdout(), "Cannot open file " + missing + "\n");
    EXPECT_TRUE(list.written().empty());
}

TEST_F(ListFiles, DirectoryCannotBeOpened)
{
    std::filesystem::create_directory(path("folder.dat"));
    const std::string folder = path("folder.dat");
    SentinelGradeList list;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(grades::read_grades(folder.c_str(), list.scores(), list.student_numbers()), 0);
    EXPECT_EQ(captured_stdout(), "Cannot open file " + folder + "\n");
}

#ifdef __linux__
// Reading this file fails at its first byte, which is unmapped.
TEST(ReadError, IsReportedNotTakenForTheEnd)
{
    SentinelGradeList list;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(grades::read_grades("/proc/self/mem", list.scores(), list.student_numbers()), 0);
    EXPECT_EQ(captured_stdout(), "Cannot read file /proc/self/mem\n");
}
#endif

std::string printed(const SentinelGradeList& list, std::int32_t count)
{
    ::testing::internal::CaptureStdout();
    grades::print_grades(grades::ConstScores(list.scores_storage.data(), MAX_GRADES),
                         grades::ConstStudentNumbers(list.numbers_storage.data(), MAX_GRADES), count);
    return captured_stdout();
}

TEST(PrintGrades, EmptyListPrintsOnlyItsSize)
{
    EXPECT_EQ(printed(SentinelGradeList{}, 0), "The list is empty\n\n");
}

TEST(PrintGrades, OneGradeIsSingular)
{
    SentinelGradeList list;
    list.numbers_storage[0] = 1234567;
    list.scores_storage[0] = 0.04f;
    EXPECT_EQ(printed(list, 1), "1234567 : 0.0\nThe list contains 1 grade\n\n");
}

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
    list.scores_storage.fill(0.25f);
    list.numbers_storage.fill(1000000);
    const std::string output = printed(list, MAX_GRADES);
    std::string expected;
    for (int i = 0; i < MAX_GRADES; ++i) {
        expected += "1000000 : 0.3\n";
    }
    EXPECT_EQ(output, expected + "The list contains 1000 grades\n\n");
}

float averaged(const SentinelGradeList& list, std::int32_t count)
{
    return grades::average_grade(grades::ConstScores(list.scores_storage.data(), MAX_GRADES), count);
}

TEST(AverageGrade, EmptyListReportsAndGivesPositiveZero)
{
    ::testing::internal::CaptureStdout();
    const float average = averaged(SentinelGradeList{}, 0);
    EXPECT_EQ(captured_stdout(), "Number of items equals zero\n");
    EXPECT_EQ(bits_of(average), 0u);
}

TEST(AverageGrade, OneScoreIsItsOwnAverage)
{
    SentinelGradeList list;
    list.scores_storage[0] = from_bits(0x40B33333);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(bits_of(averaged(list, 1)), 0x40B33333u);
    EXPECT_EQ(captured_stdout(), "");
}

// A binary64 running sum would give 0.100000001490116119384765625 (0x3DCCCCCD).
TEST(AverageGrade, EverySumIsRoundedToBinary32)
{
    SentinelGradeList list;
    std::fill_n(list.scores_storage.begin(), 10, 0.1f);
    EXPECT_EQ(bits_of(averaged(list, 10)), 0x3DCCCCCEu);  // 0.10000000894069671630859375
}

TEST(AverageGrade, EntriesPastTheCountAreIgnored)
{
    SentinelGradeList list;
    list.scores_storage[0] = 4.0f;
    list.scores_storage[1] = 5.0f;
    EXPECT_EQ(averaged(list, 2), 4.5f);
}

struct IntervalCase {
    std::uint32_t bits;
    std::int32_t interval;
};

void PrintTo(const IntervalCase& c, std::ostream* os)
{
    *os << std::hex << "0x" << c.bits << " gives " << std::dec << c.interval;
}

class GradeInterval : public ::testing::TestWithParam<IntervalCase> {};

TEST_P(GradeInterval, IsTheNearestIntegerTiesToEven)
{
    EXPECT_EQ(grades::grade_interval(from_bits(GetParam().bits)), GetParam().interval)
        << from_bits(GetParam().bits);
}

constexpr std::int32_t NO_COUNTER = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    SelfTestScores, GradeInterval,
    ::testing::Values(IntervalCase{0x40B33333, 6}, IntervalCase{0x3DCCCCCD, 0}, IntervalCase{0x41200000, 11}));

INSTANTIATE_TEST_SUITE_P(
    HalvesGoToTheEvenInterval, GradeInterval,
    ::testing::Values(IntervalCase{0x3F000000, 0}, IntervalCase{0x3FC00000, 2}, IntervalCase{0x40200000, 2},
                      IntervalCase{0x40600000, 4}, IntervalCase{0x40900000, 4}, IntervalCase{0x40B00000, 6},
                      IntervalCase{0x40D00000, 6}, IntervalCase{0x40F00000, 8}, IntervalCase{0x41080000, 8},
                      IntervalCase{0x41180000, 10}, IntervalCase{0x3EFFFFFF, 0}, IntervalCase{0x3F000001, 1}));

INSTANTIATE_TEST_SUITE_P(
    Bounds, GradeInterval,
    ::testing::Values(IntervalCase{0x411FD70A, 10},  // 9.99 as binary32, 9.9899997711181640625
                      IntervalCase{0x411FD70B, 11},  // 9.99000072479248046875
                      IntervalCase{0x00000001, 0}, IntervalCase{0x00000000, 0}, IntervalCase{0x80000000, 0},
                      IntervalCase{0x41280000, 11},                            // 10.5
                      IntervalCase{0x7149F2CA, 11}, IntervalCase{0x7F800000, 11}));  // 1e30, infinity

INSTANTIATE_TEST_SUITE_P(
    NegativeScores, GradeInterval,
    ::testing::Values(IntervalCase{0xBECCCCCD, 0}, IntervalCase{0xBF000000, 0}, IntervalCase{0xBF19999A, -1},
                      IntervalCase{0xBFC00000, -2}, IntervalCase{0xC0200000, -2},
                      IntervalCase{0xCF000000, NO_COUNTER},  // -2^31, the smallest 32-bit integer itself
                      IntervalCase{0xCF000001, NO_COUNTER}, IntervalCase{0xFF800000, NO_COUNTER},
                      IntervalCase{0x7FC00000, NO_COUNTER}, IntervalCase{0xFFC00001, NO_COUNTER}));

TEST(ClearIntervalCounts, ZeroesTwelveCountersAndNothingAfter)
{
    std::array<std::int32_t, grades::INTERVAL_COUNT + 1> counts;
    counts.fill(99);
    grades::clear_interval_counts(grades::IntervalCounts(counts.data(), grades::INTERVAL_COUNT));
    for (int i = 0; i < grades::INTERVAL_COUNT; ++i) {
        EXPECT_EQ(counts[static_cast<std::size_t>(i)], 0);
    }
    EXPECT_EQ(counts.back(), 99);
}

}  // namespace
