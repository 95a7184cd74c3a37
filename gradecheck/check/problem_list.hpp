#pragma once

#include "check/file_report.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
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

    // Counts a repeat at `where` when a problem of `code` was added once
    // before, and tells whether it did: a repeat needs no message made.
    bool add_repeat(Code code, const Span& where);

    // As add_once, with the message made only for the first problem of its code.
    template <class MakeMessage>
    void add_once(Severity severity, Code code, const Span& where, std::int64_t record, MakeMessage&& message,
                  std::optional<std::string_view> text = std::nullopt)
    {
        if (!add_repeat(code, where)) {
            add_once(make_problem(severity, code, where, record, message(), text));
        }
    }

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
    std::size_t repeated_places_ = 0;
};

}  // namespace gradecheck
