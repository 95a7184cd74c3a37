// Reading list files from the file system: regular files of every size,
// directories, devices, pipes, and reads that a signal interrupts.

#include "reading.hpp"

#include "grades/grades.hpp"
#include "grades/list_check.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#endif

namespace {

using grades::FileError;
using grades::FileReason;
using grades::MAX_GRADES;
using grades::ReadStatus;
using grades::internal::READ_PIECE_SIZE;
using grades::testing::CapturedStream;
using grades::testing::read_file;
using grades::testing::ReadResult;
using grades::testing::Records;
using grades::testing::SentinelGradeList;

class ListFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        directory_ = std::filesystem::temp_directory_path() /
                     ("grades_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
    }
    void TearDown() override { std::filesystem::remove_all(directory_); }

    std::string write_file(const std::string& name, const std::string& bytes) const
    {
        const auto file = directory_ / name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

    std::string path(const std::string& name) const { return (directory_ / name).string(); }

    std::filesystem::path directory_;
};

// read_grades as the program calls it, printing to a captured stream.
struct PrintedRead {
    std::int32_t count;
    std::string printed;
    Records stored;
};

PrintedRead read_grades(const std::string& file)
{
    SentinelGradeList list;
    CapturedStream out;
    const std::int32_t count = grades::read_grades(out.get(), file.c_str(), list.scores(), list.student_numbers());
    return {count, out.text(), list.written()};
}

TEST_F(ListFiles, ReadsAFileWhole)
{
    const PrintedRead read = read_grades(write_file("list.dat", "1000001 7.5\n1000002 6"));
    EXPECT_EQ(read.count, 2);
    EXPECT_EQ(read.printed, "");
    EXPECT_EQ(read.stored, (Records{{1000001, 7.5f}, {1000002, 6.0f}}));
}

TEST_F(ListFiles, EmptyFileIsAnEmptyList)
{
    const PrintedRead read = read_grades(write_file("empty.dat", ""));
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(read.printed, "");
    EXPECT_TRUE(read.stored.empty());
}

TEST_F(ListFiles, CrLfReadsLikeLf)
{
    std::string lf;
    for (int i = 0; i < MAX_GRADES; ++i) {
        lf += std::to_string(1000000 + i) + " " + std::to_string(i % 10) + ".25\n";
    }
    std::string crlf;
    for (const char c : lf) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const ReadResult from_lf = read_file(write_file("lf.dat", lf));
    const ReadResult from_crlf = read_file(write_file("crlf.dat", crlf));
    EXPECT_EQ(from_lf.outcome.list_count(), MAX_GRADES);
    EXPECT_EQ(from_crlf.outcome.list_count(), MAX_GRADES);
    EXPECT_EQ(from_lf.stored, from_crlf.stored);
}

TEST_F(ListFiles, MissingFileCannotBeOpened)
{
    const std::string missing = path("missing.dat");
    const PrintedRead read = read_grades(missing);
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(read.printed, "Cannot open file " + missing + "\n");
    EXPECT_TRUE(read.stored.empty());
}

TEST_F(ListFiles, DirectoryCannotBeOpened)
{
    const std::string folder = path("folder.dat");
    std::filesystem::create_directory(folder);
    const PrintedRead read = read_grades(folder);
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(read.printed, "Cannot open file " + folder + "\n");
}

// How a read and a check of one file ended, and why.
struct FileFailures {
    grades::ReadStatus read_status;
    FileError read_error;
    grades::ReadStatus check_status;
    FileError check_error;
};

FileFailures read_and_check(const std::string& file)
{
    struct Ignorer : grades::RecordVisitor {
        grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }
        grades::Visit visit(const grades::CheckedRecord&) override { return grades::Visit::go_on; }
    } ignorer;
    const grades::ReadOutcome read = read_file(file).outcome;
    const grades::CheckOutcome check = grades::check_grade_file(file.c_str(), ignorer);
    return {read.status, read.file_error, check.status, check.file_error};
}

