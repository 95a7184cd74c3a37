#include "input/encoding.hpp"

#include "input/utf8.hpp"

#include <array>

namespace gradecheck {
namespace {

struct Signature {
    std::string_view bytes;
    std::string_view format;
};

// The start of the files that a list is most often mistaken for.
constexpr std::array<Signature, 13> SIGNATURES = {{
    {"\x89PNG\r\n\x1A\n", "a PNG image"},
    {"PK\x03\x04", "a ZIP archive, as an .xlsx or .ods workbook is"},
    {"PK\x05\x06", "a ZIP archive, as an .xlsx or .ods workbook is"},
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "an old Office document, as an .xls workbook is"},
    {"%PDF-", "a PDF document"},
    {"GIF87a", "a GIF image"},
    {"GIF89a", "a GIF image"},
    {"\xFF\xD8\xFF", "a JPEG image"},
    {"\x1F\x8B", "a gzip archive"},
    {"7z\xBC\xAF\x27\x1C", "a 7-Zip archive"},
    {"Rar!\x1A\x07", "a RAR archive"},
    {"\x7F"
     "ELF",
     "a program"},
    {"SQLite format 3", "an SQLite database"},
}};

// A byte that text holds only by mistake, and that tells a file of another
// format: the C0 controls other than NUL, the blanks and the escape character,
// and DEL. NUL is left out: a run of them is what a text file damaged by a
// crash holds, a field's fault, named as such.
constexpr bool is_binary(unsigned char byte)
{
    return (byte != '\0' && byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\v' && byte != '\f' &&
            byte != '\r' && byte != 0x1B) ||
           byte == 0x7F;
}

// One byte of each two is 0, the other not, as in UTF-16 of the Latin letters,
// digits and punctuation: `zero_at` is the index, 0 or 1, of the zeros.
bool zeros_every_other_byte(std::string_view start, std::size_t zero_at)
{
    const std::size_t pairs = start.size() / 2;
    std::size_t zeros = 0;
    std::size_t other_zeros = 0;
    for (std::size_t i = 0; i < pairs; ++i) {
        zeros += start[2 * i + zero_at] == '\0' ? 1 : 0;
        other_zeros += start[2 * i + 1 - zero_at] == '\0' ? 1 : 0;
    }
    // A few zeros are a field's fault; UTF-16 of a list's line has one a character.
    constexpr std::size_t FEWEST = 4;
    return zeros >= FEWEST && 2 * zeros >= pairs && 8 * other_zeros <= zeros;
}

// Whether `text` is UTF-8 without a NUL, but for a character cut at its end.
bool is_utf8_text(std::string_view text)
{
    while (!text.empty()) {
        if (text.front() == '\0') {
            return false;
        }
        const std::size_t length = utf8::decode(text).length;
        if (length == 0) {
            return text.size() < 4 && static_cast<unsigned char>(text.front()) >= 0xC2;
        }
        text.remove_prefix(length);
    }
    return true;
}

}  // namespace

EncodingFound encoding_of(std::string_view start)
{
    start = start.substr(0, ENCODING_SAMPLE);
    // UTF-16's mark, unless what follows it is UTF-8 text, as no UTF-16 of a list is: two stray bytes.
    const bool mark_of_utf16 = start.size() >= 2 && !is_utf8_text(start.substr(2));
    if (start.starts_with("\xFF\xFE") && mark_of_utf16) {
        return {Encoding::utf16_le, {}};
    }
    if (start.starts_with("\xFE\xFF") && mark_of_utf16) {
        return {Encoding::utf16_be, {}};
    }
    for (const Signature& signature : SIGNATURES) {
        if (start.starts_with(signature.bytes)) {
            return {Encoding::not_text, signature.format};
        }
    }
    if (zeros_every_other_byte(start, 1)) {
        return {Encoding::utf16_le, {}};
    }
    if (zeros_every_other_byte(start, 0)) {
        return {Encoding::utf16_be, {}};
    }
    // Random bytes are about one in nine of them binary; text, almost none.
    constexpr std::size_t FEWEST = 8;
    std::size_t binary = 0;
    for (const char c : start) {
        binary += is_binary(static_cast<unsigned char>(c)) ? 1 : 0;
    }
    if (binary >= FEWEST && 16 * binary >= start.size()) {
        return {Encoding::not_text, {}};
    }
    return {Encoding::utf8, {}};
}

}  // namespace gradecheck
