// --fix on thousands of lists rendered as people and spreadsheets write them:
// no record lost, altered or invented, what it says it did what it did, and
// a second fix a no-op. FIX_PROPERTY_SEED and FIX_PROPERTY_CASES choose
// another run, FIX_PROPERTY_CASE one case of it.

#include "case_runner.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fix_property {
namespace {

// Fewer in a build under sanitizers or an emulator, whose case takes as long as 50 of a native one.
#ifdef FIX_PROPERTY_BUILD_CASES
constexpr std::uint64_t CASES_HERE = FIX_PROPERTY_BUILD_CASES;
#else
constexpr std::uint64_t CASES_HERE = FULL_CASES;
#endif

std::uint64_t from_environment(const char* name, std::uint64_t otherwise)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::stoull(value) : otherwise;
}

bool one_case_asked()
{
    return std::getenv("FIX_PROPERTY_CASE") != nullptr;
}

// Fewer cases than the full run, whose seed shows every known fault.
bool result_of_a_short_run(const RunResult& result)
{
    return from_environment("FIX_PROPERTY_CASES", CASES_HERE) < FULL_CASES || result.seed != DEFAULT_SEED;
}

// The cases that `only` takes, of the run the environment asks for.
RunResult run(std::size_t only)
{
    const std::uint64_t seed = from_environment("FIX_PROPERTY_SEED", DEFAULT_SEED);
    if (one_case_asked()) {
        return run_cases(seed, from_environment("FIX_PROPERTY_CASE", 0), 1, 1, only);
    }
    return run_cases(seed, 0, from_environment("FIX_PROPERTY_CASES", CASES_HERE), 1, only);
}

TEST(FixProperty, HoldsOnEveryListOutsideTheKnownFaults)
{
    const RunResult result = run(NO_KNOWN_FAULT);
    EXPECT_EQ(result.new_failures.cases, 0u)
        << result.new_failures.cases << " of " << result.cases << " cases fail; the first:\n"
        << result.new_failures.first;
}

class KnownFaults : public ::testing::TestWithParam<std::size_t> {};

// A known fault is still there, and reported as such; one that no longer
// shows fails the test, so that its entry goes.
TEST_P(KnownFaults, StillShow)
{
    const KnownFault& fault = KNOWN_FAULTS[GetParam()];
    const RunResult result = run(GetParam());
    const FaultSeen& seen = result.known[GetParam()];
    EXPECT_EQ(result.new_failures.cases, 0u) << result.new_failures.cases << " of the " << result.cases
                                             << " cases with this fault's feature fail otherwise; the first:\n"
                                             << result.new_failures.first;
    if (seen.cases == 0 && (one_case_asked() || result_of_a_short_run(result))) {
        GTEST_SKIP() << "too few cases here to tell whether the fault still shows; the full run tells";
    }
    ASSERT_GT(seen.cases, 0u) << "known fault " << fault.name << " (" << fault.fault << ") no longer shows in the "
                              << result.cases << " cases that have its feature: remove it from KNOWN_FAULTS";
    if (result.new_failures.cases == 0) {
        GTEST_SKIP() << "known fault, fixed by the table rewrite: " << fault.fault << "; " << seen.cases << " of the "
                     << result.cases << " cases that have its feature, the first:\n"
                     << seen.first;
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KnownFaults, ::testing::Range<std::size_t>(0, KNOWN_FAULTS.size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                             return std::string(KNOWN_FAULTS[info.param].name);
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KnownFaults);

}  // namespace
}  // namespace fix_property