void expect_cannot_open(const FileFailures& failures, FileError expected)
{
    EXPECT_EQ(failures.read_status, ReadStatus::cannot_open);
    EXPECT_EQ(failures.read_error, expected);
    EXPECT_EQ(failures.check_status, ReadStatus::cannot_open);
    EXPECT_EQ(failures.check_error, expected);
}

TEST_F(ListFiles, MissingFileHasNoSuchFileAsItsReason)
{
    const FileFailures failures = read_and_check(path("missing.dat"));
    expect_cannot_open(failures, {FileReason::no_such_file, ENOENT});
    EXPECT_EQ(failures.read_error.error_code(), std::errc::no_such_file_or_directory);
}

// Opening a directory succeeds on POSIX systems and fails as if access were
// denied on Windows: on both, the reason is that it is a directory.
TEST_F(ListFiles, DirectoryHasIsADirectoryAsItsReason)
{
    const std::string folder = path("folder.dat");
    std::filesystem::create_directory(folder);
    const FileFailures failures = read_and_check(folder);
    expect_cannot_open(failures, {FileReason::is_a_directory, EISDIR});
    EXPECT_EQ(failures.read_error.error_code(), std::errc::is_a_directory);
}

TEST_F(ListFiles, SucceededReadHasNoReason)
{
    const FileFailures failures = read_and_check(write_file("list.dat", "1000001 7.5\n"));
    EXPECT_EQ(failures.read_status, ReadStatus::read_through);
    EXPECT_EQ(failures.read_error, FileError{});
    EXPECT_EQ(failures.check_error, FileError{});
}

#ifndef _WIN32
// Set where the emulator that runs the tests cannot start a thread or a process.
bool without_threads()
{
    return std::getenv("GRADES_TESTS_WITHOUT_THREADS") != nullptr;
}

// Root may read any file, so a test run as root reads it as the unprivileged
// user nobody (65534), in a child process that drops to it.
TEST_F(ListFiles, UnreadableFileHasPermissionDeniedAsItsReason)
{
    if (without_threads()) {
        GTEST_SKIP() << "this emulator cannot start a process";
    }
    const std::string file = write_file("private.dat", "1000001 7.5\n");
    ASSERT_EQ(chmod(file.c_str(), 0), 0);
    struct ChildResult {
        bool unprivileged;
        FileFailures failures;
    };
    std::array<int, 2> channel{};
    ASSERT_EQ(pipe(channel.data()), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t NOBODY = 65534;
        ChildResult result{};
        result.unprivileged = geteuid() != 0 || (setgid(NOBODY) == 0 && setuid(NOBODY) == 0);
        if (result.unprivileged) {
            result.failures = read_and_check(file);
        }
        const bool sent = write(channel[1], &result, sizeof result) == static_cast<ssize_t>(sizeof result);
        _exit(sent ? 0 : 1);
    }
    close(channel[1]);
    ChildResult result{};
    const ssize_t received = read(channel[0], &result, sizeof result);
    close(channel[0]);
    int child_status = 0;
    ASSERT_EQ(waitpid(child, &child_status, 0), child);
    ASSERT_EQ(received, static_cast<ssize_t>(sizeof result));
    if (!result.unprivileged) {
        GTEST_SKIP() << "cannot drop root's privileges here";
    }
    expect_cannot_open(result.failures, {FileReason::permission_denied, EACCES});
}
#endif

// Checks a file and stops at the record `last`, or throws there.
class StopAt : public grades::RecordVisitor {
public:
    enum class How { STOP, THROW };
    StopAt(std::int32_t last, How how) : last_(last), how_(how) {}

    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }

    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        records = record.number;
        if (record.number < last_) {
            return grades::Visit::go_on;
        }
        if (how_ == How::THROW) {
            throw std::runtime_error("record " + std::to_string(record.number));
        }
        return grades::Visit::stop;
    }

    std::int32_t records = 0;

private:
    std::int32_t last_;
    How how_;
};

