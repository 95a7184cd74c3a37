/*
 * Converts between UTF-8 bytes and code points, and sorts code points into blanks and invisible
 * characters. decode gives length 0 for a malformed sequence, so its caller has to step over such
 * bytes itself, while encode checks nothing. The classifiers nest: a zero-width blank is also a
 * foreign blank, and a foreign blank is also invisible.
 */
#include "input/utf8.hpp"

#include <array>
#include <cstdint>

namespace gradecheck::utf8 {

Decoded decode(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t code_point = 0;
    // C0 and C1 could start only overlong forms, and F5 and up only values above U+10FFFF, so no
    // branch takes them.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code_point = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code_point = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code_point = lead & 0x07u;
    } else {
        return {};
    }
    if (text.size() < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return {};
        }
        // For E2 82 AC the value grows from 0x2 to 0x82 to 0x20AC.
        code_point = (code_point << 6) | (byte(i) & 0x3Fu);
    }
    // Indexed by length, to refuse overlong forms: E0 80 80 passes the loop with value 0, which is
    // below 0x800.
    constexpr std::array<char32_t, 5> SMALLEST = {0, 0, 0x80, 0x800, 0x10000};
    const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
    if (code_point < SMALLEST[length] || surrogate || code_point > 0x10FFFF) {
        return {};
    }
    return {code_point, length};
}

std::string encode(char32_t c)
{
    const auto byte = [](char32_t value) { return static_cast<char>(value); };
    if (c < 0x80) {
        return {byte(c)};
    }
    if (c < 0x800) {
        return {byte(0xC0 | (c >> 6)), byte(0x80 | (c & 0x3F))};
    }
    if (c < 0x10000) {
        return {byte(0xE0 | (c >> 12)), byte(0x80 | ((c >> 6) & 0x3F)), byte(0x80 | (c & 0x3F))};
    }
    return {byte(0xF0 | (c >> 18)), byte(0x80 | ((c >> 12) & 0x3F)), byte(0x80 | ((c >> 6) & 0x3F)),
            byte(0x80 | (c & 0x3F))};
}

std::string hex_digits(std::uint32_t value, int digits, bool upper)
{
    const char* const digit_set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string text;
    // With 4 digits the shifts are 12, 8, 4 and 0, so 0xAD becomes "00AD". More than 8 digits
    // would shift by the value's full width, which is undefined.
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        text += digit_set[(value >> shift) & 0xFu];
    }
    return text;
}

bool is_foreign_blank(char32_t c)
{
    return c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x2060 ||
           c == 0x3000 || c == 0xFEFF;
}

bool is_zero_width(char32_t c)
{
    return c == 0x200B || c == 0x2060 || c == 0xFEFF;
}

bool is_invisible(char32_t c)
{
    const bool c1_control = c >= 0x80 && c <= 0x9F;
    const bool format = c == 0x00AD || c == 0x061C || (c >= 0x200C && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
                        (c >= 0x2061 && c <= 0x206F) || c == 0x180E;
    // Characters that a font draws as nothing: the grapheme joiner, fillers, variation selectors.
    const bool no_glyph = c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || c == 0x3164 ||
                          (c >= 0xFE00 && c <= 0xFE0F);
    return is_foreign_blank(c) || c1_control || format || no_glyph;
}

}  // namespace gradecheck::utf8
