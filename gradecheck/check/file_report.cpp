/*
 * Builds a Problem from its parts, copying the text so the caller's view may end; repeats, note
 * and source keep their defaults.
 */
#include "check/file_report.hpp"

#include <utility>

namespace gradecheck {

Problem make_problem(Severity severity, Code code, const Span& where, std::int64_t record, std::string message,
                     std::optional<std::string_view> text)
{
    Problem problem;
    problem.severity = severity;
    problem.code = code;
    problem.where = where;
    problem.record = record;
    problem.message = std::move(message);
    if (text) {
        problem.text = std::string(*text);
    }
    return problem;
}

}  // namespace gradecheck
