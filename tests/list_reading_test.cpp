// Reading list files: what is stored, what the outcome says (status, record,
// line and column), and the line that read_grades prints for it.

#include "numbers_in/common_forms.hpp"
#include "reading/record_loop.hpp"

#include "reading.hpp"

#include "reading/line_locator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using grades::FieldCheck;
using grades::FilePosition;
using grades::MAX_FIELD_LENGTH;
using grades::MAX_GRADES;
using grades::ReadStatus;
using grades::internal::READ_PIECE_SIZE;
using grades::testing::read_in_pieces;
using grades::testing::ReadResult;
using grades::testing::Records;

// One input read whole, with everything a caller can see afterwards. The count and the stored
// entries are separate on purpose: after a failure the count is 0, while the entries read before
// the failure remain in the arrays.
struct MessageCase {
    const char* name;
    std::string bytes;
    // What list_count() gives: the number of records when the reading succeeds, 0 when any record
    // fails, even if earlier records were good.
    std::int32_t count;
    // The whole printed line with its line end, or empty when the reading succeeds, so an
    // unexpected message fails a good case too.
    std::string message;
    Records stored;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the case's name in a
// failure, in place of a dump of the struct's bytes.
void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.name;
}

class ListReading : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ListReading, GivesCountMessageAndEntries)
{
    const MessageCase& c = GetParam();
    // No piece size is given, so the input goes in whole; the tests that pass a size compare
    // against this way of reading.
    const ReadResult result = read_in_pieces(c.bytes);
    EXPECT_EQ(result.outcome.list_count(), c.count);
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(result.stored, c.stored);
}

// Both scores are exact in binary32, so comparing them with == is sound. It is defined ahead of
// the instantiations that copy it into their cases.
const Records TWO_RECORDS = {{1000001, 7.5f}, {1000002, 6.0f}};

// Line ends count as blanks like any other: a record may span lines and a line may hold several
// records, so five layouts give the same two entries. An input of blanks alone is an empty list
// with no message, not a failure. The lambda turns each case's name into part of the test's name,
// so names must be unique within an instantiation and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Layout, ListReading,
    ::testing::Values(MessageCase{"Empty", "", 0, "", {}}, MessageCase{"OnlyBlanks", " \n\t\r\n\v\f \n\n", 0, "", {}},
                      MessageCase{"OneRecordNoLineEnd", "1000000 7.5", 1, "", {{1000000, 7.5f}}},
                      MessageCase{"OnePerLine", "1000001 7.5\n1000002 6\n", 2, "", TWO_RECORDS},
                      MessageCase{"AllOnOneLine", "1000001 7.5 1000002 6", 2, "", TWO_RECORDS},
                      MessageCase{"FieldsOnSeparateLines", "1000001\n7.5\n\n1000002\n6\n", 2, "", TWO_RECORDS},
                      MessageCase{"CrLf", "1000001 7.5\r\n1000002 6\r\n", 2, "", TWO_RECORDS},
                      MessageCase{"TabsAndFormFeeds", "\t1000001\v7.5\f1000002\t\t6", 2, "", TWO_RECORDS}),
    [](const auto& info) { return info.param.name; });

// The accepted range runs from 1000000 to 2147483647, and the sign and leading zeros do not count
// towards the value. A number may come twice: 1000000 and 01000000 are both stored. The message
// repeats the field as written, which is the only way to show +0099999999999, a value no 32-bit
// integer holds. When the number and the score are both out of range, as in 999999 with 11, only
// the number is reported.
INSTANTIATE_TEST_SUITE_P(
    StudentNumbers, ListReading,
    ::testing::Values(
        MessageCase{"MinimumAccepted", "1000000 5", 1, "", {{1000000, 5.0f}}},
        MessageCase{"SignAndLeadingZeros", "+1000000 5 01000000 6", 2, "", {{1000000, 5.0f}, {1000000, 6.0f}}},
        MessageCase{"LargestAccepted", "2147483647 5", 1, "", {{2147483647, 5.0f}}},
        MessageCase{"BelowMinimum", "999999 5", 0, "Not a valid Student ID number : 999999\n", {}},
        MessageCase{"Negative", "-1000000 5", 0, "Not a valid Student ID number : -1000000\n", {}},
        MessageCase{
            "BeyondInt32ShownAsWritten", "+0099999999999 5", 0, "Not a valid Student ID number : +0099999999999\n", {}},
        MessageCase{"OnlyTheStudentNumberReported", "999999 11", 0, "Not a valid Student ID number : 999999\n", {}}),
    [](const auto& info) { return info.param.name; });

