/*
 * Runs short lists held in memory through the reading calls and checks what comes back: the count,
 * the text printed and the entries written into the arrays. Tables of cases go through read_bytes
 * and pin exact counts and messages. Further down, read_byte_by_byte drives a ListParser through
 * feed, finish and report_outcome, and its result is the yardstick for read_bytes on the same
 * input, so those layouts need no expected values. The last test cuts one list in two at each
 * position. Each read gets its own arrays and stream, so no state passes between cases.
 */
#include "grades/list_reader.hpp"

#include "captured_stream.hpp"
#include "grade_list_fixture.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using grades::MAX_GRADES;
using grades::testing::CapturedStream;
using grades::testing::SentinelGradeList;
using Records = std::vector<std::pair<std::int32_t, float>>;

// What one read leaves behind. After a failure count is 0, yet stored can still hold the records
// before it, so the three members are compared separately.
struct ReadResult {
    std::int32_t count;
    std::string output;
    Records stored;
};

// The content comes from bytes; the name list.dat turns up in the messages about unreadable
// records.
ReadResult read_bytes(const std::string& bytes)
{
    SentinelGradeList list;
    CapturedStream out;
    const std::int32_t count =
        grades::read_list_bytes(out.get(), "list.dat", bytes, list.scores(), list.student_numbers());
    return {count, out.text(), list.written()};
}

struct ReadCase {
    // Becomes the last part of the test's name, so GoogleTest wants letters, digits and
    // underscores here, and no name twice in one instantiation.
    const char* name;
    std::string bytes;
    std::int32_t count;
    // The complete text, line end included; an empty string demands that nothing is printed.
    std::string output;
    Records stored;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReadCase. Without it a case would be shown as a dump of its bytes.
void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListReading : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ListReading, GivesCountMessageAndEntries)
{
    const ReadCase& c = GetParam();
    const ReadResult result = read_bytes(c.bytes);
    EXPECT_EQ(result.count, c.count);
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.stored, c.stored);
}

// Both scores are exact in binary32, so comparing them with == is sound.
const Records TWO_RECORDS = {{1000001, 7.5f}, {1000002, 6.0f}};

// A line end is a blank like the others: two records on one line, or one record over two lines,
// read the same. An empty list gives 0 without a message, and that silence is what tells it from a
// failed one.
INSTANTIATE_TEST_SUITE_P(
    Layout, ListReading,
    ::testing::Values(ReadCase{"Empty", "", 0, "", {}}, ReadCase{"OnlyBlanks", " \n\t\r\n\v\f \n\n", 0, "", {}},
                      ReadCase{"OneRecordNoLineEnd", "1000000 7.5", 1, "", {{1000000, 7.5f}}},
                      ReadCase{"OnePerLine", "1000001 7.5\n1000002 6\n", 2, "", TWO_RECORDS},
                      ReadCase{"AllOnOneLine", "1000001 7.5 1000002 6", 2, "", TWO_RECORDS},
                      ReadCase{"FieldsOnSeparateLines", "1000001\n7.5\n\n1000002\n6\n", 2, "", TWO_RECORDS},
                      ReadCase{"CrLf", "1000001 7.5\r\n1000002 6\r\n", 2, "", TWO_RECORDS},
                      ReadCase{"TabsAndFormFeeds", "\t1000001\v7.5\f1000002\t\t6", 2, "", TWO_RECORDS}),
    [](const auto& info) { return info.param.name; });

// The smallest number accepted is 1000000, compared after conversion: +1000000 and 01000000 both
// pass as 1000000, and the second is stored although it repeats the first. A number beyond 32 bits
// has no value to print, so the message shows its text, zeros and sign included. In "999999 11"
// both fields are out of range and the student number is the one reported.
INSTANTIATE_TEST_SUITE_P(
    StudentNumbers, ListReading,
    ::testing::Values(ReadCase{"MinimumAccepted", "1000000 5", 1, "", {{1000000, 5.0f}}},
                      ReadCase{"SignAndLeadingZeros", "+1000000 5 01000000 6", 2, "",
                               {{1000000, 5.0f}, {1000000, 6.0f}}},
                      ReadCase{"LargestAccepted", "2147483647 5", 1, "", {{2147483647, 5.0f}}},
                      ReadCase{"BelowMinimum", "999999 5", 0, "Not a valid Student ID number : 999999\n", {}},
                      ReadCase{"Negative", "-1000000 5", 0, "Not a valid Student ID number : -1000000\n", {}},
                      ReadCase{"BeyondInt32ShownAsWritten", "+0099999999999 5", 0,
                               "Not a valid Student ID number : +0099999999999\n", {}},
                      ReadCase{"OnlyTheStudentNumberReported", "999999 11", 0,
                               "Not a valid Student ID number : 999999\n", {}}),
    [](const auto& info) { return info.param.name; });

