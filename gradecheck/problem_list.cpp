/*
 * Fills a FileReport with problems under a cap on how many are kept. Each problem is counted by
 * severity first, then kept or only tallied as left out; the first problem of a code given to
 * add_once takes the same route, and later ones become repeats. One problem can be held aside from
 * the cap until finish, which must be the last call.
 */
#include "problem_list.hpp"

#include "messages.hpp"

#include <algorithm>
#include <utility>

namespace gradecheck {

ProblemList::ProblemList(FileReport& report, std::size_t max_problems, SourceLines* source)
    : report_(report), max_problems_(max_problems), source_(source)
{
}

std::optional<SourceExcerpt> ProblemList::excerpt(const Span& where) const
{
    if (source_ == nullptr || where.line == 0) {
        return std::nullopt;
    }
    return source_->excerpt(where.line, where.column, where.end_column);
}

void ProblemList::count(const Problem& problem)
{
    if (problem.severity == Severity::ERROR) {
        ++report_.errors;
    } else if (problem.severity == Severity::WARNING) {
        ++report_.warnings;
    }
}

void ProblemList::add(Problem problem)
{
    count(problem);
    // A cap of 0 means no cap. With a cap of 2, a third problem still counts as an error or
    // warning, but only raises more_problems.
    if (max_problems_ != 0 && report_.problems.size() >= max_problems_) {
        ++report_.more_problems;
        return;
    }
    if (problem.code != Code::EMPTY_LIST) {
        problem.source = excerpt(problem.where);
    }
    report_.problems.push_back(std::move(problem));
}

void ProblemList::add_once(Problem problem)
{
    const auto code = static_cast<std::size_t>(problem.code);
    if (seen_[code]) {
        ++report_.repeats;
        if (kept_first_[code]) {
            ++report_.problems[*kept_first_[code]].repeats;
        }
        return;
    }
    seen_[code] = true;
    const std::size_t kept = report_.problems.size();
    add(std::move(problem));
    // The list grows only if add kept the problem. If the cap dropped it, no index is stored, and
    // its later repeats count only in the report's total.
    if (report_.problems.size() > kept) {
        kept_first_[code] = kept;
    }
}

void ProblemList::add_uncapped(Problem problem)
{
    count(problem);
    uncapped_ = std::move(problem);
}

void ProblemList::finish()
{
    // Running this twice would append the repeats to the messages twice.
    for (Problem& problem : report_.problems) {
        if (problem.repeats > 0) {
            problem.message += repeated_on(problem.repeats);
        }
    }
    if (uncapped_) {
        // Finds the first problem strictly after the held one, so problems at the same place stay
        // before it. The insertion shifts later indexes, which leaves those in kept_first_ stale.
        const auto after = std::find_if(report_.problems.begin(), report_.problems.end(), [&](const Problem& p) {
            return p.where.line > uncapped_->where.line ||
                   (p.where.line == uncapped_->where.line && p.where.column > uncapped_->where.column);
        });
        report_.problems.insert(after, std::move(*uncapped_));
        uncapped_.reset();
    }
}

}  // namespace gradecheck
