// Checking list files: every record is handed over, valid or not, with how
// each field stands and where it starts.

#include "reading.hpp"

#include "grades/list_check.hpp"
#include "reading/list_checker.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace {

using grades::CheckedRecord;
using grades::FieldCheck;
using grades::FilePosition;
using grades::MAX_FIELD_LENGTH;
using grades::ReadStatus;
using grades::Visit;

// A record as the tests compare it, its texts copied out of the call.
struct Seen {
    std::int32_t number;
    FieldCheck student_number_check;
    FilePosition student_number_position;
    std::string student_number_text;
    FieldCheck score_check;
    FilePosition score_position;
    std::string score_text;

    friend bool operator==(const Seen&, const Seen&) = default;
};

std::ostream& operator<<(std::ostream& os, const Seen& seen)
{
    return os << "record " << seen.number << " [" << name(seen.student_number_check) << " at "
              << seen.student_number_position.line << ':' << seen.student_number_position.column << " \""
              << seen.student_number_text << "\"] [" << name(seen.score_check) << " at " << seen.score_position.line
              << ':' << seen.score_position.column << " \"" << seen.score_text << "\"]";
}

Seen seen_of(const CheckedRecord& record)
{
    return {record.number,
            record.student_number_field.check,
            record.student_number_field.position,
            std::string(record.student_number_field.text.view()),
            record.score_field.check,
            record.score_field.position,
            std::string(record.score_field.text.view())};
}

// Every record, and apart, each record shown as its too-long field passed the limit.
class Collector : public grades::RecordVisitor {
public:
    Visit visit_too_long_field(const CheckedRecord& record) override
    {
        shown.push_back(seen_of(record));
        return Visit::go_on;
    }
    Visit visit(const CheckedRecord& record) override
    {
        seen.push_back(seen_of(record));
        return Visit::go_on;
    }
    std::vector<Seen> seen;
    std::vector<Seen> shown;
};

template <class Visitor>
void check_in_pieces(const std::string& bytes, Visitor& visitor, std::size_t piece_size)
{
    grades::internal::ListChecker checker(visitor);
    grades::internal::feed_in_pieces(checker, bytes, piece_size);
}

std::vector<Seen> checked(const std::string& bytes, std::size_t piece_size = 0)
{
    Collector collector;
    check_in_pieces(bytes, collector, piece_size);
    return collector.seen;
}

constexpr auto VALID = FieldCheck::valid;

// Records of every kind, with how each field stands, where it starts and its text.
const std::string MIXED_LIST =
    "1000001 7,5\n"  // a decimal comma
    "999999\t10.5\r\n"  // both fields out of range
    "abc 5 99999999999 nan\n"
    "  1000002 7.5\n"
    "1000003";  // the file ends after a student number
const std::vector<Seen> MIXED_LIST_RECORDS = {
    {1, VALID, {1, 1}, "1000001", FieldCheck::not_a_number, {1, 9}, "7,5"},
    {2, FieldCheck::below_minimum, {2, 1}, "999999", FieldCheck::out_of_range, {2, 8}, "10.5"},
    {3, FieldCheck::not_a_number, {3, 1}, "abc", VALID, {3, 5}, "5"},
    {4, FieldCheck::beyond_32_bits, {3, 7}, "99999999999", FieldCheck::out_of_range, {3, 19}, "nan"},
    {5, VALID, {4, 3}, "1000002", VALID, {4, 11}, "7.5"},
    {6, VALID, {5, 1}, "1000003", FieldCheck::missing, {5, 1}, ""},  // where the reader names it
};

TEST(ListCheck, JudgesEveryFieldAndGoesOnAfterAnError)
{
    for (const std::size_t piece_size : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
        EXPECT_EQ(checked(MIXED_LIST, piece_size), MIXED_LIST_RECORDS) << "pieces of " << piece_size;
    }
}

// A copy of a record kept past the call once showed the last record's text
// instead of its own.
TEST(ListCheck, KeptRecordsHoldTheirOwnTexts)
{
    struct Keeper : grades::RecordVisitor {
        Visit visit_too_long_field(const CheckedRecord&) override { return Visit::go_on; }
        Visit visit(const CheckedRecord& record) override
        {
            kept.push_back(record);
            return Visit::go_on;
        }
        std::vector<CheckedRecord> kept;
    };
    for (const std::size_t piece_size : {std::size_t{0}, std::size_t{1}}) {
        Keeper keeper;
        check_in_pieces(MIXED_LIST, keeper, piece_size);
        std::vector<Seen> from_kept;
        for (const CheckedRecord& record : keeper.kept) {
            from_kept.push_back(seen_of(record));
        }
        EXPECT_EQ(from_kept, MIXED_LIST_RECORDS) << "pieces of " << piece_size;
    }
}

// Hands over records up to number `last`, then asks to stop.
class StopAfter : public grades::RecordVisitor {
public:
    explicit StopAfter(std::int32_t last) : last_(last) {}

    Visit visit_too_long_field(const CheckedRecord&) override { return Visit::go_on; }

