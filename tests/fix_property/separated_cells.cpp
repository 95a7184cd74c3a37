// The cells of a spreadsheet's export: the dialect, quoting, and how sure
// each cell's reading is.

#include "separated_writer.hpp"

#include <array>

namespace fix_property {
namespace {

// Three draws make a dialect: separator, decimal comma, quoting. The braced list in the return
// evaluates left to right, so a seed gives the same dialect with every compiler; function
// arguments would not promise that order.
Dialect draw_dialect(Random& random)
{
    struct Choice {
        const char* separator;
        unsigned comma_per_mille;  // of lists with decimal commas
    };
    // Repeated entries are weights: a semicolon is drawn three times in ten, a bare comma and a
    // bare tab twice each, the mixed separators once each.
    static constexpr std::array<Choice, 10> choices = {{{";", 850},
                                                        {";", 850},
                                                        {";", 850},
                                                        {",", 150},
                                                        {",", 150},
                                                        {"\t", 500},
                                                        {"\t", 500},
                                                        {", ", 400},
                                                        {"\t,", 300},
                                                        {",\t", 400}}};
    const Choice& choice = random.pick(choices);
    // Weights again: five in ten without quotes, three with quotes where needed, two with quotes
    // everywhere.
    static constexpr std::array<Quoting, 10> quotings = {
        Quoting::none,   Quoting::none,   Quoting::none,   Quoting::none, Quoting::none,
        Quoting::needed, Quoting::needed, Quoting::needed, Quoting::all,  Quoting::all};
    return {choice.separator, random.chance(choice.comma_per_mille), random.pick(quotings)};
}

// Each row follows the field order of Words. Some words hold a comma themselves ("Nom, prénom"),
// so under a comma dialect they are quoted, or, with Quoting::none, look like two cells.
constexpr std::array<Words, 4> LANGUAGES = {{
    {"Studentnummer", "Cijfer", "Naam", "Klas", "Toets 1", "Cijferlijst wiskunde, klas 3B", "Gemiddelde"},
    {"Student ID", "Score", "Name", "Class", "Test 2", "Grades, mathematics", "Average"},
    {"Matrikelnummer", "Note", "Vorname", "Klasse", "Prüfung 1", "Notenliste Mathematik", "Durchschnitt"},
    {"Numéro d'étudiant", "Résultat", "Nom, prénom", "Classe", "Examen 1", "Notes de mathématiques", "Moyenne"},
}};

}  // namespace

// The reference is into a constant table, so a writer can hold it for its whole life.
const Words& draw_words(Random& random)
{
    return random.pick(LANGUAGES);
}

// Bytes a kept line must hold of a cell: as written or unquoted, and with a
// decimal comma made a point where that is certain.
Core core_of(const Cell& cell, bool comma_certain)
{
    Core core{{cell.written, cell.text}};
    // A quoted 7,5 with a certain comma ends with four alternatives: with and without its quotes,
    // each with the comma and with a point. In an unquoted cell both forms are equal, so the
    // alternatives repeat.
    if (comma_certain) {
        core.alternatives.push_back(with_points(cell.written));
        core.alternatives.push_back(with_points(cell.text));
    }
    return core;
}

// Members initialise in the order the class declares them, so the dialect is drawn before the
// words, and the columns last. Reordering the members would change the list that a seed stands
// for.
SeparatedWriter::SeparatedWriter(Renderer& renderer)
    : r_(renderer), dialect_(draw_dialect(renderer.random)), words_(draw_words(renderer.random))
{
    draw_columns();
}

// Three lists in four have just the student number and the score. The score always goes last,
// which the code that takes the last cell for the score relies on.
void SeparatedWriter::draw_columns()
{
    Random& random = r_.random;
    if (random.chance(250)) {
        if (random.chance(500)) {
            columns_.push_back(Column::name);
        }
        columns_.push_back(Column::student_number);
        // One column so far means that the name was not put first, so it goes after the number: a
        // wide list always has a name, and three to five columns.
        if (columns_.size() == 1) {
            columns_.push_back(Column::name);
        }
        if (random.chance(300)) {
            columns_.push_back(Column::group);
        }
        if (random.chance(400)) {
            columns_.push_back(Column::test);
        }
    } else {
        columns_.push_back(Column::student_number);
    }
    columns_.push_back(Column::score);
}

// With Quoting::none a text goes out bare even when it holds the separator. Otherwise a quote
// inside is doubled: a"b becomes "a""b". For a separator that mixes a comma with a tab or a blank,
// only the comma calls for quotes.
Cell SeparatedWriter::cell(std::string text) const
{
    const bool needs_quotes = text.find(dialect_.special()) != std::string::npos || text.find('"') != std::string::npos;
    Cell out{text, text, false};
    if (dialect_.quoting == Quoting::all || (dialect_.quoting == Quoting::needed && needs_quotes)) {
        out.quoted = true;
        out.written = "\"";
        for (const char c : text) {
            out.written += c == '"' ? "\"\"" : std::string(1, c);
        }
        out.written += '"';
    }
    return out;
}

// Empty cells leave separators side by side: Average, nothing and 5.8 under a semicolon give
// Average;;5.8.
std::string SeparatedWriter::row(const std::vector<std::string>& cells) const
{
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        line += (i == 0 ? "" : dialect_.separator) + cells[i];
    }
    return line;
}

