// A program outside this project that builds on the grade list module: it
// reads a list from a file and from memory, walks a list's records and keeps
// some of them, stops a check early, and catches what its visitor throws.
#include <grades/exact_format.hpp>
#include <grades/grades.hpp>
#include <grades/list_check.hpp>
#include <grades/list_reading.hpp>
#include <grades/version.hpp>

#include <filesystem>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Keeps the records that are not valid, and stops at record `last` or throws there.
struct Keeper : grades::RecordVisitor {
    // With `throw_there` false, record `last` ends the walk through the returned value; with it
    // true, the same record ends it by an exception, so one visitor serves both kinds of check in
    // main.
    Keeper(std::int32_t last_record, bool throw_there) : last(last_record), throws(throw_there) {}

    // Going on here leaves `visit` as the one place where this visitor ends a walk.
    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }

    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        // Comes before the throw and the stop, so record `last` is itself kept when it is not
        // valid.
        if (!record.is_valid()) {
            kept.push_back(record);
        }
        if (record.number == last && throws) {
            throw std::runtime_error("record " + std::to_string(record.number));
        }
        return record.number == last ? grades::Visit::stop : grades::Visit::go_on;
    }

    std::int32_t last;
    bool throws;
    std::vector<grades::CheckedRecord> kept;
};

// The descriptors open now, where the system lists them (Linux); elsewhere 0.
long open_descriptors()
{
    // With an error code, a missing directory is reported instead of thrown. Both calls in main
    // then give 0, and their comparison still holds.
    std::error_code error;
    const std::filesystem::directory_iterator descriptors("/proc/self/fd", error);
    // Listing the directory takes a descriptor of its own, which is counted too. Both counts in
    // main include it, so only their difference means anything.
    return error ? 0 : static_cast<long>(std::distance(begin(descriptors), end(descriptors)));
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: consumer LIST_FILE\n";
        return 2;
    }
    // Room for ten records, which the file must exceed: `works` asks for capacity_reached with 10
    // stored and input left unread.
    std::vector<float> scores(10);
    std::vector<std::int32_t> student_numbers(10);
    const grades::ReadOutcome file = grades::read_grade_file(argv[1], scores, student_numbers);
    const grades::FormattedNumber average = grades::format_average(grades::average_grade(scores, file.list_count()));
    std::cout << argv[1] << ": " << name(file.status) << ", " << file.records_stored << " grades of room for "
              << file.storage_size << ", then " << name(file.rest) << ", average " << average.view() << '\n';

    // Gets the same two vectors as the file read, so the average has to be formatted before this
    // call.
    const grades::ReadOutcome memory = grades::read_grade_bytes("1000001 7.25\n1000002 55\n", scores, student_numbers);
    std::cout << "memory:" << memory.field.position.line << ':' << memory.field.position.column << ": "
              << name(memory.status) << ", score \"" << memory.field.text.view() << "\"\n";

    Keeper keeper(3, false);
    // Records 1 (score 7,5) and 2 (number 999999) are kept; record 3 is valid and stops the walk,
    // so record 4 is not visited and `kept` ends with two.
    const grades::CheckOutcome check = grades::check_grade_bytes("1000001 7,5\n999999 8\n1000003 6\n1000004 x", keeper);
    std::cout << "check: " << name(check.status) << " at record 3; kept";
    for (const grades::CheckedRecord& record : keeper.kept) {
        std::cout << ' ' << record.student_number_field.text.view() << '/' << record.score_field.text.view();
    }
    std::cout << '\n';

    const long descriptors = open_descriptors();
    int caught = 0;
    // A descriptor left open by each throw would add 1000 to the count taken before the loop, too
    // many to miss.
    for (int i = 0; i < 1000; ++i) {
        Keeper thrower(1, true);
        try {
            static_cast<void>(grades::check_grade_file(argv[1], thrower));
        } catch (const std::runtime_error&) {
            ++caught;
        }
    }
    const bool none_left_open = open_descriptors() == descriptors;
    std::cout << "checks that threw: " << caught << (none_left_open ? ", no file left open\n" : ", files left open\n");

    // The macros carry the version of the headers compiled against, version() that of the library;
    // `works` needs them equal.
    const grades::Version headers{GRADES_VERSION_MAJOR, GRADES_VERSION_MINOR, GRADES_VERSION_PATCH};
    const bool works = file.status == grades::ReadStatus::capacity_reached && file.records_stored == 10 &&
                       file.left_input_unread() && memory.field.text.view() == "55" &&
                       check.status == grades::ReadStatus::stopped && keeper.kept.size() == 2 && caught == 1000 &&
                       none_left_open && grades::version() == headers;
    std::cout << "grades package " << headers.major << '.' << headers.minor << '.' << headers.patch << ": "
              << (works ? "works" : "FAILS") << '\n';
    return works ? 0 : 1;
}
