// gradecheck --fix: read back with the module, a fixed export holds exactly
// the records its writer meant; what has no certain correction is left as it
// is, byte for byte.

#include "report/in_memory.hpp"

#include "grades/list_reading.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Read {
    grades::ReadOutcome outcome;
    std::array<float, grades::MAX_GRADES> scores{};
    std::array<std::int32_t, grades::MAX_GRADES> student_numbers{};
};

Read read(const std::string& bytes)
{
    Read list;
    list.outcome = grades::read_grade_bytes(bytes, list.scores, list.student_numbers);
    return list;
}

struct Export {
    const char* name;
    std::string bytes;
    std::string meant;  // the same records as a list file writes them
};

const std::vector<Export>& exports()
{
    static const std::vector<Export> all = {
        {"semicolons, a header, decimal commas and CR LF, after a byte order mark",
         "\xEF\xBB\xBFStudentnummer;Cijfer\r\n1034512;6,5\r\n1045877;3,0\r\n1052209;10\r\n",
         "1034512 6.5\n1045877 3.0\n1052209 10\n"},
        {"commas, a header and quoted scores with decimal commas",
         "\"Student\",\"Score\"\n\"1034512\",\"6,5\"\n\"1045877\",\"0,25\"\n", "1034512 6.5\n1045877 0.25\n"},
        {"commas with points", "1034512,6.5\n1045877,3.25\n", "1034512 6.5\n1045877 3.25\n"},
        {"tabs and commas", "1034512,\t6.5\n1045877 ,\t7e-1\n", "1034512 6.5\n1045877 7e-1\n"},
        {"separators with blanks, empty columns at the end", "1034512 ; 6,5 ;;\n1045877;9,75;\n",
         "1034512 6.5\n1045877 9.75\n"},
        {"quoted fields separated by blanks", "\"1034512\" \"6.5\"\n\"1045877\"\t\"8\"\n", "1034512 6.5\n1045877 8\n"},
        {"foreign blanks between fields",
         "1034512\xC2\xA0"
         "6.5\n1045877\xE2\x80\xAF"
         "3.0\n1052209 4.8\xE2\x80\x8B\n",
         "1034512 6.5\n1045877 3.0\n1052209 4.8\n"},
        {"foreign blanks between numbers that do not make one",
         "1034512 6.5\xC2\xA0"
         "1045877 3\xC2\xA0"
         "1052209\xC2\xA0+4.8\n1061133\xC2\xA0"
         "100e-1\n",
         "1034512 6.5 1045877 3 1052209 +4.8\n1061133 100e-1\n"},
        {"decimal commas in a list of blanks", "1034512 6,5\n  1045877\t3,0  1052209 4,75\n",
         "1034512 6.5\n1045877 3.0\n1052209 4.75\n"},
        {"Excel's separator line, then a header with a number in a cell",
         "sep=;\r\nStudent ID;Toets 2\r\n1034512;6,5\r\n", "1034512 6.5\n"},
        {"Excel's separator line naming a tab", "sep=\t\nStudent\tScore\n1034512\t6.5\n", "1034512 6.5\n"},
        {"a header with numbers in its cells, separated by commas", "Student ID,Toets 2\n1034512,6.5\n",
         "1034512 6.5\n"},
        {"a header after an empty line, with a byte order mark", "\n\xEF\xBB\xBFStudent;Score\n1034512;6,5\n",
         "1034512 6.5\n"},
        {"a header with numbers in its cells, separated by tabs", "Student ID\tToets 2\n1034512\t6.5\n",
         "1034512 6.5\n"},
        // Each separating comma before a blank, the decimal comma before a digit: which is which is certain.
        {"empty columns beside a record", "1034512;;6,5;;\n1045877;;;7,5\n", "1034512 6.5\n1045877 7.5\n"},
        {"commas and blanks, with decimal commas", "1034512, 6,5\n1045877,\t7,0, 1052209, 4,75\n",
         "1034512 6.5\n1045877 7.0 1052209 4.75\n"},
    };
    return all;
}