std::string SeparatedWriter::student_number_cell(const Record& record, LineKind& kind, std::vector<Core>& cores)
{
    std::string text = record.student_number_text;
    LineKind sure = LineKind::record;
    // At most one blemish goes on the number, since the apostrophe is tried only when grouping was
    // not chosen. With a blemish rate of 0 neither test draws anything.
    if (r_.blemish() && r_.random.chance(400)) {
        r_.c.add(Feature::thousands_separator);
        text = in_groups(text, visible_foreign_blank(r_.random));
        sure = LineKind::doubtful;
    } else if (r_.blemish() && r_.random.chance(300)) {
        r_.c.add(Feature::apostrophe);
        text.insert(0, "'");
        sure = LineKind::either;
    }
    const Cell written = cell(text);
    quoted_ += written.quoted ? 1 : 0;
    // A certain cell needs no core, because its line is checked by the records it reads as. The
    // kind is only ever lowered, so a later certain cell cannot undo this doubt.
    if (sure != LineKind::record) {
        cores.push_back(core_of(written, false));
        kind = less_sure(kind, sure);
    }
    return written.written;
}

// How sure a score with a comma in it is, in this dialect.
LineKind SeparatedWriter::comma_kind(const std::string& text, bool quoted)
{
    // The text must not be empty, as front and back need a character; the caller asks only about
    // texts that hold a comma.
    const bool leading = text.front() == ',';
    const bool trailing = text.back() == ',';
    if (leading || trailing) {
        r_.c.add(Feature::lone_comma_score);
    }
    // Inside quotes or between semicolons a comma cannot separate cells, so 6,5 is certain and
    // only a comma at an end (,5 or 7,) leaves two readings.
    if (quoted || dialect_.separator == ";") {
        return leading || trailing ? LineKind::either : LineKind::record;
    }
    if (leading) {
        return LineKind::doubtful;  // 1034512, ,5: 0,5, or a cell cut in two?
    }
    if (trailing) {
        return LineKind::either;  // 7 either way
    }
    if (dialect_.separator == ",") {
        r_.c.add(Feature::ambiguous_commas);
        return LineKind::doubtful;  // 1034512,6,5: 6,5, or 6 and 5?
    }
    return dialect_.separator == "\t," ? LineKind::either : LineKind::record;
}

std::string SeparatedWriter::score_cell(const std::string& score_text, LineKind& kind, std::vector<Core>& cores)
{
    std::string text = score_text;
    const bool plain_number = text.find_first_of(".eE") == std::string::npos;
    // These edits work on the point, before it becomes a comma: 0.5 turns into .5 and then ,5,
    // while 7 turns into 7. and then 7, with nothing after it. The size test keeps a bare "0."
    // from shrinking to a lone point.
    if (dialect_.decimal_comma && r_.blemish() && r_.random.chance(250)) {
        if (text.size() > 2 && text.compare(0, 2, "0.") == 0) {
            text.erase(0, 1);
        } else if (plain_number) {
            text += '.';
        }
    }
    if (dialect_.decimal_comma) {
        text = with_decimal_comma(text);
    }
    // The space goes in after the first character, so a score of one character is left out: there
    // it would stand at the end and not inside the number.
    const bool zero_width = r_.blemish() && r_.random.chance(150) && text.size() >= 2;
    if (zero_width) {
        r_.c.add(Feature::blank_in_score);
        text.insert(1, ZERO_WIDTH_SPACE);
    }
    const Cell written = cell(text);
    quoted_ += written.quoted ? 1 : 0;
    const bool comma = text.find(',') != std::string::npos;
    comma_ = comma_ || comma;
    LineKind sure = comma ? comma_kind(text, written.quoted) : LineKind::record;
    // Taken before the zero-width space can lower the certainty, so that a doubtful number still
    // gets the alternatives with a point for its comma.
    const bool comma_certain = comma && sure == LineKind::record;
    if (comma_certain && !zero_width) {
        ++r_.c.decimal_commas;
    }
    // Before a comma that ends the score ("9<ZWSP>,"), the zero-width space stands at the number's edge: the comma
    // is a separator before an empty column or a decimal comma with nothing after it, and the score 9 either way.
    const bool before_last_comma = zero_width && text.compare(1 + ZERO_WIDTH_SPACE.size(), std::string::npos, ",") == 0;
    // This overrides what the comma alone said: 7<ZWSP>,5 is doubtful even between semicolons.
    if (zero_width && !before_last_comma) {
        sure = LineKind::doubtful;
    }
    if (sure != LineKind::record) {
        Core core = core_of(written, comma_certain);
        // Quoted cells are left out because their last comma stands inside the quotes.
        if (sure == LineKind::doubtful && !written.quoted && text.back() == ',') {
            // "1<ZWSP>0,": the number is in doubt, its trailing comma is not; it may go.
            core.alternatives.push_back(text.substr(0, text.size() - 1));
        }
        cores.push_back(std::move(core));
        kind = less_sure(kind, sure);
    }
    return written.written;
}

}  // namespace fix_property
