#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A seeded source of random choices that gives the same sequence on every
// platform and standard library (the standard distributions do not), so that
// a seed and a case number name one list wherever the test runs.
namespace fix_property {

class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}

    // SplitMix64.
    std::uint64_t next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // From 0 to n - 1; the modulo's bias is far below what a test can see.
    std::uint64_t below(std::uint64_t n) { return n == 0 ? 0 : next() % n; }

    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return low + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(high - low) + 1));
    }

    bool chance(unsigned per_thousand) { return below(1000) < per_thousand; }

    template <typename T, std::size_t N>
    const T& pick(const std::array<T, N>& choices)
    {
        return choices[static_cast<std::size_t>(below(N))];
    }

private:
    std::uint64_t state_;
};

// The seed of case `index` of a run seeded with `seed`: each case is drawn on
// its own, so that one can be drawn again without the ones before it.
inline std::uint64_t case_seed(std::uint64_t seed, std::uint64_t index)
{
    Random mix(seed ^ (index * 0xD1B54A32D192ED03u));
    mix.next();
    return mix.next();
}

}  // namespace fix_property
