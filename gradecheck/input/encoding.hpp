#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Which encoding a file's bytes are in, told once from its start: UTF-8 (with
// a byte order mark or without), UTF-16 of either byte order, or no text at
// all, as a workbook or an image renamed .csv is.
namespace gradecheck {

enum class Encoding : std::uint8_t { utf8, utf16_le, utf16_be, not_text };

// The bytes of a file's start that its encoding is told from.
inline constexpr std::size_t ENCODING_SAMPLE = 4096;

struct EncodingFound {
    Encoding encoding = Encoding::utf8;
    // For not_text: what the file is, when its first bytes name a format
    // ("a PNG image"); empty when only its control bytes tell.
    std::string_view format;
};

// The encoding of a file whose first bytes, up to ENCODING_SAMPLE, are
// `start`. A file is no text where its first bytes are another format's
// signature, or where control bytes make up a share of them that no text
// has; a NUL or two among text is a field's own fault.
EncodingFound encoding_of(std::string_view start);

}  // namespace gradecheck
