// Checks three operations over every binary32 value they can meet, against
// independent methods:
//  - the one-decimal fixed conversion, over every value in (0, 10], against
//    hardware binary64 arithmetic;
//  - grade_interval, over all 2^32 bit patterns, the same;
//  - the reading of a score, at the midpoint between every two neighbours in
//    [0, 10] and beside it, against the neighbours that exact integer
//    arithmetic places each text between.
// Prints a summary and exits 1 on the first mismatch of each kind.

#include "grades/exact_format.hpp"
#include "grades/grades.hpp"

#include "midpoint_texts.hpp"
#include "score_reader.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cfenv>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// v × 10 needs at most 28 significant bits, so it is exact in binary64, and so
// is its fraction; a fraction of one half or more rounds away from zero.
std::string expected_one_decimal(float value)
{
    const double tenfold = static_cast<double>(value) * 10.0;
    const double whole = std::floor(tenfold);
    const auto tenths = static_cast<long long>(whole) + (tenfold - whole >= 0.5 ? 1 : 0);
    std::string text = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
    if (text.size() < 3) {
        text.insert(0, 3 - text.size(), ' ');
    }
    return text;
}

// nearbyint rounds ties to even in the default rounding direction.
std::int32_t expected_interval(float value)
{
    const double widened = value;
    if (widened > grades::TOP_INTERVAL_LIMIT) {
        return grades::TOP_INTERVAL;
    }
    const double nearest = std::nearbyint(widened);
    if (std::isnan(nearest) || nearest < -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(nearest);
}

struct Mismatch {
    std::atomic<bool> found{false};
    std::atomic<std::uint64_t> first_bits{0};
};

// One thread per core, each with its own copy of `check`, taking blocks of
// values as it gets through them: a check may cost far more on some values.
template <typename Check>
void in_parallel(std::uint64_t first, std::uint64_t last, Check check)
{
    constexpr std::uint64_t BLOCK = 1 << 16;
    std::atomic<std::uint64_t> next_block{first};
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        threads.emplace_back([&next_block, last, check]() mutable {
            for (;;) {
                const std::uint64_t begin = next_block.fetch_add(BLOCK);
                if (begin > last) {
                    return;
                }
                const std::uint64_t end = std::min(last + 1, begin + BLOCK);
                for (std::uint64_t bits = begin; bits < end; ++bits) {
                    if (!check(static_cast<std::uint32_t>(bits))) {
                        return;
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

// The texts at and around the midpoint above the value of `bits`: the
// midpoint itself must give the even one of its neighbours, the nearest
// numbers of 15 digits below and above it (the most that the common form
// takes) the neighbour on their side, and the value's own shortest text, as
// std::to_chars writes it, the value. The point moves through the first to the
// seventh digit from one value to the next, as far as the common form goes.
class MidpointCheck {
public:
    explicit MidpointCheck(Mismatch& mismatch) : mismatch_(mismatch) {}

    bool operator()(std::uint32_t bits)
    {
        using exhaustive::write_number;
        using Path = ScoreReader::Path;
        bits_ = bits;
        const exhaustive::Digits midpoint = exhaustive::midpoint_digits(bits);
        const int before_point = 1 + static_cast<int>(bits % 7);
        const std::uint32_t even = (bits & 1) == 0 ? bits : bits + 1;
        // Too long for the common form, the midpoint goes to the general
        // conversion on either path; the path it comes by alternates in pairs
        // of values, so that each path meets ties rounded either way.
        if (!reads_as(write_number(text_.data(), midpoint, before_point),
                      (bits & 2) == 0 ? Path::GENERAL : Path::COMMON_FORM, even)) {
            return false;
        }
        // Below 2^-27, far below any score in a list, the reader converts
        // every text as slowly as it does every midpoint; there, for time, the
        // other texts are read for one value in 61 (a prime, so that their
        // paths and the place of the point still vary).
        constexpr std::uint32_t TWO_TO_THE_MINUS_27 = 100u << 23;
        if (bits < TWO_TO_THE_MINUS_27 && bits % 61 != 0) {
            return !mismatch_.found;
        }
        // Each of the other texts is read on one path, the two nearest
        // numbers on different ones, swapped from one value to the next.
        const Path path = (bits & 1) == 0 ? Path::COMMON_FORM : Path::GENERAL;
        const Path other_path = (bits & 1) == 0 ? Path::GENERAL : Path::COMMON_FORM;
        const float value = std::bit_cast<float>(bits);
        return reads_as(write_number(text_.data(), exhaustive::cut_below(midpoint), before_point), path, bits) &&
               reads_as(write_number(text_.data(), exhaustive::cut_above(midpoint), before_point), other_path,
                        bits + 1) &&
               reads_as(std::to_chars(text_.data(), text_.data() + text_.size(), value).ptr, path, bits) &&
               !mismatch_.found;
    }

private:
    using ScoreReader = grades::testing::ScoreReader;

    // The text is text_[0] up to `text_end`.
    bool reads_as(const char* text_end, ScoreReader::Path path, std::uint32_t expected)
    {
        const std::string_view text(text_.data(), static_cast<std::size_t>(text_end - text_.data()));
        const std::optional<std::uint32_t> got = reader_.read(text, path);
        if (got == expected) {
            return true;
        }
        if (!mismatch_.found.exchange(true)) {
            mismatch_.first_bits = bits_;
            std::printf("\"%.*s\" read on the %s path gave ", static_cast<int>(text.size()), text.data(),
                        grades::testing::path_name(path));
            if (got) {
                std::printf("0x%08x, not 0x%08x\n", static_cast<unsigned>(*got), static_cast<unsigned>(expected));
            } else {
                std::printf("no score, not 0x%08x\n", static_cast<unsigned>(expected));
            }
        }
        return false;
    }

    Mismatch& mismatch_;
    ScoreReader reader_;
    std::array<char, grades::MAX_FIELD_LENGTH> text_{};
    std::uint32_t bits_ = 0;
};

bool report(const char* what, std::uint64_t values, const Mismatch& mismatch, double seconds)
{
    if (mismatch.found) {
        std::printf("%s: MISMATCH, for one at bit pattern 0x%08llx\n", what,
                    static_cast<unsigned long long>(mismatch.first_bits.load()));
        return false;
    }
    std::printf("%s: %llu values agree (%.1f s)\n", what, static_cast<unsigned long long>(values), seconds);
    return true;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main()
{
    std::fesetround(FE_TONEAREST);
    constexpr std::uint32_t SMALLEST_POSITIVE = 0x00000001;
    constexpr std::uint32_t TEN = 0x41200000;

    auto start = std::chrono::steady_clock::now();
    Mismatch fixed_mismatch;
    in_parallel(SMALLEST_POSITIVE, TEN, [&](std::uint32_t bits) {
        const float value = std::bit_cast<float>(bits);
        const grades::FormattedNumber text = grades::format_fixed(value, 1, 3);
        if (text.view() != expected_one_decimal(value)) {
            fixed_mismatch.first_bits = bits;
            fixed_mismatch.found = true;
        }
        return !fixed_mismatch.found;
    });
    const bool fixed_ok =
        report("\"%3.1f\" over (0, 10]", TEN - SMALLEST_POSITIVE + 1, fixed_mismatch, seconds_since(start));

    start = std::chrono::steady_clock::now();
    Mismatch interval_mismatch;
    in_parallel(0, 0xFFFFFFFFu, [&](std::uint32_t bits) {
        const float value = std::bit_cast<float>(bits);
        if (grades::grade_interval(value) != expected_interval(value)) {
            interval_mismatch.first_bits = bits;
            interval_mismatch.found = true;
        }
        return !interval_mismatch.found;
    });
    const bool interval_ok =
        report("grade_interval over all bit patterns", std::uint64_t{1} << 32, interval_mismatch, seconds_since(start));

    start = std::chrono::steady_clock::now();
    Mismatch score_mismatch;
    in_parallel(0, TEN, MidpointCheck(score_mismatch));
    const bool scores_ok = report("scores at and beside the midpoint above each value in [0, 10]", TEN + 1,
                                  score_mismatch, seconds_since(start));

    return fixed_ok && interval_ok && scores_ok ? 0 : 1;
}
