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

// The run the environment asks for.
RunResult run()
{
    const std::uint64_t seed = from_environment("FIX_PROPERTY_SEED", DEFAULT_SEED);
    if (std::getenv("FIX_PROPERTY_CASE") != nullptr) {
        return run_cases(seed, from_environment("FIX_PROPERTY_CASE", 0), 1, 1);
    }
    return run_cases(seed, 0, from_environment("FIX_PROPERTY_CASES", CASES_HERE), 1);
}

TEST(FixProperty, HoldsOnEveryList)
{
    const RunResult result = run();
    EXPECT_EQ(result.failing.cases, 0u) << result.failing.cases << " of " << result.cases << " cases fail; the first:\n"
                                        << result.failing.first;
}

}  // namespace
}  // namespace fix_property