// A score is rounded to binary32 first and then must be above 0 and at most 10. Near 10 the values
// lie about 0.00000095 apart, so 10.0000001 rounds to 10 and passes, while 10.000001 rounds to the
// next value up and fails, though its message still shows 1.000000e+01. At the other end 1e-45
// rounds to the smallest subnormal and passes, and 1e-50 becomes 0 and fails. 18446744073709551621
// is 2^64 + 5: wrapped to 64 bits it would pass as a score of 5.
INSTANTIATE_TEST_SUITE_P(
    Scores, ListReading,
    ::testing::Values(
        MessageCase{"TenAccepted", "1000000 10", 1, "", {{1000000, 10.0f}}},
        MessageCase{"RoundsToTenAccepted", "1000000 10.0000001", 1, "", {{1000000, 10.0f}}},
        MessageCase{
            "JustAboveTen", "1000000 10.00001", 0, "Student number 1000000 has an invalid score : 1.000001e+01\n", {}},
        MessageCase{"NextBinary32AboveTen",
                    "1000000 10.000001",
                    0,
                    "Student number 1000000 has an invalid score : 1.000000e+01\n",
                    {}},
        MessageCase{
            "SmallestSubnormalAccepted", "1000000 1e-45", 1, "", {{1000000, std::numeric_limits<float>::denorm_min()}}},
        MessageCase{"Zero", "1000000 0", 0, "Student number 1000000 has an invalid score : 0.000000e+00\n", {}},
        MessageCase{
            "NegativeZero", "1000000 -0", 0, "Student number 1000000 has an invalid score : -0.000000e+00\n", {}},
        MessageCase{"Negative", "1000000 -3", 0, "Student number 1000000 has an invalid score : -3.000000e+00\n", {}},
        MessageCase{"TinyPositiveAccepted", "1000000 1e-40", 1, "", {{1000000, 1e-40f}}},
        MessageCase{
            "UnderflowsToZero", "1000000 1e-50", 0, "Student number 1000000 has an invalid score : 0.000000e+00\n", {}},
        MessageCase{"Nan", "1000000 nan", 0, "Student number 1000000 has an invalid score : nan\n", {}},
        MessageCase{"NegativeNan", "1000000 -NaN(1)", 0, "Student number 1000000 has an invalid score : nan\n", {}},
        MessageCase{"Infinity", "1000000 inf", 0, "Student number 1000000 has an invalid score : inf\n", {}},
        MessageCase{"Overflow", "1000000 1e39", 0, "Student number 1000000 has an invalid score : inf\n", {}},
        MessageCase{
            "MinusInfinity", "1000000 -Infinity", 0, "Student number 1000000 has an invalid score : -inf\n", {}},
        // Six-digit rounding that carries into the next power of ten.
        MessageCase{"CarryIntoTheExponent",
                    "1000000 99999997952",
                    0,
                    "Student number 1000000 has an invalid score : 1.000000e+11\n",
                    {}},
        MessageCase{"NegativeCarryIntoTheExponent",
                    "1000000 -0.0000099999998",
                    0,
                    "Student number 1000000 has an invalid score : -1.000000e-05\n",
                    {}},
        MessageCase{"OtherForms",
                    "1000000 75e-1 1000001 0x1.8p2 1000002 .5",
                    3,
                    "",
                    {{1000000, 7.5f}, {1000001, 6.0f}, {1000002, 0.5f}}},
        // Converted exactly, not wrapped or cut short.
        MessageCase{"TwentyDigitSignificand",
                    "1000000 18446744073709551621",
                    0,
                    "Student number 1000000 has an invalid score : 1.844674e+19\n",
                    {}},
        MessageCase{"ElevenDecimals", "1000000 0.00016777216", 1, "", {{1000000, 0.00016777216f}}},
        MessageCase{"HexadecimalWithLeadingZeros", "1000000 0x000000000000000001p0", 1, "", {{1000000, 1.0f}}}),
    [](const auto& info) { return info.param.name; });

