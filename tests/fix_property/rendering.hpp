#pragma once

#include "drawing.hpp"
#include "ground_truth.hpp"
#include "random_source.hpp"

#include <string>
#include <vector>

// Writing a case's lines: what the two kinds of list, separated cells and
// plain fields, share.
namespace fix_property {

// How sure a part of a line is; a line is as sure as its least sure part.
inline LineKind less_sure(LineKind a, LineKind b)
{
    return static_cast<int>(a) > static_cast<int>(b) ? a : b;
}

class Renderer {
public:
    Renderer(Random& random, Case& c) : random(random), c(c), records(random) {}

    // A line that completes `record_count` records, the last ones drawn.
    void add_line(std::string text, LineKind kind, std::size_t record_count, std::vector<Core> cores = {},
                  bool continues = false);
    Record& draw_record();
    // Per mille of lines with a blemish: none in many lists, a few in the rest.
    unsigned blemish_rate = 0;
    bool blemish() { return blemish_rate > 0 && random.chance(blemish_rate); }
    // How many records the list holds.
    std::size_t record_total = 0;

    Random& random;
    Case& c;

private:
    RecordDrawer records;
    std::size_t completed_ = 0;
};

// A foreign blank that is visible: one a spreadsheet writes between the groups of a number.
std::string_view visible_foreign_blank(Random& random);

// The front of a list: a byte order mark, when drawn, goes before its first line.
void render_separated(Renderer& renderer);
void render_plain(Renderer& renderer);

}  // namespace fix_property
