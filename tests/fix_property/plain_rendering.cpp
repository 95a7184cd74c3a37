// A list as a person types it: fields between blanks, one record a line or
// several, now and then one split over two lines, a header of words above.

#include "rendering.hpp"

#include <array>

namespace fix_property {
namespace {

// Writes one list through r_. A field method returns the text to put on the line; when it makes
// the field doubtful, it also changes the line's kind and adds that exact text as a Core, which
// the checker then looks for in the fixed line.
class PlainWriter {
public:
    explicit PlainWriter(Renderer& renderer) : r_(renderer), decimal_commas_(renderer.random.chance(150)) {}

    void write();

private:
    std::string blank();
    std::string student_number_field(const Record& record, LineKind& kind, std::vector<Core>& cores);
    std::string score_field(const Record& record, bool split, LineKind& kind, std::vector<Core>& cores);
    void write_records(std::size_t count);
    void write_split_record();

    Renderer& r_;
    // Drawn once, so a list writes its decimals with commas throughout or with points throughout.
    bool decimal_commas_;
};

std::string PlainWriter::blank()
{
    // Half of the entries are the single space, which makes it the commonest separator.
    static constexpr std::array<const char*, 6> blanks = {" ", " ", " ", "  ", "\t", " \t "};
    if (r_.blemish() && r_.random.chance(150)) {
        return std::string(visible_foreign_blank(r_.random));
    }
    return r_.random.pick(blanks);
}

std::string PlainWriter::student_number_field(const Record& record, LineKind& kind, std::vector<Core>& cores)
{
    if (r_.blemish() && r_.random.chance(150)) {
        r_.c.add(Feature::thousands_separator);
        // The blank is drawn once for the number, so all its groups are parted alike, and the Core
        // holds the number with those blanks in it.
        const std::string text = in_groups(record.student_number_text, visible_foreign_blank(r_.random));
        cores.push_back(Core{{text}});
        kind = less_sure(kind, LineKind::doubtful);
        return text;
    }
    return record.student_number_text;
}

// A decimal comma is certain where the line's fields pair on their own; in a
// record split over two lines, the comma may separate the score from another field.
std::string PlainWriter::score_field(const Record& record, bool split, LineKind& kind, std::vector<Core>& cores)
{
    std::string text = record.score_text;
    if (!decimal_commas_ || text.find('.') == std::string::npos) {
        // Two characters are the least that can have something between them: 6.5 becomes 6, the
        // zero-width space, then .5, while in a score of one digit it would stand at the edge.
        if (text.size() >= 2 && r_.blemish() && r_.random.chance(100)) {
            r_.c.add(Feature::blank_in_score);
            text.insert(1, ZERO_WIDTH_SPACE);
            cores.push_back(Core{{text}});
            kind = less_sure(kind, LineKind::doubtful);
        }
        return text;
    }
    text = with_decimal_comma(text);
    if (text.compare(0, 2, "0,") == 0 && r_.blemish() && r_.random.chance(300)) {
        r_.c.add(Feature::lone_comma_score);
        // 0,5 becomes ,5 and returns here, so this comma is not counted among the certain ones
        // below.
        text.erase(0, 1);  // 1034512 ,5: a separator, or 0,5?
        cores.push_back(Core{{text}});
        kind = less_sure(kind, LineKind::doubtful);
        return text;
    }
    if (split) {
        r_.c.add(Feature::split_decimal_comma);
        cores.push_back(Core{{text}});
        kind = less_sure(kind, LineKind::doubtful);
    } else {
        // Counted even if another field makes the line doubtful; the total is meant for lists
        // whose every line is certain.
        ++r_.c.decimal_commas;
    }
    return text;
}

void PlainWriter::write_records(std::size_t count)
{
    std::string line = r_.random.chance(50) ? " " : "";
    LineKind kind = LineKind::record;
    std::vector<Core> cores;
    for (std::size_t i = 0; i < count; ++i) {
        // Both fields are written before the next draw, which may move the records and end this
        // reference.
        const Record& record = r_.draw_record();
        line += (i == 0 ? "" : blank()) + student_number_field(record, kind, cores);
        line += blank() + score_field(record, false, kind, cores);
    }
    // A foreign blank after the last field leaves the line certain: kind stays as it is and no
    // Core is added.
    if (r_.blemish() && r_.random.chance(200)) {
        r_.c.add(Feature::foreign_blank_at_end);
        line += r_.random.chance(300) ? ZERO_WIDTH_SPACE : visible_foreign_blank(r_.random);
    }
    r_.add_line(std::move(line), kind, count, std::move(cores));
}

void PlainWriter::write_split_record()
{
    const Record& record = r_.draw_record();
    LineKind first_kind = LineKind::record;
    std::vector<Core> first_cores;
    std::string first = student_number_field(record, first_kind, first_cores);
    // Completes no record but is marked as going on, so the checker joins it with the next line,
    // which completes the record.
    r_.add_line(std::move(first), first_kind, 0, std::move(first_cores), true);
    LineKind second_kind = LineKind::record;
    std::vector<Core> second_cores;
    // Passing true makes a decimal comma doubtful here, where write_records would count it as
    // certain.
    std::string second = score_field(record, true, second_kind, second_cores);
    r_.add_line(std::move(second), second_kind, 1, std::move(second_cores));
}

void PlainWriter::write()
{
    if (r_.random.chance(100)) {
        static constexpr std::array<const char*, 4> headers = {"Studentnummer Cijfer", "Student Score",
                                                               "Matrikelnummer\tNote", "Numéro Résultat"};
        r_.c.add(Feature::header_row);
        r_.add_line(r_.random.pick(headers), LineKind::removed, 0);
    }
    for (std::size_t left = r_.record_total; left > 0;) {
        const std::uint64_t shape = r_.random.below(100);
        if (shape < 10) {
            write_split_record();
            --left;
            continue;
        }
        // Shapes 10 to 17 put one to three records on a line and the rest one. The cap keeps left
        // from wrapping below zero: with 2 left and 3 drawn, 2 are written. At least one is taken
        // each time, so the loop ends at exactly record_total.
        const std::size_t count = shape < 18 ? std::min(left, static_cast<std::size_t>(1 + r_.random.below(3))) : 1;
        write_records(count);
        left -= count;
    }
}

}  // namespace

void render_plain(Renderer& renderer)
{
    PlainWriter(renderer).write();
}

}  // namespace fix_property
