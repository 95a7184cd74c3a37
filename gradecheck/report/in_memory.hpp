#pragma once

#include <string>
#include <string_view>

// gradecheck for a list held in memory, for a caller that has neither files
// nor streams: the browser page, through the WebAssembly build.
namespace gradecheck {

// Each call takes `columns` as --columns takes ID,SCORE ("1,5",
// "Studentnummer,Eindcijfer"): the two columns of a table to read; empty for
// those the check finds.

// The document that `gradecheck --json NAME` writes for a file named
// `file_name` that holds `bytes`.
std::string json_document(std::string_view file_name, std::string_view bytes, std::string_view columns = {});

// The bytes that `gradecheck --fix` writes for a file that holds `bytes`: the
// same bytes when nothing in it has one certain correction. What stays to fix
// by hand is the fixed list's own document.
std::string fixed_list(std::string_view bytes, std::string_view columns = {});

// What `gradecheck --fix` says it changed in a file that holds `bytes`, after
// "wrote FILE.fixed: " ("header row removed, 4 decimal commas made points");
// empty when nothing has one certain correction.
std::string fixed_list_changes(std::string_view bytes, std::string_view columns = {});

// The name the page saves a fixed list under, one that a spreadsheet opens as
// well as selftest: "-fixed" before the extension (export-fixed.csv,
// lijst1-fixed.dat), or "-fixed.txt" after a name without one.
std::string fixed_list_name(std::string_view file_name);

// Everything the page shows of a file, from one check of it.
struct PageCheck {
    std::string document;  // as json_document
    // JSON: {"marks": [...], "by_hand": [...] or null}. "marks" has, for each
    // problem of the document in its order, where its marks go in the file's
    // lines, its own place and then those of its repeats ("repeated_at"):
    // [{"line": L, "from": F, "to": T}, ...], bytes F to T (not
    // included) counted from the line's first byte, a byte order mark
    // included, clipped to the line as it is shown (without its line end);
    // none for a problem of the whole file. "by_hand" has, for each problem of
    // fixed_document, {"line": L, "problem": I}: the line of the file that its
    // line was fixed from, and the file's problem there (of the same code,
    // else the first), by its index in the document (null for none).
    std::string places;
    // The file's text, where it is not its bytes: re-encoded in UTF-8 from
    // UTF-16. The marks' lines and bytes are then this text's, which the page shows.
    std::string text;
    bool fixes = false;  // the fix changes the file; then:
    std::string fixed;  // the fixed list, as fixed_list
    std::string fixed_document;  // its document, as `gradecheck --fix --json` writes it, under fixed_list_name
    std::string changes;  // as fixed_list_changes
};

PageCheck page_check(std::string_view file_name, std::string_view bytes, std::string_view columns = {});

}  // namespace gradecheck
