// Any bytes as a list file. The reader must give a count in range, print at
// most one line, write no entry past those it stored, store only valid
// records, and after a failure leave a list that the other operations see as
// empty. Read a byte at a time, the same bytes must give the same outcome. And
// gradecheck's view of the module must stop at the reader's record and field,
// its own first error must be on a line of that record, and otherwise it must
// find no error and the same list. gradecheck --fix must give the same bytes
// in pieces of a byte as whole, and fixing its output must change nothing.

#include "check/list_report.hpp"
#include "fix/list_fixing.hpp"

#include "grades/exact_format.hpp"
#include "grades/grades.hpp"
#include "grades/list_reading.hpp"
#include "reading/list_reader.hpp"
#include "reading/piece_feeding.hpp"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

bool same_outcome(const grades::ReadOutcome& a, const grades::ReadOutcome& b)
{
    return a.status == b.status && a.records_stored == b.records_stored && a.record == b.record &&
           a.field.check == b.field.check && a.field.position == b.field.position && a.field.text == b.field.text &&
           a.student_number == b.student_number && std::memcmp(&a.score, &b.score, sizeof(float)) == 0;
}

// The problems gradecheck reports at the line where a record's fields stop pairing as the module pairs them.
bool breaks_pairing(gradecheck::Code code)
{
    using gradecheck::Code;
    return code == Code::MISSING_SCORE || code == Code::MISSING_STUDENT_NUMBER || code == Code::ODD_FIELDS ||
           code == Code::SPLIT_STUDENT_NUMBER || code == Code::EXTRA_FIELD;
}

bool is_record_failure(grades::ReadStatus status)
{
    return status == grades::ReadStatus::unreadable_student_number || status == grades::ReadStatus::unreadable_score ||
           status == grades::ReadStatus::invalid_student_number || status == grades::ReadStatus::invalid_score;
}

void check_against_the_scan(std::string_view bytes, const grades::ReadOutcome& outcome, grades::ConstScores scores)
{
    const gradecheck::FileReport report = gradecheck::check_list_bytes("fuzz.dat", bytes);
    if (is_record_failure(outcome.status)) {
        check(report.first_invalid_record == outcome.record, "the module's view stops at the reader's record");
        check(report.first_invalid_position == outcome.field.position, "the module's view stops at the reader's field");
        check(!report.read_as_list, "a list the reader refuses is no list to the scan");
        check(report.errors > 0, "a list the reader refuses has an error");
        // gradecheck pairs fields on its own, but its first error is about the record the reader stops at,
        // or names the earlier line where the pairing of fields into records broke.
        for (const gradecheck::Problem& problem : report.problems) {
            if (problem.severity == gradecheck::Severity::ERROR) {
                check(problem.where.line <= outcome.field.position.line,
                      "the scan's first error is no later than the reader's field");
                check(problem.where.line >= report.first_invalid_start.line || breaks_pairing(problem.code),
                      "an error before the reader's record names where the pairing broke");
                break;
            }
        }
        return;
    }
    check(report.read_as_list, "a list the reader takes is a list to the scan");
    check((report.errors > 0) == (report.first_invalid_record != 0), "errors exactly where the module sees one");
    check(report.first_invalid_record == 0 || report.first_invalid_record > grades::MAX_GRADES,
          "no invalid record among those the reader takes");
    check(report.grades == outcome.list_count(), "the scan counts the reader's grades");
    const float average = outcome.list_count() == 0 ? 0.0f : grades::average_grade(scores, outcome.list_count());
    const grades::FormattedNumber shown = grades::format_average(average);
    check(report.average == shown.view(), "the scan averages the reader's grades");
}

void check_the_fix(std::string_view bytes)
{
    gradecheck::FixCounts counts;
    const std::string fixed = gradecheck::fixed_bytes(bytes, &counts);
    check(counts.any() || fixed == bytes, "nothing fixed, nothing changed");
    gradecheck::ListFixer fixer;
    std::string in_pieces;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        fixer.feed(bytes.substr(i, 1), in_pieces);
    }
    fixer.finish(in_pieces);
    check(in_pieces == fixed, "fixed byte by byte: the same bytes");
    check(gradecheck::fixed_bytes(fixed) == fixed, "a fixed list has nothing more to fix");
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
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    static std::array<float, grades::MAX_GRADES + GUARDS> scores;
    static std::array<std::int32_t, grades::MAX_GRADES + GUARDS> student_numbers;
    scores.fill(SENTINEL_SCORE);
    student_numbers.fill(SENTINEL_NUMBER);
    const grades::Scores list_scores(scores.data(), grades::MAX_GRADES);
    const grades::StudentNumbers list_numbers(student_numbers.data(), grades::MAX_GRADES);

    const grades::ReadOutcome outcome = grades::read_grade_bytes(bytes, list_scores, list_numbers);
    restart_output();
    grades::write_read_message(stdout, "fuzz.dat", outcome);
    const std::string message = captured_output();

    check(outcome.records_stored >= 0 && outcome.records_stored <= grades::MAX_GRADES, "records stored in range");
    check(message.empty() || (message.back() == '\n' && message.find('\n') == message.size() - 1), "at most one line");
    check(outcome.succeeded() == message.empty(), "a message exactly for a failure");
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const bool untouched = scores[i] == SENTINEL_SCORE && student_numbers[i] == SENTINEL_NUMBER;
        if (i >= static_cast<std::size_t>(outcome.records_stored)) {
            check(untouched, "no entry written past those stored");
        } else {
            check(is_valid(student_numbers[i], scores[i]), "only valid records stored");
        }
    }

    static std::array<float, grades::MAX_GRADES> piece_scores;
    static std::array<std::int32_t, grades::MAX_GRADES> piece_numbers;
    grades::internal::ListReader reader(piece_scores, piece_numbers);
    grades::internal::feed_in_pieces(reader, bytes, 1);
    check(same_outcome(reader.outcome(), outcome), "byte by byte: the same outcome");
    for (std::size_t i = 0; i < static_cast<std::size_t>(outcome.records_stored); ++i) {
        check(std::memcmp(&piece_scores[i], &scores[i], sizeof(float)) == 0 && piece_numbers[i] == student_numbers[i],
              "byte by byte: the same records");
    }

    restart_output();
    check_against_the_scan(bytes, outcome, list_scores);
    check_the_fix(bytes);
    if (!outcome.succeeded()) {
        grades::print_grades(list_scores, list_numbers, outcome.list_count());
        const float average = grades::average_grade(list_scores, outcome.list_count());
        check(captured_output() == "The list is empty\n\nNumber of items equals zero\n", "an empty list reported");
        check(average == 0.0f && !std::signbit(average), "an empty list averages +0.0");
    }
    return 0;
}