TEST(ListFixing, AFixedExportHoldsTheRecordsItsWriterMeant)
{
    for (const Export& e : exports()) {
        SCOPED_TRACE(e.name);
        const Read fixed = read(gradecheck::fixed_list(e.bytes));
        const Read meant = read(e.meant);
        ASSERT_EQ(meant.outcome.status, grades::ReadStatus::read_through);
        ASSERT_EQ(fixed.outcome.status, grades::ReadStatus::read_through);
        ASSERT_EQ(fixed.outcome.records_stored, meant.outcome.records_stored);
        for (std::size_t i = 0; i < static_cast<std::size_t>(meant.outcome.records_stored); ++i) {
            EXPECT_EQ(fixed.student_numbers[i], meant.student_numbers[i]) << "record " << i + 1;
            EXPECT_EQ(std::memcmp(&fixed.scores[i], &meant.scores[i], sizeof(float)), 0) << "record " << i + 1;
        }
    }
}

TEST(ListFixing, LineEndsStayAsTheyAre)
{
    EXPECT_EQ(gradecheck::fixed_list("1034512;6,5\r\n1045877;3,0\n1052209;4,8"),
              "1034512 6.5\r\n1045877 3.0\n1052209 4.8");
}

TEST(ListFixing, BlanksBetweenFieldsStayAndSeparatorsBecomeOneBlank)
{
    EXPECT_EQ(gradecheck::fixed_list("  1034512\t\t6,5 \n1045877 ;\t3,0\n"), "  1034512\t\t6.5 \n1045877 3.0\n");
}

TEST(ListFixing, WhatNeedsAGuessStaysByteForByte)
{
    const std::vector<std::string> unfixable = {
        "",
        "1034512 6.5\n1045877 3.0\n",  // nothing to fix
        "1034512 6.5\n1045877\n1052209 4.8\n",  // a missing score
        "999999 6.5\n",  // a student number below the minimum
        "1034512 55\n",  // a score above ten: 5.5, or 55 of 100?
        "1034512 6.5\n1034512 7\n",  // a duplicate
        "1034512 10,5\n",  // a decimal comma whose score would still be out of range
        "1034512 7,5x\n",  // a decimal comma in what is no number
        "1000,001 7.5\n",  // a comma in a student number
        "1034512\n6,5\n",  // a decimal comma in a record split over two lines
        "1034512 6,5 1045877\n",  // a decimal comma on a line whose fields do not pair
        "1034512 ,5\n",  // a comma before a score: a separator, or 0,5?
        "1034512;;6,5;7\n",  // an empty cell beside three fields: which one is missing?
        "1034512;;6,5;1045877;7\n",  // or beside two records: is it an empty column, or two fields missing?
        "1034512,6,5\n1045877, 7,0,\n",  // commas that separate and a decimal comma: 6.5, or 6 and 5?
        "\"1034512\",\"6\",\"5\"\n",  // quoted apart: the score 6,5 cut at its comma, or 6 and an extra field?
        "1034512,6, 5\n",  // a blank after only one of them
        // Commas as separators where a decimal comma may be one of them: splitting there makes other numbers.
        "1034,512, 6,5\n",  // 1034 512 6 5?
        "6,5, 1034512\n",  // 6 5 1034512?
        "1 2 3 4 5 6 7 8 9 1,5\n",  // a line of more fields than a spreadsheet record has
        // Blanks inside a number: a blank there would split it into other numbers.
        "1\xC2\xA0"
        "034\xC2\xA0"
        "512 6.5\n",  // thousands separators
        "1034512 1\xE2\x80\xAF"
        "000,5\n",  // a narrow one, before a decimal comma
        "1034512 6\xE2\x80\x8B.5\n",  // a zero-width space before the point
        "1034512 6\xC2\xA0.5\n",  // a no-break space before the point
        "1034512 6,\xC2\xA0"
        "5\n",  // and after a decimal comma
        "1034512 -\xC2\xA0"
        "5\n",  // after a sign
        "1034512 6\xE2\x81\xA0"
        "5\n",  // a word joiner between digits
        // UTF-16, with its byte order mark or without: converting it is the user's choice.
        std::string("\xFF\xFE"
                    "1\0;\0"
                    "6\0,\0"
                    "5\0\r\0\n\0",
                    16),
        std::string("\xFE\xFF\0"
                    "1\0;\0"
                    "6\0,\0"
                    "5\0\r\0\n",
                    16),
        std::string("1\0;\0"
                    "6\0,\0"
                    "5\0\n\0",
                    12),
        std::string("\n\0"
                    "1\0;\0"
                    "6\0,\0"
                    "5\0\n\0",
                    14),
        " \t\r\n\n",
        "Student\t7.5\n1034512\t6.5\n",  // a tab-separated cell that is a number: no header
        // A byte order mark where two files were joined, before what is no student number without it.
        "1034512 6.5\n\xEF\xBB\xBF"
        "x034512 3.0\n",
    };
    for (const std::string& bytes : unfixable) {
        EXPECT_EQ(gradecheck::fixed_list(bytes), bytes) << bytes;
    }
}

