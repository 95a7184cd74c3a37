// gradecheck reads a file as the table it is: its rows (a line end inside
// quotes is its cell's), its cells as CSV writes them, and from its first rows
// its dialect, its title and header, and which column holds what.

#include "table/table_shape.hpp"
#include "table/cells.hpp"
#include "table/rows.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace {

using gradecheck::BLANKS;
using gradecheck::Dialect;

// Keeps each delivered row as a SampleRow with strings of its own for the text and the line end,
// so the rows can still be compared once the reader and the fed pieces are gone. It is also the
// form that table_shape takes its sample in.
class Collected final : public gradecheck::RowSink {
public:
    void row(const gradecheck::Row& row) override
    {
        rows.push_back({std::string(row.text), std::string(row.line_end), row.offset, row.start, row.cut});
    }
    std::vector<gradecheck::SampleRow> rows;
};

// Feeds the text to a RowReader in pieces of `piece` bytes, with 0 for the whole text in one
// piece, and returns the rows in the order they came. The quote character is set before the first
// byte goes in. substr clips the last piece: 20 bytes in pieces of 5 make four calls, in pieces of
// 8 the third has 4 bytes. An empty text feeds nothing and goes straight to finish().
std::vector<gradecheck::SampleRow> rows_of(std::string_view text, char quote = 0, std::size_t piece = 0)
{
    Collected collected;
    gradecheck::RowReader reader(collected);
    reader.set_quote(quote);
    piece = piece == 0 ? std::max<std::size_t>(text.size(), 1) : piece;
    for (std::size_t at = 0; at < text.size(); at += piece) {
        reader.text(text.substr(at, piece));
    }
    // Only the end of the input settles some rows: one without a line end, and those after a quote
    // that was still waiting for its partner.
    reader.finish();
    return collected.rows;
}

TEST(Rows, EndAtEachLineEndButOneInsideQuotesInPiecesOfAnySize)
{
    const std::string text = "a;\"b\r\nc\";d\r\ne\rf\n\"g\nh";
    // The sizes cut at different awkward places: 1 parts every CR from its LF, 2 ends a piece on
    // the lone CR after e, and 5 parts the quoted CR LF between offsets 4 and 5. The rows must
    // come out the same as from the whole text, which 0 gives.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{0}}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece));
        const std::vector<gradecheck::SampleRow> rows = rows_of(text, '"', piece);
        // An assertion, not an expectation, because the checks below index five rows.
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(rows[0].text, "a;\"b\r\nc\";d");
        EXPECT_EQ(rows[0].line_end, "\r\n");
        // Text and line end are joined, so this holds whichever of the two carries the CR.
        EXPECT_EQ((rows[1].text + rows[1].line_end), "e\r");
        EXPECT_EQ((rows[2].start.line), 3) << "a CR alone ends a row, not a line";
        EXPECT_EQ((rows[2].start.column), 3);
        // Ten bytes of the first row, its CR LF, then e and its CR: 10 + 2 + 2 = 14.
        EXPECT_EQ(rows[2].offset, 14);
        // A quote that never closes is a mark in the text: its lines are rows.
        EXPECT_EQ(rows[3].text, "\"g");
        EXPECT_EQ(rows[4].text, "h");
        EXPECT_EQ(rows[4].line_end, "");
        EXPECT_EQ(rows[4].start.line, 5);
    }
}

// Splits one row and gives its cells as text. A span is turned into text together with the row it
// was split from, so both calls get the same `row`.
std::vector<std::string> cells(std::string_view row, Dialect dialect)
{
    std::vector<gradecheck::CellSpan> spans;
    gradecheck::split_row(row, dialect, spans);
    std::vector<std::string> texts;
    for (const gradecheck::CellSpan& span : spans) {
        texts.push_back(gradecheck::cell_text(row, span));
    }
    return texts;
}

