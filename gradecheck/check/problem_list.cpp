/*
 * Keeps the report's problems sorted by position as they arrive, and holds them to the cap by
 * dropping from the end. add() and add_once() both insert through kept_at(); add_once() stores the
 * index it returns, so that add_repeat() can count later problems of the same code on the first
 * one. Those indexes have to follow each insertion and removal. finish() comes last, and once: it
 * appends to messages, and inserts without adjusting the indexes.
 */
#include "check/problem_list.hpp"

#include "messages/messages.hpp"

#include <algorithm>
#include <iterator>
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

namespace {

// Whether `a` comes after `b` in the file; a problem of the whole file is in no place.
bool comes_after(const Span& a, const Span& b)
{
    return a.line != 0 && b.line != 0 && (a.line > b.line || (a.line == b.line && a.column > b.column));
}

}  // namespace

void ProblemList::add(Problem problem)
{
    kept_at(std::move(problem));
}

// The problem is counted first, so the totals include those the cap leaves out; for these no index
// is returned.
std::optional<std::size_t> ProblemList::kept_at(Problem problem)
{
    count(problem);
    // Problems come line by line, but those of one line not always in column order.
    auto place = report_.problems.end();
    while (place != report_.problems.begin() && comes_after(std::prev(place)->where, problem.where)) {
        --place;
    }
    // A cap of 0 means no cap. With a cap of 2 and problems at columns 3 and 9 of a line, one at
    // column 5 takes index 1 and pushes out column 9; one at column 12 only raises more_problems.
    const bool full = max_problems_ != 0 && report_.problems.size() >= max_problems_;
    if (full && place == report_.problems.end()) {
        ++report_.more_problems;
        return std::nullopt;
    }
    problem.source = excerpt(problem.where);
    const auto index = static_cast<std::size_t>(place - report_.problems.begin());
    report_.problems.insert(place, std::move(problem));
    // Problems at or after the insertion have moved up by one, and the stored indexes move with
    // them.
    for (std::optional<std::size_t>& first : kept_first_) {
        if (first && *first >= index) {
            ++*first;
        }
    }
    if (full) {
        // The cap keeps the first problems in file order: the last one kept goes.
        drop_last();
    }
    return index;
}

void ProblemList::drop_last()
{
    const std::size_t last = report_.problems.size() - 1;
    // Only the index is cleared: seen_ stays set, so later problems of that code still count as
    // repeats in the report.
    for (std::optional<std::size_t>& first : kept_first_) {
        if (first == last) {
            first.reset();
        }
    }
    report_.problems.pop_back();
    ++report_.more_problems;
}

void ProblemList::add_once(Problem problem)
{
    if (add_repeat(problem.code, problem.where)) {
        return;
    }
    const auto code = static_cast<std::size_t>(problem.code);
    seen_[code] = true;
    kept_first_[code] = kept_at(std::move(problem));
}

bool ProblemList::add_repeat(Code code, const Span& where)
{
    const auto index = static_cast<std::size_t>(code);
    if (!seen_[index]) {
        return false;
    }
    // A repeat does not go through count(): errors and warnings grow by the first problem alone.
    ++report_.repeats;
    if (kept_first_[index]) {
        Problem& first = report_.problems[*kept_first_[index]];
        ++first.repeats;
        // Under a cap, MAX_REPEATED_PLACES limits the places listed for all codes together; the
        // repeat counts go on past it.
        if (max_problems_ == 0 || repeated_places_ < MAX_REPEATED_PLACES) {
            first.repeated_at.push_back(where);
            ++repeated_places_;
        }
    }
    return true;
}

void ProblemList::add_uncapped(Problem problem)
{
    count(problem);
    uncapped_.push_back(std::move(problem));
}

void ProblemList::finish()
{
    for (Problem& problem : report_.problems) {
        if (problem.repeats > 0) {
            problem.message += repeated_on(problem.repeats);
        }
    }
    // Each goes before the first problem that stands later in the file, and may take the list past
    // its cap.
    for (Problem& uncapped : uncapped_) {
        const auto after = std::find_if(report_.problems.begin(), report_.problems.end(), [&](const Problem& p) {
            return p.where.line > uncapped.where.line ||
                   (p.where.line == uncapped.where.line && p.where.column > uncapped.where.column);
        });
        report_.problems.insert(after, std::move(uncapped));
    }
    uncapped_.clear();
}

}  // namespace gradecheck