// A score must be above 0 and at most 10 after rounding to float. Floats just above 10 lie about
// 9.5e-7 apart, so 10.0000001 becomes 10 and passes, while 10.00001 stays above it. In the same
// way 1e-40 survives as a subnormal, 1e-50 becomes 0 and fails, and 1e39 becomes inf. The sign of
// a NaN does not reach the message.
INSTANTIATE_TEST_SUITE_P(
    Scores, ListReading,
    ::testing::Values(ReadCase{"TenAccepted", "1000000 10", 1, "", {{1000000, 10.0f}}},
                      ReadCase{"RoundsToTenAccepted", "1000000 10.0000001", 1, "", {{1000000, 10.0f}}},
                      ReadCase{"JustAboveTen", "1000000 10.00001", 0,
                               "Student number 1000000 has an invalid score : 1.000001e+01\n", {}},
                      ReadCase{"Zero", "1000000 0", 0, "Student number 1000000 has an invalid score : 0.000000e+00\n",
                               {}},
                      ReadCase{"NegativeZero", "1000000 -0", 0,
                               "Student number 1000000 has an invalid score : -0.000000e+00\n", {}},
                      ReadCase{"Negative", "1000000 -3", 0,
                               "Student number 1000000 has an invalid score : -3.000000e+00\n", {}},
                      ReadCase{"TinyPositiveAccepted", "1000000 1e-40", 1, "", {{1000000, 1e-40f}}},
                      ReadCase{"UnderflowsToZero", "1000000 1e-50", 0,
                               "Student number 1000000 has an invalid score : 0.000000e+00\n", {}},
                      ReadCase{"Nan", "1000000 nan", 0, "Student number 1000000 has an invalid score : nan\n", {}},
                      ReadCase{"NegativeNan", "1000000 -NaN(1)", 0,
                               "Student number 1000000 has an invalid score : nan\n", {}},
                      ReadCase{"Infinity", "1000000 inf", 0, "Student number 1000000 has an invalid score : inf\n",
                               {}},
                      ReadCase{"Overflow", "1000000 1e39", 0, "Student number 1000000 has an invalid score : inf\n",
                               {}},
                      ReadCase{"MinusInfinity", "1000000 -Infinity", 0,
                               "Student number 1000000 has an invalid score : -inf\n", {}},
                      ReadCase{"OtherForms", "1000000 75e-1 1000001 0x1.8p2 1000002 .5", 3, "",
                               {{1000000, 7.5f}, {1000001, 6.0f}, {1000002, 0.5f}}}),
    [](const auto& info) { return info.param.name; });

// Any failure makes the count 0 but leaves the earlier entries in place; the zero score of record
// 4 is never reported because record 3 ended the read. A number out of range is quoted by value,
// while a field that is no number is given by its record, counted from 1. The NUL case passes its
// length, 12, since the string would otherwise end before that byte.
INSTANTIATE_TEST_SUITE_P(
    StopsAtTheFirstFailure, ListReading,
    ::testing::Values(ReadCase{"EarlierRecordsStayStored", "1000001 7.5\n1000002 6\n1000003 12\n1000004 0\n", 0,
                               "Student number 1000003 has an invalid score : 1.200000e+01\n", TWO_RECORDS},
                      ReadCase{"DecimalComma", "1000001 7.5\n1000002 7,5\n", 0,
                               "Cannot read record 2 of file list.dat\n", {{1000001, 7.5f}}},
                      ReadCase{"TrailingText", "1000001 7.5abc", 0, "Cannot read record 1 of file list.dat\n", {}},
                      ReadCase{"WordForStudentNumber", "1000001 7.5 abc 7", 0,
                               "Cannot read record 2 of file list.dat\n", {{1000001, 7.5f}}},
                      ReadCase{"FractionalStudentNumber", "1000001.0 7.5", 0,
                               "Cannot read record 1 of file list.dat\n", {}},
                      ReadCase{"MissingScore", "1000001 7.5\n1000002\n", 0,
                               "Cannot read record 2 of file list.dat\n", {{1000001, 7.5f}}},
                      ReadCase{"NulByte", std::string("1000001 7.5\0", 12), 0,
                               "Cannot read record 1 of file list.dat\n", {}}),
    [](const auto& info) { return info.param.name; });

