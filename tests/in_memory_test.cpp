// gradecheck for the browser page: the document of bytes held in memory is
// the one of the same bytes in a file, the fixed list is the same whatever
// pieces the fixer is given, and the page's one check gives where each mark
// goes, and the fixed list only when there is something to fix.

#include "report/in_memory.hpp"
#include "check/list_report.hpp"
#include "fix/fixer.hpp"
#include "report/reports.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const std::string EXPORT =
    "\xEF\xBB\xBFStudent;Score\r\n1034512;6,5\r\n1045877;\"3,0\"\r\n1052209;55\r\n1061133;\r\n1034512 7,5\r\n"
    "1067420\xC2\xA0"
    "8\r\n";

TEST(InMemory, TheDocumentIsTheOneOfTheSameBytesInAFile)
{
    const std::filesystem::path file = std::filesystem::temp_directory_path() / "gradecheck_in_memory.dat";
    std::ofstream(file, std::ios::binary) << EXPORT;
    const std::string name = file.string();
    const std::string from_file = std::string(gradecheck::JSON_DOCUMENT_START) +
                                  gradecheck::json_entry(gradecheck::check_list_file(name.c_str()), true) +
                                  std::string(gradecheck::JSON_DOCUMENT_END);
    std::filesystem::remove(file);
    EXPECT_EQ(gradecheck::json_document(name, EXPORT), from_file);
}

TEST(InMemory, TheFixedListIsTheSameInPiecesOfAnySize)
{
    const std::string whole = gradecheck::fixed_list(EXPORT);
    ASSERT_NE(whole, EXPORT);
    for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64}}) {
        EXPECT_EQ(gradecheck::fixed_bytes(EXPORT, nullptr, {}, size), whole) << "pieces of " << size;
    }
}

// The marks of a file's problems, as the page's one check places them.
std::string marks_of(std::string_view bytes)
{
    const std::string places = gradecheck::page_check("list.dat", bytes).places;
    return places.substr(0, places.find(", \"by_hand\""));
}

