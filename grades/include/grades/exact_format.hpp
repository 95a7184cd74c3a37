#pragma once

#include "grades/list_format.hpp"

#ifndef GRADES_BEFORE_CXX20

#include <array>
#include <cstddef>
#include <string_view>

// printf-style conversions of binary32 values that give the same bytes on every
// platform: digits come from the exact stored value, a value halfway between two
// results rounds away from zero, the point is always ".", and a NaN is "nan"
// whatever its sign bit.
namespace grades {

class FormattedNumber;

namespace internal {
struct NumberText;
}  // namespace internal

// As "%<width>.<decimals>f": fixed-point, right-aligned in at least `width`
// characters. Any value is accepted, infinities and NaNs included. `decimals`
// is taken within 0 to MAX_FIXED_DECIMALS and `width` within 0 to
// MAX_FIELD_WIDTH: a value outside is taken as the nearest bound.
[[nodiscard]] GRADES_EXPORT FormattedNumber format_fixed(float value, int decimals, int width) noexcept;

// As "%e": one digit, the point, six digits, "e", the exponent's sign and at
// least two exponent digits (1.250000e+01). Any value is accepted.
[[nodiscard]] GRADES_EXPORT FormattedNumber format_exponent(float value) noexcept;

// An average as selftest's log shows it: "%2.1f", one decimal in at least two
// characters (4.5, 10.0).
[[nodiscard]] GRADES_EXPORT FormattedNumber format_average(float average) noexcept;

// The text of one conversion, held by value.
class FormattedNumber {
public:
    std::string_view view() const& noexcept { return {chars_.data(), length_}; }
    // A view of a temporary would outlive its characters: keep the number first.
    std::string_view view() const&& = delete;

    // Its characters followed by a NUL, for C's functions: printf("%s", number.data()).
    const char* data() const& noexcept { return chars_.data(); }
    const char* data() const&& = delete;  // as view()
    std::size_t size() const noexcept { return length_; }

private:
    // The module's own writer of the text. A class, not the functions above:
    // a function's friend declaration would drop their dllimport on Windows.
    friend struct internal::NumberText;

    std::array<char, FORMAT_CAPACITY> chars_{};
    std::size_t length_ = 0;
};

}  // namespace grades

#endif  // GRADES_BEFORE_CXX20
