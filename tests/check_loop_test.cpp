// The check takes valid records of the common forms many at a time, in its
// loop; fed a byte at a time, it reads every field on its own. Both must hand
// over the same records: every check, position, text and value.

#include "reading/check_loop.hpp"
#include "reading/list_checker.hpp"
#include "reading/piece_feeding.hpp"

#include "binary32.hpp"
#include "reading.hpp"

#include "grades/list_outcome.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

using grades::CheckedRecord;
using grades::FieldCheck;
using grades::FilePosition;
using grades::Visit;
using grades::internal::PLAIN_SPAN;
using grades::internal::PlainRun;
using grades::testing::bits_of;
using grades::testing::operator<<;

// All of a record as it was handed over, its texts copied out of the call.
struct Handed {
    // The record's place in the list, counted by the check; student_number below is the value read
    // from the text.
    std::int32_t number;
    FieldCheck student_number_check;
    FilePosition student_number_position;
    std::string student_number_text;
    std::int32_t student_number;
    FieldCheck score_check;
    FilePosition score_position;
    std::string score_text;
    // Kept as bits so that == tells -0.0 from 0.0 and lets a NaN equal itself, which comparing
    // floats would not.
    std::uint32_t score_bits;

    // Compares member by member, so a difference in a single check, position, text or value makes
    // two records unequal.
    friend bool operator==(const Handed&, const Handed&) = default;
};

// gtest prints records through this when a comparison fails, so the message shows both fields in
// full and not raw bytes.
std::ostream& operator<<(std::ostream& os, const Handed& h)
{
    return os << "record " << h.number << " [" << name(h.student_number_check) << " at " << h.student_number_position
              << " \"" << h.student_number_text << "\" " << h.student_number << "] [" << name(h.score_check) << " at "
              << h.score_position << " \"" << h.score_text << "\" bits " << h.score_bits << ']';
}

// Keeps records in the order they are handed over, so two ways of checking the same bytes can be
// compared as vectors. Too long fields reported through the other callback are not kept, and go_on
// lets the check run to the end.
class Collector : public grades::RecordVisitor {
public:
    Visit visit_too_long_field(const CheckedRecord&) override { return Visit::go_on; }
    Visit visit(const CheckedRecord& r) override
    {
        handed.push_back({r.number, r.student_number_field.check, r.student_number_field.position,
                          std::string(r.student_number_field.text.view()), r.student_number, r.score_field.check,
                          r.score_field.position, std::string(r.score_field.text.view()), bits_of(r.score)});
        return Visit::go_on;
    }
    std::vector<Handed> handed;
};

// The records of `bytes` fed in pieces of `piece_size` bytes (all at once for
// 0); a byte at a time, no record is taken by the loop.
std::vector<Handed> checked(std::string_view bytes, std::size_t piece_size)
{
    Collector collector;
    grades::internal::ListChecker checker(collector);
    grades::internal::feed_in_pieces(checker, bytes, piece_size);
    return collector.handed;
}

// Enough records come before and after the one under test for the loop to take it.
const std::string RECORDS_BEFORE = "1000000 5\n\n  1000001 6.25\r\n";
// The leading line end closes the last field of the text under test, which may have no blank after
// it. The records that follow also show whether numbers and positions still agree past that text.
const std::string RECORDS_AFTER = "\n1000002 6.5\n1000003 4.25\n1000004 7\n1000005 8.5\n1000006 9.25\n";

// The parameter is the text put between the records before and after; it may hold one record,
// several, or a faulty field.
class CheckedLayouts : public ::testing::TestWithParam<const char*> {};

// Piece size 0 hands over all bytes at once, which lets the loop take records; size 1 keeps it
// out. The two results are compared with each other, not with values written out here.
TEST_P(CheckedLayouts, OnePassCheckMatchesFieldByField)
{
    const std::string bytes = RECORDS_BEFORE + GetParam() + RECORDS_AFTER;
    EXPECT_EQ(checked(bytes, 0), checked(bytes, 1));
}

