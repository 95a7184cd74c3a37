/*
 * Checks that a locator fed an input piece by piece gives the same line and column as a plain
 * count over the whole input. The count serves as the reference, and a helper cuts the input, asks
 * for the offsets inside each piece while that piece is open, and collects the answers.
 * Hand-picked cases cover the edges of lines and pieces, then random inputs compare the two on
 * many more cuts.
 */
#include "reading/line_locator.hpp"

#include "reading.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using grades::FilePosition;
using grades::internal::LineLocator;
using grades::testing::operator<<;

// Where the byte at `offset` lies, counted from the input's start.
FilePosition counted(std::string_view input, std::size_t offset)
{
    const std::string_view before = input.substr(0, offset);
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
    return {static_cast<std::int32_t>(line), static_cast<std::int32_t>(offset - line_start + 1)};
}

struct Located {
    std::size_t offset;
    FilePosition position;
};

// Locates `offsets` (in the order given) in `input` fed in pieces that end at `piece_ends`.
std::vector<Located> locate_in_pieces(std::string_view input, const std::vector<std::size_t>& piece_ends,
                                      const std::vector<std::size_t>& offsets)
{
    LineLocator locator;
    std::vector<Located> located;
    std::size_t begin = 0;
    for (const std::size_t end : piece_ends) {
        locator.begin_piece(input.substr(begin, end - begin), static_cast<std::int64_t>(begin));
        for (const std::size_t offset : offsets) {
            // Each offset is asked only between the begin and end of the piece that holds it, so
            // answers come out in piece order, not in the order given. That is why each answer
            // carries its offset.
            if (offset >= begin && offset < end) {
                located.push_back({offset, locator.locate(static_cast<std::int64_t>(offset))});
            }
        }
        locator.end_piece();
        begin = end;
    }
    return located;
}

struct LocatorCase {
    const char* what;
    std::string input;
    std::vector<std::size_t> piece_ends;
    std::vector<std::size_t> offsets;
};

// GoogleTest finds this by argument-dependent lookup and shows the case's description in place of
// its fields.
void PrintTo(const LocatorCase& c, std::ostream* os)
{
    *os << c.what;
}

class LineLocation : public ::testing::TestWithParam<LocatorCase> {};

TEST_P(LineLocation, IsWhereCountingFromTheStartPutsIt)
{
    const LocatorCase& c = GetParam();
    const std::vector<Located> located = locate_in_pieces(c.input, c.piece_ends, c.offsets);
    // An offset past the last piece end would be dropped silently; comparing the counts catches
    // that.
    ASSERT_EQ(located.size(), c.offsets.size());
    for (const Located& l : located) {
        EXPECT_EQ(l.position, counted(c.input, l.offset)) << "offset " << l.offset;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineLocation,
    ::testing::Values(LocatorCase{"first byte", "abc", {3}, {0}},
                      LocatorCase{"a line feed ends its own line", "ab\ncd", {5}, {2, 3}},
                      LocatorCase{"carriage returns are no line ends", "a\r\rb\r\nc", {7}, {3, 5, 6}},
                      LocatorCase{"backwards within a piece", "1\n2\n3\n4\n", {8}, {6, 0, 4, 2, 7}},
                      LocatorCase{"a piece starting after a line feed", "ab\ncd\n", {3, 6}, {4, 3, 5}},
                      LocatorCase{"lines counted in a piece with no offset asked", "a\nb\nc\nd", {2, 4, 6, 7}, {6}},
                      LocatorCase{"a piece without line feeds", "ab\ncdefgh", {3, 5, 9}, {8, 4}},
                      LocatorCase{"an empty piece", "ab\ncd", {3, 3, 5}, {4}},
                      LocatorCase{"only line feeds", "\n\n\n\n", {1, 2, 4}, {3, 0, 1, 2}}));

TEST(LineLocation, AgreesWithCountingOnRandomPiecesAndOffsets)
{
    // The fixed seed repeats the same rounds on each run with a given standard library.
    std::mt19937 random(17);
    for (int round = 0; round < 200; ++round) {
        std::string input;
        const int density = std::uniform_int_distribution<int>(1, 60)(random);
        const auto length = std::uniform_int_distribution<std::size_t>(1, 3000)(random);
        while (input.size() < length) {
            const int roll = std::uniform_int_distribution<int>(0, density)(random);
            // A higher density makes line ends rarer; at 1 the input is line ends only.
            input += roll == 0 ? "\n" : (roll == 1 ? "\r\n" : "x");
        }
        std::vector<std::size_t> piece_ends;
        for (std::size_t end = 0; end < input.size();) {
            // A step of 0 makes an empty piece, which repeats the previous end.
            end = std::min(input.size(), end + std::uniform_int_distribution<std::size_t>(0, 400)(random));
            piece_ends.push_back(end);
        }
        std::vector<std::size_t> offsets;
        for (int i = 0; i < 100; ++i) {
            offsets.push_back(std::uniform_int_distribution<std::size_t>(0, input.size() - 1)(random));
        }
        for (const Located& l : locate_in_pieces(input, piece_ends, offsets)) {
            ASSERT_EQ(l.position, counted(input, l.offset)) << "offset " << l.offset << " of round " << round;
        }
    }
}

}  // namespace
