#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// gradecheck's command line.
namespace gradecheck {

enum class ColorChoice : std::uint8_t { AUTO, ALWAYS, NEVER };

struct Options {
    bool json = false;
    bool quiet = false;
    bool source = true;
    bool help = false;
    bool version = false;
    bool warnings_as_errors = false;
    std::optional<std::int64_t> max_warnings;
    std::size_t max_problems = 0;  // set from DEFAULT_MAX_PROBLEMS unless given
    ColorChoice color = ColorChoice::AUTO;
    bool fix = false;
    bool in_place = false;
    std::optional<std::string> output;  // -o; "-" is standard output
    std::vector<const char*> files;  // "-" is standard input
    std::string error;  // set for a usage error: the first one found
};

Options parse_options(int argc, char** argv);

// The one-line usage and the full help.
std::string usage_text();
std::string help_text();

// The name a file's report gives standard input, and -o standard output.
inline constexpr const char* STANDARD_INPUT = "-";
inline constexpr const char* STANDARD_OUTPUT = "-";

}  // namespace gradecheck
