/*
 * Generates the text of grade lists, one record of a student number and a score per line. A fixed
 * table pairs each shape's name with a function that writes a single record, and make_list calls
 * that function for index 0 upwards and joins the results. One seeded generator is handed by
 * reference through all the calls, so the order of the draws decides the scores. The student
 * numbers come from the index alone, so another seed changes only the scores.
 */
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Valid lists as people write them, in several shapes: the benchmarks measure
// each, so that a fast path that only one shape takes shows.
namespace grades::bench {

// The record writer is a plain function pointer, so the lambdas in the table cannot capture
// anything.
struct ListShape {
    std::string_view name;
    std::string_view description;
    // The record of index `i`, its line end included.
    std::string (*record)(int i, std::mt19937& random);
};

namespace shapes {

inline int tenths(std::mt19937& random)
{
    // Starts at 1 because a score of 0 is not valid; 1 to 100 stand for 0.1 to 10.0.
    return std::uniform_int_distribution<int>(1, 100)(random);
}

// Takes tenths that are not negative: 75 gives 7.5, 5 gives 0.5 and 100 gives 10.0.
inline std::string one_decimal(int value)
{
    return std::to_string(value / 10) + "." + std::to_string(value % 10);
}

// A score below 10 with `count` decimals, the last one not zero.
inline std::string decimals(std::mt19937& random, int count)
{
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text = std::to_string(digit(random)) + ".";
    for (int i = 1; i < count; ++i) {
        text += static_cast<char>('0' + digit(random));
    }
    // The last digit runs from 1 to 9, with 0 and 9 both giving 1, so a score such as 0.00 cannot
    // arise.
    return text + static_cast<char>('1' + digit(random) % 9);
}

inline std::string seven_digits(int i)
{
    return std::to_string(1000000 + 37 * i);
}

// A binary64 value in (0, 10] as "%.17g" writes it, as spreadsheets and
// scripts do: 6.8000000000000007, 0.30000000000000004.
inline std::string seventeen_digits(std::mt19937& random)
{
    // The distribution includes 0 and excludes 10; subtracting from 10 turns that round, so 0 is
    // left out.
    const double value = 10.0 - std::uniform_real_distribution<double>(0.0, 10.0)(random);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.17g", value);
    return text.data();
}

}  // namespace shapes

inline const std::vector<ListShape>& list_shapes()
{
    using namespace shapes;
    static const std::vector<ListShape> all = {
        {"plain", "7-digit IDs, scores like 7.5",
         [](int i, std::mt19937& r) { return seven_digits(i) + " " + one_decimal(tenths(r)) + "\n"; }},
        {"wide-ids", "10-digit IDs, scores like 7.25",
         [](int i, std::mt19937& r) { return std::to_string(2000000000 + 1009 * i) + " " + decimals(r, 2) + "\n"; }},
        {"six-decimals", "scores like 7.123456",
         [](int i, std::mt19937& r) { return seven_digits(i) + " " + decimals(r, 6) + "\n"; }},
        {"exponents", "scores like 7.5e0 and 75E-1",
         [](int i, std::mt19937& r) {
             const int value = tenths(r);
             // Both forms stand for the same tenths: 75 is written 7.5e0 at even indexes and 75E-1
             // at odd ones.
             return seven_digits(i) + " " + (i % 2 == 0 ? one_decimal(value) + "e0" : std::to_string(value) + "E-1") +
                    "\n";
         }},
        {"two-blanks", "two blanks between ID and score",
         [](int i, std::mt19937& r) { return seven_digits(i) + "  " + one_decimal(tenths(r)) + "\n"; }},
        {"signs-and-zeros", "IDs like +1000037 and 001000037",
         [](int i, std::mt19937& r) {
             return std::string(i % 2 == 0 ? "+" : "00") + seven_digits(i) + " " + one_decimal(tenths(r)) + "\n";
         }},
        {"spreadsheet", "signs and zeros, tabs, CR LF, scores like 1.98117009",
         [](int i, std::mt19937& r) {
             return std::string(i % 3 == 0 ? "+0" : (i % 3 == 1 ? "0" : "")) + seven_digits(i) + "\t" + decimals(r, 8) +
                    "\r\n";
         }},
        {"mixed", "every shape above, record by record",
         [](int i, std::mt19937& r) {
             const auto& shapes = list_shapes();
             // The 7 covers the entries ahead of this one. With 8, index 7 would pick this entry
             // and call itself without end, so a new shape placed earlier needs this number
             // adjusted.
             return shapes[static_cast<std::size_t>(i) % 7].record(i, r);
         }},
        {"long-digits", "the worst valid shape: 30 significant digits, more than 64 bits hold",
         [](int i, std::mt19937& r) { return seven_digits(i) + " " + decimals(r, 29) + "\n"; }},
        {"17-digits", "binary64 values as %.17g writes them, like 6.8000000000000007",
         [](int i, std::mt19937& r) { return seven_digits(i) + " " + seventeen_digits(r) + "\n"; }},
    };
    return all;
}

// A list of `records` records in `shape`, the same every time.
inline std::string make_list(const ListShape& shape, int records, unsigned seed = 1)
{
    // A fresh generator for each call makes the text depend only on the arguments, within one
    // standard library, since the distributions may differ between libraries.
    std::mt19937 random(seed);
    std::string text;
    for (int i = 0; i < records; ++i) {
        text += shape.record(i, random);
    }
    return text;
}

}  // namespace grades::bench
