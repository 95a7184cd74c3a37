#pragma once

#include "property.hpp"

#include <cstdint>
#include <string>
#include <vector>

// Runs the property over numbered cases of a seed, and writes the input of
// the first failing case to a file.
namespace fix_property {

// The seed CTest runs, and how many cases.
inline constexpr std::uint64_t DEFAULT_SEED = 20240530;
inline constexpr std::uint64_t FULL_CASES = 3000;

struct Failing {
    std::uint64_t cases = 0;
    std::uint64_t first_case = 0;
    std::string first;  // the first case's report
};

struct RunResult {
    std::uint64_t seed = 0;
    std::uint64_t cases = 0;
    std::uint64_t records = 0;
    Failing failing;  // the cases where a property fails
};

// Cases `first` to `first + count - 1` of `seed`, on `threads` threads.
RunResult run_cases(std::uint64_t seed, std::uint64_t first, std::uint64_t count, unsigned threads);

// A report of `failures` of `c`: the seed, the case, how to run it again,
// and the file its input is now in.
std::string report_of(const Case& c, const std::vector<Failure>& failures);

}  // namespace fix_property
