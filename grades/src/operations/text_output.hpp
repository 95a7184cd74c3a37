#pragma once

#include "numbers_out/digit_writing.hpp"

#include <array>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string_view>

// Plain text output for the module's messages: the pieces of a line are written
// as they are, with no printf conversion in between.
namespace grades::internal {

inline void write_text(std::FILE* out, std::initializer_list<std::string_view> pieces)
{
    for (const std::string_view piece : pieces) {
        std::fwrite(piece.data(), 1, piece.size(), out);
    }
}

// A signed 32-bit integer in decimal, as "%d" writes it.
class DecimalText {
public:
    explicit DecimalText(std::int32_t value)
        : length_(static_cast<std::size_t>(write_decimal(chars_, value) - chars_.data()))
    {
    }

    std::string_view view() const { return {chars_.data(), length_}; }

private:
    std::array<char, 16> chars_{};  // write_decimal may write past the digits
    std::size_t length_;
};

}  // namespace grades::internal