// The numbers sit around limits: 2147483647 is the largest 32-bit value, 2147483648 is one past it
// and -2147483648 is the smallest. Others vary signs, leading zeros and length, up to 15 and 16
// digits.
INSTANTIATE_TEST_SUITE_P(StudentNumbers, CheckedLayouts,
                         ::testing::Values("1000007 7.5", "2000001009 7.25", "+1000007 7.5", "001000007 7.5",
                                           "+01000037\t1.98117009", "999999 7.5", "-1000007 7.5", "2147483647 7.5",
                                           "2147483648 7.5", "-2147483648 7.5", "123456789012345 7.5",
                                           "1234567890123456 7.5", "1000007a 7.5", "abc 7.5", "+ 7.5", "0x10 7.5"));

// Different spellings can have one value, as 75E-1 and 7.5e0 are both 7.5. Long fractions test
// rounding to float, and 1e-50 is too small for a float other than zero.
INSTANTIATE_TEST_SUITE_P(Scores, CheckedLayouts,
                         ::testing::Values("1000007 10", "1000007 10.00001", "1000007 0", "1000007 -0.0", "1000007 7.",
                                           "1000007 .5", "1000007 7.123456", "1000007 7.5e0", "1000007 75E-1",
                                           "1000007 7.5e", "1000007 +7.5", "1000007 -7.5", "1000007 7,5",
                                           "1000007 0x1p3", "1000007 nan", "1000007 inf", "1000007 6.8000000000000007",
                                           "1000007 0.30000000000000004", "1000007 7.12345678901234567890123456789",
                                           "1000007 1.23456789012345678e-1", "1000007 1e-50"));

// Line ends among the blanks move the positions of what follows them.
INSTANTIATE_TEST_SUITE_P(Blanks, CheckedLayouts,
                         ::testing::Values("1000007\n7.5", "1000007\r\n7.5\r\n", "1000007\n 7.5\n\t1000008 8.5",
                                           "1000007 \n7.5\n\n1000008\t\n8.5", "1000007 \n \n 7.5",
                                           "1000007\t\t\t\n\n\n7.5", "1000007 7.5 1000008 8.5 1000009 9.5",
                                           "1000007 7.5\n\n\n\n\n", "1000007 7.5 \r\n \r\n \r\n ", "1000007\v7.5\f",
                                           "1000007 7.5\n                                  \n",
                                           "1000007 7.5                                             "));

// A list of `count` records, the record of index i written by `record`.
std::string list_of(int count, const std::function<std::string(int)>& record)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += record(i);
    }
    return text;
}

std::string number(int i)
{
    // Steps of 37 change several digits from record to record (1000000, 1000037, 1000074) while
    // lists of 30 stay at seven digits, ending at 1001073.
    return std::to_string(1000000 + 37 * i);
}

// Two digits that vary from record to record.
std::string digits(int i)
{
    // For i = 12 this gives "42": 1 + 12 % 9 is 4 and 12 % 10 is 2. The first digit is never 0,
    // and as 9 and 10 share no factor, a pair comes back only after 90 records.
    return std::to_string(1 + i % 9) + std::to_string(i % 10);
}

std::string tenths(int i)
{
    // The same two digits around a point, so i = 12 gives "4.2"; values stay between 1.0 and 9.9.
    return std::to_string(1 + i % 9) + "." + std::to_string(i % 10);
}

// The name labels a failing case and also selects the one shape that the loop's own test leaves
// out.
struct ListShape {
    const char* name;
    std::string bytes;
};

void PrintTo(const ListShape& shape, std::ostream* os)
{
    *os << shape.name;
}