// Far more records than one piece of the file holds: the rest are not read.
TEST_F(ListFiles, CheckStopsWhereTheVisitorAsks)
{
    std::string bytes;
    for (std::size_t i = 0; bytes.size() < 3 * READ_PIECE_SIZE; ++i) {
        bytes += std::to_string(1000000 + i) + " 7.5\n";
    }
    const std::string file = write_file("many.dat", bytes);
    StopAt stop(2, StopAt::How::STOP);
    EXPECT_EQ(grades::check_grade_file(file.c_str(), stop).status, ReadStatus::stopped);
    EXPECT_EQ(stop.records, 2);
}

#ifdef __linux__
std::size_t open_descriptors()
{
    const auto entries = std::filesystem::directory_iterator("/proc/self/fd");
    return static_cast<std::size_t>(std::distance(begin(entries), end(entries)));
}

// The check closes its file on the way out of an exception: a thousand
// throwing visitors once left hundreds of descriptors open.
TEST_F(ListFiles, VisitorThatThrowsLeavesNoFileOpen)
{
    const std::string file = write_file("list.dat", "1000001 7.5\n1000002 6\n1000003 8\n");
    const std::size_t before = open_descriptors();
    for (int i = 0; i < 1000; ++i) {
        StopAt thrower(2, StopAt::How::THROW);
        try {
            static_cast<void>(grades::check_grade_file(file.c_str(), thrower));
            ADD_FAILURE() << "the visitor's exception did not come through";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "record 2");
        }
    }
    EXPECT_EQ(open_descriptors(), before);
}
#endif

// A file of exactly one piece ends with it: its size, not a further read,
// tells that it ended. A field that the piece boundary cuts goes on after it.
TEST_F(ListFiles, FieldEndingAtAPieceBoundary)
{
    const std::string first_piece = "1000001 5.5\n" + std::string(READ_PIECE_SIZE - 12 - 11, ' ') + "1000002 7.5";
    ASSERT_EQ(first_piece.size(), READ_PIECE_SIZE);
    const ReadResult whole = read_file(write_file("boundary.dat", first_piece));
    EXPECT_EQ(whole.outcome.status, ReadStatus::read_through);
    EXPECT_EQ(whole.stored, (Records{{1000001, 5.5f}, {1000002, 7.5f}}));

    const ReadResult cut = read_file(write_file("cut.dat", first_piece + "8\n1000003 6"));
    EXPECT_EQ(cut.outcome.status, ReadStatus::read_through);
    EXPECT_EQ(cut.stored, (Records{{1000001, 5.5f}, {1000002, 7.58f}, {1000003, 6.0f}}));
}

// A full list takes no piece past the one at hand, as read_grades reads
// nothing past its last record: what followed in the file stays unknown.
TEST_F(ListFiles, FullListReadsNoFurtherPiece)
{
    const std::string bytes = "1000001 5.5" + std::string(READ_PIECE_SIZE, ' ') + "1000002 7.5\n";
    std::array<float, 1> scores{};
    std::array<std::int32_t, 1> student_numbers{};
    const grades::ReadOutcome outcome =
        grades::read_grade_file(write_file("full.dat", bytes).c_str(), scores, student_numbers);
    EXPECT_EQ(outcome.status, ReadStatus::capacity_reached);
    EXPECT_EQ(outcome.records_stored, 1);
    EXPECT_EQ(outcome.rest, grades::Rest::unknown);
}

#ifndef _WIN32
// /dev/zero never ends: it is one field of 0 bytes. The reader stops at it by
// itself; a check stops where it passes the limit, if its visitor asks.
TEST_F(ListFiles, EndlessDeviceIsLeftAtItsFirstField)
{
    if (access("/dev/zero", R_OK) != 0) {
        GTEST_SKIP() << "needs /dev/zero";
    }
    alarm(60);  // were either endless, it would end here instead of hanging the suite
    const ReadResult read = read_file("/dev/zero");
    EXPECT_EQ(read.outcome.status, ReadStatus::unreadable_student_number);
    EXPECT_EQ(read.outcome.field.check, grades::FieldCheck::too_long);
    EXPECT_EQ(read.outcome.field.text.view(), std::string(grades::MAX_FIELD_LENGTH, '\0'));

    struct StopAtOnce final : grades::RecordVisitor {
        grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return stop(); }
        grades::Visit visit(const grades::CheckedRecord&) override { return stop(); }
        grades::Visit stop()
        {
            ++calls;
            return grades::Visit::stop;
        }
        int calls = 0;
    } first;
    EXPECT_EQ(grades::check_grade_file("/dev/zero", first).status, ReadStatus::stopped);
    EXPECT_EQ(first.calls, 1);
    alarm(0);
}

