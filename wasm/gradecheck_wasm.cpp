// The entries that the browser page calls. The page copies a file's name and
// bytes into memory it takes with malloc, calls an entry, reads the result's
// parts through gradecheck_part_data and gradecheck_part_size, then hands it
// back to gradecheck_page_free or gradecheck_shown_free.

#include "report/in_memory.hpp"
#include "report/source_display.hpp"

#include <emscripten/em_macros.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace {

// Starts an escaped character in what gradecheck_shown gives; no byte shown
// as itself is a NUL.
constexpr char ESCAPE_START = '\0';

// The parts of a page check, by the number the page asks for.
enum Part : int { DOCUMENT, PLACES, FIXED, FIXED_DOCUMENT, CHANGES, TEXT };

const std::string* part_of(const gradecheck::PageCheck& page, int part)
{
    switch (part) {
    case DOCUMENT:
        return &page.document;
    case PLACES:
        return &page.places;
    case FIXED:
        return &page.fixed;
    case FIXED_DOCUMENT:
        return &page.fixed_document;
    case CHANGES:
        return &page.changes;
    case TEXT:
        return &page.text;
    default:
        return nullptr;
    }
}

}  // namespace

extern "C" {

// The one check of a file named NAME, `name_size` bytes at `name`, that holds
// the `size` bytes at `bytes`, read with the columns that the `columns_size`
// bytes at `columns` name as --columns does (none: those the check finds):
// what gradecheck::page_check gives.
EMSCRIPTEN_KEEPALIVE gradecheck::PageCheck* gradecheck_page_check(const char* name, std::size_t name_size,
                                                                  const char* bytes, std::size_t size,
                                                                  const char* columns, std::size_t columns_size)
{
    return new gradecheck::PageCheck(gradecheck::page_check({name, name_size}, {bytes, size}, {columns, columns_size}));
}

EMSCRIPTEN_KEEPALIVE bool gradecheck_page_fixes(const gradecheck::PageCheck* page)
{
    return page->fixes;
}

// A part of the check (Part): its bytes, and how many; none for another number.
EMSCRIPTEN_KEEPALIVE const char* gradecheck_part_data(const gradecheck::PageCheck* page, int part)
{
    const std::string* text = part_of(*page, part);
    return text == nullptr ? nullptr : text->data();
}

EMSCRIPTEN_KEEPALIVE std::size_t gradecheck_part_size(const gradecheck::PageCheck* page, int part)
{
    const std::string* text = part_of(*page, part);
    return text == nullptr ? 0 : text->size();
}

EMSCRIPTEN_KEEPALIVE void gradecheck_page_free(gradecheck::PageCheck* page)
{
    delete page;
}

// The `size` bytes at `bytes` as gradecheck's source lines show them: each
// character shown as itself is copied; each escaped one is ESCAPE_START, a
// byte holding how many bytes it shows (1 to 4), and its escape, <XX> or
// <U+XXXX>. A tab is copied. For a line (`is_line`: its bytes before its line
// feed), a carriage return that ends it is its line end, and is not shown.
EMSCRIPTEN_KEEPALIVE std::string* gradecheck_shown(const char* bytes, std::size_t size, bool is_line)
{
    std::string_view text(bytes, size);
    if (is_line && text.ends_with('\r')) {
        text.remove_suffix(1);
    }
    auto* shown = new std::string;
    while (!text.empty()) {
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

EMSCRIPTEN_KEEPALIVE const char* gradecheck_shown_data(const std::string* shown)
{
    return shown->data();
}

EMSCRIPTEN_KEEPALIVE std::size_t gradecheck_shown_size(const std::string* shown)
{
    return shown->size();
}

EMSCRIPTEN_KEEPALIVE void gradecheck_shown_free(std::string* shown)
{
    delete shown;
}

}  // extern "C"
