/*
 * Turns UTF-16 bytes into UTF-8, keeping its state between calls, so a piece may end inside a unit
 * or a surrogate pair. decode joins bytes into units and take joins units into characters; finish
 * must come last, to flush what is still half read.
 */
#include "input/utf16.hpp"

#include "input/utf8.hpp"

#include <utility>

namespace gradecheck {
namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

constexpr bool is_high_surrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

constexpr bool is_low_surrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

void Utf16Decoder::decode(std::string_view piece, std::string& out)
{
    for (const char c : piece) {
        const auto byte = static_cast<unsigned char>(c);
        if (!has_odd_byte_) {
            odd_byte_ = byte;
            has_odd_byte_ = true;
            continue;
        }
        has_odd_byte_ = false;
        const unsigned first = big_endian_ ? odd_byte_ : byte;
        const unsigned second = big_endian_ ? byte : odd_byte_;
        take(static_cast<char16_t>((first << 8) | second), out);
    }
}

void Utf16Decoder::take(char16_t unit, std::string& out)
{
    // The exchange clears the flag on the first unit, whatever it is, so a later U+FEFF stays in
    // the text.
    if (std::exchange(at_start_, false) && unit == 0xFEFF) {
        return;
    }
    if (high_surrogate_ != 0) {
        const char16_t high = std::exchange(high_surrogate_, char16_t{0});
        if (is_low_surrogate(unit)) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out += utf8::encode(0x10000 + ((char32_t{high} - 0xD800) << 10) + (char32_t{unit} - 0xDC00));
            return;
        }
        // No return here: the unit that failed to complete the pair is still to be handled below.
        out += utf8::encode(REPLACEMENT);
    }
    if (is_high_surrogate(unit)) {
        high_surrogate_ = unit;
    } else {
        out += utf8::encode(is_low_surrogate(unit) ? REPLACEMENT : char32_t{unit});
    }
}

void Utf16Decoder::finish(std::string& out)
{
    if (std::exchange(high_surrogate_, char16_t{0}) != 0) {
        out += utf8::encode(REPLACEMENT);
    }
    if (std::exchange(has_odd_byte_, false)) {
        out += utf8::encode(REPLACEMENT);
    }
}

}  // namespace gradecheck
