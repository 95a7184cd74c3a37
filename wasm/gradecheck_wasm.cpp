// The entries that the browser page calls. The page copies a file's name and
// bytes into memory it takes with malloc, calls an entry, reads the result
// through gradecheck_result_data and gradecheck_result_size, then hands it
// back to gradecheck_result_free.

#include "in_memory.hpp"
#include "list_report.hpp"
#include "reports.hpp"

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