// Reading ends at the first record that fails, so the score 0 of record 1000004 is not reported
// after the 12 of record 1000003. A field must be a number to its last byte: 7,5 and 7.5abc fail
// as a whole and are not cut to 7 or 7.5. The zero byte case gives its length, 12, because a
// string built from the literal alone would end before that byte.
INSTANTIATE_TEST_SUITE_P(
    StopsAtTheFirstFailure, ListReading,
    ::testing::Values(
        MessageCase{"EarlierRecordsStayStored", "1000001 7.5\n1000002 6\n1000003 12\n1000004 0\n", 0,
                    "Student number 1000003 has an invalid score : 1.200000e+01\n", TWO_RECORDS},
        MessageCase{"DecimalComma",
                    "1000001 7.5\n1000002 7,5\n",
                    0,
                    "Cannot read record 2 of file list.dat\n",
                    {{1000001, 7.5f}}},
        MessageCase{"TrailingText", "1000001 7.5abc", 0, "Cannot read record 1 of file list.dat\n", {}},
        MessageCase{"TrailingTextAfterAnExponent",
                    "1000001 7.5e0x 1000002 5",
                    0,
                    "Cannot read record 1 of file list.dat\n",
                    {}},
        MessageCase{"WordForStudentNumber",
                    "1000001 7.5 abc 7",
                    0,
                    "Cannot read record 2 of file list.dat\n",
                    {{1000001, 7.5f}}},
        MessageCase{"FractionalStudentNumber", "1000001.0 7.5", 0, "Cannot read record 1 of file list.dat\n", {}},
        MessageCase{
            "MissingScore", "1000001 7.5\n1000002\n", 0, "Cannot read record 2 of file list.dat\n", {{1000001, 7.5f}}},
        MessageCase{"NulByte", std::string("1000001 7.5\0", 12), 0, "Cannot read record 1 of file list.dat\n", {}},
        // Long enough to be read a word at a time, where the
        // bytes of a UTF-8 letter must not pass for digits.
        MessageCase{"LetterAfterStudentNumber",
                    "1000001\xC3\xA9 7.5\n1000002 6.5\n1000003 4.25\n1000004 7\n",
                    0,
                    "Cannot read record 1 of file list.dat\n",
                    {}},
        MessageCase{"LetterAfterExponent",
                    "1000001 7.5e0\xC3\xA9\n1000002 6.5\n1000003 4.25\n1000004 7\n",
                    0,
                    "Cannot read record 1 of file list.dat\n",
                    {}}),
    [](const auto& info) { return info.param.name; });

// Where a read failed: the record, and its field at fault: how it fails, its
// first byte and its text as written.
struct OutcomeCase {
    // Becomes the end of the test's name, so it must be unique within its instantiation.
    const char* name;
    std::string bytes;
    ReadStatus status;
    // Counted from 1; 0 when no record failed.
    std::int32_t record;
    // Line and column of the field's first byte, both counted from 1; left at its default when
    // nothing failed.
    FilePosition position;
    // Tells apart the causes that share one status: an unreadable score may be no number, too long
    // or missing.
    FieldCheck check;
    // The field as written, with its sign and leading zeros; only its first bytes when it is too
    // long, and empty when it is missing.
    std::string text;
};

void PrintTo(const OutcomeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ReadOutcomes : public ::testing::TestWithParam<OutcomeCase> {};

// Read whole and a byte at a time, which takes every field through the piece boundaries.
TEST_P(ReadOutcomes, NameTheRecordAndItsFieldAtFault)
{
    const OutcomeCase& c = GetParam();
    // Size 0 stands for the whole input at once. With 7, the first piece of most cases ends right
    // after the last digit of 1000001, where the reader cannot yet know whether the number goes
    // on.
    for (const std::size_t piece_size : {std::size_t{0}, std::size_t{1}, std::size_t{7}}) {
        const grades::ReadOutcome outcome = read_in_pieces(c.bytes, piece_size).outcome;
        EXPECT_EQ(outcome.status, c.status) << "pieces of " << piece_size;
        EXPECT_EQ(outcome.record, c.record) << "pieces of " << piece_size;
        EXPECT_EQ(outcome.field.position, c.position) << "pieces of " << piece_size;
        EXPECT_EQ(outcome.field.check, c.check) << "pieces of " << piece_size;
        EXPECT_EQ(outcome.field.text.view(), c.text) << "pieces of " << piece_size;
    }
}

// A field of the greatest length allowed. One digit added makes it too long, and the outcome must
// then hold exactly these bytes. Changing digits, unlike a repeated one, would show a text taken
// from the wrong place.
const std::string COUNTED_FIELD = grades::testing::counting_digits(MAX_FIELD_LENGTH);

// A column counts bytes, so a tab is one column: after two blanks, 1000002 and a tab, the score 12
// stands at column 11. Only a line feed begins a new line; after a lone carriage return the count
// goes on, to column 21 for the score. A missing score has no place of its own and is given at its
// student number. It is also reported ahead of that number's range, so a closing 999999 without a
// score is an unreadable score and not an invalid student number.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ReadOutcomes,
    ::testing::Values(
        OutcomeCase{"ReadThrough", "1000001 7.5\n", ReadStatus::read_through, 0, {}, FieldCheck::valid, ""},
        OutcomeCase{"Empty", "", ReadStatus::read_through, 0, {}, FieldCheck::valid, ""},
        OutcomeCase{"UnreadableScore",
                    "1000001 7.5\n1000002 7,5\n",
                    ReadStatus::unreadable_score,
                    2,
                    {2, 9},
                    FieldCheck::not_a_number,
                    "7,5"},
        OutcomeCase{"UnreadableStudentNumber",
                    "1000001 7.5\n  abc 5",
                    ReadStatus::unreadable_student_number,
                    2,
                    {2, 3},
                    FieldCheck::not_a_number,
                    "abc"},
        OutcomeCase{"StudentNumberTooLong",
                    "1000001 7.5 " + COUNTED_FIELD + "7 5",
                    ReadStatus::unreadable_student_number,
                    2,
                    {1, 13},
                    FieldCheck::too_long,
                    COUNTED_FIELD},  // its first bytes
        OutcomeCase{"ScoreTooLong",
                    "1000001\n\t" + COUNTED_FIELD + "7",
                    ReadStatus::unreadable_score,
                    1,
                    {2, 2},
                    FieldCheck::too_long,
                    COUNTED_FIELD},
        OutcomeCase{"MissingScoreAtTheStudentNumber",
                    "1000001 7.5\n\n\n   1000002\n\n",
                    ReadStatus::unreadable_score,
                    2,
                    {4, 4},
                    FieldCheck::missing,
                    ""},
        OutcomeCase{"MissingScoreAfterAnInvalidStudentNumber",
                    "1000001 7.5 999999",
                    ReadStatus::unreadable_score,
                    2,
                    {1, 13},
                    FieldCheck::missing,
                    ""},
        OutcomeCase{"InvalidStudentNumberAtItself",
                    "1000001 7.5\r\n0999999 5\r\n",
                    ReadStatus::invalid_student_number,
                    2,
                    {2, 1},
                    FieldCheck::below_minimum,
                    "0999999"},
        OutcomeCase{"InvalidStudentNumberOverALine",
                    "999999\n\n  5",
                    ReadStatus::invalid_student_number,
                    1,
                    {1, 1},
                    FieldCheck::below_minimum,
                    "999999"},
        OutcomeCase{"StudentNumberBeyond32Bits",
                    "1000001 7.5 -02147483649 5",
                    ReadStatus::invalid_student_number,
                    2,
                    {1, 13},
                    FieldCheck::beyond_32_bits,
                    "-02147483649"},
        OutcomeCase{"InvalidScoreCrLf",
                    "1000001 7.5\r\n  1000002\t12\r\n",
                    ReadStatus::invalid_score,
                    2,
                    {2, 11},
                    FieldCheck::out_of_range,
                    "12"},
        OutcomeCase{"LoneCarriageReturnEndsNoLine",
                    "1000001 7.5\r1000002 12",
                    ReadStatus::invalid_score,
                    2,
                    {1, 21},
                    FieldCheck::out_of_range,
                    "12"},
        OutcomeCase{"InvalidScoreAsWritten",
                    "1000001 +055.0e0",
                    ReadStatus::invalid_score,
                    1,
                    {1, 9},
                    FieldCheck::out_of_range,
                    "+055.0e0"}),
    [](const auto& info) { return info.param.name; });

