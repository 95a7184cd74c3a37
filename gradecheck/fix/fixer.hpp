#pragma once

#include "check/edits.hpp"
#include "fix/line_origins.hpp"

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
// a blank), so that the second reading finds more to fix. Fixing the result
// once more then changes nothing.
namespace gradecheck {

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
    std::unique_ptr<Run> first_;
    std::unique_ptr<Run> second_;  // of the first's fixed list
    std::string between_;  // the first's fixed text, on its way to the second
    LineOrigins* origins_ = nullptr;
    LineOrigins first_origins_;
    LineOrigins second_origins_;
    FixCounts counts_;
};

// The whole fixed list of `bytes`, fed in pieces of `piece_size` bytes (0: at
// once), which give the same list whatever their size.
std::string fixed_bytes(std::string_view bytes, FixCounts* counts = nullptr, std::string_view columns = {},
                        std::size_t piece_size = 0);

}  // namespace gradecheck
