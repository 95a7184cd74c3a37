#pragma once

#include "base/byte_scan.hpp"

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>

namespace grades::internal {

// The value of `c` as a digit of `BASE` (10 or 16, letters in either case), or -1.
template <unsigned BASE>
constexpr int digit_in_base(char c)
{
    if (is_digit(c)) {
        return static_cast<int>(digit_value(c));
    }
    if constexpr (BASE == 16) {
        const auto lower = static_cast<char>(c | 0x20);
        if (lower >= 'a' && lower <= 'f') {
            return lower - 'a' + 10;
        }
    }
    return -1;
}

// The significant digits of a number in `BASE`, as they are read: the first
// KEPT of them in a Number (an unsigned integer, or a big natural number with
// multiply_add), and of the ones after them only how many there are and
// whether any is nonzero. Leading zeros are not significant and not counted.
// With the number's exponent part x and the count f of its digits after the
// point, the value is value() × BASE^(x - f + dropped()), exactly when not
// truncated(), else a little more.
template <class Number, unsigned BASE, int KEPT>
class SignificantDigits {
public:
    SignificantDigits() = default;

    // Goes on after `kept` significant digits whose value is `value`.
    SignificantDigits(Number value, int kept) : value_(value), kept_(kept) {}

    // Takes the digits from `next` on, up to `end` or the first character that
    // is not a digit of the base, which it returns.
    const char* take_run(const char* next, const char* end)
    {
        next = keep(next, end);
        return kept_ == KEPT ? drop(next, end) : next;
    }

    // The same for decimal digits, those past the kept ones eight at a time:
    // for long runs, whose most digits only count as zero or not.
    const char* take_run_by_words(const char* next,
                                  const char* end) requires(BASE == 10 && std::unsigned_integral<Number>)
    {
        next = keep(next, end);
        if (kept_ < KEPT) {
            return next;
        }
        for (; end - next >= WORD; next += WORD) {
            const std::uint64_t values = digit_values(load_word(next));
            const std::ptrdiff_t count = first_marked_byte(not_digit_bits(values));
            dropped_ += count;
            truncated_ = truncated_ || (values & bytes_below(count)) != 0;
            if (count < WORD) {
                return next + count;
            }
        }
        return drop(next, end);
    }

    const Number& value() const { return value_; }
    int kept() const { return kept_; }
    std::int64_t dropped() const { return dropped_; }
    bool truncated() const { return truncated_; }

private:
    // Takes significant digits while fewer than KEPT are kept.
    const char* keep(const char* next, const char* end)
    {
        if (kept_ == 0) {
            while (next != end && *next == '0') {
                ++next;  // not significant
            }
        }
        const char* const first_kept = next;
        const char* const kept_end = next + std::min<std::ptrdiff_t>(end - next, KEPT - kept_);
        for (; next != kept_end; ++next) {
            const int digit = digit_in_base<BASE>(*next);
            if (digit < 0) {
                break;
            }
            if constexpr (std::unsigned_integral<Number>) {
                value_ = value_ * BASE + static_cast<unsigned>(digit);
            } else {
                value_.multiply_add(BASE, static_cast<std::uint32_t>(digit));
            }
        }
        kept_ += static_cast<int>(next - first_kept);
        return next;
    }

    // Counts the digits past the kept ones, and whether any is nonzero.
    const char* drop(const char* next, const char* end)
    {
        for (; next != end; ++next) {
            const int digit = digit_in_base<BASE>(*next);
            if (digit < 0) {
                break;
            }
            ++dropped_;
            truncated_ = truncated_ || digit != 0;
        }
        return next;
    }

    Number value_{};
    int kept_ = 0;
    std::int64_t dropped_ = 0;
    bool truncated_ = false;
};

}  // namespace grades::internal
