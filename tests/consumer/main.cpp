// A program outside this project that builds on the grade list module.
#include <grades/exact_format.hpp>
#include <grades/grades.hpp>
#include <grades/list_check.hpp>
#include <grades/list_reading.hpp>

#include <array>
#include <cstdint>
#include <cstdio>

namespace {

struct CountingVisitor : grades::RecordVisitor {
    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        // Faulty records are passed over without stopping the check, so the count covers the whole
        // input.
        valid += record.is_valid() ? 1 : 0;
        return grades::Visit::GO_ON;
    }
    int valid = 0;
};

}  // namespace

int main()
{
    std::array<float, grades::MAX_GRADES> scores{};
    std::array<std::int32_t, grades::MAX_GRADES> student_numbers{};
    const grades::ReadOutcome outcome =
        grades::read_grade_bytes("1000001 7.25\n1000002 7,5\n", scores, student_numbers);
    CountingVisitor visitor;
    grades::check_grade_bytes("1000001 7.25 1000002 6", visitor);

    const bool read = outcome.status == grades::ReadStatus::UNREADABLE_SCORE && outcome.record == 2 &&
                      outcome.field.position == grades::FilePosition{2, 9} && outcome.records_stored == 1;
    // 7.25 is exact in binary, so this is a true tie at one decimal; 7.3 shows that it goes up,
    // not to the even 7.2.
    const grades::FormattedNumber score = grades::format_fixed(scores[0], 1, 3);
    const bool formatted = score.view() == "7.3";
    const bool checked = visitor.valid == 2 && grades::grade_interval(5.6f) == 6;
    const bool works = read && formatted && checked;
    std::printf("grades package: %s\n", works ? "works" : "FAILS");
    return works ? 0 : 1;
}
