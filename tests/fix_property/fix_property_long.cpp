// The long run of the --fix property, for CI and by hand:
//   fix_property_long [--seed S] [--cases N] [--case K]
// Exits 1 when a case fails outside the known faults, or a known fault no
// longer shows.

#include "case_runner.hpp"

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>

namespace {

using namespace fix_property;

struct Arguments {
    std::uint64_t seed = DEFAULT_SEED + 1;  // not CTest's cases again
    std::uint64_t first = 0;
    std::uint64_t cases = 200000;
    bool one = false;
};

bool parse(int argc, char** argv, Arguments& arguments)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::uint64_t value = std::stoull(argv[i + 1]);
        if (std::strcmp(argv[i], "--seed") == 0) {
            arguments.seed = value;
        } else if (std::strcmp(argv[i], "--cases") == 0) {
            arguments.cases = value;
        } else if (std::strcmp(argv[i], "--case") == 0) {
            arguments.first = value;
            arguments.cases = 1;
            arguments.one = true;
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Arguments arguments;
    if (!parse(argc, argv, arguments)) {
        std::fprintf(stderr, "usage: fix_property_long [--seed S] [--cases N] [--case K]\n");
        return 2;
    }
    const RunResult result = run_cases(arguments.seed, arguments.first, arguments.cases,
                                       arguments.one ? 1 : std::thread::hardware_concurrency());
    bool failed = result.new_failures.cases > 0;
    std::printf("--fix property, seed %llu: %llu cases, %llu records\n", static_cast<unsigned long long>(result.seed),
                static_cast<unsigned long long>(result.cases), static_cast<unsigned long long>(result.records));
    for (std::size_t i = 0; i < KNOWN_FAULTS.size(); ++i) {
        const FaultSeen& seen = result.known[i];
        std::printf("known fault %s, fixed by the table rewrite: %llu cases\n", KNOWN_FAULTS[i].name,
                    static_cast<unsigned long long>(seen.cases));
        if (seen.cases == 0 && !arguments.one) {
            std::printf("  no longer shows: remove it from KNOWN_FAULTS\n");
            failed = true;
        } else if (seen.cases > 0) {
            std::printf("%s", seen.first.c_str());
        }
    }
    if (result.new_failures.cases > 0) {
        std::printf("%llu cases fail outside the known faults; the first:\n%s",
                    static_cast<unsigned long long>(result.new_failures.cases), result.new_failures.first.c_str());
    }
    std::printf("%s\n", failed ? "the --fix property fails" : "the --fix property holds");
    return failed ? 1 : 0;
}