TEST(ReadOutcome, KeepsTheValuesOfTheRecordAtFault)
{
    // The first record is stored, yet the list counts as empty: records_stored tells how far the
    // reading came, list_count() whether the list may be used.
    const grades::ReadOutcome score = read_in_pieces("1000001 7.5 1000002 -2.5").outcome;
    EXPECT_EQ(score.student_number, 1000002);
    EXPECT_EQ(score.score, -2.5f);
    EXPECT_EQ(score.records_stored, 1);
    EXPECT_EQ(score.list_count(), 0);

    const grades::ReadOutcome narrow = read_in_pieces("-2147483648 5").outcome;
    // Written as a difference because 2147483648 does not fit an int, so the plain literal with a
    // minus sign would have another type.
    EXPECT_EQ(narrow.student_number, -2147483647 - 1);
    // The lowest 32-bit value is still held as a number and so is below the minimum; -2147483649,
    // one less, is beyond 32 bits.
    EXPECT_EQ(narrow.field.check, FieldCheck::below_minimum);
}

// Gives count records: the first count - 1 are numbered from 1000001 with score 5.5, and the last
// is the caller's text. Record i has the number 1000000 + i, so a stored number tells which record
// it came from. The last text need not be a valid record, nor only one.
std::string records(int count, const std::string& last_record)
{
    std::string text;
    for (int i = 1; i < count; ++i) {
        text += std::to_string(1000000 + i) + " 5.5\n";
    }
    return text + last_record + "\n";
}

TEST(Capacity, ExactlyFullListIsRead)
{
    const ReadResult result = read_in_pieces(records(MAX_GRADES, "1001000 9"));
    // A full list ends the reading with this status even when no record is left over, so it must
    // not be taken as a sign that the file holds more. It is a success: the count is the full
    // capacity and nothing is printed.
    EXPECT_EQ(result.outcome.status, ReadStatus::capacity_reached);
    EXPECT_EQ(result.outcome.list_count(), MAX_GRADES);
    EXPECT_EQ(result.message, "");
    ASSERT_EQ(result.stored.size(), static_cast<std::size_t>(MAX_GRADES));
    ASSERT_FALSE(result.stored.empty());
    EXPECT_EQ(result.stored.back(), std::make_pair(1001000, 9.0f));
}