// Built at the first call and shared from then on by the parameterised test and the loop's own
// test, so both run on the same bytes.
const std::vector<ListShape>& list_shapes()
{
    static const std::vector<ListShape> shapes = {
        {"plain", list_of(30, [](int i) { return number(i) + " " + tenths(i) + "\n"; })},
        {"wide-ids",
         list_of(30, [](int i) { return std::to_string(2000000000 + 1009 * i) + " 7." + digits(i) + "\n"; })},
        {"six-decimals", list_of(30, [](int i) { return number(i) + " " + tenths(i) + "23456\n"; })},
        {"exponents",
         list_of(30, [](int i) { return number(i) + (i % 2 == 0 ? " " + tenths(i) + "e0\n" : " 75E-1\n"); })},
        {"two-blanks", list_of(30, [](int i) { return number(i) + "  " + tenths(i) + "\n"; })},
        {"signs-and-zeros",
         list_of(30, [](int i) { return (i % 2 == 0 ? "+" : "00") + number(i) + " " + tenths(i) + "\n"; })},
        {"spreadsheet", list_of(30,
                                [](int i) {
                                    // The prefix cycles through "+0", "0" and nothing, so the
                                    // width of the number changes from line to line. For i = 4 the
                                    // line is "01000148", a tab, "1.54117009" and a carriage
                                    // return with line feed.
                                    return (i % 3 == 0 ? "+0" : (i % 3 == 1 ? "0" : "")) + number(i) + "\t1." +
                                           digits(i) + "117009\r\n";
                                })},
        {"long-digits", list_of(20, [](int i) { return number(i) + " " + tenths(i) + "1234567890123456789012345\n"; })},
        {"17-digits", list_of(30, [](int i) { return number(i) + " 6.80000000000000" + digits(i) + "\n"; })},
        {"one-line", list_of(30, [](int i) { return number(i) + " " + tenths(i) + " "; })},
        {"split-records", list_of(30, [](int i) { return number(i) + "\n" + tenths(i) + "\n"; })},
        // Every line but the first starts with a tab: two blanks, a line end first.
        {"indented", list_of(30, [](int i) { return number(i) + " " + tenths(i) + "\n\t"; })},
        {"blank-lines", list_of(30,
                                [](int i) {
                                    // Adds i % 5 line ends before the record's own, so 0 to 4
                                    // empty lines follow it and the line count must advance by
                                    // more than one.
                                    return number(i) + " " + tenths(i) +
                                           std::string(static_cast<std::size_t>(i % 5), '\n') + "\n";
                                })},
        {"faults", list_of(30,
                           [](int i) {
                               // The last entry is a plain 7.5, so plain records return among the
                               // others.
                               const std::string faults[] = {" 7,5", " +7.5", " 11", " x", " 0x1p2", " 7.5"};
                               // The cycles of 7, 6 and 4 differ, so number, score and line end
                               // combine in changing ways: i = 3 gives "999999 x" with a bare line
                               // feed, i = 17 gives "999999 7.5".
                               return (i % 7 == 3 ? "999999" : number(i)) + faults[i % 6] +
                                      (i % 4 == 0 ? "\r\n" : "\n");
                           })},
    };
    return shapes;
}

class CheckedLists : public ::testing::TestWithParam<ListShape> {};

