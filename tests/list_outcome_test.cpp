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
        {ReadStatus::READ_THROUGH, "read-through"},
        {ReadStatus::CAPACITY_REACHED, "capacity-reached"},
        {ReadStatus::CANNOT_OPEN, "cannot-open"},
        {ReadStatus::CANNOT_READ, "cannot-read"},
        {ReadStatus::UNREADABLE_STUDENT_NUMBER, "unreadable-student-number"},
        {ReadStatus::UNREADABLE_SCORE, "unreadable-score"},
        {ReadStatus::INVALID_STUDENT_NUMBER, "invalid-student-number"},
        {ReadStatus::INVALID_SCORE, "invalid-score"},
        {ReadStatus::STOPPED, "stopped"},
    });
}

TEST(Names, OfFieldChecksAreStable)
{
    expect_names(Names<FieldCheck>{
        {FieldCheck::VALID, "valid"},
        {FieldCheck::NOT_A_NUMBER, "not-a-number"},
        {FieldCheck::TOO_LONG, "too-long"},
        {FieldCheck::MISSING, "missing"},
        {FieldCheck::BELOW_MINIMUM, "below-minimum"},
        {FieldCheck::BEYOND_32_BITS, "beyond-32-bits"},
        {FieldCheck::OUT_OF_RANGE, "out-of-range"},
    });
}

TEST(Names, OfFileReasonsAreStable)
{
    expect_names(Names<FileReason>{
        {FileReason::NONE, "none"},
        {FileReason::NO_SUCH_FILE, "no-such-file"},
        {FileReason::IS_A_DIRECTORY, "is-a-directory"},
        {FileReason::PERMISSION_DENIED, "permission-denied"},
        {FileReason::OTHER, "other"},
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