TEST(Capacity, RecordsPastTheLastEntryAreNotRead)
{
    // The extra record would be unreadable if it were looked at; the empty message shows that
    // reading stops once the last entry is filled.
    const ReadResult result = read_in_pieces(records(MAX_GRADES + 1, "not-a-number"));
    EXPECT_EQ(result.outcome.list_count(), MAX_GRADES);
    EXPECT_EQ(result.message, "");
    EXPECT_EQ(result.stored.size(), static_cast<std::size_t>(MAX_GRADES));
}

// Far from the end of the input, the records go on past the last entry.
TEST(Capacity, ManyRecordsPastTheLastEntryAreNotStored)
{
    const ReadResult result = read_in_pieces(records(MAX_GRADES + 50, "1001049 9"));
    EXPECT_EQ(result.outcome.status, ReadStatus::capacity_reached);
    EXPECT_EQ(result.outcome.list_count(), MAX_GRADES);
    ASSERT_EQ(result.stored.size(), static_cast<std::size_t>(MAX_GRADES));
    // The score tells the records apart: 5.5 belongs to a generated record, while the last one in
    // the input has 9. The number 1001000 fixes the capacity at 1000, and must change with it.
    EXPECT_EQ(result.stored.back(), std::make_pair(1001000, 5.5f));
}

// The last stored record takes the general path; nothing goes past the arrays.
TEST(Capacity, IsReachedOnAnyRecordForm)
{
    // An exponent, the largest student number, a sign with a leading zero before a hexadecimal
    // score, and a bad record right after the last entry.
    for (const char* last : {"1001000 75e-1", "2147483647 7.5", "+01001000 0x1p2", "1001000 7.5e0\n1001001 x"}) {
        const ReadResult result = read_in_pieces(records(MAX_GRADES, last));
        EXPECT_EQ(result.outcome.list_count(), MAX_GRADES) << last;
        EXPECT_EQ(result.stored.size(), static_cast<std::size_t>(MAX_GRADES)) << last;
    }
}

TEST(FieldLength, LongestFieldIsRead)
{
    // The zeros and the three bytes of 7.5 add up to exactly MAX_FIELD_LENGTH, and the zeros leave
    // the value at 7.5.
    const ReadResult result = read_in_pieces("1000000 " + std::string(MAX_FIELD_LENGTH - 3, '0') + "7.5");
    EXPECT_EQ(result.outcome.list_count(), 1);
    EXPECT_EQ(result.message, "");
}

TEST(FieldLength, LongerFieldIsAnUnreadableRecord)
{
    // One zero more than the longest field. The value is still 7.5, so only the length can make
    // the record fail.
    const std::string score = std::string(MAX_FIELD_LENGTH - 2, '0') + "7.5";
    const ReadResult result = read_in_pieces("1000000 5 1000001 " + score + " 1000002 5");
    EXPECT_EQ(result.outcome.list_count(), 0);
    EXPECT_EQ(result.message, "Cannot read record 2 of file list.dat\n");
}

// Whole records in one piece are read in one pass; fed a byte at a time, every
// field is read on its own. Both must agree on every layout, common or not.
class RecordLayouts : public ::testing::TestWithParam<const char*> {};

// Enough records follow the one under test for the one-pass reading to take it.
const std::string FOLLOWING_RECORDS = "\n1000002 6.5\n1000003 4.25\n1000004 7\n1000005 8.5\n1000006 9.25\n";

TEST_P(RecordLayouts, OnePassReadingMatchesFieldByField)
{
    // The good record in front makes the one under test the second, so a failure must leave one
    // entry stored and name record 2.
    const std::string bytes = std::string("1000000 5\n") + GetParam() + FOLLOWING_RECORDS;
    const ReadResult whole = read_in_pieces(bytes);
    // Pieces of one byte keep a whole record from ever being present in one piece, which rules out
    // the one-pass reading.
    const ReadResult pieces = read_in_pieces(bytes, 1);
    EXPECT_EQ(whole.outcome.list_count(), pieces.outcome.list_count());
    EXPECT_EQ(whole.message, pieces.message);
    EXPECT_EQ(whole.stored, pieces.stored);
    EXPECT_EQ(whole.outcome.field.position, pieces.outcome.field.position);
}

// Lengths on both sides of 8 and 16 digits, where reading by eight-byte words changes over, and
// values on both sides of the 32-bit limits. 4295967297 is 2^32 + 1000001: cut to 32 bits it would
// pass as the valid number 1000001. Signs without digits, or with two signs, must fail in both
// readings.
INSTANTIATE_TEST_SUITE_P(StudentNumbers, RecordLayouts,
                         ::testing::Values("1000001 7.5", "12345678 7.5", "123456789 7.5", "99999999 7.5",
                                           "0001000001 7.5", "0999999 7.5", "999999 7.5", "+1000001 7.5",
                                           "-1000001 7.5", "1000001a 7.5", "2147483647 7.5", "2147483648 7.5",
                                           "4295967297 7.5", "-2147483648 7.5", "0000000000000002147483647 7.5",
                                           "1234567890123456 7.5", "12345678901234567 7.5", "+ 7.5", "- 7.5",
                                           "+-1000001 7.5"));