TEST(Cells, AreWhatCsvWrites)
{
    // The members in order: separator, whether a comma separates only beside a blank, quote,
    // decimal mark.
    const Dialect semicolon{';', false, '"', ','};
    const Dialect comma{',', false, '"', '.'};
    // Here the comma in "6,5" belongs to the number, while one with a space or tab on either side
    // separates.
    const Dialect beside_blank{',', true, '"', ','};
    const Dialect blanks{BLANKS, false, '"', '.'};
    struct Case {
        std::string_view row;
        Dialect dialect;
        std::vector<std::string> cells;
    };
    // Blanks around a cell go, even those inside its quotes, and a doubled quote stands for one.
    // Quotes that don't enclose the whole cell stay as text, as in "7"x. Each separator makes a
    // further cell, so three semicolons give four cells, the last two empty; with BLANKS a run of
    // blanks separates once and a trailing one adds nothing. A row of blanks alone has no cells,
    // but a lone semicolon has two empty ones.
    const std::vector<Case> cases = {
        {"1190501;\"Jansen, Piet\";7,2", semicolon, {"1190501", "Jansen, Piet", "7,2"}},
        {"1310426;\"7.1 \"", semicolon, {"1310426", "7.1"}},
        {"1203344;\"Piet \"\"PJ\"\" Jansen\";7,2", semicolon, {"1203344", "Piet \"PJ\" Jansen", "7,2"}},
        {" 1034512 ; 6,5 ;;", semicolon, {"1034512", "6,5", "", ""}},
        {"Piet \"PJ\" Jansen;7", semicolon, {"Piet \"PJ\" Jansen", "7"}},
        {"\"a\nb\",c", comma, {"a\nb", "c"}},
        {"\"7\"x,8", comma, {"\"7\"x", "8"}},
        {"1034512, 6,5", beside_blank, {"1034512", "6,5"}},
        {"Jan\t,1034512\t,6.5", beside_blank, {"Jan", "1034512", "6.5"}},
        {"1190502 \"de Vries\" Anne  3B\t7.2 ", blanks, {"1190502", "de Vries", "Anne", "3B", "7.2"}},
        {"  \t", semicolon, {}},
        {";", semicolon, {"", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cells(c.row, c.dialect), c.cells) << c.row;
    }
}

// An input and the shape expected of it. Columns count from 1, and 0 means that none was settled
// on. A score column of 0 with candidates means that several would do; with no candidates, none
// was found.
struct ShapeCase {
    const char* name;
    std::string text;
    Dialect dialect;
    bool has_header;
    bool is_table;
    std::size_t student_number_column;
    std::size_t score_column;
    // Left out of most cases, which then expect an empty list.
    std::vector<std::size_t> candidates = {};
};

TEST(TableShape, IsToldFromTheFirstRows)
{
    // Neighbouring cases differ in what decides. In "1034512, 6,5" the comma beside the blank
    // separates and the other is decimal, but a single "1045877,7.5" makes every comma a
    // separator. Split that way, "1034512,6,5" leaves 6 and 5 both possible scores, hence
    // candidates 2 and 3. A column of class numbers doesn't compete with the score, whereas three
    // columns of marks do. is_table goes with records that also hold a name or a class.
    const std::vector<ShapeCase> cases = {
        {"a list", "1034512 6.5\n1045877 3.0\n", {BLANKS, false, '"', '.'}, false, false, 1, 2},
        {"a list with decimal commas", "1034512 6,5\n1045877 3,0\n", {BLANKS, false, '"', ','}, false, false, 1, 2},
        {"a student administration's export",
         "Studentnummer;Achternaam;Voornaam;Klas;Cijfer\n1190501;Jansen;Piet;3B;7,2\n1190502;de Vries;Anne;3B;6,75\n",
         {';', false, '"', ','},
         true,
         true,
         1,
         5},
        {"a name in quotes with a comma in it",
         "1190501;\"Jansen, Piet\";7,2\n1190502;\"de Vries, Anne\";6,75\n",
         {';', false, '"', ','},
         false,
         true,
         1,
         3},
        {"a title with a comma, tabs between cells",
         "Cijferlijst wiskunde, klas 3B\t\t\n\t\t\nLeerlingnummer\tNaam\tCijfer\n1310426\tSanne Bakker\t7,1\n"
         "1310433\tJansen, Piet\t5,8\n\t\t\nGemiddelde\t\t5,8\n",
         {'\t', false, '"', ','},
         true,
         true,
         1,
         3},
        {"commas, a name quoted",
         "Student ID,Name,Grade\n1520011,\"Smith, John\",7.5\n1520028,\"O'Neill, Mary\",8.25\n",
         {',', false, '"', '.'},
         true,
         true,
         1,
         3},
        {"blanks, a name quoted",
         "Studentnummer Achternaam Voornaam Klas Cijfer\n1190501 Jansen Piet 3B 7.2\n1190502 \"de Vries\" Anne 3B "
         "6.75\n",
         {BLANKS, false, '"', '.'},
         true,
         true,
         1,
         5},
        {"several columns could hold the score",
         "Studentnummer;Naam;Toets 1;Toets 2;Eindcijfer\n1401118;Piet Jansen;6,5;7;6,8\n1401125;Anne de "
         "Vries;8,25;;8,3\n",
         {';', false, '"', ','},
         true,
         true,
         1,
         0,
         {3, 4, 5}},
        {"a class of numbers beside the score",
         "Nummer;Klas;Cijfer\n1401118;3;6,5\n1401125;4;8,25\n",
         {';', false, '"', ','},
         true,
         true,
         1,
         3},
        {"commas beside blanks, decimal commas",
         "1034512, 6,5\n1045877,\t7,0, 1052209, 4,75\n",
         {',', true, '"', ','},
         false,
         false,
         0,
         0},
        {"commas beside blanks, a zero-width space and a trailing comma in scores",
         "1034512, 6,5\n1045877, 3\xE2\x80\x8B"
         ",5\n1052209, 7,\xE2\x80\xAF\n",
         {',', true, '"', ','},
         false,
         false,
         1,
         0},
        {"commas beside blanks, and one that separates without a blank",
         "1034512, 6,5\n1045877,7.5\n",
         {',', false, '"', '.'},
         false,
         false,
         0,
         0},
        {"a title above a header and two records separated by \", \"",
         "Notenliste Mathematik\n\nMatrikelnummer, Note\n1468005, 2.25\n2279675, 7.5\n",
         {',', false, '"', '.'},
         true,
         false,
         1,
         2},
        {"commas that separate and a decimal comma",
         "1034512,6,5\n1045877,7,0\n",
         {',', false, '"', '.'},
         false,
         false,
         1,
         0,
         {2, 3}},
        {"tab-comma separators, a name first",
         "Jan\t,1034512\t,6.5\nPiet\t,1045877\t,3.0\n",
         {',', false, '"', '.'},
         false,
         true,
         2,
         3},
        {"a header and CRs alone",
         "Student\t,Score\r1034512\t,6.5\r1045877\t,3.0\r",
         {',', false, '"', '.'},
         true,
         false,
         1,
         2},
        {"Excel's separator line",
         "sep=,\nStudent ID,Toets 2\n1034512,6.5\n",
         {',', false, '"', '.'},
         true,
         false,
         1,
         2},
        {"two records a row",
         "1034512\t6.5\t1045877\t7\n1052209\t8\t1061133\t9\n",
         {'\t', false, '"', '.'},
         false,
         false,
         1,
         0,
         {2, 4}},
        {"a mistyped record is no header", "O034512;zes\n1045877;7,5\n", {';', false, '"', ','}, false, false, 0, 0},
        {"a year is no student number", "Toets 2024;Cijfer\n1034512;6,5\n", {';', false, '"', ','}, true, false, 1, 2},
        // Without records, the title's one cell must not count against the separator that leaves it whole.
        {"a title and a header, tabs",
         "Notenliste Mathematik\n\nMatrikelnummer\tVorname\tPr\xC3\xBC"
         "fung 1\tNote\n",
         {'\t', false, '"', '.'},
         true,
         false,
         0,
         0},
        {"a title and a header, semicolons",
         "Notes de math\xC3\xA9matiques\n\nNum\xC3\xA9ro d'\xC3\xA9tudiant;Nom, pr\xC3\xA9nom;Examen "
         "1;R\xC3\xA9sultat\n",
         {';', false, '"', '.'},
         true,
         false,
         0,
         0},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows are split before any dialect is known, so no quote character is given. That
        // suits these cases, as none has a line end inside quotes.
        const std::vector<gradecheck::SampleRow> sample = rows_of(c.text);
        const gradecheck::TableShape shape = gradecheck::table_shape(sample);
        // Expectations rather than assertions, so a misjudged case shows every member that
        // differs, under its name from the trace.
        EXPECT_EQ(shape.dialect.separator, c.dialect.separator);
        EXPECT_EQ(shape.dialect.comma_beside_blank, c.dialect.comma_beside_blank);
        EXPECT_EQ(shape.dialect.decimal_mark, c.dialect.decimal_mark);
        EXPECT_EQ(shape.has_header, c.has_header);
        EXPECT_EQ(shape.is_table, c.is_table);
        EXPECT_EQ(shape.student_number_column, c.student_number_column);
        EXPECT_EQ(shape.score_column, c.score_column);
        EXPECT_EQ(shape.score_candidates, c.candidates);
    }
}

}  // namespace
