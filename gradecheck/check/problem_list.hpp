#pragma once

#include "check/file_report.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// Gathers a file's problems in file order: counts every one, keeps the first
// ones, and reports a fault of a spreadsheet export once, counting the lines
// that repeat it.
namespace gradecheck {

class ProblemList {
public:
    // `source`, when not null, gives each kept problem its line.
    ProblemList(FileReport& report, std::size_t max_problems, SourceLines* source);

    void add(Problem problem);

    // The first problem of its code is added; later ones count as its repeats.
    void add_once(Problem problem);

    // Kept whatever the cap, in its place in file order, with the line it has.
    void add_uncapped(Problem problem);

    // The line of `where`, when lines are shown and it is still at hand.
    std::optional<SourceExcerpt> excerpt(const Span& where) const;

    // Puts the uncapped problem in its place and writes the repeats into the messages.
    void finish();

private:
    void count(const Problem& problem);
    // Where `problem` is kept among the problems, if it is.
    std::optional<std::size_t> kept_at(Problem problem);
    void drop_last();

    FileReport& report_;
    std::size_t max_problems_;
    SourceLines* source_;
    std::array<bool, CODE_NAMES.size()> seen_{};
    std::array<std::optional<std::size_t>, CODE_NAMES.size()> kept_first_{};
    std::vector<Problem> uncapped_;
};

}  // namespace gradecheck
