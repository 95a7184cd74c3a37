// The long run of the --fix property, for CI and by hand:
//   fix_property_long [--seed S] [--cases N] [--case K]
// Exits 1 when a case fails.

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
    const bool failed = result.failing.cases > 0;
    std::printf("--fix property, seed %llu: %llu cases, %llu records\n", static_cast<unsigned long long>(result.seed),
                static_cast<unsigned long long>(result.cases), static_cast<unsigned long long>(result.records));
    if (failed) {
        std::printf("%llu cases fail; the first:\n%s", static_cast<unsigned long long>(result.failing.cases),
                    result.failing.first.c_str());
    }
    std::printf("%s\n", failed ? "the --fix property fails" : "the --fix property holds");
    return failed ? 1 : 0;
}
