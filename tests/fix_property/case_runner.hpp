#pragma once

#include "known_faults.hpp"
#include "property.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Runs the property over numbered cases of a seed, tells known faults from
// new failures, and writes the input of a new failure's first case to a file.
namespace fix_property {

// The seed CTest runs, and how many cases: enough that each known fault shows.
inline constexpr std::uint64_t DEFAULT_SEED = 20240530;
inline constexpr std::uint64_t FULL_CASES = 3000;

struct FaultSeen {
    std::uint64_t cases = 0;
    std::uint64_t first_case = 0;
    std::string first;  // the first case's report
};

struct RunResult {
    std::uint64_t seed = 0;
    std::uint64_t cases = 0;
    std::uint64_t records = 0;
    // The cases with each known fault's feature that fail as it does.
    std::array<FaultSeen, KNOWN_FAULTS.size()> known{};
    // The cases with a failure that no known fault of theirs covers.
    FaultSeen new_failures;
};

// What a run checks: the cases with one known fault's feature, those with none, or all.
inline constexpr std::size_t NO_KNOWN_FAULT = KNOWN_FAULTS.size();
inline constexpr std::size_t EVERY_CASE = KNOWN_FAULTS.size() + 1;

// Cases `first` to `first + count - 1` of `seed` that `only` takes, on `threads` threads.
RunResult run_cases(std::uint64_t seed, std::uint64_t first, std::uint64_t count, unsigned threads,
                    std::size_t only = EVERY_CASE);

// The first known fault that `failure` of `c` is: one whose feature `c` has
// and whose properties hold the failure's; NO_KNOWN_FAULT when none is.
std::size_t fault_of(const Case& c, const Failure& failure);

// A report of `failures` of `c`: the seed, the case, how to run it again,
// and `with_input`, the file its input is now in.
std::string report_of(const Case& c, const std::vector<Failure>& failures, bool with_input);

}  // namespace fix_property
