// BASELINE, for the benchmarks only: the self-test written the plain way, with
// fscanf("%d %e") and printf conversions. It shows what the program costs
// without the module's reader and formatting; its output rounds halves to even
// and is not the program's.

#include <cmath>
#include <cstdio>

namespace {

// Both arrays in main have this size, and read_grades stops storing when it is reached.
constexpr int MAX_GRADES = 1000;

// Returns how many records it stored. A file that cannot be opened, an invalid record and an empty
// list all give 0; after an invalid record the arrays keep the earlier entries, which the count of
// 0 tells callers to ignore.
int read_grades(const char* name, float* scores, int* student_numbers)
{
    std::FILE* file = std::fopen(name, "r");
    if (file == nullptr) {
        std::printf("Cannot open file %s\n", name);
        return 0;
    }
    int count = 0;
    int student_number = 0;
    float score = 0.0f;
    // The count is tested first, so a full list ends before another record is read. End of file
    // and text that does not convert both end the list, keeping what was stored before.
    while (count < MAX_GRADES && std::fscanf(file, "%d %e", &student_number, &score) == 2) {
        if (student_number < 1000000) {
            std::printf("Not a valid Student ID number : %d\n", student_number);
            std::fclose(file);
            return 0;
        }
        // Written as a negation so that NaN is refused along with zero and negative scores.
        if (!(score > 0.0f) || score > 10.0) {
            std::printf("Student number %d has an invalid score : %e\n", student_number, static_cast<double>(score));
            std::fclose(file);
            return 0;
        }
        student_numbers[count] = student_number;
        scores[count] = score;
        ++count;
    }
    std::fclose(file);
    return count;
}

void print_grades(const float* scores, const int* student_numbers, int count)
{
    for (int i = 0; i < count; ++i) {
        std::printf("%d : %3.1f\n", student_numbers[i], static_cast<double>(scores[i]));
    }
    if (count == 0) {
        std::printf("The list is empty\n\n");
    } else if (count == 1) {
        std::printf("The list contains 1 grade\n\n");
    } else {
        std::printf("The list contains %d grades\n\n", count);
    }
}

// Returns 0 for an empty list, which keeps the division below from having a zero divisor.
float average_grade(const float* scores, int count)
{
    if (count == 0) {
        std::printf("Number of items equals zero\n");
        return 0.0f;
    }
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        sum += scores[i];
    }
    return sum / static_cast<float>(count);
}

int grade_interval(float score)
{
    // Scores above 9.99 go to 11, the others to the nearest whole number: 5.6 gives 6, 0.1 gives
    // 0, 10.0 gives 11. In the default rounding mode 6.5 gives 6.
    return static_cast<double>(score) > 9.99 ? 11 : static_cast<int>(std::nearbyint(score));
}

}  // namespace

int main()
{
    std::FILE* log = std::fopen("test.log", "w");
    // Both passes reuse these arrays, so only the first count entries belong to the current list.
    static float scores[MAX_GRADES];
    static int student_numbers[MAX_GRADES];
    const char* const names[] = {"lijst1.dat", "lijst2.dat"};
    const char* const expected[] = {"4.5", "5.5"};
    for (int pass = 0; pass < 2; ++pass) {
        const int count = read_grades(names[pass], scores, student_numbers);
        print_grades(scores, student_numbers, count);
        const float average = average_grade(scores, count);
        std::fprintf(log, "The average grade should be : %s\n", expected[pass]);
        std::fprintf(log, "The calculated average is   : %2.1f\n\n", static_cast<double>(average));
    }
    const float checks[] = {5.6f, 0.1f, 10.0f};
    const char* const lines[] = {"The value 5.6 should be in interval  : 6\n",
                                 "The value 0.1 should be in interval  : 0\n",
                                 "The value 10.0 should be in interval : 11\n"};
    for (int i = 0; i < 3; ++i) {
        std::fputs(lines[i], log);
        std::fprintf(log, "The calculated interval is           : %d\n\n", grade_interval(checks[i]));
    }
    std::printf("Log file: test.log\n");
    return 0;
}
