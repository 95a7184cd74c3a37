// Which line of a file each line of a fixed list comes from, and of a list
// fixed twice.

#include "fix/line_origins.hpp"
#include "fix/fixer.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

std::vector<std::int64_t> origins_of(const gradecheck::LineOrigins& origins, std::int64_t lines)
{
    std::vector<std::int64_t> found;
    for (std::int64_t line = 1; line <= lines; ++line) {
        found.push_back(origins.origin(line));
    }
    return found;
}

gradecheck::LineOrigins from(const std::vector<std::int64_t>& origin_of_each_line)
{
    gradecheck::LineOrigins origins;
    for (std::size_t i = 0; i < origin_of_each_line.size(); ++i) {
        origins.add(static_cast<std::int64_t>(i) + 1, origin_of_each_line[i]);
    }
    return origins;
}

TEST(LineOrigins, TwoFixesComposeLineByLine)
{
    // The first fix removed lines 2 and 5 of 7; the second, its line 1 and its line 4 (the file's 6).
    const gradecheck::LineOrigins first = from({1, 3, 4, 6, 7});
    const gradecheck::LineOrigins second = from({2, 3, 5});
    const gradecheck::LineOrigins both = gradecheck::LineOrigins::composed(second, first);
    EXPECT_EQ(origins_of(both, 3), (std::vector<std::int64_t>{3, 4, 7}));
}

TEST(LineOrigins, ComposeWithNoChangeIsTheOther)
{
    const gradecheck::LineOrigins first = from({2, 3, 4});
    EXPECT_EQ(origins_of(gradecheck::LineOrigins::composed(gradecheck::LineOrigins{}, first), 3),
              (std::vector<std::int64_t>{2, 3, 4}));
    EXPECT_EQ(origins_of(gradecheck::LineOrigins::composed(first, gradecheck::LineOrigins{}), 3),
              (std::vector<std::int64_t>{2, 3, 4}));
}

// A fix changes what the file holds, so that a second reading of it may find
// more: the fix makes that second fix too. Each input fixed once was fixed
// further by a second --fix.
TEST(ListFix, AFixedListHasNothingMoreToFix)
{
    const std::vector<std::string> lists = {
        std::string("\t \xB7\f0)+\n;\n"),
        "re\n1034512,0X6.5\n1045877,\t3.0\n1052209 ,1\"067\n112,0X6.5\n1045877,\t3.0\n1052209 ,1\"067\n"
        "1173\",73\",\"8,5\"\n",
        // Three readings: the header row shows only once its neighbours' columns went.
        std::string("\xEF\xBB\xBFSd04u1t5877;\"3\xD6"
                    "0\"\r\n1052209;55\xFF\xFE\0\0"
                    "61|||||||||133;\r\n"
                    "1045877;;7,5\r\n",
                    67),
        std::string("\tnan\x8B\0;5\n99999 \n\n\x13\0"
                    "5\n",
                    22),
    };
    for (const std::string& list : lists) {
        const std::string fixed = gradecheck::fixed_bytes(list);
        EXPECT_EQ(gradecheck::fixed_bytes(fixed), fixed) << list;
    }
}

}  // namespace
