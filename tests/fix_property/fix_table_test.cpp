// The faults by which --fix lost or changed records, each pinned by its
// input and what the fixed list must hold.

#include "change_checks.hpp"
#include "fix_adapter.hpp"
#include "list_text.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace fix_property {
namespace {

// What one row checks, as the failures it finds.
class Expect {
public:
    explicit Expect(std::string input) : input_(std::move(input)), fixed_(fix_list(input_)) {}

    const std::string& fixed() const { return fixed_.bytes; }
    const Changes& changes() const { return fixed_.changes; }

    // Every valid record read is one of `allowed`'s, in order.
    Expect& reads_only_from(const std::string& allowed)
    {
        const std::vector<ReadRecord> meant = records_in(allowed);
        std::size_t next = 0;
        for (const ReadRecord& record : records_in(fixed())) {
            while (record.valid && next < meant.size() && meant[next] != record) {
                ++next;
            }
            if (record.valid && next++ >= meant.size()) {
                problem("reads " + shown(record) + ", no record of \"" + escaped(allowed) + "\"");
            }
        }
        return *this;
    }

    // Reads as exactly the records of `list`, and nothing invalid.
    Expect& reads_as(const std::string& list)
    {
        if (records_in(fixed()) != records_in(list)) {
            problem("does not read as \"" + escaped(list) + "\"");
        }
        return *this;
    }

    Expect& holds(const std::string& bytes)
    {
        if (fixed().find(bytes) == std::string::npos) {
            problem("does not hold \"" + escaped(bytes) + "\"");
        }
        return *this;
    }

    Expect& lacks(const std::string& bytes)
    {
        if (fixed().find(bytes) != std::string::npos) {
            problem("still holds \"" + escaped(bytes) + "\"");
        }
        return *this;
    }

    // Its report names line `line` of the fixed list.
    Expect& names(std::int64_t line)
    {
        if (!Report(fixed()).names_line(line)) {
            problem("its report does not name line " + std::to_string(line));
        }
        return *this;
    }

    Expect& line_ends(const std::vector<std::string>& ends)
    {
        std::vector<std::string> found;
        for (const TextLine& line : lines_of(fixed())) {
            found.emplace_back(line.end);
        }
        if (found != ends) {
            problem("its lines and their ends are not as they were");
        }
        return *this;
    }

    // A change is reported exactly when the bytes change, and fixing again changes and reports nothing.
    Expect& says_what_it_did()
    {
        if (changes().any() != (fixed() != input_)) {
            problem(fixed() == input_ ? "reports " + shown(changes()) + " on identical bytes"
                                      : "reports nothing, and the bytes changed");
        }
        const Fixed again = fix_list(fixed());
        if (again.bytes != fixed() || again.changes.any()) {
            problem("fixed again, it changes or reports " + shown(again.changes));
        }
        return *this;
    }

    Expect& reports(const std::function<bool(const Changes&)>& right, const char* what)
    {
        if (!right(changes())) {
            problem(std::string("reports ") + shown(changes()) + ", not " + what);
        }
        return *this;
    }

    std::string failures() const
    {
        return failures_.empty() ? ""
                                 : "\"" + escaped(input_) + "\" fixed as \"" + escaped(fixed()) + "\": " + failures_;
    }

private:
    void problem(const std::string& what) { failures_ += (failures_.empty() ? "" : "; ") + what; }