// The result for single bytes is the reference. Sizes run from 1 to the whole list, with 0 for all
// at once, so the first piece ends once at every position: inside numbers, between fields and
// within line ends.
TEST_P(CheckedLists, EveryPieceSizeChecksAsByteByByte)
{
    const std::string& bytes = GetParam().bytes;
    const std::vector<Handed> byte_by_byte = checked(bytes, 1);
    // Empty results would match each other at every size; the shortest list has 20 records, so
    // this makes sure there is something to compare.
    ASSERT_GE(byte_by_byte.size(), 20u);
    for (std::size_t piece_size = 0; piece_size <= bytes.size(); ++piece_size) {
        ASSERT_EQ(checked(bytes, piece_size), byte_by_byte) << "pieces of " << piece_size;
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, CheckedLists, ::testing::ValuesIn(list_shapes()));

// Valid records of the common forms are the loop's to take, all of them.
TEST(CheckLoop, TakesWholeListsOfTheCommonForms)
{
    for (const ListShape& shape : list_shapes()) {
        // This shape mixes in fields outside the common forms, so the loop is not expected to run
        // through it alone. The string_view makes == compare characters, where two char pointers
        // would compare addresses.
        if (std::string_view(shape.name) == "faults") {
            continue;
        }
        // The loop stops some way before the end of its bytes. The added blanks put that stretch
        // behind the last record, so stopping there means the whole list was taken.
        const std::string bytes = shape.bytes + std::string(PLAIN_SPAN, ' ');
        Collector collector;
        CheckedRecord record;
        // The state the loop carries along: the records counted so far, here 0, and the current
        // line with the offset where it starts.
        grades::internal::PlainChecking checking{collector, record, 0, {}};
        // The third argument pairs an address with its offset in the input, from which columns and
        // line starts are worked out.
        const PlainRun run = grades::internal::check_plain_records(bytes.data(), bytes.data() + bytes.size(),
                                                                   {bytes.data(), 0}, checking);
        EXPECT_EQ(run.stop, PlainRun::Stop::NEAR_PIECE_END) << shape.name;
        EXPECT_EQ(static_cast<std::size_t>(run.taken), collector.handed.size()) << shape.name;
        // The reference is checked without the added blanks, as they hold no record.
        EXPECT_EQ(collector.handed, checked(shape.bytes, 1)) << shape.name;
    }
}

// Past 2 GiB, a line, column or record number beyond the 32-bit range is its largest value.
TEST(CheckLoop, NumbersBeyondThe32BitRangeAreTheirLargestValue)
{
    // Held in 64 bits so that LARGEST + 1 and LARGEST + 100 below can be formed without overflow.
    constexpr std::int64_t LARGEST = std::numeric_limits<std::int32_t>::max();
    const std::string bytes = "1000001 7.5\n1000002 6.5" + std::string(PLAIN_SPAN, ' ');
    Collector collector;
    CheckedRecord record;
    // Starts as if LARGEST - 1 records had been taken and line LARGEST had begun at offset 0. The
    // first record then gets number LARGEST, which still fits; the second would be LARGEST + 1.
    grades::internal::PlainChecking checking{collector, record, LARGEST - 1, {LARGEST, 0}};
    const std::int64_t offset = LARGEST + 100;
    const PlainRun run = grades::internal::check_plain_records(bytes.data(), bytes.data() + bytes.size(),
                                                               {bytes.data(), offset}, checking);
    EXPECT_EQ(run.taken, 2);
    constexpr auto MOST = static_cast<std::int32_t>(LARGEST);
    // On the first line, the column is counted from offset 0 and so passes the range, giving MOST
    // for both fields. The second line starts afresh: its number is at column 1 and, after seven
    // digits and a blank, its score at column 9. Its line and record number are again MOST.
    const std::vector<Handed> expected = {
        {MOST,
         FieldCheck::valid,
         {MOST, MOST},
         "1000001",
         1000001,
         FieldCheck::valid,
         {MOST, MOST},
         "7.5",
         bits_of(7.5f)},
        {MOST, FieldCheck::valid, {MOST, 1}, "1000002", 1000002, FieldCheck::valid, {MOST, 9}, "6.5", bits_of(6.5f)}};
    EXPECT_EQ(collector.handed, expected);
    // The running counts themselves are not cut off: they go on past the 32-bit range, and only
    // the values handed over are limited.
    EXPECT_EQ(checking.records, LARGEST + 1);
    EXPECT_EQ(checking.lines.line, LARGEST + 1);
    // The first line is 12 bytes long with its line end, so the second starts 12 past the offset
    // of the first byte.
    EXPECT_EQ(checking.lines.line_start, offset + 12);
}

}  // namespace
