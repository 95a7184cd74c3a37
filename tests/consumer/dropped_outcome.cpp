// Must not compile under -Werror=unused-result: an outcome dropped unread.
#include <grades/list_reading.hpp>

#include <array>

int main()
{
    std::array<float, grades::MAX_GRADES> scores{};
    std::array<std::int32_t, grades::MAX_GRADES> student_numbers{};
    grades::read_grade_file("lijst1.dat", scores, student_numbers);
    return 0;
}
