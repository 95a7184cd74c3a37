// Grade lists in storage of any length: a std::vector, a std::array, a C
// array, part of one. The reader stores at most as many records as the
// shorter span has entries, and at most MAX_GRADES; an array of exactly
// MAX_GRADES entries still takes the fixed-size forms.

#include "grades/grades.hpp"
#include "grades/list_reading.hpp"

#include "captured_stream.hpp"
#include "reading/list_reader.hpp"
#include "reading/piece_feeding.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using grades::MAX_GRADES;
using grades::ReadStatus;
using grades::Rest;

// Every operation on a list takes these two without a cast and without an
// ambiguous call.
// clang-format off
template <class Scores, class StudentNumbers>
concept ListStorage = requires(Scores& scores, StudentNumbers& student_numbers) {
    // A requires-expression only asks whether these calls compile; none of them runs. An ambiguous
    // overload makes the concept false just as a missing one does.
    grades::read_grade_bytes(std::string_view(), scores, student_numbers);
    grades::read_grade_file("list.dat", scores, student_numbers);
    grades::read_grades("list.dat", scores, student_numbers);
    grades::print_grades(scores, student_numbers, 0);
    grades::average_grade(scores, 0);
};
// clang-format on

using Full = std::array<float, MAX_GRADES>;
using FullNumbers = std::array<std::int32_t, MAX_GRADES>;
// The cases cover exactly MAX_GRADES entries, lengths one below and one above a thousand, lengths
// known only at run time, and, in the last, a fixed-size array paired with a vector.
static_assert(ListStorage<Full, FullNumbers>);
static_assert(ListStorage<float[MAX_GRADES], std::int32_t[MAX_GRADES]>);
static_assert(ListStorage<grades::Scores, grades::StudentNumbers>);
static_assert(ListStorage<std::vector<float>, std::vector<std::int32_t>>);
static_assert(ListStorage<std::array<float, 999>, std::array<std::int32_t, 999>>);
static_assert(ListStorage<std::array<float, 1001>, std::array<std::int32_t, 1001>>);
static_assert(ListStorage<float[5], std::int32_t[5]>);
static_assert(ListStorage<std::span<float>, std::span<std::int32_t>>);
static_assert(ListStorage<Full, std::vector<std::int32_t>>);
// Reading needs room to write; the rest reads a list that is const.
static_assert(!ListStorage<const std::vector<float>, const std::vector<std::int32_t>>);
// clang-format off
static_assert(requires(const std::vector<float>& scores, const std::vector<std::int32_t>& student_numbers) {
    grades::print_grades(scores, student_numbers, 0);
    grades::average_grade(scores, 0);
});
// clang-format on

constexpr float SENTINEL_SCORE = -123.0f;
// Neither sentinel can be mistaken for a record of list_of(), whose numbers start at 1000000 and
// whose scores run from 1.5 to 9.5.
constexpr std::int32_t SENTINEL_NUMBER = -7;
// Entries kept behind each span. A write just past its end lands in memory the vector owns and
// shows up as a lost sentinel.
constexpr std::size_t GUARDS = 8;

// `count` valid records, numbered from 1000000.
std::string list_of(std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) {
        // The scores repeat every nine records: record 0 has 1.5, record 8 has 9.5 and record 9
        // has 1.5 again. A half is exact in binary, so tests may compare with ==.
        bytes += std::to_string(1000000 + i) + " " + std::to_string(1 + i % 9) + ".5\n";
    }
    return bytes;
}

// Two arrays of sentinels, with guard entries past the lengths that a test gives the reader.
struct Storage {
    // In the initializers the names mean the parameters, not the members. That matters, as the
    // vectors are declared first and so are built before the members scores_length and
    // numbers_length have a value.
    Storage(std::size_t scores_length, std::size_t numbers_length)
        : scores(scores_length + GUARDS, SENTINEL_SCORE),
          student_numbers(numbers_length + GUARDS, SENTINEL_NUMBER),
          scores_length(scores_length),
          numbers_length(numbers_length)
    {
    }

