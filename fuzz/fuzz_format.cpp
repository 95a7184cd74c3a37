// Any binary32 value through each conversion the program uses, checked against
// the digit-string model and for the form of its text.

#include "grades/exact_format.hpp"

#include "formatted_text.hpp"
#include "reference_decimal.hpp"

#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using grades::testing::exponent;
using grades::testing::fixed;

// Aborting makes libFuzzer keep the failing input. The text is printed between quotes so that
// padding blanks show.
void check(bool condition, const char* what, const std::string& text)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s: \"%s\"\n", what, text.c_str());
        std::abort();
    }
}

// Tests the range before it reads a byte, so a text that is too short is a plain no. A length of 0
// within the text counts as digits.
bool is_digits(const std::string& text, std::size_t from, std::size_t length)
{
    if (from + length > text.size()) {
        return false;
    }
    for (std::size_t i = from; i < from + length; ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) {
            return false;
        }
    }
    return true;
}

// d.dddddde±dd, after an optional minus sign.
bool has_exponent_form(const std::string& text)
{
    // On an empty string text[0] is the null character, so start is 0 and the length test below
    // fails.
    const std::size_t start = text[0] == '-' ? 1 : 0;
    // The shortest form has 1 + 1 + 6 + 1 + 1 + 2 = 12 characters after the sign, and testing that
    // first keeps the indexes below in range.
    return text.size() - start >= 12 && is_digits(text, start, 1) && text[start + 1] == '.' &&
           is_digits(text, start + 2, 6) && text[start + 8] == 'e' &&
           (text[start + 9] == '+' || text[start + 9] == '-') && is_digits(text, start + 10, text.size() - start - 10);
}

void check_fixed(float value, int decimals, int width)
{
    const std::string text = fixed(value, decimals, width);
    check(text == grades::testing::reference_fixed(value, decimals, width), "fixed matches the model", text);
    // The width is a minimum: a longer number must not be cut to fit it.
    check(text.size() >= static_cast<std::size_t>(width) && text.size() <= grades::FORMAT_CAPACITY, "fixed length",
          text);
    // Infinities and NaN have no decimals to count.
    if (std::isfinite(value)) {
        const std::size_t point = text.find('.');
        // Counted from the end, so padding in front does not matter: "12.5" has size 4 and its
        // point at 4 - 1 - 1 = 2. A missing point is npos and fails whenever decimals are wanted.
        check(
            decimals == 0 ? point == std::string::npos : point == text.size() - static_cast<std::size_t>(decimals) - 1,
            "fixed decimals", text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    std::uint32_t bits = 0;
    // Copied bytewise because the input need not be aligned for a 32-bit read.
    std::memcpy(&bits, data, sizeof bits);
    const float value = std::bit_cast<float>(bits);

    check_fixed(value, 1, 3);  // report lines
    check_fixed(value, 1, 2);  // the logged average
    if (size >= 6) {
        // The remainders run from 0 up to and including each maximum, so both limits get tried.
        check_fixed(value, data[4] % (grades::MAX_FIXED_DECIMALS + 1), data[5] % (grades::MAX_FIELD_WIDTH + 1));
    }

    const std::string text = exponent(value);
    check(text == grades::testing::reference_exponent(value), "%e matches the model", text);
    // NaN goes first because it is neither infinite nor ordered; its text must lack a sign even
    // when the sign bit is set.
    if (std::isnan(value)) {
        check(text == "nan", "nan unsigned", text);
    } else if (std::isinf(value)) {
        check(text == (value < 0 ? "-inf" : "inf"), "infinity", text);
    } else {
        check(has_exponent_form(text), "%e form", text);
    }
    return 0;
}
