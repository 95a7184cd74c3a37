#pragma once

#include "list_report.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

// Gathers a file's problems in file order: counts every one, keeps the first
// ones, and reports a fault of a spreadsheet export once, counting the lines
// that repeat it.
namespace gradecheck {

class ProblemList {
public:
    ProblemList(FileReport& report, std::size_t max_problems);

    void add(Problem problem);

    // The first problem of its code is added; later ones count as its repeats.
    void add_once(Problem problem);

    // Kept whatever the cap, in its place in file order.
    void add_uncapped(Problem problem);

    bool has_errors() const { return report_.errors > 0; }

    // Puts the uncapped problem in its place and writes the repeats into the messages.
    void finish();

private:
    void count(const Problem& problem);

    FileReport& report_;
    std::size_t max_problems_;
    std::array<bool, CODE_NAMES.size()> seen_{};
    std::array<std::optional<std::size_t>, CODE_NAMES.size()> kept_first_{};
    std::optional<Problem> uncapped_;
};

}  // namespace gradecheck
