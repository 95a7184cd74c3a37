#pragma once

#include <string>
#include <string_view>

// UTF-16 re-encoded as UTF-8, in pieces of any size, so that a file saved as
// Excel's "Unicode Text" is read as the text it is.
namespace gradecheck {

class Utf16Decoder {
public:
    explicit Utf16Decoder(bool big_endian) : big_endian_(big_endian) {}

    // Appends to `out` the characters that `piece` completes. A byte order
    // mark at the start is the encoding's, not the text's: it is dropped.
    void decode(std::string_view piece, std::string& out);

    // The input ended: an odd byte or a lone surrogate left is U+FFFD.
    void finish(std::string& out);

private:
    void take(char16_t unit, std::string& out);

    bool big_endian_;
    bool at_start_ = true;
    bool has_odd_byte_ = false;
    unsigned char odd_byte_ = 0;
    char16_t high_surrogate_ = 0;  // 0 for none
};

}  // namespace gradecheck