TEST(FieldLength, LongestFieldIsRead)
{
    // Leading zeros stretch the field to exactly MAX_FIELD_LENGTH without changing its value, 7.5.
    const std::string score = std::string(grades::MAX_FIELD_LENGTH - 3, '0') + "7.5";
    const ReadResult result = read_bytes("1000000 " + score);
    EXPECT_EQ(result.count, 1);
    EXPECT_EQ(result.output, "");
}

TEST(FieldLength, LongerFieldIsAnUnreadableRecord)
{
    // One zero more than the longest field. The value would still be 7.5, so length alone makes
    // record 2 unreadable.
    const std::string score = std::string(grades::MAX_FIELD_LENGTH - 2, '0') + "7.5";
    const ReadResult result = read_bytes("1000000 5 1000001 " + score + " 1000002 5");
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(result.output, "Cannot read record 2 of file list.dat\n");
}

// Builds count records numbered from 1000001, scored 5.5 except the last: records(2, "9") gives
// "1000001 5.5" and "1000002 9". The last score is text, so it can also be something unreadable.
std::string records(int count, const char* last_score)
{
    std::string text;
    for (int i = 1; i < count; ++i) {
        text += std::to_string(1000000 + i) + " 5.5\n";
    }
    return text + std::to_string(1000000 + count) + " " + last_score + "\n";
}

TEST(Capacity, ExactlyFullListIsRead)
{
    const ReadResult result = read_bytes(records(MAX_GRADES, "9"));
    EXPECT_EQ(result.count, MAX_GRADES);
    EXPECT_EQ(result.output, "");
    // Must stop the test on a mismatch, because back() on an empty vector is undefined.
    ASSERT_EQ(result.stored.size(), static_cast<std::size_t>(MAX_GRADES));
    EXPECT_EQ(result.stored.back(), std::make_pair(1000000 + MAX_GRADES, 9.0f));
}

TEST(Capacity, RecordsPastTheLastEntryAreNotRead)
{
    // The one record too many has an unreadable score. Had it been read, the count would be 0 and
    // a message printed.
    const ReadResult result = read_bytes(records(MAX_GRADES + 1, "not-a-number"));
    EXPECT_EQ(result.count, MAX_GRADES);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.stored.size(), static_cast<std::size_t>(MAX_GRADES));
}

ReadResult read_byte_by_byte(const std::string& bytes)
{
    SentinelGradeList list;
    CapturedStream out;
    grades::ListParser parser(list.scores(), list.student_numbers());
    bool reading = true;
    for (std::size_t i = 0; reading && i < bytes.size(); ++i) {
        // feed returns false once the parser wants no more input, and the loop then ends early.
        reading = parser.feed({bytes.data() + i, 1});
    }
    if (reading) {
        // Called when the input ran out while the parser still wanted more, since feed has no way
        // to say that a piece was the last.
        parser.finish();
    }
    const std::int32_t count = grades::report_outcome(out.get(), "list.dat", parser);
    return {count, out.text(), list.written()};
}

// Whole records in one piece take a one-pass path; fed a byte at a time, every
// field is read on its own. Both must agree on every layout, common or not.
class RecordLayouts : public ::testing::TestWithParam<const char*> {};

TEST_P(RecordLayouts, OnePassReadingMatchesFieldByField)
{
    // The good records after the one under test show whether both readings go on from the same
    // byte.
    const std::string bytes = std::string("1000000 5\n") + GetParam() + "\n1000002 6.5\n1000003 4.25\n";
    const ReadResult whole = read_bytes(bytes);
    const ReadResult pieces = read_byte_by_byte(bytes);
    EXPECT_EQ(whole.count, pieces.count);
    EXPECT_EQ(whole.output, pieces.output);
    EXPECT_EQ(whole.stored, pieces.stored);
}

