/*
 * Tells from a column's header whether it holds student numbers or scores. Both tests first fold
 * the header to plain lower-case letters, digits and single blanks, then look in it for words from
 * their own list. Those words must be written in the same folded form, or they can never match.
 */
#include "table/header_words.hpp"

#include <array>

namespace gradecheck {
namespace {

// The letter without its accent for Latin-1's accented letters, from U+00C0.
constexpr std::string_view LATIN_1_LETTERS = "aaaaaaaceeeeiiiidnooooo ouuuuy  aaaaaaaceeeeiiiidnooooo ouuuuy y";

char unaccented(unsigned code)
{
    return code >= 0xC0 && code <= 0xFF ? LATIN_1_LETTERS[code - 0xC0] : ' ';
}

// "Numéro d'étudiant" folds to "numero d etudiant", as the apostrophe becomes a blank.
constexpr std::array<std::string_view, 14> STUDENT_NUMBER_WORDS = {
    "studentnummer", "student nummer", "leerlingnummer",    "leerling nummer", "student id",
    "studentid",     "student number", "student nr",        "studentnr",       "matrikelnummer",
    "matrikel nr",   "matrikelnr",     "numero d etudiant", "numero etudiant",
};

// "Prüfung" folds to "prufung", while the spelling with "ue" keeps its e, so both are listed.
constexpr std::array<std::string_view, 17> SCORE_WORDS = {
    "cijfer", "score",    "grade", "note",   "punt",    "resultaat", "result",   "mark",      "toets",
    "test",   "tentamen", "exam",  "examen", "klausur", "prufung",   "pruefung", "bewertung",
};

// Only the start of a word is checked, so "cijfers" matches "cijfer" but "eindcijfer" does not.
bool holds_word_start(const std::string& folded, std::string_view word)
{
    for (std::size_t at = folded.find(word); at != std::string::npos; at = folded.find(word, at + 1)) {
        if (at == 0 || folded[at - 1] == ' ') {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string folded_header(std::string_view header)
{
    std::string folded;
    // Drops a blank at the start or after another blank, so at most one is left at the end.
    const auto add = [&](char c) {
        if (c != ' ' || (!folded.empty() && folded.back() != ' ')) {
            folded += c;
        }
    };
    for (std::size_t i = 0; i < header.size(); ++i) {
        const auto byte = static_cast<unsigned char>(header[i]);
        if (byte >= 'A' && byte <= 'Z') {
            add(static_cast<char>(byte - 'A' + 'a'));
        } else if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            add(static_cast<char>(byte));
        } else if (byte == 0xC3 && i + 1 < header.size()) {
            // UTF-8's two bytes for U+00C0 to U+00FF.
            add(unaccented(0xC0u + (static_cast<unsigned char>(header[++i]) & 0x3Fu)));
        } else if (byte == '\'' || byte >= 0x80) {
            // A single byte from 0xC0 up is read as Windows-1252: 0xE9 gives 'e', as the UTF-8
            // pair 0xC3 0xA9 does above.
            add(byte >= 0xC0 ? unaccented(byte) : ' ');
        } else {
            add(' ');
        }
    }
    while (!folded.empty() && folded.back() == ' ') {
        folded.pop_back();
    }
    return folded;
}

bool names_student_number(std::string_view header)
{
    const std::string folded = folded_header(header);
    for (const std::string_view word : STUDENT_NUMBER_WORDS) {
        if (holds_word_start(folded, word)) {
            return true;
        }
    }
    // These short words must be the whole header: "Nr." folds to "nr" and counts, "number of
    // pages" does not.
    return folded == "id" || folded == "nummer" || folded == "number" || folded == "nr";
}

bool names_score(std::string_view header)
{
    const std::string folded = folded_header(header);
    for (const std::string_view word : SCORE_WORDS) {
        if (holds_word_start(folded, word)) {
            return true;
        }
    }
    // Catches compounds such as "eindcijfer", where the listed word does not start a word.
    return holds_word_start(folded, "eind") || holds_word_start(folded, "final");
}

}  // namespace gradecheck