    std::string input_;
    Fixed fixed_;
    std::string failures_;
};

struct Row {
    const char* name;
    std::function<std::string()> check;
};

std::string either_kept_or_read(const char* input, const char* line, const char* records)
{
    Expect kept(input);
    kept.holds(line).reads_only_from(records).says_what_it_did().names(1);
    Expect read(input);
    read.reads_as(records).says_what_it_did();
    return kept.failures().empty() || read.failures().empty() ? "" : kept.failures();
}

const std::vector<Row>& rows()
{
    static const std::vector<Row> all = {
        {"CommaBlankCommaFiveIsKept",
         [] {
             // ,5 may be 0,5 or a cell cut in two.
             return Expect("1034512, ,5\n").holds(",5").reads_only_from("").names(1).says_what_it_did().failures();
         }},
        {"TabCommaFiveIsKept",
         [] {
             return Expect("1045877\t7,\n1034512\t,5\n")
                 .holds("1034512\t,5")
                 .reads_only_from("1045877 7\n")
                 .names(2)
                 .says_what_it_did()
                 .failures();
         }},
        {"NameColumnRecordsAreNoHeaders",
         [] {
             // A line with a run of digits is never a header.
             return Expect("Jan\t,1034512\t,6.5\nPiet\t,1045877\t,3.0\n")
                 .holds("1034512")
                 .holds("1045877")
                 .line_ends({"\n", "\n"})
                 .reads_only_from("1034512 6.5\n1045877 3.0\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"AFirstRecordWithANameStays",
         [] {
             return Expect("Naam\t,1034512\t,6.5\n1045877 3.0\n")
                 .holds("1034512")
                 .line_ends({"\n", "\n"})
                 .reads_only_from("1034512 6.5\n1045877 3.0\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"OnlyTheHeaderGoesFromACrList",
         [] {
             return Expect("Student\t,Score\r1034512\t,6.5\r1045877\t,3.0\r")
                 .lacks("Student")
                 .holds("1034512")
                 .holds("1045877")
                 .line_ends({"\r", "\r"})
                 .reads_only_from("1034512 6.5\n1045877 3.0\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"EachKeptRowOfACrListIsNamed",
         [] {
             // The module reads it as one line; the fix keeps each row, and its report names each.
             return Expect("1330701\t,7.2\r4502532\t,1e1\r")
                 .holds("4502532\t,1e1")
                 .names(1)
                 .names(2)
                 .says_what_it_did()
                 .failures();
         }},
        {"ThousandsSeparatorsStayInTheNumber",
         [] {
             return Expect(
                        "0001\xE2\x80\xAF"
                        "034\xE2\x80\xAF"
                        "512;6,5\n")
                 .holds(
                     "0001\xE2\x80\xAF"
                     "034\xE2\x80\xAF"
                     "512")
                 .reads_only_from("")
                 .names(1)
                 .says_what_it_did()
                 .failures();
         }},
        {"TheDecimalCommaOfASplitRecordStays",
         [] {
             return Expect("1034512\n7803110,43e-6\n1045877 3,5\n")
                 .holds("7803110,43e-6")
                 .reads_only_from("1045877 3.5\n")
                 .names(2)
                 .says_what_it_did()
                 .failures();
         }},
        {"ADecimalCommaAfterAFieldWaitingForItsScoreStays",
         [] {
             // "768" waits for its score as much as a valid student number: 7803110,43e-6 may be it.
             return Expect("1045877,5\n768\n\n7803110,43e-6\n")
                 .holds("7803110,43e-6")
                 .reads_only_from("1045877 5\n")
                 .names(4)
                 .says_what_it_did()
                 .failures();
         }},
        {"ADecimalCommaAfterRowsOfNumbersPastTheSampleStays",
         [] {
             std::string list;
             for (int i = 0; i < 70; ++i) {
                 list += std::to_string(1000000 + i) + ",5\n";
             }
             return Expect(list + "1034512\n7803110,43e-6\n")
                 .holds("\n7803110,43e-6\n")
                 .names(72)
                 .says_what_it_did()
                 .failures();
         }},
        {"ACommaBetweenAFirstRecordsFieldsSeparates",
         [] {
             // Nothing before it waits for a score: read as one number, the line would be a lone score.
             return Expect("7803110,43e-6\n1045877,5\n")
                 .reads_as("7803110 43e-6\n1045877 5\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"AScoreThatAColumnLeftOutMayJoinAcrossACommaStays",
         [] {
             // "Jan 6,5" may be the name Jan and the score 6,5: the header names no column but the one.
             return Expect("Score\n1038737,Jan 6,5\n1045877,Piet,7\n")
                 .holds("1038737,Jan 6,5")
                 .reads_only_from("1045877 7\n")
                 .names(1)
                 .says_what_it_did()
                 .failures();
         }},
        {"AScoreAfterAnEmptyColumnLeftOutMayHoldADecimalComma",
         [] {
             // ",,5": an empty column and 5, or ,5 with a decimal comma; no header counts the cells.
             return Expect("Score\n1034512,Jansen,,5\n")
                 .holds("1034512,Jansen,,5")
                 .reads_only_from("")
                 .names(1)
                 .says_what_it_did()
                 .failures();
         }},
        {"AScoreWithAZeroWidthSpaceAtItsEdgeMayJoinTheColumnLeftOut",
         [] {
             // The score is 5 once the fix drops the blank at its edge: "6,5" may still be the score.
             return Expect(
                        "Score\n1038737,Jan 6,5\xE2\x80\x8B"
                        "\n1045877,Piet,7\n")
                 .holds("1038737,Jan 6,5")
                 .reads_only_from("1045877 7\n")
                 .names(1)
                 .says_what_it_did()
                 .failures();
         }},
        {"AScoreAfterASemicolonAndACommaMayHoldADecimalComma",
         [] {
             // "Jan;,5": as ",,5", the comma may start the score ,5.
             return Expect("Score\n1038737,Jan;,5\n1045877,Piet,7\n")
                 .holds("1038737,Jan;,5")
                 .reads_only_from("1045877 7\n")
                 .names(1)
                 .says_what_it_did()
                 .failures();
         }},
        {"AHeaderCountsNoRowThatHoldsASemicolonToo",
         [] {
             // "Piet;4,5" may be a name and the score 4,5, written with ';' as the separator.
             return Expect("ID,Name,Score\n1034512,Piet;4,5\n1045877,Jan,7\n")
                 .holds("1034512,Piet;4,5")
                 .reads_only_from("1045877 7\n")
                 .names(1)
                 .says_what_it_did()
                 .failures();
         }},
        {"ACommaAfterANoBreakSpaceBeforeDigitsIsAGuess",
         [] {
             // As "1034512 ,6": the score 6 after a separator, or 0,6 after a blank.
             return Expect("1034512\xC2\xA0,6\n")
                 .holds("1034512\xC2\xA0,6")
                 .reads_only_from("")
                 .names(1)
                 .says_what_it_did()
                 .failures();
         }},
        {"ALoneStudentNumberGetsNoScoreFromTheRowBelow",
         [] {
             // Without its ';', 7105220 would be read with 4.8 as its score: a record no row holds.
             return Expect("7105220;\n\n4.8\n")
                 .holds("7105220;")
                 .reads_only_from("")
                 .names(1)
                 .says_what_it_did()
                 .failures();
         }},
        {"ANoBreakSpaceBeforeACrLeavesTheLineEnd",
         [] {
             return Expect("1034512,1.88\xC2\xA0\r1045877,6.43\r")
                 .line_ends({"\r", "\r"})
                 .reads_as("1034512 1.88\n1045877 6.43\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"AnEmptyCellLeftIsNotCountedAsRemoved",
         [] { return Expect("1034512,,65\n").reads_only_from("").says_what_it_did().failures(); }},
        {"AQuotedDecimalCommaLeftIsNotCountedAsMadeAPoint",
         [] {
             return Expect("\"1034512\",\"6,5\",\"van den Berg, Anne-Marie\"\n")
                 .reads_only_from("1034512 6.5\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"ADecimalCommaBesideANameLeftIsNotCountedAsMadeAPoint",
         [] {
             return Expect("1034512\t6,5\tJansen, Piet\n")
                 .reads_only_from("1034512 6.5\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"AByteOrderMarkAloneIsNoHeaderRow",
         [] {
             Expect e("\xEF\xBB\xBF");
             return e.reads_as("")
                 .lacks("\xEF\xBB\xBF")
                 .says_what_it_did()
                 .reports([](const Changes& c) { return c.byte_order_marks == 1 && c.removed_lines == 0; },
                          "a byte order mark removed, and no line")
                 .failures();
         }},
        {"QuotesInsideANameStay",
         [] {
             // The name's quotes are the cell's: kept with it, or gone with its column.
             return either_kept_or_read("1034512;Piet \"PJ\" Jansen;6,5\n", "Piet \"PJ\" Jansen", "1034512 6.5\n");
         }},
        {"AnEmptyCellBeforeALoneScoreStays",
         [] {
             // The empty cell may be the student number that is missing: the score is no part of the line above.
             return Expect("1034512\n;6.5;\n").reads_only_from("").names(2).says_what_it_did().failures();
         }},
        {"ATitleAndAHeaderWithoutRecordsGo",
         [] {
             // Read at its blanks for the title's sake, "Examen 1" left a 1 that may be a field: the header stayed.
             std::string found;
             for (const char* list : {
                      "Notenliste Mathematik\n\nMatrikelnummer\tVorname\tPr\xC3\xBC"
                      "fung 1\tNote\n",
                      "Notes de math\xC3\xA9matiques\r\n\r\nNum\xC3\xA9ro d'\xC3\xA9tudiant;Nom, pr\xC3\xA9nom;Examen "
                      "1;R\xC3\xA9sultat\r\n",
                      "Notenliste Mathematik\n\nMatrikelnummer, Vorname, Pr\xC3\xBC"
                      "fung 1, Note\n",
                      "Notes de math\xC3\xA9matiques\nNom, pr\xC3\xA9nom,\tNum\xC3\xA9ro d'\xC3\xA9tudiant,\tExamen "
                      "1,\tNote",
                  }) {
                 found +=
                     Expect(list).lacks("Not").lacks("Examen").lacks("fung").reads_as("").says_what_it_did().failures();
             }
             return found;
         }},
        {"AScoreAfterABlankAndASeparatorMakesNoHeader",
         [] {
             // Read at blanks (a list's, or a list fixed once), ";7" and ",7" are a record's score without its number.
             std::string found;
             for (const char* list : {"Jansen ;7\n1061133 8.5\n", "Jansen ,7\n1061133,8.5\n"}) {
                 found += Expect(list)
                              .holds("Jansen ")
                              .holds("7\n")
                              .reads_only_from("1061133 8.5\n")
                              .names(1)
                              .says_what_it_did()
                              .failures();
             }
             return found;
         }},
        {"ATitleAboveTabCommaLinesLeavesThemReadAsWithout",
         [] {
             // Split at its blanks, the title looked as regular as the records: it chose the file's separator.
             return Expect("Notenliste Mathematik\n\nMatrikelnummer\t,Note\n1021591\t,\"9,66\"\n2346430\t,\"8,5\"\n")
                 .lacks("Note")
                 .says_what_it_did()
                 .failures();
         }},
        {"AZeroWidthSpaceInsideAScoreWithATrailingCommaStays",
         [] {
             return Expect(
                        "1111111,\t8,9\n7823896,\t1\xE2\x80\x8B"
                        "0,\n")
                 .holds(
                     "1\xE2\x80\x8B"
                     "0")
                 .reads_only_from("1111111 8.9\n")
                 .names(2)
                 .says_what_it_did()
                 .failures();
         }},
        {"AZeroWidthSpaceBeforeAnExponentStays",
         [] {
             return Expect(
                        "1034512 1\xE2\x80\x8B"
                        "e1\n")
                 .holds(
                     "1\xE2\x80\x8B"
                     "e1")
                 .reads_only_from("")
                 .names(1)
                 .says_what_it_did()
                 .failures();
         }},
        {"CommasBeforeBlanksSeparateBesideAZeroWidthSpaceInAScore",
         [] {
             // The blank leaves its own line in doubt, not which of the file's commas separate.
             return Expect(
                        "1034512, 6,5\n1045877, 3\xE2\x80\x8B"
                        ",5\n")
                 .holds("1034512 6.5\n")
                 .holds(
                     "3\xE2\x80\x8B"
                     ",5")
                 .reads_only_from("1034512 6.5\n")
                 .names(2)
                 .says_what_it_did()
                 .failures();
         }},
        {"CommasBeforeBlanksSeparateBesideATrailingCommaAndABlank",
         [] {
             return Expect("1034512, 6,5\n1045877, 7,\xE2\x80\xAF\n")
                 .holds("1034512 6.5\n")
                 .reads_only_from("1034512 6.5\n1045877 7\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"ATitleAboveAFewRecordsSeparatedByCommaBlankLeavesThemRecords",
         [] {
             return Expect("Notenliste Mathematik\r\rMatrikelnummer, Note\r1468005, 2.25\r2279675, 7.5\r")
                 .lacks("Matrikelnummer")
                 .reads_as("1468005 2.25\n2279675 7.5\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"ARecordRunTogetherAtItsSeparatorIsNoHeader",
         [] {
             // Below the header, no header to a second --fix either, in a list of blanks.
             return Expect("Student,Score\nGID89i512,6.5\n1045877,\t3.0\n")
                 .holds("GID89i512,6.5")
                 .reads_only_from("1045877 3.0\n")
                 .says_what_it_did()
                 .failures();
         }},
        {"AFieldAloneThatDoesNotReadKeepsItsSeparator",
         [] { return Expect("1000000\r\n10000007,1;").holds("10000007,1;").says_what_it_did().failures(); }},
        {"ARowOfSeparatorsAloneGoesAtOnce",
         [] {
             // Kept, it would be a header row to a second --fix, in a list of blanks.
             return Expect(";;\n1045877;;;7,5\n1052209;8\n")
                 .reads_as("1045877 7.5\n1052209 8\n")
                 .line_ends({"\n", "\n", "\n"})
                 .says_what_it_did()
                 .failures();
         }},
    };
    return all;
}

class FixTable : public ::testing::TestWithParam<std::size_t> {};

TEST_P(FixTable, HoldsWhatItMust)
{
    const Row& row = rows()[GetParam()];
    EXPECT_EQ(row.check(), "");
}

INSTANTIATE_TEST_SUITE_P(Rows, FixTable, ::testing::Range<std::size_t>(0, rows().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(rows()[info.param].name);
                         });

}  // namespace
}  // namespace fix_property