// These cases lie at the edges of the common form: no digits before or after the point, a second
// point, an exponent without digits, and values that round to 10 or just above it.
// 1.000000059604644775390625 is 1 + 2^-24, exactly halfway between two binary32 values, so it
// tests that both readings break the tie alike.
INSTANTIATE_TEST_SUITE_P(Scores, RecordLayouts,
                         ::testing::Values("1000001 10", "1000001 10.0", "1000001 10.0000", "1000001 10.00001",
                                           "1000001 10.0000001", "1000001 10.1", "1000001 9.99999", "1000001 9.999999",
                                           "1000001 0000007", "1000001 00000007", "1000001 1234567", "1000001 0",
                                           "1000001 0.0", "1000001 .5", "1000001 7.", "1000001 .", "1000001 7.5.",
                                           "1000001 7,5", "1000001 7e0", "1000001 +7.5", "1000001 0x1p3", "1000001 0.1",
                                           "1000001 1.000001", "1000001 0.00001", "1000001 1.98117009",
                                           "1000001 1.717070996761322", "1000001 9.999999999999999", "1000001 7.5e",
                                           "1000001 7.5e+", "1000001 75E-1", "1000001 .5e1", "1000001 5.e-1",
                                           "1000001 7.5e0.1", "1000001 7.5ee1", "1000001 1.000000059604644775390625",
                                           "1000001 0.000000000000001e15", "1000001 -0.0"));

// Digits past the fifteenth can still decide the rounding. 1.0000000596046447753906250000000001
// lies just above the halfway point 1 + 2^-24 and must round up; rounded to binary64 first, it
// would lose its last digit, become the tie and go down to 1. The last case is exactly 1 - 2^-25,
// a true tie followed by zeros that must not push it either way.
INSTANTIATE_TEST_SUITE_P(
    LongScores, RecordLayouts,
    ::testing::Values("1000001 0.30000000000000004", "1000001 6.8000000000000007", "1000001 9.9999999999999982",
                      "1000001 10.000000000000002", "1000001 7.12345678901234567890123456789",
                      "1000001 0.000000000000000123456789012345678", "1000001 0.00000000000000000000",
                      "1000001 1.23456789012345678e-1", "1000001 1.23456789012345678E+1",
                      "1000001 1.2345678901234567e0001", "1000001 1.2345678901234567e", "1000001 7.1234567890123456x",
                      "1000001 7.1234567890123456.5", "1000001 -6.8000000000000007",
                      "1000001 1.0000000596046447753906250000000001", "1000001 0.99999997019767761230468750000000000"));

// Digits past the common form's fifteen are read on up to the field's
// longest: every length, up to one too long, reads as field by field.
TEST(RecordLayout, ScoresOfEveryLengthReadAsFieldByField)
{
    // Length 16 is the point and fifteen digits, so the loop begins a little short of the common
    // form's limit and crosses it.
    for (std::size_t length = 14; length <= MAX_FIELD_LENGTH + 1; ++length) {
        std::string score = "7.";
        for (std::size_t i = 2; i < length; ++i) {
            // Multiplying by 7 runs through all ten digits before repeating (4, 1, 8, 5, 2, 9,
            // ...), so neighbouring digits differ and a skipped or doubled one changes the number.
            score += static_cast<char>('0' + (i * 7) % 10);
        }
        const std::string bytes = "1000000 5\n1000001 " + score + FOLLOWING_RECORDS;
        const ReadResult whole = read_in_pieces(bytes);
        const ReadResult pieces = read_in_pieces(bytes, 1);
        ASSERT_EQ(whole.outcome.list_count(), pieces.outcome.list_count()) << length;
        ASSERT_EQ(whole.message, pieces.message) << length;
        ASSERT_EQ(whole.stored, pieces.stored) << length;
        // Two readings that both refused the score would agree as well; this line demands that
        // each length up to the limit is accepted and the one beyond it refused.
        EXPECT_EQ(whole.outcome.status == grades::ReadStatus::read_through, length <= MAX_FIELD_LENGTH) << length;
    }
}