TEST(PageCheck, MarksCountColumnsAfterEachLinesByteOrderMark)
{
    struct Case {
        std::string_view bytes;
        std::string_view marks;
    };
    const Case cases[] = {
        // Line 2's columns count after its mark: "55" is bytes 11 to 13, not "77".
        {"1034512 6.5\n\xEF\xBB\xBF"
         "1045877 55\n",
         R"({"marks": [[{"line": 2, "from": 3, "to": 4}], [{"line": 2, "from": 11, "to": 13}]])"},
        {"\xEF\xBB\xBF"
         "1034512 6,5\n",
         R"({"marks": [[{"line": 1, "from": 3, "to": 4}], [{"line": 1, "from": 11, "to": 14}]])"},
        // A mark ends where the line is shown to end, before a CR LF.
        {"1034512 6.5\r\n1045877\r\n", R"({"marks": [[{"line": 2, "from": 0, "to": 7}]])"},
        // A problem of the whole file has no mark.
        {"", R"({"marks": [[{"line": 1, "from": 0, "to": 0}]])"},
        // A repeated fault is marked on each of its lines, after its first.
        {"1034512;6.5\n1045877;3.0\n",
         R"({"marks": [[{"line": 1, "from": 7, "to": 8}, {"line": 2, "from": 7, "to": 8}]])"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(marks_of(c.bytes), c.marks) << c.bytes;
    }
}

TEST(PageCheck, MarksAFileInUtf16InTheTextItShows)
{
    std::string bytes = "\xFF\xFE";  // UTF-16LE, each ASCII byte followed by a 0 byte
    for (const char c : std::string_view("1034512;6,5\n")) {
        bytes += c;
        bytes += '\0';
    }
    const gradecheck::PageCheck page = gradecheck::page_check("list.txt", bytes);
    EXPECT_EQ(page.text, "1034512;6,5\n");
    EXPECT_EQ(marks_of(bytes), R"({"marks": [[{"line": 1, "from": 0, "to": 1}], [{"line": 1, "from": 7, "to": 8}], )"
                               R"([{"line": 1, "from": 8, "to": 11}]])");
    EXPECT_EQ(gradecheck::page_check("list.txt", "1034512;6,5\n").text, "") << "the bytes are the text";
}

TEST(PageCheck, GivesTheFixedListOnlyWhenItChangesTheFile)
{
    const gradecheck::PageCheck clean = gradecheck::page_check("list.dat", "1034512 6.5\n");
    EXPECT_FALSE(clean.fixes);
    EXPECT_EQ(clean.fixed_document, "");
    EXPECT_TRUE(clean.places.ends_with(R"("by_hand": null})")) << clean.places;
    // An error that the fix cannot correct: fixing copies the file.
    EXPECT_FALSE(gradecheck::page_check("list.dat", "1034512 55\n").fixes);
    // A file that is no text, for which --fix writes nothing: no empty list either.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    EXPECT_FALSE(gradecheck::page_check("picture.csv", png).fixes);

    const gradecheck::PageCheck fixed = gradecheck::page_check("export.csv", EXPORT);
    ASSERT_TRUE(fixed.fixes);
    EXPECT_EQ(fixed.document, gradecheck::json_document("export.csv", EXPORT));
    EXPECT_EQ(fixed.fixed, gradecheck::fixed_list(EXPORT));
    EXPECT_EQ(fixed.changes, gradecheck::fixed_list_changes(EXPORT));
    EXPECT_TRUE(fixed.fixed_document.find(R"({"file": "export-fixed.csv", "fixed_from": "export.csv")") !=
                std::string::npos)
        << fixed.fixed_document;
}

TEST(PageCheck, ReadsTheColumnsItIsGiven)
{
    const std::string file = "Nummer;Toets 1;Toets 2\n1034512;6,5;7\n";
    EXPECT_EQ(gradecheck::page_check("tests.csv", file).fixed, "1034512;6,5;7\n")
        << "which column holds the scores is a guess";
    const gradecheck::PageCheck page = gradecheck::page_check("tests.csv", file, "1,Toets 2");
    ASSERT_TRUE(page.fixes);
    EXPECT_EQ(page.fixed, "1034512 7\n");
    EXPECT_EQ(page.fixed, gradecheck::fixed_list(file, "1,Toets 2"));
    EXPECT_EQ(page.changes, gradecheck::fixed_list_changes(file, "1,Toets 2"));
    EXPECT_EQ(page.document, gradecheck::json_document("tests.csv", file, "1,Toets 2"));
    EXPECT_NE(page.document, gradecheck::json_document("tests.csv", file));
    EXPECT_TRUE(page.fixed_document.find(R"("errors": 0, "warnings": 0)") != std::string::npos) << page.fixed_document;
}

TEST(PageCheck, NamesForEachProblemLeftTheLineOfTheFileItCameFrom)
{
    // Fixed, the separator line and the header row go and the lines move up:
    // the fixed list's problems are on its lines 2 and 3, the file's 4 and 5.
    const std::string file = "sep=;\nStudent;Score\n1034512;6,5\n1045877;55\n1052209\n";
    const gradecheck::PageCheck page = gradecheck::page_check("export.csv", file);
    ASSERT_TRUE(page.fixes);
    ASSERT_EQ(page.fixed, "1034512 6.5\n1045877 55\n1052209\n");
    const std::string by_hand = page.places.substr(page.places.find("\"by_hand\""));
    const std::string document = page.document;
    const auto index_of = [&](std::string_view code) {
        std::size_t index = 0;
        for (std::size_t at = document.find("\"code\": "); at < document.find("\"code\": \"" + std::string(code));
             at = document.find("\"code\": ", at + 1)) {
            ++index;
        }
        return index;
    };
    EXPECT_EQ(by_hand, R"("by_hand": [{"line": 4, "problem": )" + std::to_string(index_of("out-of-range")) +
                           R"(}, {"line": 5, "problem": )" + std::to_string(index_of("missing-score")) + "}]}")
        << page.document;
}

TEST(PageCheck, NamesTheFixedListSoThatASpreadsheetOpensIt)
{
    struct Case {
        std::string_view name;
        std::string_view fixed;
    };
    const Case cases[] = {
        {"export.csv", "export-fixed.csv"},   {"lijst1.dat", "lijst1-fixed.dat"},
        {"list.v2.txt", "list.v2-fixed.txt"}, {"lijst", "lijst-fixed.txt"},
        {".hidden", ".hidden-fixed.txt"},     {"map.d/lijst", "map.d/lijst-fixed.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gradecheck::fixed_list_name(c.name), c.fixed) << c.name;
    }
}

}  // namespace
