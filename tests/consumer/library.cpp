// A consumer's own library on the module, built shared by the consumer
// check: a shared library can link the module whether it is installed as a
// static library or a shared one.
#include "library.hpp"

#include <grades/grades.hpp>
#include <grades/list_reading.hpp>

#include <array>

ListSummary summarize_list(const char* file_name)
{
    std::array<float, grades::MAX_GRADES> scores{};
    std::array<std::int32_t, grades::MAX_GRADES> student_numbers{};
    const grades::ReadOutcome outcome = grades::read_grade_file(file_name, scores, student_numbers);
    return {outcome.list_count(), grades::average_grade_quietly(scores, outcome.list_count())};
}
