#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

// Natural numbers as strings of decimal digits, most significant first, with
// the slow schoolbook operations a test can trust at a glance: a model to
// check the module's own big-number arithmetic and conversions against.
namespace grades::testing {

inline std::string without_leading_zeros(const std::string& digits)
{
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size() - 1);
    return digits.substr(first);
}

inline std::string decimal_of(std::uint64_t value)
{
    return std::to_string(value);
}

// digits × factor + addend, for a factor and an addend below 2^32.
inline std::string times_plus(const std::string& digits, std::uint64_t factor, std::uint64_t addend = 0)
{
    std::string result;
    std::uint64_t carry = addend;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        const std::uint64_t d = static_cast<std::uint64_t>(*it - '0') * factor + carry;
        result.insert(result.begin(), static_cast<char>('0' + d % 10));
        carry = d / 10;
    }
    for (; carry > 0; carry /= 10) {
        result.insert(result.begin(), static_cast<char>('0' + carry % 10));
    }
    return without_leading_zeros(result.empty() ? "0" : result);
}

inline std::string power(std::uint64_t base, int exponent)
{
    std::string result = "1";
    for (int i = 0; i < exponent; ++i) {
        result = times_plus(result, base);
    }
    return result;
}

// digits × 2^bits.
inline std::string shifted_left(std::string digits, int bits)
{
    for (int i = 0; i < bits; ++i) {
        digits = times_plus(digits, 2);
    }
    return digits;
}

inline int compare(const std::string& a, const std::string& b)
{
    const std::string x = without_leading_zeros(a);
    const std::string y = without_leading_zeros(b);
    if (x.size() != y.size()) {
        return x.size() < y.size() ? -1 : 1;
    }
    return x < y ? -1 : (x == y ? 0 : 1);
}

// a - b, for b <= a.
inline std::string minus(const std::string& a, const std::string& b)
{
    std::string result = a;
    int borrow = 0;
    for (std::size_t i = 0; i < result.size(); ++i) {
        const std::size_t at = result.size() - 1 - i;
        const int subtrahend = (i < b.size() ? b[b.size() - 1 - i] - '0' : 0) + borrow;
        int d = result[at] - '0' - subtrahend;
        borrow = d < 0 ? 1 : 0;
        d += borrow * 10;
        result[at] = static_cast<char>('0' + d);
    }
    return without_leading_zeros(result);
}

// The number of binary digits: how many halvings leave zero.
inline int bit_length(std::string digits)
{
    int bits = 0;
    while (digits != "0") {
        std::string half;
        int remainder = 0;
        for (const char c : digits) {
            const int d = remainder * 10 + (c - '0');
            half += static_cast<char>('0' + d / 2);
            remainder = d % 2;
        }
        digits = without_leading_zeros(half);
        ++bits;
    }
    return bits;
}

// significand × 2^exponent written out exactly, as "123" or "0.00123".
inline std::string exact_text(std::uint64_t significand, int exponent)
{
    if (exponent >= 0) {
        return shifted_left(decimal_of(significand), exponent);
    }
    // m × 2^-k = m × 5^k / 10^k
    std::string digits = decimal_of(significand);
    for (int i = 0; i < -exponent; ++i) {
        digits = times_plus(digits, 5);
    }
    const auto fraction = static_cast<std::size_t>(-exponent);
    if (digits.size() <= fraction) {
        digits.insert(0, fraction + 1 - digits.size(), '0');
    }
    return digits.substr(0, digits.size() - fraction) + "." + digits.substr(digits.size() - fraction);
}

}  // namespace grades::testing