    // Leaves the guards out: the reader is told of the first scores_length entries only. The span
    // points into the vector, so it is good for as long as this Storage lives.
    std::span<float> score_span() { return std::span(scores).first(scores_length); }
    std::span<std::int32_t> number_span() { return std::span(student_numbers).first(numbers_length); }

    // Entries 0 to `stored` - 1 hold the records of list_of(), and no other entry was written.
    void expect_holds(std::size_t stored) const
    {
        // Goes over the whole vector, guards included. With `stored` 0 every entry must still be a
        // sentinel.
        for (std::size_t i = 0; i < scores.size(); ++i) {
            EXPECT_EQ(scores[i], i < stored ? static_cast<float>(1 + i % 9) + 0.5f : SENTINEL_SCORE) << i;
        }
        for (std::size_t i = 0; i < student_numbers.size(); ++i) {
            const auto number = static_cast<std::int32_t>(1000000 + i);
            EXPECT_EQ(student_numbers[i], i < stored ? number : SENTINEL_NUMBER) << i;
        }
    }

    std::vector<float> scores;
    std::vector<std::int32_t> student_numbers;
    std::size_t scores_length;
    std::size_t numbers_length;
};

struct LengthCase {
    std::size_t scores_length;
    std::size_t numbers_length;
    std::size_t records;
    ReadStatus status;
    std::int32_t stored;
    Rest rest;  // of the records past those stored
};

// GoogleTest finds this through the type's namespace, so it has to stay beside LengthCase. It
// makes a failing case name its lengths instead of printing raw bytes.
void PrintTo(const LengthCase& c, std::ostream* os)
{
    *os << c.scores_length << " and " << c.numbers_length << " entries, " << c.records << " records";
}

class SpanLengths : public ::testing::TestWithParam<LengthCase> {};

TEST_P(SpanLengths, StoreAtMostTheShorterSpanAndMaxGrades)
{
    const LengthCase& c = GetParam();
    Storage storage(c.scores_length, c.numbers_length);
    const grades::ReadOutcome outcome =
        grades::read_grade_bytes(list_of(c.records), storage.score_span(), storage.number_span());
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.records_stored, c.stored);
    EXPECT_EQ(outcome.list_count(), c.stored);
    EXPECT_EQ(outcome.storage_size, static_cast<std::int32_t>(std::min(c.scores_length, c.numbers_length)));
    EXPECT_EQ(outcome.rest, c.rest);
    EXPECT_EQ(outcome.left_input_unread(), c.rest != Rest::none);
    storage.expect_holds(static_cast<std::size_t>(c.stored));
}

constexpr auto FULL = ReadStatus::capacity_reached;
constexpr auto READ_THROUGH = ReadStatus::read_through;
constexpr auto MORE = Rest::more;
constexpr auto NONE = Rest::none;

// Storage given by reserve() has no entry: it stores nothing, and says so.
INSTANTIATE_TEST_SUITE_P(
    Lengths, SpanLengths,
    ::testing::Values(LengthCase{0, 0, 1001, FULL, 0, MORE}, LengthCase{0, 0, 0, FULL, 0, NONE},
                      LengthCase{1, 1, 1001, FULL, 1, MORE}, LengthCase{999, 999, 1001, FULL, 999, MORE},
                      LengthCase{1000, 1000, 1001, FULL, 1000, MORE}, LengthCase{1000, 1000, 1000, FULL, 1000, NONE},
                      LengthCase{1001, 1001, 1001, FULL, 1000, MORE}, LengthCase{2000, 2000, 1500, FULL, 1000, MORE},
                      LengthCase{1001, 1001, 999, READ_THROUGH, 999, NONE}, LengthCase{999, 999, 999, FULL, 999, NONE},
                      LengthCase{5, 3, 1001, FULL, 3, MORE}, LengthCase{2, 7, 1001, FULL, 2, MORE},
                      LengthCase{1001, 0, 1001, FULL, 0, MORE}));