TEST(ListFixing, ABlankInsideANumberStaysWhileTheLineIsFixed)
{
    EXPECT_EQ(gradecheck::fixed_list("1\xC2\xA0"
                                     "034\xC2\xA0"
                                     "512;6,5\n"),
              "1\xC2\xA0"
              "034\xC2\xA0"
              "512 6.5\n");
}

TEST(ListFixing, FixingAFixedListChangesNothing)
{
    std::vector<std::string> lists = {
        "1045877;7,\n",  // without its ';', the comma reads as a separator
        "1034512;6,5\n1034511,6.5\n",  // a comma that the file's ';' made no separator
        "Student;Score\nNaam;Cijfer\n1034512;6,5\n",  // two header rows
        "\x1E\n\x9A\n",  // a header row, and a line that is one without it
        "1034512 6.5\n" + std::string(21, '"') + "\n1034512 \"\"6.5\"\"\n",  // quotes in quotes
        "1\xC2\xA0"
        "034\xC2\xA0"
        "512;6,5\n",
        // Without the header, a byte order mark on line 2 starts the file.
        "Student Score\n\xEF\xBB\xBF"
        "x034512 3.0\n",
    };
    for (const Export& e : exports()) {
        lists.push_back(e.bytes);
    }
    for (const std::string& list : lists) {
        const std::string fixed = gradecheck::fixed_list(list);
        EXPECT_EQ(gradecheck::fixed_list(fixed), fixed) << list;
    }
}

TEST(ListFixing, OnlyQuotesTellADecimalCommaFromASeparator)
{
    EXPECT_EQ(gradecheck::fixed_list("1034512,7\n1045877,6,5\n"), "1034512 7\n1045877,6,5\n");
    // Quoted apart, 6 and 5 are two cells: the score 6,5 cut at its comma, or a score and an extra field?
    EXPECT_EQ(gradecheck::fixed_list("\"1034512\",\"7\"\n\"1045877\",\"6\",\"5\"\n"),
              "1034512 7\n\"1045877\",\"6\",\"5\"\n");
}

TEST(ListFixing, AHeaderRowGoesWithItsLineEnd)
{
    EXPECT_EQ(gradecheck::fixed_list("Student Score\r\n1034512 6.5\r\n"), "1034512 6.5\r\n");
}

// A header removed that was a record loses a student: a run of 5 digits may be a mistyped ID.
TEST(ListFixing, ALineThatMayBeAMistypedRecordIsNoHeader)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"'1034512;'6,5\n'1045877;'7,5\n", "'1034512 '6,5\n'1045877 '7,5\n"},  // Excel's text cells
        {"s1034512;\ns1045877;\ns1061133;6,5\n", "s1034512\ns1045877\ns1061133 6.5\n"},
        {"O034512;zes\n1045877;7,5\n", "O034512 zes\n1045877 7.5\n"},
        {"O034512 zes\n1045877 7,5\n", "O034512 zes\n1045877 7.5\n"},
        {"Toets 2024;Cijfer\n1034512;6,5\n", "1034512 6.5\n"},  // a year is no ID
    };
    for (const auto& [list, fixed] : cases) {
        EXPECT_EQ(gradecheck::fixed_list(list), fixed) << list;
    }
}

TEST(ListFixing, OnlyTheFirstLineIsAHeader)
{
    const std::string later = "1034512 6.5\nStudent Score\n";
    EXPECT_EQ(gradecheck::fixed_list(later), later);
}

TEST(ListFixing, AByteOrderMarkPastTheStartIsAZeroWidthBlank)
{
    EXPECT_EQ(gradecheck::fixed_list("1034512 6.5\n\xEF\xBB\xBF"
                                     "1045877 3.0\n"),
              "1034512 6.5\n1045877 3.0\n");
    EXPECT_EQ(gradecheck::fixed_list("\n\xEF\xBB\xBF"
                                     "1034512;6,5\n"),
              "\n1034512 6.5\n");
}

}  // namespace
