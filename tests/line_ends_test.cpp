// gradecheck names a file whose lines end with a carriage return alone, and
// finds it however the input is cut into pieces.

#include "input/line_ends.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::string input;
    // Counts from 1 and leaves out a byte order mark: "1034512 6.5" is 11 characters, so its
    // carriage return is at 12 with or without the mark.
    std::optional<std::int64_t> column;  // of the first carriage return, when alone
};

TEST(LineEnds, CarriageReturnsAloneAreFoundInPiecesOfAnySize)
{
    const std::vector<Case> cases = {
        {"carriage returns alone", "1034512 6.5\r1045877 7.0\r", 12},
        {"after a byte order mark",
         "\xEF\xBB\xBF"
         "1034512 6.5\r1045877 7.0\r",
         12},
        {"after an empty line", "\r1034512 6.5\r", 1},
        {"line feeds", "1034512 6.5\n1045877 7.0\n", std::nullopt},
        {"carriage returns and line feeds", "1034512 6.5\r\n1045877 7.0\r\n", std::nullopt},
        {"a stray carriage return in a file of line feeds", "1034512 6.5\r1045877 7.0\n", std::nullopt},
        {"one line that ends with one", "1034512 6.5\r", std::nullopt},
        {"no line end", "1034512 6.5", std::nullopt},
    };
    for (const Case& c : cases) {
        // Pieces of 12 bytes part the first "\r\n" between its two characters, and pieces of 1 or
        // 2 split the three-byte mark; the last size gives the input whole.
        for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{12}, c.input.size()}) {
            SCOPED_TRACE(std::string(c.name) + ", in pieces of " + std::to_string(size));
            // What was watched carries over from piece to piece, so each size starts a new
            // watcher.
            gradecheck::LineEndWatcher watcher(nullptr);
            for (std::size_t at = 0; at < c.input.size(); at += size) {
                watcher.watch(std::string_view(c.input).substr(at, size));
            }
            // Asked only after the last piece, since a later line feed can rule out an earlier
            // carriage return.
            EXPECT_EQ(watcher.carriage_return_column(), c.column);
        }
    }
}

}  // namespace
