#pragma once

// Debian's Emscripten ships a C++ library (libc++ 13) from before
// std::bit_cast and the floating-point std::to_chars. This header, included
// ahead of every source of an Emscripten build, gives them: std::bit_cast from
// the compiler's builtin, and std::to_chars's shortest form from the C
// library's exact printf and strtod.
#include <version>

#if __cplusplus >= 202002L
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

namespace grades_std_compat {

// d.ddd times ten to the power `exponent`, `count` digits.
struct Decimal {
    char digits[24];
    int count;
    int exponent;
};

// The `count`-digit decimal nearest to `magnitude`, ties to even.
inline Decimal nearest_decimal(double magnitude, int count)
{
    char text[48];
    std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
    Decimal decimal{};
    decimal.count = count;
    decimal.digits[0] = text[0];
    std::memcpy(decimal.digits + 1, text + 2, static_cast<std::size_t>(count - 1));
    decimal.exponent = std::atoi(std::strchr(text, 'e') + 1);
    return decimal;
}

// The `count`-digit decimal next to `decimal`, above it or below it.
inline Decimal next_decimal(Decimal decimal, bool up)
{
    int i = decimal.count - 1;
    const char wraps = up ? '9' : '0';
    for (; i >= 0 && decimal.digits[i] == wraps; --i) {
        decimal.digits[i] = up ? '0' : '9';
    }
    if (i < 0) {  // 9.99 up is 1.00 times ten
        decimal.digits[0] = '1';
        ++decimal.exponent;
        return decimal;
    }
    decimal.digits[i] = static_cast<char>(decimal.digits[i] + (up ? 1 : -1));
    if (decimal.digits[0] == '0') {  // 1.00 down is 9.99 over ten
        decimal.digits[0] = '9';
        --decimal.exponent;
    }
    return decimal;
}

template <class Float>
bool reads_back(const Decimal& decimal, Float value)
{
    char text[48];
    std::snprintf(text, sizeof text, "%c.%.*se%d", decimal.digits[0], decimal.count - 1, decimal.digits + 1,
                  decimal.exponent);
    if constexpr (std::is_same_v<Float, float>) {
        return std::strtof(text, nullptr) == value;
    } else {
        return std::strtod(text, nullptr) == value;
    }
}

// The fewest digits that read back as `magnitude`, of those the nearest to it.
template <class Float>
Decimal shortest_decimal(Float magnitude)
{
    constexpr int MOST_DIGITS = std::is_same_v<Float, float> ? 9 : 17;
    for (int count = 1;; ++count) {
        const Decimal nearest = nearest_decimal(magnitude, count);
        if (count == MOST_DIGITS || reads_back(nearest, magnitude)) {
            return nearest;
        }
        // Just above a power of two the values below are closer together.
        for (const bool up : {true, false}) {
            if (const Decimal next = next_decimal(nearest, up); reads_back(next, magnitude)) {
                return next;
            }
        }
    }
}

// Fixed or scientific, whichever is shorter, fixed on a tie; an integer in
// fixed form is written exactly.
inline int write_decimal(char* text, std::size_t size, const Decimal& decimal, double magnitude)
{
    const int count = decimal.count;
    const int exponent = decimal.exponent;
    const int scientific = count + (count > 1 ? 1 : 0) + 2 + (std::abs(exponent) >= 100 ? 3 : 2);
    const int fixed = exponent < 0 ? count + 1 - exponent : (count <= exponent + 1 ? exponent + 1 : count + 1);
    if (fixed > scientific) {
        return std::snprintf(text, size, "%c%s%.*se%c%02d", decimal.digits[0], count > 1 ? "." : "", count - 1,
                             decimal.digits + 1, exponent < 0 ? '-' : '+', std::abs(exponent));
    }
    if (exponent < 0) {
        int length = std::snprintf(text, size, "0.");
        for (int zeros = -exponent - 1; zeros > 0; --zeros) {
            text[length++] = '0';
        }
        return length +
               std::snprintf(text + length, size - static_cast<std::size_t>(length), "%.*s", count, decimal.digits);
    }
    if (count <= exponent + 1) {
        return std::snprintf(text, size, "%.0f", magnitude);
    }
    return std::snprintf(text, size, "%.*s.%.*s", exponent + 1, decimal.digits, count - exponent - 1,
                         decimal.digits + exponent + 1);
}

// std::to_chars(first, last, value): the shortest text that reads back as
// `value`.
template <class Float>
std::to_chars_result shortest_chars(char* first, char* last, Float value)
{
    char text[400];
    const char* sign = std::signbit(value) ? "-" : "";
    int length = 0;
    if (std::isnan(value)) {
        length = std::snprintf(text, sizeof text, "%snan", sign);
    } else if (std::isinf(value)) {
        length = std::snprintf(text, sizeof text, "%sinf", sign);
    } else if (value == 0) {
        length = std::snprintf(text, sizeof text, "%s0", sign);
    } else {
        const Float magnitude = std::fabs(value);
        length = std::snprintf(text, sizeof text, "%s", sign);
        length += write_decimal(text + length, sizeof text - static_cast<std::size_t>(length),
                                shortest_decimal(magnitude), magnitude);
    }
    if (last - first < length) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text, static_cast<std::size_t>(length));
    return {first + length, std::errc{}};
}

}  // namespace grades_std_compat

namespace std {

#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
inline to_chars_result to_chars(char* first, char* last, float value)
{
    return grades_std_compat::shortest_chars(first, last, value);
}

inline to_chars_result to_chars(char* first, char* last, double value)
{
    return grades_std_compat::shortest_chars(first, last, value);
}
#endif

}  // namespace std
#endif