    Visit visit(const CheckedRecord& record) override
    {
        numbers.push_back(record.number);
        return record.number == last_ ? Visit::stop : Visit::go_on;
    }

    std::vector<std::int32_t> numbers;

private:
    std::int32_t last_;
};

std::vector<std::int32_t> one_to(std::int32_t last)
{
    std::vector<std::int32_t> numbers;
    for (std::int32_t number = 1; number <= last; ++number) {
        numbers.push_back(number);
    }
    return numbers;
}

// The last record of MIXED_LIST has no score: a stop there is a stop too.
TEST(ListCheck, StopsAtTheRecordItsVisitorAsks)
{
    for (const std::int32_t last : {1, 3, 6}) {
        for (const std::size_t piece_size : {std::size_t{0}, std::size_t{1}, std::size_t{5}}) {
            StopAfter visitor(last);
            check_in_pieces(MIXED_LIST, visitor, piece_size);
            EXPECT_EQ(visitor.numbers, one_to(last)) << "pieces of " << piece_size;
        }
        StopAfter visitor(last);
        EXPECT_EQ(grades::check_grade_bytes(MIXED_LIST, visitor).status, ReadStatus::stopped) << last;
    }
    StopAfter never(7);
    EXPECT_EQ(grades::check_grade_bytes(MIXED_LIST, never).status, ReadStatus::read_through);
    EXPECT_EQ(never.numbers, one_to(6));
}

// Gives `bytes` in pieces of at most `piece_size` bytes, and counts the reads.
class PiecesSource final : public grades::InputSource, public grades::InputWatcher {
public:
    PiecesSource(std::string bytes, std::size_t piece_size) : bytes_(std::move(bytes)), piece_size_(piece_size) {}

    std::size_t read(std::span<char> into) override
    {
        ++reads;
        const std::size_t length = std::min({piece_size_, into.size(), bytes_.size() - given_});
        std::copy_n(bytes_.data() + given_, length, into.data());
        given_ += length;
        return length;
    }

    void watch(std::string_view piece) override { watched.append(piece); }

    int reads = 0;
    std::string watched;

private:
    std::string bytes_;
    std::size_t piece_size_;
    std::size_t given_ = 0;
};

TEST(ListCheck, InputFromASourceIsCheckedAsTheSameBytes)
{
    for (const std::size_t piece_size : {std::size_t{1}, std::size_t{5}, std::size_t{1} << 20}) {
        PiecesSource source(MIXED_LIST, piece_size);
        Collector collector;
        EXPECT_EQ(grades::check_grade_input(source, collector, source).status, ReadStatus::read_through);
        EXPECT_EQ(collector.seen, MIXED_LIST_RECORDS) << "pieces of " << piece_size;
        EXPECT_EQ(source.watched, MIXED_LIST);
    }
    // A visitor that stops ends the reading: the rest is never asked for.
    PiecesSource source(MIXED_LIST, 1);
    StopAfter first(1);
    EXPECT_EQ(grades::check_grade_input(source, first, source).status, ReadStatus::stopped);
    EXPECT_LT(source.reads, static_cast<int>(MIXED_LIST.find('\n')) + 3);
}

// A text held by value cannot be viewed from a temporary, whose bytes would go with it.
// clang-format off
template <class Record>
concept TextViewableWhenTemporary = requires { std::declval<Record>().score_field.text.view(); };
// clang-format on

static_assert(!TextViewableWhenTemporary<CheckedRecord>, "a view of a temporary record's text must not compile");
static_assert(requires(const CheckedRecord& kept) { kept.score_field.text.view(); });

TEST(ListCheck, KeepsTheValuesOfEachRecord)
{
    struct Values : grades::RecordVisitor {
        Visit visit_too_long_field(const CheckedRecord&) override { return Visit::go_on; }
        Visit visit(const CheckedRecord& record) override
        {
            numbers.push_back(record.student_number);
            scores.push_back(record.score);
            valid.push_back(record.is_valid());
            return Visit::go_on;
        }
        std::vector<std::int32_t> numbers;
        std::vector<float> scores;
        std::vector<bool> valid;
    } values;
    // The values of the fields that are not numbers are 0, not those of the record before.
    EXPECT_EQ(grades::check_grade_bytes("999999 7.25 1000001 12 abc x 1000002 0x1p1 1000004", values).status,
              ReadStatus::read_through);
    EXPECT_EQ(values.numbers, (std::vector<std::int32_t>{999999, 1000001, 0, 1000002, 1000004}));
    EXPECT_EQ(values.scores, (std::vector<float>{7.25f, 12.0f, 0.0f, 2.0f, 0.0f}));
    EXPECT_EQ(values.valid, (std::vector<bool>{false, false, false, true, false}));
}