// Long scores are read in the record loop's one pass too, not left to the
// scanner's field-by-field reading: whole lists of them are stored at once.
TEST(RecordLayout, LongScoresStayInTheOnePassReading)
{
    // Each literal becomes a std::string here, which the concatenation below needs.
    for (const std::string score : {"6.8000000000000007", "0.30000000000000004", "7.12345678901234567890123456789",
                                    "1.23456789012345678e-1", "0.000000000000000123456789012345678"}) {
        std::string bytes;
        for (int i = 0; i < 10; ++i) {
            bytes += "1000000 " + score + "\n";
        }
        // The number readers may touch PLAIN_SPAN bytes from a number's start, so the loop leaves
        // records too near the end to others. These blanks keep the tenth record far enough away
        // to be taken.
        bytes += std::string(grades::internal::PLAIN_SPAN, ' ');
        // Sixteen places for ten records, so a full array cannot be what stops the loop.
        std::array<float, 16> scores{};
        std::array<std::int32_t, 16> student_numbers{};
        // The loop is called directly because a full reading gives the same entries whichever way
        // they were read, and would not show a record left to the scanner.
        const grades::internal::PlainRun run = grades::internal::store_plain_records(
            bytes.data(), bytes.data() + bytes.size(), {scores.data(), student_numbers.data(), 16});
        EXPECT_EQ(run.taken, 10) << score;
        // The loop must stop because the input runs short, not because it met a score it could not
        // take.
        EXPECT_EQ(run.stop, grades::internal::PlainRun::Stop::NEAR_PIECE_END) << score;
    }
}

// Besides the usual blanks, two control characters stand after and before a score; both readings
// must judge them alike.
INSTANTIATE_TEST_SUITE_P(Blanks, RecordLayouts,
                         ::testing::Values("1000001  7.5", "1000001\t7.5", "1000001\v7.5\f", "1000001\r\n7.5\r",
                                           "1000001 7.5 ", " 1000001 7.5", "1000001 7.5\x01", "1000001\a7.5"));

// Blanks are skipped and fields found a word at a time where the input allows;
// byte by byte, each byte is looked at on its own.
TEST(BlankScanning, EveryByteValueAtEveryPlaceInAWordSplitsFieldsAlike)
{
    for (int value = 0; value < 256; ++value) {
        // Leading blanks move the run through all eight places of an eight-byte word.
        for (std::size_t offset = 0; offset < 8; ++offset) {
            // Nine bytes are more than a word, so the run crosses into the next one at every
            // offset. A digit here joins the fields around it into one longer field, and a blank
            // separates them.
            const std::string run(9, static_cast<char>(value));
            const std::string bytes = std::string(offset, ' ') + "1000001" + run + "7.5 " + run + FOLLOWING_RECORDS;
            const ReadResult whole = read_in_pieces(bytes);
            const ReadResult pieces = read_in_pieces(bytes, 1);
            // An assertion ends the test at the first difference, since one wrong byte value could
            // otherwise fail at all eight offsets.
            ASSERT_EQ(whole.outcome.list_count(), pieces.outcome.list_count()) << value << " at " << offset;
            ASSERT_EQ(whole.message, pieces.message) << value << " at " << offset;
            ASSERT_EQ(whole.stored, pieces.stored) << value << " at " << offset;
        }
    }
}

// A list comes in pieces of any size; a field split between two is one field.
TEST(Pieces, EverySplitPointReadsTheSame)
{
    const std::string bytes = "1000001 7.5\r\n1000002\t6e0 1000003 0x1p1\n";
    // Both ends are included: split 0 feeds an empty first piece and split bytes.size() an empty
    // last one.
    for (std::size_t split = 0; split <= bytes.size(); ++split) {
        grades::testing::SentinelGradeList list;
        // A reader carries an unfinished field from one feed to the next, so each split needs a
        // new reader and a new list.
        grades::internal::ListReader reader(list.scores(), list.student_numbers());
        // The flag says that more input follows, and the reader answers true while it wants more.
        // After the last piece it answers false, although nothing failed.
        ASSERT_TRUE(reader.feed({bytes.data(), split}, false));
        EXPECT_FALSE(reader.feed({bytes.data() + split, bytes.size() - split}, true));
        EXPECT_EQ(reader.outcome().status, ReadStatus::read_through) << split;
        // The outer parentheses keep the commas within the braces from being taken as separators
        // of macro arguments.
        EXPECT_EQ(list.written(), (Records{{1000001, 7.5f}, {1000002, 6.0f}, {1000003, 2.0f}})) << split;
    }
}

// Ten records with blanks between them, `length` bytes, so that what follows starts there.
std::string filler(std::size_t length)
{
    // For a length of 1000, each record takes 11 bytes, 50 blanks and a line end, 62 in all; ten
    // make 620, and 379 blanks with a line end fill the rest.
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += std::to_string(1000000 + i) + " 5.5" + std::string(length / 20, ' ') + "\n";
    }
    // The subtraction is unsigned: a length that does not exceed 120 + 10 * (length / 20) would
    // wrap round to a huge count. The callers stay far above that.
    text += std::string(length - text.size() - 1, ' ') + "\n";
    return text;
}

