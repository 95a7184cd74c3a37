#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// UTF-8 as gradecheck reads it in fields: to show each character safely, and
// to find the blanks that a spreadsheet or a word processor writes but the
// module does not take for blanks.
namespace gradecheck::utf8 {

struct Decoded {
    char32_t code_point = 0;
    std::size_t length = 0;  // 0 when `text` does not start with a well-formed sequence
};

// The character at the start of `text`, which must not be empty.
Decoded decode(std::string_view text);

// `code_point`, which must be a Unicode scalar value, in UTF-8.
std::string encode(char32_t code_point);

// A blank that is not one of the module's: U+00A0 NO-BREAK SPACE, the other
// Unicode spaces, and the zero-width ones (U+200B, U+2060, U+FEFF). Between
// two parts of a field, it is what the writer meant as a blank.
bool is_foreign_blank(char32_t code_point);

// A foreign blank of no width: U+200B, U+2060, U+FEFF.
bool is_zero_width(char32_t code_point);

// `value`'s last `digits` hexadecimal digits, in upper or lower case: for
// the escapes that show bytes and characters.
std::string hex_digits(std::uint32_t value, int digits, bool upper);

// A character that a terminal shows as nothing or as a plain space, or that
// changes what is shown around it: the foreign blanks, C1 controls, format
// characters such as the soft hyphen and the direction marks, fillers and
// variation selectors.
bool is_invisible(char32_t code_point);

}  // namespace gradecheck::utf8

namespace gradecheck {

// The UTF-8 byte order mark, U+FEFF.
inline constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

}  // namespace gradecheck
