#pragma once

#include "base/assert.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// Byte classes of list files and the word-at-a-time scans over them. Every
// scan takes a range [next, end) and reads nothing outside it.
namespace grades::internal {

// The white space of "%d %e": space, tab, line feed, vertical tab, form feed, carriage return.
inline constexpr std::array<bool, 256> BLANKS = [] {
    std::array<bool, 256> blanks{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        blanks[static_cast<unsigned char>(c)] = true;
    }
    return blanks;
}();

constexpr bool is_blank(char c)
{
    return BLANKS[static_cast<unsigned char>(c)];
}

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr unsigned digit_value(char c)
{
    return static_cast<unsigned>(c - '0');
}

inline constexpr std::ptrdiff_t WORD = 8;
inline constexpr std::uint64_t EACH_BYTE = 0x0101010101010101;
inline constexpr std::uint64_t TOP_BITS = EACH_BYTE * 0x80;

// Eight bytes as one word, the first byte lowest, whatever the machine's byte order.
inline std::uint64_t load_word(const char* at)
{
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, at, sizeof word);
    } else {
        for (std::size_t i = 0; i < sizeof word; ++i) {
            word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
        }
    }
    return word;
}

// Stores a word as load_word reads it: the lowest byte first.
inline void store_word(char* at, std::uint64_t word)
{
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at, &word, sizeof word);
    } else {
        for (std::size_t i = 0; i < sizeof word; ++i) {
            at[i] = static_cast<char>(word >> (8 * i));
        }
    }
}

// The top bit of each byte that is not one of the six blanks.
constexpr std::uint64_t not_blank_bits(std::uint64_t word)
{
    constexpr std::uint64_t LOW_BITS = ~TOP_BITS;
    // Each sum stays within its byte: its top bit says whether the low seven bits reach a bound.
    const std::uint64_t spaces_cleared = word ^ (EACH_BYTE * ' ');
    const std::uint64_t not_space = ((spaces_cleared & LOW_BITS) + LOW_BITS) | spaces_cleared;
    const std::uint64_t low_bits = word & LOW_BITS;
    const std::uint64_t from_tab = low_bits + EACH_BYTE * (0x80 - '\t');
    const std::uint64_t past_return = low_bits + EACH_BYTE * (0x80 - '\r' - 1);
    const std::uint64_t tab_to_return = from_tab & ~past_return & ~word;
    return not_space & ~tab_to_return & TOP_BITS;
}

// The index of the first byte whose top bit is set, or 8 when none is.
constexpr std::ptrdiff_t first_marked_byte(std::uint64_t top_bits)
{
    return std::countr_zero(top_bits) / 8;
}

// The first byte at or after `next` that is not a blank, or `end`.
inline const char* skip_blanks(const char* next, const char* end)
{
    // Between fields there is most often exactly one blank.
    if (next != end && !is_blank(*next)) {
        return next;
    }
    if (end - next >= 2 && !is_blank(next[1])) {
        return next + 1;
    }
    for (; end - next >= WORD; next += WORD) {
        if (const std::uint64_t others = not_blank_bits(load_word(next))) {
            return next + first_marked_byte(others);
        }
    }
    while (next != end && is_blank(*next)) {
        ++next;
    }
    return next;
}

// The first blank at or after `next`, or `end`.
inline const char* find_blank(const char* next, const char* end)
{
    for (; end - next >= WORD; next += WORD) {
        if (const std::uint64_t blanks = ~not_blank_bits(load_word(next)) & TOP_BITS) {
            return next + first_marked_byte(blanks);
        }
    }
    while (next != end && !is_blank(*next)) {
        ++next;
    }
    return next;
}

// A word's bytes as digit values: '0' to '9' become 0 to 9, any other byte 10 or more.
constexpr std::uint64_t digit_values(std::uint64_t word)
{
    return word ^ (EACH_BYTE * '0');
}

// The top bit of each byte of digit_values() that is not a digit.
constexpr std::uint64_t not_digit_bits(std::uint64_t values)
{
    constexpr std::uint64_t LOW_BITS = ~TOP_BITS;
    // A byte's low seven bits plus 0x76 reach its top bit exactly when they are 10 or more.
    return (((values & LOW_BITS) + EACH_BYTE * (0x80 - 10)) | values) & TOP_BITS;
}

// The number that the first `count` (1 to 8) digit values spell: they move to
// the top, zeros before them, and combine in pairs, fours, then all eight, each
// step one multiplication that adds a lane to ten, a hundred or ten thousand
// times its neighbour; no lane overflows.
constexpr std::uint32_t digits_value(std::uint64_t values, std::ptrdiff_t count)
{
    GRADES_ASSERT(count >= 1 && count <= WORD);
    std::uint64_t combined = values << (8 * (8 - count));
    combined = ((combined * (1 + (10 << 8))) >> 8) & 0x00FF00FF00FF00FF;
    combined = ((combined * (1 + (100 << 16))) >> 16) & 0x0000FFFF0000FFFF;
    return static_cast<std::uint32_t>((combined * (1 + (std::uint64_t{10000} << 32))) >> 32);
}

// The bytes of a word below byte `count`; none for a count of 0 or less.
constexpr std::uint64_t bytes_below(std::ptrdiff_t count)
{
    if (count <= 0) {
        return 0;
    }
    return count >= WORD ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * count)) - 1;
}

// The first line feed in the 16 bytes at `at`, or nullptr when there is none.
inline const char* find_line_end_in_two_words(const char* at)
{
    // A byte of zero, once line feeds are made zero, sets its top bit in
    // (x - 1) & ~x; a borrow only ever sets bits above the first such byte.
    const auto line_feeds = [](std::uint64_t word) {
        const std::uint64_t x = word ^ (EACH_BYTE * '\n');
        return (x - EACH_BYTE) & ~x & TOP_BITS;
    };
    const std::uint64_t low = line_feeds(load_word(at));
    const std::uint64_t high = line_feeds(load_word(at + WORD));
    const int bit = low != 0 ? std::countr_zero(low) : 64 + std::countr_zero(high);
    return bit < 128 ? at + bit / 8 : nullptr;
}

// The number of line feeds in [next, end), in blocks that compilers vectorize.
inline std::int64_t count_line_ends(const char* next, const char* end)
{
    constexpr std::ptrdiff_t BLOCK = 64;
    std::int64_t count = 0;
    for (; end - next >= BLOCK; next += BLOCK) {
        unsigned char in_block = 0;  // at most 64
        for (std::ptrdiff_t i = 0; i < BLOCK; ++i) {
            in_block = static_cast<unsigned char>(in_block + (next[i] == '\n' ? 1 : 0));
        }
        count += in_block;
    }
    for (; next != end; ++next) {
        count += *next == '\n' ? 1 : 0;
    }
    return count;
}

// The last line feed in [begin, end), or nullptr when there is none.
inline const char* find_last_line_end(const char* begin, const char* end)
{
    while (end != begin) {
        if (*--end == '\n') {
            return end;
        }
    }
    return nullptr;
}

}  // namespace grades::internal