TEST(PieceBoundary, LongestFieldAcrossItIsRead)
{
    const std::string score = std::string(MAX_FIELD_LENGTH - 3, '0') + "7.5";
    // The score starts 92 bytes before the end of the first piece, after the eight bytes of the
    // number and blank, so a field longer than that runs on into the second.
    const std::string bytes = filler(READ_PIECE_SIZE - 100) + "1000001 " + score + "\n";
    const ReadResult result = read_in_pieces(bytes, READ_PIECE_SIZE);
    EXPECT_EQ(result.outcome.status, ReadStatus::read_through);
    ASSERT_FALSE(result.stored.empty());
    EXPECT_EQ(result.stored.back(), std::make_pair(1000001, 7.5f));
}

TEST(PieceBoundary, OneByteLongerFieldAcrossItIsUnreadable)
{
    const std::string score = std::string(MAX_FIELD_LENGTH - 2, '0') + "7.5";
    const std::string prefix = filler(READ_PIECE_SIZE - 100);
    const ReadResult result = read_in_pieces(prefix + "1000001 " + score + " 1000002 5\n", READ_PIECE_SIZE);
    EXPECT_EQ(result.outcome.status, ReadStatus::unreadable_score);
    EXPECT_EQ(result.outcome.field.check, FieldCheck::too_long);
    // The column is that of the score's first byte, not of the byte that made it too long.
    EXPECT_EQ(result.outcome.field.position.column, 9);
    // The failed record is not among the stored ones, so its number is one more than their count.
    EXPECT_EQ(result.message,
              "Cannot read record " + std::to_string(result.outcome.records_stored + 1) + " of file list.dat\n");
}

// Nothing past the input is read, whatever it holds.
TEST(PieceBoundary, RecordEndingTheInputExactlyEndsThere)
{
    // The record ends exactly at READ_PIECE_SIZE, and the nines lie just past the view given to
    // the reader. If they were read, the score would be 7.599999999 and not 7.5.
    const std::string bytes = filler(READ_PIECE_SIZE - 11) + "1000001 7.5" + "99999999";
    const std::string_view input(bytes.data(), READ_PIECE_SIZE);
    for (const std::size_t piece_size : {std::size_t{0}, READ_PIECE_SIZE, READ_PIECE_SIZE / 2, std::size_t{1000}}) {
        const ReadResult result = read_in_pieces(input, piece_size);
        EXPECT_EQ(result.outcome.status, ReadStatus::read_through) << piece_size;
        ASSERT_FALSE(result.stored.empty());
        EXPECT_EQ(result.stored.back(), std::make_pair(1000001, 7.5f)) << piece_size;
    }
}

TEST(PieceBoundary, FailurePastTheFirstPieceIsPlacedOnItsLine)
{
    // Blanks alone for more than three pieces: each round adds six bytes with two line feeds, so
    // the line number has to be carried over from piece to piece.
    std::string bytes;
    for (int i = 0; bytes.size() < 3 * READ_PIECE_SIZE; ++i) {
        bytes += "\r\n\n  \t";
    }
    // Counted before the failing record is added, so its line is one more than this.
    const auto line_ends = static_cast<std::int32_t>(std::count(bytes.begin(), bytes.end(), '\n'));
    bytes += "\t 1000001 7,5\n";
    // 4093 is one more than a multiple of 6, so each boundary falls one byte further into the
    // repeated blanks, at times between a carriage return and its line feed.
    for (const std::size_t piece_size : {READ_PIECE_SIZE, std::size_t{4093}}) {
        const grades::ReadOutcome outcome = read_in_pieces(bytes, piece_size).outcome;
        EXPECT_EQ(outcome.status, ReadStatus::unreadable_score);
        // The last round leaves three blanks on the line and the record adds two, so the student
        // number starts at column 6 and the score at 14.
        EXPECT_EQ(outcome.field.position, (FilePosition{line_ends + 1, 14})) << piece_size;
    }
}

// A file of more than 2 GiB can hold a field whose column, or line, is beyond
// the 32-bit range: it is given as the largest 32-bit value.
TEST(Positions, BeyondThe32BitRangeAreTheirLargestValue)
{
    // Held in 64 bits so that the sums below can go past the 32-bit limit without overflow.
    constexpr std::int64_t LARGEST = std::numeric_limits<std::int32_t>::max();
    const std::string line = "  1000001 7,5";
    // The first offset puts the column one below the limit, the second one above it, and the third
    // puts the whole piece beyond the 32-bit range.
    for (const std::int64_t piece_offset : {LARGEST - 4, LARGEST - 2, std::int64_t{3} << 30}) {
        grades::internal::LineLocator locator;
        // The locator is told where the piece lies in the file, so the test needs no input of that
        // size.
        locator.begin_piece(line, piece_offset);
        // Two blanks precede the student number, so its byte offset is piece_offset + 2 and its
        // column, counted from 1, is piece_offset + 3: no line end has been seen before it.
        const std::int64_t column = std::min(piece_offset + 3, LARGEST);
        EXPECT_EQ(locator.locate(piece_offset + 2), (FilePosition{1, static_cast<std::int32_t>(column)}))
            << piece_offset;
    }
}

}  // namespace