// Seven to ten digits, with values on both sides of 1000000 and of 2147483647, the largest 32-bit
// value.
INSTANTIATE_TEST_SUITE_P(
    StudentNumbers, RecordLayouts,
    ::testing::Values("1000001 7.5", "12345678 7.5", "123456789 7.5", "99999999 7.5", "0001000001 7.5",
                      "0999999 7.5", "999999 7.5", "+1000001 7.5", "-1000001 7.5", "1000001a 7.5",
                      "2147483647 7.5", "2147483648 7.5"));

// Mixes plain decimals of different lengths with exponents, a sign, hexadecimal and malformed text
// such as "7.5." and "7,5". Agreement is what counts, whether the score is accepted or refused.
INSTANTIATE_TEST_SUITE_P(
    Scores, RecordLayouts,
    ::testing::Values("1000001 10", "1000001 10.0", "1000001 10.0000", "1000001 10.00001", "1000001 10.0000001",
                      "1000001 10.1", "1000001 9.99999", "1000001 9.999999", "1000001 0000007", "1000001 00000007",
                      "1000001 1234567", "1000001 0", "1000001 0.0", "1000001 .5", "1000001 7.", "1000001 .",
                      "1000001 7.5.", "1000001 7,5", "1000001 7e0", "1000001 +7.5", "1000001 0x1p3",
                      "1000001 0.1", "1000001 1.000001", "1000001 0.00001"));

// The bytes 0x01 and \a are below the space character but are no blanks, so a plain "less than or
// equal to space" test would split these fields wrongly.
INSTANTIATE_TEST_SUITE_P(
    Blanks, RecordLayouts,
    ::testing::Values("1000001  7.5", "1000001\t7.5", "1000001\v7.5\f", "1000001\r\n7.5\r", "1000001 7.5 ",
                      " 1000001 7.5", "1000001 7.5\x01", "1000001\a7.5"));

// Blanks are skipped and fields found a word at a time where the input allows;
// byte by byte, each byte is looked at on its own.
TEST(BlankScanning, EveryByteValueAtEveryPlaceInAWordSplitsFieldsAlike)
{
    for (int value = 0; value < 256; ++value) {
        for (std::size_t offset = 0; offset < 8; ++offset) {
            // Nine bytes are more than an eight-byte word holds, and the leading blanks shift the
            // run through eight starting places.
            const std::string run(9, static_cast<char>(value));
            const std::string bytes = std::string(offset, ' ') + "1000001" + run + "7.5 " + run + " 1000002 6.5\n";
            const ReadResult whole = read_bytes(bytes);
            const ReadResult pieces = read_byte_by_byte(bytes);
            // Stops at the first difference, as 2048 inputs could otherwise flood the log.
            ASSERT_EQ(whole.count, pieces.count) << value << " at " << offset;
            ASSERT_EQ(whole.output, pieces.output) << value << " at " << offset;
            ASSERT_EQ(whole.stored, pieces.stored) << value << " at " << offset;
        }
    }
}

// A file comes in pieces of any size; a field split between two is one field.
TEST(Pieces, EverySplitPointReadsTheSame)
{
    const std::string bytes = "1000001 7.5\r\n1000002\t6e0 1000003 0x1p1\n";
    // Runs up to and including size(), so an empty first piece and an empty second one are covered
    // too.
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        SentinelGradeList list;
        grades::ListParser parser(list.scores(), list.student_numbers());
        // Three records are far from filling the arrays, so the parser must still want more after
        // both pieces; finish is what completes the list.
        ASSERT_TRUE(parser.feed({bytes.data(), split}));
        ASSERT_TRUE(parser.feed({bytes.data() + split, bytes.size() - split}));
        parser.finish();
        EXPECT_EQ(parser.status(), grades::ListParser::Status::COMPLETE) << split;
        EXPECT_EQ(list.written(), (Records{{1000001, 7.5f}, {1000002, 6.0f}, {1000003, 2.0f}})) << split;
    }
}

}  // namespace
