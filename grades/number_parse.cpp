#include "number_parse.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <limits>

// One rounding of a float product or quotient must be the whole story.
static_assert(FLT_EVAL_METHOD == 0, "binary32 arithmetic must not carry excess precision");

namespace grades {
namespace {

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr int digit_value(char c)
{
    return c - '0';
}

// -1 for a character that is not a hexadecimal digit.
constexpr int hex_digit_value(char c)
{
    if (is_digit(c)) {
        return digit_value(c);
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

constexpr char to_lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignoring_case(std::string_view text, std::string_view lower_case_word)
{
    return std::equal(text.begin(), text.end(), lower_case_word.begin(), lower_case_word.end(),
                      [](char a, char b) { return to_lower(a) == b; });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view lower_case_word)
{
    return text.size() >= lower_case_word.size() &&
           equals_ignoring_case({text.data(), lower_case_word.size()}, lower_case_word);
}

float with_sign(bool negative, std::uint32_t magnitude_bits)
{
    return std::bit_cast<float>(magnitude_bits | (negative ? 0x80000000u : 0u));
}

constexpr std::uint32_t INFINITY_BITS = 0x7F800000u;

// Rounds (mantissa + a fraction of a unit when `sticky`) × 2^exponent to the
// nearest binary32 value, ties to even, subnormals and overflow included.
float round_to_binary32(bool negative, std::uint64_t mantissa, std::int64_t exponent, bool sticky)
{
    if (mantissa == 0) {
        return with_sign(negative, 0);
    }
    const int leading_zeros = std::countl_zero(mantissa);
    mantissa <<= leading_zeros;
    const std::int64_t last_bit = exponent - leading_zeros;  // place of the mantissa's last bit
    const std::int64_t top = last_bit + 63;                  // 2^top <= value < 2^(top + 1)
    if (top > 127) {
        return with_sign(negative, INFINITY_BITS);
    }
    // The last kept bit is worth 2^(top - 23) in a normal result, 2^-149 in a subnormal one.
    const std::int64_t kept_last_bit = std::max<std::int64_t>(top - 23, -149);
    const std::int64_t shift = kept_last_bit - last_bit;
    if (shift > 64) {
        return with_sign(negative, 0);  // below half the smallest subnormal
    }
    std::uint64_t kept = shift == 64 ? 0 : mantissa >> shift;
    const std::uint64_t dropped = shift == 64 ? mantissa : mantissa & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (dropped > half || (dropped == half && (sticky || (kept & 1) != 0))) {
        ++kept;
    }
    // A normal result's leading bit lands in the exponent field, so a carry into
    // the next binade, or on to infinity, needs no case of its own.
    const std::uint64_t exponent_field = top >= -126 ? static_cast<std::uint64_t>(top + 126) << 23 : 0;
    return with_sign(negative, static_cast<std::uint32_t>(exponent_field + kept));
}

// A natural number of up to CAPACITY 32-bit limbs, least significant first,
// for the rare decimal conversions that need exact arithmetic.
class BigNatural {
public:
    // The largest operand: a 121-digit significand (402 bits), doubled twice in division.
    static constexpr int CAPACITY = 14;

    void multiply_add(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t product = std::uint64_t{limb(i)} * factor + carry;
            limb(i) = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) {
            limb(size_++) = static_cast<std::uint32_t>(carry);
        }
    }

    void shift_left(int bits)
    {
        const int limb_shift = bits / 32;
        const int bit_shift = bits % 32;
        if (limb_shift > 0) {
            for (int i = size_ - 1; i >= 0; --i) {
                limb(i + limb_shift) = limb(i);
            }
            for (int i = 0; i < limb_shift; ++i) {
                limb(i) = 0;
            }
            size_ += limb_shift;
        }
        if (bit_shift > 0) {
            std::uint32_t carry = 0;
            for (int i = limb_shift; i < size_; ++i) {
                const std::uint32_t next_carry = limb(i) >> (32 - bit_shift);
                limb(i) = (limb(i) << bit_shift) | carry;
                carry = next_carry;
            }
            if (carry != 0) {
                limb(size_++) = carry;
            }
        }
    }

    // Requires *this >= other.
    void subtract(const BigNatural& other)
    {
        std::uint64_t borrow = 0;
        for (int i = 0; i < size_; ++i) {
            const std::uint64_t subtrahend = std::uint64_t{other.limb_or_zero(i)} + borrow;
            const std::uint64_t minuend = limb(i);
            borrow = minuend < subtrahend ? 1 : 0;
            limb(i) = static_cast<std::uint32_t>(minuend + (borrow << 32) - subtrahend);
        }
        trim();
    }

    int bit_length() const
    {
        return size_ == 0 ? 0 : 32 * size_ - std::countl_zero(limbs_[static_cast<std::size_t>(size_ - 1)]);
    }

    bool is_zero() const { return size_ == 0; }

    friend bool operator>=(const BigNatural& a, const BigNatural& b)
    {
        if (a.size_ != b.size_) {
            return a.size_ > b.size_;
        }
        for (int i = a.size_ - 1; i >= 0; --i) {
            if (a.limb_or_zero(i) != b.limb_or_zero(i)) {
                return a.limb_or_zero(i) > b.limb_or_zero(i);
            }
        }
        return true;
    }

private:
    std::uint32_t& limb(int i) { return limbs_[static_cast<std::size_t>(i)]; }
    std::uint32_t limb_or_zero(int i) const { return i < size_ ? limbs_[static_cast<std::size_t>(i)] : 0; }

    void trim()
    {
        while (size_ > 0 && limbs_[static_cast<std::size_t>(size_ - 1)] == 0) {
            --size_;
        }
    }

    std::array<std::uint32_t, CAPACITY> limbs_{};
    int size_ = 0;
};


// A decimal number as digits × 10^exponent, the digits without leading zeros.
struct DecimalNumber {
    // Every value halfway between two binary32 values has at most 113
    // significant digits, so the digits past the 120th only matter as a whole:
    // whether any of them is nonzero, which an extra digit 1 stands for.
    static constexpr int KEPT_DIGITS = 120;

    std::array<std::uint8_t, KEPT_DIGITS + 1> digits{};
    int count = 0;
    std::int64_t exponent = 0;
};

float decimal_to_binary32_exactly(bool negative, const DecimalNumber& number, int exponent);

float decimal_to_binary32(bool negative, const DecimalNumber& number)
{
    if (number.count == 0) {
        return with_sign(negative, 0);
    }
    // 10^(count - 1 + exponent) <= value < 10^(count + exponent)
    if (number.count - 1 + number.exponent >= 39) {
        return with_sign(negative, INFINITY_BITS);  // at least 1e39, beyond FLT_MAX
    }
    if (number.count + number.exponent <= -46) {
        return with_sign(negative, 0);  // below 1e-46, under half the smallest subnormal
    }
    const auto exponent = static_cast<int>(number.exponent);

    if (number.count <= 8 && exponent >= -10 && exponent <= 10) {
        std::uint32_t significand = 0;
        for (int i = 0; i < number.count; ++i) {
            significand = significand * 10 + number.digits[static_cast<std::size_t>(i)];
        }
        if (significand <= LARGEST_EXACT_SIGNIFICAND) {
            const auto exact = static_cast<float>(significand);
            const float power = EXACT_POWERS_OF_TEN[static_cast<std::size_t>(exponent < 0 ? -exponent : exponent)];
            const float magnitude = exponent < 0 ? exact / power : exact * power;
            return negative ? -magnitude : magnitude;
        }
    }
    return decimal_to_binary32_exactly(negative, number, exponent);
}

// value = numerator / 5^k × 2^-k for a negative exponent -k, or numerator
// × 10^exponent / 1 otherwise; 64 quotient bits by long division and a sticky
// remainder are enough for the final rounding.
float decimal_to_binary32_exactly(bool negative, const DecimalNumber& number, int exponent)
{
    BigNatural numerator;
    for (int i = 0; i < number.count; ++i) {
        numerator.multiply_add(10, number.digits[static_cast<std::size_t>(i)]);
    }
    BigNatural denominator;
    denominator.multiply_add(1, 1);
    for (int i = 0; i < exponent; ++i) {
        numerator.multiply_add(10, 0);
    }
    for (int i = 0; i > exponent; --i) {
        denominator.multiply_add(5, 0);
    }

    // Scale to denominator <= numerator < 2 × denominator.
    int binary_exponent = numerator.bit_length() - denominator.bit_length();
    if (binary_exponent >= 0) {
        denominator.shift_left(binary_exponent);
    } else {
        numerator.shift_left(-binary_exponent);
    }
    if (!(numerator >= denominator)) {
        numerator.shift_left(1);
        --binary_exponent;
    }

    std::uint64_t quotient = 0;
    for (int bit = 0; bit < 64; ++bit) {
        const bool one = numerator >= denominator;
        if (one) {
            numerator.subtract(denominator);
        }
        quotient = (quotient << 1) | (one ? 1 : 0);
        numerator.shift_left(1);
    }
    const int power_of_two = std::min(exponent, 0);
    return round_to_binary32(negative, quotient, binary_exponent - 63 + power_of_two, !numerator.is_zero());
}

constexpr std::int64_t EXPONENT_LIMIT = 1'000'000'000;

// Reads "[sign]digits" from `text` at `pos`; saturates, as any larger exponent
// already gives zero or infinity. Empty when no digit follows.
std::optional<std::int64_t> parse_exponent(std::string_view text, std::size_t pos)
{
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    if (pos == text.size()) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        if (!is_digit(text[pos])) {
            return std::nullopt;
        }
        value = std::min(value * 10 + digit_value(text[pos]), EXPONENT_LIMIT);
    }
    return negative ? -value : value;
}

// What follows a number's digits: nothing, as exponent 0, or `letter` in either
// case and an exponent. Empty when it is anything else.
std::optional<std::int64_t> parse_exponent_part(std::string_view text, std::size_t pos, char letter)
{
    if (pos == text.size()) {
        return 0;
    }
    if (to_lower(text[pos]) != letter) {
        return std::nullopt;
    }
    return parse_exponent(text, pos + 1);
}

// The common score, digits with an optional point and no exponent, in one
// pass. Empty when the text is anything else, for the general path to decide.
std::optional<float> parse_plain_decimal(bool negative, std::string_view text)
{
    constexpr std::size_t MOST_DIGITS = 19;  // fit 64 bits whatever they are
    if (text.size() > MOST_DIGITS) {
        return std::nullopt;
    }
    std::uint64_t significand = 0;
    bool any_digit = false;
    bool after_point = false;
    std::size_t decimals = 0;
    for (const char c : text) {
        if (c == '.' && !after_point) {
            after_point = true;
        } else if (is_digit(c)) {
            significand = significand * 10 + static_cast<std::uint64_t>(digit_value(c));
            any_digit = true;
            decimals += after_point ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    if (!any_digit || significand > LARGEST_EXACT_SIGNIFICAND || decimals > MAX_EXACT_DECIMALS) {
        return std::nullopt;
    }
    const float magnitude = exact_decimal_quotient(static_cast<std::uint32_t>(significand), decimals);
    return negative ? -magnitude : magnitude;
}

std::optional<float> parse_decimal(bool negative, std::string_view text)
{
    if (const auto plain = parse_plain_decimal(negative, text)) {
        return plain;
    }
    DecimalNumber number;
    bool any_digit = false;
    bool after_point = false;
    bool dropped_nonzero = false;
    std::size_t pos = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !after_point) {
            after_point = true;
            continue;
        }
        if (!is_digit(c)) {
            break;
        }
        any_digit = true;
        const int digit = digit_value(c);
        if (number.count == 0 && digit == 0) {
            number.exponent -= after_point ? 1 : 0;
        } else if (number.count < DecimalNumber::KEPT_DIGITS) {
            number.digits[static_cast<std::size_t>(number.count++)] = static_cast<std::uint8_t>(digit);
            number.exponent -= after_point ? 1 : 0;
        } else {
            dropped_nonzero = dropped_nonzero || digit != 0;
            number.exponent += after_point ? 0 : 1;
        }
    }
    const auto exponent = parse_exponent_part(text, pos, 'e');
    if (!any_digit || !exponent) {
        return std::nullopt;
    }
    number.exponent += *exponent;
    if (dropped_nonzero) {
        number.digits[static_cast<std::size_t>(number.count++)] = 1;
        --number.exponent;
    }
    while (number.count > 0 && number.digits[static_cast<std::size_t>(number.count - 1)] == 0) {
        --number.count;
        ++number.exponent;
    }
    return decimal_to_binary32(negative, number);
}

// `text` follows the "0x".
std::optional<float> parse_hexadecimal(bool negative, std::string_view text)
{
    constexpr int KEPT_HEX_DIGITS = 16;  // all that fit in 64 bits
    std::uint64_t mantissa = 0;
    int kept = 0;
    std::int64_t exponent = 0;
    bool any_digit = false;
    bool after_point = false;
    bool dropped_nonzero = false;
    std::size_t pos = 0;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        if (c == '.' && !after_point) {
            after_point = true;
            continue;
        }
        const int digit = hex_digit_value(c);
        if (digit < 0) {
            break;
        }
        any_digit = true;
        if (kept == 0 && digit == 0) {
            exponent -= after_point ? 4 : 0;
        } else if (kept < KEPT_HEX_DIGITS) {
            mantissa = mantissa * 16 + static_cast<std::uint64_t>(digit);
            ++kept;
            exponent -= after_point ? 4 : 0;
        } else {
            dropped_nonzero = dropped_nonzero || digit != 0;
            exponent += after_point ? 0 : 4;
        }
    }
    const auto binary_exponent = parse_exponent_part(text, pos, 'p');
    if (!any_digit || !binary_exponent) {
        return std::nullopt;
    }
    exponent += *binary_exponent;
    return round_to_binary32(negative, mantissa, exponent, dropped_nonzero);
}

bool is_nan_text(std::string_view text)
{
    if (equals_ignoring_case(text, "nan")) {
        return true;
    }
    if (!starts_with_ignoring_case(text, "nan(") || text.back() != ')') {
        return false;
    }
    const std::string_view chars(text.data() + 4, text.size() - 5);
    return std::all_of(chars.begin(), chars.end(), [](char c) {
        return is_digit(c) || (to_lower(c) >= 'a' && to_lower(c) <= 'z') || c == '_';
    });
}

}  // namespace

