/*
 * Builds one random test case from a seed and an index. It draws how many records the list holds
 * and how often its lines are blemished, has one of two renderers write the lines into the Case,
 * and then adds a byte order mark and line ends to the finished lines. The draws come from one
 * Random in a fixed order of steps, so a draw added or moved here changes the cases that known
 * seeds give.
 */
#include "rendering.hpp"

#include <algorithm>
#include <array>
#include <utility>

namespace fix_property {

void Renderer::add_line(std::string text, LineKind kind, std::size_t record_count, std::vector<Core> cores,
                        bool continues)
{
    Line line;
    line.text = std::move(text);
    line.kind = kind;
    // Taken before completed_ grows: with 4 records done, the first half of a split record and its
    // second half both get 4, and only the second raises it to 5.
    line.first_record = completed_;
    line.record_count = record_count;
    line.cores = std::move(cores);
    line.continues = continues;
    completed_ += record_count;
    c.lines.push_back(std::move(line));
}

Record& Renderer::draw_record()
{
    // The returned reference points into c.records, so it holds only until the next record is
    // drawn.
    c.records.push_back(records.draw());
    return c.records.back();
}

std::string_view visible_foreign_blank(Random& random)
{
    return random.chance(500) ? NO_BREAK_SPACE : NARROW_NO_BREAK_SPACE;
}

std::string Case::bytes() const
{
    std::string out;
    for (const Line& line : lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

bool Case::all_certain() const
{
    return std::all_of(lines.begin(), lines.end(), [](const Line& line) {
        return line.kind == LineKind::record || line.kind == LineKind::removed || line.kind == LineKind::blank;
    });
}

namespace {

// Mostly short lists, as teachers keep them, and now and then a long one past the module's 1000.
std::size_t draw_record_total(Random& random)
{
    const std::uint64_t size = random.below(100);
    if (size < 4) {
        return 0;
    }
    if (size < 8) {
        return static_cast<std::size_t>(random.between(300, 1200));
    }
    return static_cast<std::size_t>(random.between(1, 120));
}

void end_lines(Random& random, Case& c)
{
    // The repeats are weights: six LF, three CR LF and one CR, drawn once for the whole list.
    static constexpr std::array<const char*, 10> ends = {"\n", "\n",   "\n",   "\n",   "\n",
                                                         "\n", "\r\n", "\r\n", "\r\n", "\r"};
    const std::string end = random.pick(ends);
    if (end == "\r") {
        c.add(Feature::cr_line_ends);
    }
    for (Line& line : c.lines) {
        line.end = end;
    }
    // Only the last line may lose its end; any other would run into the next one in bytes().
    if (!c.lines.empty() && random.chance(250)) {
        c.lines.back().end.clear();
    }
}

void mark_the_file_start(Random& random, Case& c)
{
    if (!random.chance(250)) {
        return;
    }
    c.add(Feature::byte_order_mark);
    if (c.lines.empty()) {
        c.add(Feature::byte_order_mark_only);
        // An empty list has no line to carry the mark, so it gets one, blank, which the fixer may
        // keep or drop.
        c.lines.push_back({std::string(BYTE_ORDER_MARK), "", LineKind::blank, 0, 0, {}, false});
        return;
    }
    c.lines.front().text.insert(0, BYTE_ORDER_MARK);
}

}  // namespace

Case generate_case(std::uint64_t seed, std::uint64_t index)
{
    Random random(case_seed(seed, index));
    Case c;
    c.seed = seed;
    c.index = index;
    Renderer renderer(random, c);
    renderer.record_total = draw_record_total(random);
    renderer.blemish_rate = random.chance(400) ? 0 : static_cast<unsigned>(random.between(10, 80));
    if (random.chance(250)) {
        c.add(Feature::plain);
        render_plain(renderer);
    } else {
        render_separated(renderer);
    }
    // The mark comes first since it may add the only line, which end_lines must then end.
    mark_the_file_start(random, c);
    end_lines(random, c);
    return c;
}

}  // namespace fix_property
