// Any bytes as a list file. The reader must give a count in range, print at
// most one line, write no entry past the count, store only valid records, and
// after a failure leave a list that the other operations see as empty. Read a
// byte at a time, the same bytes must give the same result.

#include "grades/grades.hpp"
#include "grades/list_reader.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cmath>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

constexpr float SENTINEL_SCORE = -123.0f;
constexpr std::int32_t SENTINEL_NUMBER = -7;
constexpr std::size_t GUARDS = 8;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "check failed: %s\n", what);
        std::abort();
    }
}

// Standard output goes to a temporary file that each input starts afresh.
void restart_output()
{
    std::fflush(stdout);
    check(ftruncate(STDOUT_FILENO, 0) == 0, "truncate the captured output");
    std::fseek(stdout, 0, SEEK_SET);
}

std::string captured_output()
{
    std::fflush(stdout);
    std::string text;
    std::array<char, 4096> chunk;
    for (off_t offset = 0;; offset += static_cast<off_t>(chunk.size())) {
        const ssize_t length = pread(STDOUT_FILENO, chunk.data(), chunk.size(), offset);
        check(length >= 0, "read the captured output");
        text.append(chunk.data(), static_cast<std::size_t>(length));
        if (static_cast<std::size_t>(length) < chunk.size()) {
            return text;
        }
    }
}

bool is_valid(std::int32_t student_number, float score)
{
    const double widened = score;
    return student_number >= grades::MIN_STUDENT_NUMBER && widened > 0.0 && widened <= grades::MAX_SCORE;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    std::FILE* capture = std::tmpfile();
    check(capture != nullptr && dup2(fileno(capture), STDOUT_FILENO) == STDOUT_FILENO, "capture standard output");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::array<float, grades::MAX_GRADES + GUARDS> scores;
    static std::array<std::int32_t, grades::MAX_GRADES + GUARDS> student_numbers;
    scores.fill(SENTINEL_SCORE);
    student_numbers.fill(SENTINEL_NUMBER);
    const grades::Scores list_scores(scores.data(), grades::MAX_GRADES);
    const grades::StudentNumbers list_numbers(student_numbers.data(), grades::MAX_GRADES);

    restart_output();
    const std::int32_t count = grades::read_list_bytes(
        stdout, "fuzz.dat", {reinterpret_cast<const char*>(data), size}, list_scores, list_numbers);
    const std::string message = captured_output();

    check(count >= 0 && count <= grades::MAX_GRADES, "count in range");
    check(message.empty() || (message.back() == '\n' && message.find('\n') == message.size() - 1),
          "at most one line");
    check(count == 0 || message.empty(), "a stored list comes without a message");
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const bool untouched = scores[i] == SENTINEL_SCORE && student_numbers[i] == SENTINEL_NUMBER;
        if (i >= grades::MAX_GRADES || (count != 0 && i >= static_cast<std::size_t>(count))) {
            check(untouched, "no entry written past the count");
        } else if (!untouched) {
            check(is_valid(student_numbers[i], scores[i]), "only valid records stored");
        }
    }

    static std::array<float, grades::MAX_GRADES> piece_scores;
    static std::array<std::int32_t, grades::MAX_GRADES> piece_numbers;
    piece_scores = {};
    piece_numbers = {};
    grades::ListParser parser(piece_scores, piece_numbers);
    bool reading = true;
    for (std::size_t i = 0; reading && i < size; ++i) {
        reading = parser.feed({reinterpret_cast<const char*>(data) + i, 1});
    }
    if (reading) {
        parser.finish();
    }
    restart_output();
    check(grades::report_outcome(stdout, "fuzz.dat", parser) == count, "byte by byte: the same count");
    check(captured_output() == message, "byte by byte: the same message");
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        check(std::memcmp(&piece_scores[i], &scores[i], sizeof(float)) == 0 && piece_numbers[i] == student_numbers[i],
              "byte by byte: the same records");
    }

    if (count == 0 && !message.empty()) {
        restart_output();
        grades::print_grades(list_scores, list_numbers, count);
        const float average = grades::average_grade(list_scores, count);
        check(captured_output() == "The list is empty\n\nNumber of items equals zero\n", "an empty list reported");
        check(average == 0.0f && !std::signbit(average), "an empty list averages +0.0");
    }
    return 0;
}
