// What reading and checking give back: the names that programs print and
// match, which must never change, and texts held by value.

#include "grades/list_outcome.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using grades::FieldCheck;
using grades::FileReason;
using grades::ReadStatus;

// Every value of the enumeration with its name, in the enumeration's order,
// so that a value added without a name, or a name changed, is seen here.
template <class Enumeration>
using Names = std::vector<std::pair<Enumeration, std::string_view>>;

template <class Enumeration>
void expect_names(const Names<Enumeration>& names)
{
    std::set<std::string_view> distinct;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto& [value, expected] = names[i];
        EXPECT_EQ(static_cast<std::size_t>(value), i) << expected;
        EXPECT_EQ(name(value), expected);
        distinct.insert(name(value));
    }
    EXPECT_EQ(distinct.size(), names.size());
    EXPECT_EQ(name(static_cast<Enumeration>(names.size())), "");
}

TEST(Names, OfReadStatusesAreStable)
{
    expect_names(Names<ReadStatus>{
        {ReadStatus::read_through, "read-through"},
        {ReadStatus::capacity_reached, "capacity-reached"},
        {ReadStatus::cannot_open, "cannot-open"},
        {ReadStatus::cannot_read, "cannot-read"},
        {ReadStatus::unreadable_student_number, "unreadable-student-number"},
        {ReadStatus::unreadable_score, "unreadable-score"},
        {ReadStatus::invalid_student_number, "invalid-student-number"},
        {ReadStatus::invalid_score, "invalid-score"},
        {ReadStatus::stopped, "stopped"},
    });
}

TEST(Names, OfFieldChecksAreStable)
{
    expect_names(Names<FieldCheck>{
        {FieldCheck::valid, "valid"},
        {FieldCheck::not_a_number, "not-a-number"},
        {FieldCheck::too_long, "too-long"},
        {FieldCheck::missing, "missing"},
        {FieldCheck::below_minimum, "below-minimum"},
        {FieldCheck::beyond_32_bits, "beyond-32-bits"},
        {FieldCheck::out_of_range, "out-of-range"},
    });
}

TEST(Names, OfRestsAreStable)
{
    expect_names(Names<grades::Rest>{
        {grades::Rest::none, "none"},
        {grades::Rest::more, "more"},
        {grades::Rest::unknown, "unknown"},
    });
}

TEST(Names, OfFileReasonsAreStable)
{
    expect_names(Names<FileReason>{
        {FileReason::none, "none"},
        {FileReason::no_such_file, "no-such-file"},
        {FileReason::is_a_directory, "is-a-directory"},
        {FileReason::permission_denied, "permission-denied"},
        {FileReason::other, "other"},
    });
}

// Short texts are copied in words that may overlap: every length must come out whole.
TEST(FieldText, HoldsEveryLengthWhole)
{
    std::string bytes;
    for (std::size_t i = 0; i < grades::MAX_FIELD_LENGTH; ++i) {
        bytes += static_cast<char>('!' + i % 90);
    }
    const std::string earlier(grades::MAX_FIELD_LENGTH, '#');
    for (std::size_t length = 0; length <= grades::MAX_FIELD_LENGTH; ++length) {
        const std::string_view expected = std::string_view(bytes).substr(0, length);
        grades::FieldText text(earlier);
        text.assign(expected);
        EXPECT_EQ(text.view(), expected) << length;
    }
}

TEST(FieldText, HoldsAtMostTheLongestField)
{
    const std::string longer(grades::MAX_FIELD_LENGTH + 1, '7');
    const grades::FieldText text(longer);
    EXPECT_EQ(text.view(), std::string_view(longer).substr(0, grades::MAX_FIELD_LENGTH));
}

}  // namespace