// Pipes and FIFOs have no size: they are read until a read gives nothing.
class Fifo {
public:
    // A reader that stops early must not kill the test: its writer then sees EPIPE, not SIGPIPE.
    explicit Fifo(const std::string& path) : path_(path)
    {
        std::signal(SIGPIPE, SIG_IGN);
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    }

    // Writes `pieces` one after another, pausing between them.
    void write_in_pieces(const std::vector<std::string>& pieces, std::chrono::milliseconds pause)
    {
        writer_ = std::thread([this, pieces, pause] {
            const int descriptor = open(path_.c_str(), O_WRONLY);
            for (const std::string& piece : pieces) {
                std::this_thread::sleep_for(pause);
                for (std::size_t written = 0; written < piece.size();) {
                    const ssize_t length = write(descriptor, piece.data() + written, piece.size() - written);
                    if (length <= 0) {
                        break;
                    }
                    written += static_cast<std::size_t>(length);
                }
            }
            close(descriptor);
        });
    }

    ~Fifo()
    {
        if (writer_.joinable()) {
            writer_.join();
        }
    }

private:
    std::string path_;
    std::thread writer_;
};

std::string numbered_records(int first, int count, const char* last_end)
{
    std::string text;
    for (int i = first; i < first + count; ++i) {
        text +=
            std::to_string(1000000 + i) + std::string(5000, ' ') + "7.5" + (i + 1 == first + count ? last_end : "\n");
    }
    return text;
}

// Gathers what a check reads, and how much of it had come when each record came.
class Watching final : public grades::RecordVisitor, public grades::InputWatcher {
public:
    void watch(std::string_view piece) override { input.append(piece); }

    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }

    grades::Visit visit(const grades::CheckedRecord& record) override
    {
        seen.push_back({record.score_field.position, input.size()});
        return grades::Visit::go_on;
    }

    struct Seen {
        grades::FilePosition score;
        std::size_t watched;
    };
    std::string input;
    std::vector<Seen> seen;
};

// The offset just past the field that starts at `position` in `bytes`.
std::size_t end_of_field(const std::string& bytes, grades::FilePosition position)
{
    std::size_t line_start = 0;
    for (std::int32_t line = 1; line < position.line; ++line) {
        line_start = bytes.find('\n', line_start) + 1;
    }
    const std::size_t start = line_start + static_cast<std::size_t>(position.column - 1);
    return std::min(bytes.find_first_of(" \n", start), bytes.size());
}

TEST_F(ListFiles, AWatcherSeesEveryByteBeforeTheRecordsInIt)
{
    std::string bytes;
    for (int i = 0; bytes.size() < 3 * READ_PIECE_SIZE; ++i) {
        bytes += std::to_string(1000000 + i) + (i % 7 == 0 ? std::string(300, ' ') : " ") + "7.5\n";
    }
    Watching watching;
    const grades::CheckOutcome outcome =
        grades::check_grade_file(write_file("list.dat", bytes).c_str(), watching, watching);
    EXPECT_EQ(outcome.status, ReadStatus::read_through);
    EXPECT_EQ(watching.input, bytes);
    for (const Watching::Seen& seen : watching.seen) {
        ASSERT_GE(seen.watched, end_of_field(bytes, seen.score))
            << "a record before its bytes, line " << seen.score.line;
    }

    Watching in_memory;
    EXPECT_EQ(grades::check_grade_bytes(bytes, in_memory, in_memory).status, ReadStatus::read_through);
    EXPECT_EQ(in_memory.input, bytes);
    EXPECT_EQ(in_memory.seen.size(), watching.seen.size());
}

