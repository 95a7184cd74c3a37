// gradecheck for the browser page: the document of bytes held in memory is
// the one of the same bytes in a file, and the fixed list is the same
// whatever pieces the fixer is given.

#include "report/in_memory.hpp"
#include "check/list_report.hpp"
#include "fix/list_fixing.hpp"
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
        gradecheck::ListFixer fixer;
        std::string pieces;
        for (std::size_t at = 0; at < EXPORT.size(); at += size) {
            fixer.feed(std::string_view(EXPORT).substr(at, size), pieces);
        }
        fixer.finish(pieces);
        EXPECT_EQ(pieces, whole) << "pieces of " << size;
    }
}

}  // namespace
