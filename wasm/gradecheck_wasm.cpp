// The entries that the browser page calls. The page copies a file's name and
// bytes into memory it takes with malloc, calls an entry, reads the result
// through gradecheck_result_data and gradecheck_result_size, then hands it
// back to gradecheck_result_free.

#include "check/list_report.hpp"
#include "report/in_memory.hpp"
#include "report/reports.hpp"
#include "report/source_display.hpp"

#include <emscripten/em_macros.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// The lines of `text` that start with `prefix`, each with its line end.
std::string lines_starting_with(std::string_view text, std::string_view prefix)
{
    std::string lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::size_t length = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view line = text.substr(0, length);
        if (line.starts_with(prefix)) {
            lines += line;
        }
        text.remove_prefix(length);
    }
    return lines;
}

// Starts an escaped character in what gradecheck_shown gives; no byte shown
// as itself is a NUL.
constexpr char ESCAPE_START = '\0';

}  // namespace

extern "C" {

// The document that `gradecheck --json NAME` writes for a file named NAME,
// `name_size` bytes at `name`, that holds the `size` bytes at `bytes`.
EMSCRIPTEN_KEEPALIVE std::string* gradecheck_json(const char* name, std::size_t name_size, const char* bytes,
                                                  std::size_t size)
{
    return new std::string(gradecheck::json_document({name, name_size}, {bytes, size}));
}

// The lines that `gradecheck NAME` prints for that file after its problems:
// how many were not shown, how many errors and warnings, and what the module
// reads. Each starts with NAME and a colon; the histogram's lines do not.
EMSCRIPTEN_KEEPALIVE std::string* gradecheck_summary(const char* name, std::size_t name_size, const char* bytes,
                                                     std::size_t size)
{
    gradecheck::FileReport report = gradecheck::check_list_bytes({name, name_size}, {bytes, size});
    report.problems.clear();
    return new std::string(lines_starting_with(gradecheck::text_report(report, {}), report.file + ": "));
}

// The list that `gradecheck --fix` writes for the `size` bytes at `bytes`.
EMSCRIPTEN_KEEPALIVE std::string* gradecheck_fixed(const char* bytes, std::size_t size)
{
    return new std::string(gradecheck::fixed_list({bytes, size}));
}

// What `gradecheck --fix` says it changed in those bytes, empty for nothing.
EMSCRIPTEN_KEEPALIVE std::string* gradecheck_fix_changes(const char* bytes, std::size_t size)
{
    return new std::string(gradecheck::fixed_list_changes({bytes, size}));
}

// The `size` bytes at `bytes` as gradecheck's source lines show them: each
// character shown as itself is copied; each escaped one is ESCAPE_START, a
// byte holding how many bytes it shows (1 to 4), and its escape, <XX> or
// <U+XXXX>. A tab is copied.
EMSCRIPTEN_KEEPALIVE std::string* gradecheck_shown(const char* bytes, std::size_t size)
{
    auto* shown = new std::string;
    for (std::string_view text(bytes, size); !text.empty();) {
        const gradecheck::ShownCharacter piece = gradecheck::shown_character(text);
        if (piece.escaped) {
            *shown += ESCAPE_START;
            *shown += static_cast<char>(piece.bytes);
        }
        *shown += piece.text;
        text.remove_prefix(piece.bytes);
    }
    return shown;
}

EMSCRIPTEN_KEEPALIVE const char* gradecheck_result_data(const std::string* result)
{
    return result->data();
}

EMSCRIPTEN_KEEPALIVE std::size_t gradecheck_result_size(const std::string* result)
{
    return result->size();
}

EMSCRIPTEN_KEEPALIVE void gradecheck_result_free(std::string* result)
{
    delete result;
}

}  // extern "C"