// Long fields are skipped to their end, however long, and the records after
// them still pair up. Each is shown to the visitor as it passes the limit,
// with its first bytes and where it starts, before the check reads on; behind
// a student number that long, the score is not read yet.
TEST(ListCheck, SkipsTooLongFieldsWhole)
{
    const std::string huge = grades::testing::counting_digits(200000);
    const std::string first_bytes = grades::testing::counting_digits(MAX_FIELD_LENGTH);
    const std::string bytes =
        "1000001 " + huge + " 1000002 5\n" + grades::testing::counting_digits(MAX_FIELD_LENGTH + 1) + " 6\n";
    const std::vector<Seen> expected = {
        {1, VALID, {1, 1}, "1000001", FieldCheck::too_long, {1, 9}, first_bytes},
        {2, VALID, {1, 200010}, "1000002", VALID, {1, 200018}, "5"},
        {3, FieldCheck::too_long, {2, 1}, first_bytes, VALID, {2, 259}, "6"},
    };
    const std::vector<Seen> shown = {
        {1, VALID, {1, 1}, "1000001", FieldCheck::too_long, {1, 9}, first_bytes},
        {3, FieldCheck::too_long, {2, 1}, first_bytes, FieldCheck::missing, {2, 1}, ""},
    };
    for (const std::size_t piece_size : {std::size_t{0}, std::size_t{65536}, std::size_t{100}, std::size_t{1}}) {
        Collector collector;
        check_in_pieces(bytes, collector, piece_size);
        EXPECT_EQ(collector.seen, expected) << "pieces of " << piece_size;
        EXPECT_EQ(collector.shown, shown) << "pieces of " << piece_size;
    }
}

// Stops where its visitor asks, as a too-long field passes the limit or at its record.
class StopAtTooLong : public grades::RecordVisitor {
public:
    explicit StopAtTooLong(bool at_the_limit) : at_the_limit_(at_the_limit) {}

    Visit visit_too_long_field(const CheckedRecord& record) override
    {
        calls.push_back("limit " + std::to_string(record.number));
        return at_the_limit_ ? Visit::stop : Visit::go_on;
    }
    Visit visit(const CheckedRecord& record) override
    {
        calls.push_back("record " + std::to_string(record.number));
        return record.is_valid() ? Visit::go_on : Visit::stop;
    }

    std::vector<std::string> calls;

private:
    bool at_the_limit_;
};

TEST(ListCheck, StopsAtATooLongFieldWhereItsVisitorAsks)
{
    const std::string bytes = "1000001 7.5\n1000002 " + grades::testing::counting_digits(100000) + " 1000003 6\n";
    for (const bool at_the_limit : {true, false}) {
        StopAtTooLong visitor(at_the_limit);
        EXPECT_EQ(grades::check_grade_bytes(bytes, visitor).status, ReadStatus::stopped);
        const std::vector<std::string> expected = at_the_limit
                                                      ? std::vector<std::string>{"record 1", "limit 2"}
                                                      : std::vector<std::string>{"record 1", "limit 2", "record 2"};
        EXPECT_EQ(visitor.calls, expected);
    }
}

// An input that never ends, as /dev/zero: one field of 0 bytes. A visitor that
// stops at its first call ends the check in the first piece.
TEST(ListCheck, EndlessFieldIsLeftAtItsFirstPiece)
{
    PiecesSource zeros(std::string(std::size_t{16} << 20, '\0'), std::size_t{1} << 20);
    StopAtTooLong first(true);
    EXPECT_EQ(grades::check_grade_input(zeros, first, zeros).status, ReadStatus::stopped);
    EXPECT_EQ(first.calls, std::vector<std::string>{"limit 1"});
    EXPECT_EQ(zeros.reads, 1);
}

TEST(ListCheck, GoesOnPastTheListsCapacity)
{
    std::string bytes;
    for (int i = 0; i < 1204; ++i) {
        bytes += std::to_string(1000000 + i) + " 5\n";
    }
    const std::vector<Seen> seen = checked(bytes);
    ASSERT_EQ(seen.size(), 1204u);
    EXPECT_EQ(seen.back(), (Seen{1204, VALID, {1204, 1}, "1001203", VALID, {1204, 9}, "5"}));
}

// The reader stops at the first record that the check finds invalid, at its field at fault.
class FirstInvalidRecord : public ::testing::TestWithParam<const char*> {};

TEST_P(FirstInvalidRecord, IsWhereTheReaderStops)
{
    const std::string bytes = std::string("1000001 7.5\n 1000002 6\n") + GetParam() + "\n1000004 abc\n";
    const grades::ReadOutcome outcome = grades::testing::read_in_pieces(bytes).outcome;
    const std::vector<Seen> seen = checked(bytes);
    std::size_t first = 0;
    while (first < seen.size() && seen[first].student_number_check == VALID && seen[first].score_check == VALID) {
        ++first;
    }
    ASSERT_LT(first, seen.size());
    EXPECT_EQ(outcome.record, seen[first].number);
    const bool at_student_number = outcome.field.position == seen[first].student_number_position;
    const bool at_score = outcome.field.position == seen[first].score_position;
    EXPECT_TRUE(at_student_number || at_score) << seen[first];
}

INSTANTIATE_TEST_SUITE_P(Faults, FirstInvalidRecord,
                         ::testing::Values("1000003 7,5", "999999 5", "999999 x", "x 5", "1000003 0", "1000003 inf",
                                           "99999999999 5", "1000003", "1000003 7.5 999 1"));

}  // namespace