std::optional<float> parse_binary32(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    switch (to_lower(text.front())) {
    case 'i':
        if (equals_ignoring_case(text, "inf") || equals_ignoring_case(text, "infinity")) {
            return with_sign(negative, INFINITY_BITS);
        }
        return std::nullopt;
    case 'n':
        if (is_nan_text(text)) {
            return std::numeric_limits<float>::quiet_NaN();
        }
        return std::nullopt;
    default:
        break;
    }
    if (starts_with_ignoring_case(text, "0x")) {
        text.remove_prefix(2);
        return parse_hexadecimal(negative, text);
    }
    return parse_decimal(negative, text);
}

ParsedInteger parse_int32(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return {};
    }
    constexpr std::size_t SAFE_DIGITS = 9;  // below 2^31 whatever they are
    if (text.size() <= SAFE_DIGITS) {
        std::uint32_t magnitude = 0;
        for (const char c : text) {
            if (!is_digit(c)) {
                return {};
            }
            magnitude = magnitude * 10 + static_cast<std::uint32_t>(digit_value(c));
        }
        const auto signed_magnitude = static_cast<std::int32_t>(magnitude);
        return {ParsedInteger::Kind::IN_RANGE, negative ? -signed_magnitude : signed_magnitude};
    }
    constexpr std::uint64_t BEYOND_ANY_INT32 = std::uint64_t{1} << 32;
    std::uint64_t magnitude = 0;
    for (const char c : text) {
        if (!is_digit(c)) {
            return {};
        }
        magnitude = std::min(magnitude * 10 + static_cast<std::uint64_t>(digit_value(c)), BEYOND_ANY_INT32);
    }
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude > limit) {
        return {ParsedInteger::Kind::OUT_OF_RANGE, 0};
    }
    const auto signed_magnitude = static_cast<std::int64_t>(magnitude);
    return {ParsedInteger::Kind::IN_RANGE, static_cast<std::int32_t>(negative ? -signed_magnitude : signed_magnitude)};
}

}  // namespace grades
