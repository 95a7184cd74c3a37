// Runs the grade list module on two list files and three scores, and writes
// what each result should be beside what it is to test.log for a reader to
// compare.

#include "grades/exact_format.hpp"
#include "grades/grades.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace {

constexpr const char* LOG_FILE_NAME = "test.log";

// The pieces of a line, written as they are.
void write_text(std::FILE* out, std::initializer_list<std::string_view> pieces)
{
    for (const std::string_view piece : pieces) {
        std::fwrite(piece.data(), 1, piece.size(), out);
    }
}

struct ListPass {
    const char* file_name;
    std::string_view expected_line;
};

constexpr std::array<ListPass, 2> LIST_PASSES = {{
    {"lijst1.dat", "The average grade should be : 4.5\n"},
    {"lijst2.dat", "The average grade should be : 5.5\n"},
}};

struct IntervalCheck {
    float score;
    std::string_view expected_line;
};

constexpr std::array<IntervalCheck, 3> INTERVAL_CHECKS = {{
    {5.6f, "The value 5.6 should be in interval  : 6\n"},
    {0.1f, "The value 0.1 should be in interval  : 0\n"},
    {10.0f, "The value 10.0 should be in interval : 11\n"},
}};

// The test log. When it cannot be opened the run goes on without it, so that
// the lists are still read and shown.
class Log {
public:
    Log() : file_(std::fopen(LOG_FILE_NAME, "w")) {}
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;
    ~Log() { close(); }

    bool is_open() const { return file_ != nullptr; }

    void write(std::initializer_list<std::string_view> pieces) const
    {
        if (file_ != nullptr) {
            write_text(file_, pieces);
        }
    }

    // True when every write reached the file.
    bool close()
    {
        if (file_ == nullptr) {
            return false;
        }
        const bool written = std::ferror(file_) == 0;
        const bool closed = std::fclose(file_) == 0;
        file_ = nullptr;
        return written && closed;
    }

private:
    std::FILE* file_;
};

void run_list_pass(const Log& log, const ListPass& pass, grades::Scores scores, grades::StudentNumbers student_numbers)
{
    const std::int32_t count = grades::read_grades(pass.file_name, scores, student_numbers);
    grades::print_grades(scores, student_numbers, count);
    const float average = grades::average_grade(scores, count);

    log.write({pass.expected_line});
    const grades::FormattedNumber shown = grades::format_average(average);
    log.write({"The calculated average is   : ", shown.view(), "\n\n"});
}

void run_interval_check(const Log& log, const IntervalCheck& check)
{
    log.write({check.expected_line});
    std::array<char, 11> interval;  // "-2147483648"
    const char* interval_end =
        std::to_chars(interval.data(), interval.data() + interval.size(), grades::grade_interval(check.score)).ptr;
    log.write({"The calculated interval is           : ",
               {interval.data(), static_cast<std::size_t>(interval_end - interval.data())},
               "\n\n"});
}

}  // namespace

int main()
{
    Log log;
    if (!log.is_open()) {
        write_text(stdout, {"Cannot open file ", LOG_FILE_NAME, "\n"});
    }

    std::array<float, grades::MAX_GRADES> scores{};
    std::array<std::int32_t, grades::MAX_GRADES> student_numbers{};
    for (const ListPass& pass : LIST_PASSES) {
        run_list_pass(log, pass, scores, student_numbers);
    }
    for (const IntervalCheck& check : INTERVAL_CHECKS) {
        run_interval_check(log, check);
    }

    int status = 0;
    if (!log.is_open()) {
        status = 1;
    } else if (!log.close()) {
        write_text(stdout, {"Cannot write file ", LOG_FILE_NAME, "\n"});
        status = 1;
    } else {
        write_text(stdout, {"Log file: ", LOG_FILE_NAME, "\n"});
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        status = 1;
    }
    return status;
}