// What follows the last record stored is known as far as the read has taken
// the input in, and no further: blanks to a piece's end leave it unknown.
TEST(AnyStorage, RestPastAFullListIsWhatTheReadTookIn)
{
    struct RestCase {
        std::string_view bytes;
        std::size_t piece_size;
        Rest rest;
    };
    const std::array<RestCase, 6> cases = {{
        {"1000001 7.5   \n ", 0, Rest::none},
        {"1000001 7.5   \n x", 0, Rest::more},
        {"1000001 7.5 1000002 8", 0, Rest::more},
        {"1000001 7.5\n   \n", 12, Rest::unknown},  // the piece ends in the blanks
        {"1000001 7.5\n   \n", 16, Rest::none},  // the input ends in the piece
        {"1000001 7.5\n 1000002 8", 14, Rest::more},
    }};
    for (const RestCase& c : cases) {
        std::array<float, 1> scores{};
        std::array<std::int32_t, 1> student_numbers{};
        grades::internal::ListReader reader(scores, student_numbers);
        grades::internal::feed_in_pieces(reader, c.bytes, c.piece_size);
        EXPECT_EQ(reader.outcome().status, ReadStatus::capacity_reached) << c.bytes;
        EXPECT_EQ(reader.outcome().rest, c.rest) << c.bytes << " in pieces of " << c.piece_size;
    }
}

// Reads ten records into five entries in the middle of a longer array, so a stray write on either
// side would be seen.
TEST(AnyStorage, PartOfAnArrayIsWrittenOnlyThere)
{
    std::vector<float> scores(30, SENTINEL_SCORE);
    std::vector<std::int32_t> student_numbers(30, SENTINEL_NUMBER);
    const grades::ReadOutcome outcome = grades::read_grade_bytes(list_of(10), std::span(scores).subspan(10, 5),
                                                                 std::span(student_numbers).subspan(10, 5));
    EXPECT_EQ(outcome.records_stored, 5);
    for (std::size_t i = 0; i < scores.size(); ++i) {
        // Entry 10 holds record 0 (1000000, 1.5) and entry 14 holds record 4 (1000004, 5.5).
        // Entries 0 to 9 and 15 to 29 keep their sentinels.
        const bool inside = i >= 10 && i < 15;
        EXPECT_EQ(scores[i], inside ? static_cast<float>(1 + (i - 10) % 9) + 0.5f : SENTINEL_SCORE) << i;
        EXPECT_EQ(student_numbers[i], inside ? static_cast<std::int32_t>(1000000 + i - 10) : SENTINEL_NUMBER) << i;
    }
}

TEST(AnyStorage, CArraysOfEveryLength)
{
    float scores[5];
    std::int32_t student_numbers[5];
    EXPECT_EQ(grades::read_grade_bytes(list_of(7), scores, student_numbers).records_stored, 5);
    // The last entry holds the fifth record, number 1000000 + 4; the two records left over are not
    // stored.
    EXPECT_EQ(student_numbers[4], 1000004);

    static float full_scores[MAX_GRADES];
    static std::int32_t full_numbers[MAX_GRADES];
    // One record more than fits, so the result shows the limit and not the length of the input.
    EXPECT_EQ(grades::read_grade_bytes(list_of(1001), full_scores, full_numbers).records_stored, MAX_GRADES);
}

// Printing and averaging take the count within the shorter span, as they take it within MAX_GRADES.
TEST(AnyStorage, CountIsTakenWithinTheShorterSpan)
{
    const std::vector<float> scores = {7.5f, 6.5f, 9.0f, 4.0f};
    const std::vector<std::int32_t> student_numbers = {1000001, 1000002, 1000003};
    grades::testing::CapturedStream out;
    grades::print_grades(out.get(), scores, student_numbers, 5);
    EXPECT_EQ(out.text(), "1000001 : 7.5\n1000002 : 6.5\n1000003 : 9.0\nThe list contains 3 grades\n\n");

    grades::testing::CapturedStream average_out;
    EXPECT_EQ(grades::average_grade(average_out.get(), std::span(scores).first(2), MAX_GRADES), 7.0f);
    EXPECT_EQ(grades::average_grade(average_out.get(), scores, -1), 0.0f);
    EXPECT_EQ(average_out.text(), "Number of items equals zero\n");
}

}  // namespace
