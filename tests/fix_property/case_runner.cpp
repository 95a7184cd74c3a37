/*
 * Runs the numbered cases of a seed on several threads and turns the lowest-numbered failing one
 * into a report. The workers share an atomic counter that hands out the indexes and one result
 * behind a mutex. Of the failing cases the result keeps a count and the lowest index; that case is
 * generated and judged again once the threads have joined. This rests on generate_case giving the
 * same case each time for the same seed and index.
 */
#include "case_runner.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace fix_property {

namespace {

// Into FIX_PROPERTY_OUTPUT_DIR, or else the working directory (CTest's: the build's tests folder).
std::string write_input(const Case& c)
{
    const char* folder = std::getenv("FIX_PROPERTY_OUTPUT_DIR");
    const std::filesystem::path path =
        (std::filesystem::absolute(folder != nullptr ? folder : ".") /
         ("fix-property-" + std::to_string(c.seed) + "-" + std::to_string(c.index) + ".txt"))
            .lexically_normal();
    std::ofstream out(path, std::ios::binary);
    const std::string bytes = c.bytes();
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a failed write shows in the stream's state before
    // it is tested below.
    out.close();
    return out ? path.string() : "(could not be written to " + path.string() + ")";
}

}  // namespace

std::string report_of(const Case& c, const std::vector<Failure>& failures)
{
    std::string text = "seed " + std::to_string(c.seed) + ", case " + std::to_string(c.index) + " (" +
                       std::to_string(c.records.size()) + " records, " + std::to_string(c.lines.size()) + " lines)" +
                       ": input in " + write_input(c) + "\n";
    for (const Failure& failure : failures) {
        text += std::string("  ") + name_of(failure.property) + ": " + failure.detail + "\n";
    }
    text += "  again: FIX_PROPERTY_SEED=" + std::to_string(c.seed) + " FIX_PROPERTY_CASE=" + std::to_string(c.index) +
            " build/test/tests/fix_property/fix_property_tests, or fix_property_long --seed " + std::to_string(c.seed) +
            " --case " + std::to_string(c.index) + "\n";
    return text;
}

RunResult run_cases(std::uint64_t seed, std::uint64_t first, std::uint64_t count, unsigned threads)
{
    RunResult result;
    result.seed = seed;
    std::atomic<std::uint64_t> next{first};
    std::mutex mutex;
    const auto work = [&]() {
        for (;;) {
            const std::uint64_t index = next++;
            if (index >= first + count) {
                return;
            }
            const Case c = generate_case(seed, index);
            const std::vector<Failure> failures = failures_of(c);
            // Taken after the case is generated and judged, so that threads wait for each other
            // just to update the tallies.
            const std::lock_guard<std::mutex> lock(mutex);
            ++result.cases;
            result.records += c.records.size();
            // Failures can come in any order: 17, then 5, then 9 makes first_case 17, 5 and 5. The
            // increment stands left of the || so that it runs for each failing case.
            if (!failures.empty() && (result.failing.cases++ == 0 || index < result.failing.first_case)) {
                result.failing.first_case = index;
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread works too; 0 or 1 threads leaves the pool empty.
    for (unsigned t = 1; t < std::max(1u, threads); ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (result.failing.cases > 0) {
        const Case c = generate_case(seed, result.failing.first_case);
        result.failing.first = report_of(c, failures_of(c));
    }
    return result;
}

}  // namespace fix_property
