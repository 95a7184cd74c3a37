// Checks two operations over every binary32 value they can meet, against
// independent methods built on hardware binary64 arithmetic:
//  - the one-decimal fixed conversion, over every value in (0, 10];
//  - grade_interval, over all 2^32 bit patterns.
// Prints a summary and exits 1 on the first mismatch of each kind.

#include "grades/exact_format.hpp"
#include "grades/grades.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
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

template <typename Check>
void in_parallel(std::uint64_t first, std::uint64_t last, Check check)
{
    const unsigned workers = std::max(1u, std::thread::hardware_concurrency());
    const std::uint64_t span = (last - first + workers) / workers;
    std::vector<std::thread> threads;
    for (unsigned w = 0; w < workers; ++w) {
        const std::uint64_t begin = first + w * span;
        const std::uint64_t end = std::min(last + 1, begin + span);
        threads.emplace_back([=] {
            for (std::uint64_t bits = begin; bits < end; ++bits) {
                if (!check(static_cast<std::uint32_t>(bits))) {
                    return;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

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

    return fixed_ok && interval_ok ? 0 : 1;
}
