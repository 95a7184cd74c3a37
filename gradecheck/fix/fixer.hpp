#pragma once

#include "check/edits.hpp"
#include "fix/line_origins.hpp"

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

// --fix: a list's text, fed in pieces as it is read, written out with the
// fixes that the check holds certain made, each fixed piece as soon as no fix
// can reach it, so that a list of any size goes through bounded memory. What
// reads and writes files is the caller's.
//
// The fixed list is fixed again on its way out: a file is read anew by what
// it holds, and a fix can change what it holds (a row gone, a separator made
// a blank), so that the next reading finds more to fix. After READINGS of
// them, fixing the result once more changes nothing.
namespace gradecheck {

// Most lists need one. With two, fuzz_reader found lists that a further
// --fix changed within a minute; with three, none in 15 minutes of it.
inline constexpr std::size_t READINGS = 3;

class ListFix {
public:
    // `columns` is --columns: the two columns of a table to keep.
    explicit ListFix(std::string_view columns = {});
    ListFix(const ListFix&) = delete;
    ListFix& operator=(const ListFix&) = delete;
    ~ListFix();

    // Appends to `out` the fixed text that `piece` settles.
    void feed(std::string_view piece, std::string& out);

    // The list ended: appends the rest.
    void finish(std::string& out);

    // What was changed, once the list ended.
    const FixCounts& counts() const;

    // Notes in `origins` the line of the file that each fixed line comes from; before the first piece.
    void count_lines(LineOrigins& origins);

    // Whether the file is no text: then nothing is written, and there is no fixed list.
    bool not_text() const;
    // What it is, where its start names a format ("a PNG image").
    std::string_view not_text_format() const;

private:
    class Run;
    // Each reading's fixed text, on its way to the next.
    void pass_on(std::size_t reading, std::string& out);

    std::array<std::unique_ptr<Run>, READINGS> readings_;  // each of the one before's fixed list
    std::array<std::string, READINGS - 1> between_;
    LineOrigins* origins_ = nullptr;
    std::array<LineOrigins, READINGS> reading_origins_;
    FixCounts counts_;
};

// The whole fixed list of `bytes`, fed in pieces of `piece_size` bytes (0: at
// once), which give the same list whatever their size.
std::string fixed_bytes(std::string_view bytes, FixCounts* counts = nullptr, std::string_view columns = {},
                        std::size_t piece_size = 0);

}  // namespace gradecheck
