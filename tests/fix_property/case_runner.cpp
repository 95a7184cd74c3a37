#include "case_runner.hpp"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <utility>

namespace fix_property {

namespace {

// A failure about lines is a fault of what those lines do, or of what the
// whole file does; a certain line left unfixed, of what the lines before it
// made the fixer take for the file's way of writing.
bool shows(const KnownFault& fault, const Case& c, const Failure& failure)
{
    std::uint32_t features = c.features;
    if (failure.first_line != NO_LINE) {
        features = c.features & FILE_FEATURES;
        const std::size_t first = failure.property == Property::certain_line_reads_back ? 0 : failure.first_line;
        for (std::size_t i = first; i <= failure.last_line; ++i) {
            features |= c.lines[i].features;
        }
    }
    return (features & static_cast<std::uint32_t>(fault.feature)) != 0 &&
           (fault.properties & bit_of(failure.property)) != 0;
}

bool has_a_known_feature(const Case& c)
{
    return std::any_of(KNOWN_FAULTS.begin(), KNOWN_FAULTS.end(),
                       [&c](const KnownFault& f) { return c.has(f.feature); });
}

bool takes(std::size_t only, const Case& c)
{
    if (only == EVERY_CASE) {
        return true;
    }
    return only == NO_KNOWN_FAULT ? !has_a_known_feature(c) : c.has(KNOWN_FAULTS[only].feature);
}

}  // namespace

std::size_t fault_of(const Case& c, const Failure& failure)
{
    for (std::size_t i = 0; i < KNOWN_FAULTS.size(); ++i) {
        if (shows(KNOWN_FAULTS[i], c, failure)) {
            return i;
        }
    }
    return KNOWN_FAULTS.size();
}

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
    out.close();
    return out ? path.string() : "(could not be written to " + path.string() + ")";
}

}  // namespace

std::string report_of(const Case& c, const std::vector<Failure>& failures, bool with_input)
{
    std::string text = "seed " + std::to_string(c.seed) + ", case " + std::to_string(c.index) + " (" +
                       std::to_string(c.records.size()) + " records, " + std::to_string(c.lines.size()) + " lines)" +
                       (with_input ? ": input in " + write_input(c) : "") + "\n";
    for (const Failure& failure : failures) {
        text += std::string("  ") + name_of(failure.property) + ": " + failure.detail + "\n";
    }
    text += "  again: FIX_PROPERTY_SEED=" + std::to_string(c.seed) + " FIX_PROPERTY_CASE=" + std::to_string(c.index) +
            " build/test/tests/fix_property/fix_property_tests, or fix_property_long --seed " + std::to_string(c.seed) +
            " --case " + std::to_string(c.index) + "\n";
    return text;
}

RunResult run_cases(std::uint64_t seed, std::uint64_t first, std::uint64_t count, unsigned threads, std::size_t only)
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
            if (!takes(only, c)) {
                continue;
            }
            const std::vector<Failure> failures = failures_of(c);
            const std::lock_guard<std::mutex> lock(mutex);
            ++result.cases;
            result.records += c.records.size();
            const auto seen = [index](FaultSeen& fault) {
                if (fault.cases++ == 0 || index < fault.first_case) {
                    fault.first_case = index;
                }
            };
            // Each failure is the first known fault's that covers it.
            std::array<bool, KNOWN_FAULTS.size()> shown{};
            bool uncovered = false;
            for (const Failure& failure : failures) {
                const std::size_t fault = fault_of(c, failure);
                uncovered = uncovered || fault == KNOWN_FAULTS.size();
                if (fault < KNOWN_FAULTS.size() && !std::exchange(shown[fault], true)) {
                    seen(result.known[fault]);
                }
            }
            if (uncovered) {
                seen(result.new_failures);
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::max(1u, threads); ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    // A fault's first case, with the failures that are the fault's.
    const auto describe = [seed](FaultSeen& seen, std::size_t fault) {
        if (seen.cases > 0) {
            const Case c = generate_case(seed, seen.first_case);
            std::vector<Failure> failures = failures_of(c);
            std::erase_if(failures, [&](const Failure& f) { return fault_of(c, f) != fault; });
            seen.first = report_of(c, failures, fault == KNOWN_FAULTS.size());
        }
    };
    for (std::size_t i = 0; i < KNOWN_FAULTS.size(); ++i) {
        describe(result.known[i], i);
    }
    describe(result.new_failures, KNOWN_FAULTS.size());
    return result;
}

}  // namespace fix_property