TEST_F(ListFiles, StandardInputIsCheckedAndLeftOpen)
{
    const std::string bytes = "1000001 7.5\n1000002 8\n";
    std::FILE* file = std::fopen(write_file("list.dat", bytes).c_str(), "r");
    ASSERT_NE(file, nullptr);
#ifdef _WIN32
    const int saved = _dup(0);
    ASSERT_EQ(_dup2(_fileno(file), 0), 0);
#else
    const int saved = dup(0);
    ASSERT_EQ(dup2(fileno(file), 0), 0);
#endif
    Watching watching;
    const grades::CheckOutcome outcome = grades::check_standard_input(watching, watching);
    Watching again;
    const grades::CheckOutcome at_its_end = grades::check_standard_input(again, again);
#ifdef _WIN32
    _dup2(saved, 0);
    _close(saved);
#else
    dup2(saved, 0);
    close(saved);
#endif
    std::fclose(file);
    EXPECT_EQ(outcome.status, ReadStatus::read_through);
    EXPECT_EQ(watching.input, bytes);
    EXPECT_EQ(watching.seen.size(), 2U);
    // Still open, at its end: an empty list, no failure.
    EXPECT_EQ(at_its_end.status, ReadStatus::read_through);
    EXPECT_TRUE(again.seen.empty());
}

TEST_F(ListFiles, FifoIsReadToItsEnd)
{
    if (without_threads()) {
        GTEST_SKIP() << "this emulator cannot run a second thread";
    }
    const std::string fifo_path = path("list.fifo");
    Fifo fifo(fifo_path);
    // Over 64 KiB in several writes; the last record has no line end.
    fifo.write_in_pieces({numbered_records(0, 10, "\n"), numbered_records(10, 10, "\n"), numbered_records(20, 5, "")},
                         std::chrono::milliseconds(5));
    const ReadResult read = read_file(fifo_path);
    EXPECT_EQ(read.outcome.status, ReadStatus::read_through);
    EXPECT_EQ(read.outcome.list_count(), 25);
    ASSERT_FALSE(read.stored.empty());
    EXPECT_EQ(read.stored.back(), std::make_pair(1000024, 7.5f));
}

std::atomic<int> signals_caught{0};

void count_signal(int)
{
    ++signals_caught;
}

// A handler installed without SA_RESTART makes a blocked read fail with EINTR.
TEST_F(ListFiles, ReadInterruptedBySignalIsMadeAgain)
{
    if (without_threads()) {
        GTEST_SKIP() << "this emulator cannot run a second thread";
    }
    struct sigaction action {};
    action.sa_handler = count_signal;
    sigemptyset(&action.sa_mask);
    struct sigaction previous {};
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
    signals_caught = 0;

    const std::string fifo_path = path("slow.fifo");
    Fifo fifo(fifo_path);
    fifo.write_in_pieces({"1000001 7.5\n", "1000002 6.5\n"}, std::chrono::milliseconds(200));
    const pthread_t reader = pthread_self();
    std::thread interrupter([reader] {
        for (int i = 0; i < 3; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            pthread_kill(reader, SIGUSR1);
        }
    });
    const ReadResult read = read_file(fifo_path);
    interrupter.join();
    sigaction(SIGUSR1, &previous, nullptr);

    EXPECT_GT(signals_caught.load(), 0);
    EXPECT_EQ(read.outcome.status, ReadStatus::read_through);
    EXPECT_EQ(read.stored, (Records{{1000001, 7.5f}, {1000002, 6.5f}}));
}
#endif

#ifdef __linux__
// Reading this file fails at its first byte, which is unmapped.
TEST(ReadError, IsReportedNotTakenForTheEnd)
{
    const PrintedRead read = read_grades("/proc/self/mem");
    EXPECT_EQ(read.count, 0);
    EXPECT_EQ(read.printed, "Cannot read file /proc/self/mem\n");
    const FileFailures failures = read_and_check("/proc/self/mem");
    EXPECT_EQ(failures.read_status, ReadStatus::cannot_read);
    EXPECT_EQ(failures.read_error, (FileError{FileReason::other, EIO}));
    EXPECT_EQ(failures.check_status, ReadStatus::cannot_read);
    EXPECT_EQ(failures.check_error, (FileError{FileReason::other, EIO}));
}
#endif

}  // namespace
