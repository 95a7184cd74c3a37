// The module allocates nothing: every malloc-family call and every global
// operator new made during an operation is counted, reading files included.

#include "grades/exact_format.hpp"
#include "grades/grades.hpp"
#include "grades/list_check.hpp"
#include "grades/list_reading.hpp"

#include "grade_list_fixture.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

extern "C" {
// glibc also exports its allocator under these names. The replacements below forward to them,
// because a replaced malloc that called malloc would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
}

namespace {

// Gate for both counters: calls made while it is false, such as those of program start, gtest and
// SetUp, are forwarded but not counted. It is constant-initialised, so allocations made before
// main can already read it.
std::atomic<bool> counting{false};
std::atomic<long> malloc_calls{0};
std::atomic<long> new_calls{0};

void note_malloc()
{
    if (counting) {
        ++malloc_calls;
    }
}

// Both forms of operator new end here. The memory comes straight from __libc_malloc and not
// through malloc, so one new counts once in new_calls and not again in malloc_calls.
void* counted_new(std::size_t size)
{
    if (counting) {
        ++new_calls;
    }
    // operator new must return a non-null pointer even for size 0, where malloc may return null.
    // Asking for 1 byte leaves null to mean failure alone.
    void* pointer = __libc_malloc(size == 0 ? 1 : size);
    if (pointer == nullptr) {
        throw std::bad_alloc();
    }
    return pointer;
}

}  // namespace

// Defined in the program, this takes the place of the C library's malloc, so calls made inside
// shared libraries and the C library itself are counted too.
extern "C" void* malloc(std::size_t size)
{
    note_malloc();
    return __libc_malloc(size);
}

extern "C" void* calloc(std::size_t count, std::size_t size)
{
    note_malloc();
    return __libc_calloc(count, size);
}

extern "C" void* realloc(void* pointer, std::size_t size)
{
    note_malloc();
    return __libc_realloc(pointer, size);
}

// Releases are not counted. They are replaced so that each block goes back to the allocator the
// functions above took it from.
extern "C" void free(void* pointer)
{
    __libc_free(pointer);
}

void* operator new(std::size_t size)
{
    return counted_new(size);
}

void* operator new[](std::size_t size)
{
    return counted_new(size);
}

// Pairs with counted_new, whose blocks come from __libc_malloc; like free, __libc_free accepts the
// null pointer that a delete may pass.
void operator delete(void* pointer) noexcept
{
    __libc_free(pointer);
}

void operator delete[](void* pointer) noexcept
{
    __libc_free(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    __libc_free(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    __libc_free(pointer);
}

namespace {

using grades::MAX_GRADES;
using grades::testing::SentinelGradeList;

struct Allocations {
    long mallocs;
    long news;
};

// Runs the operation once between opening and closing the gate; the counters are reset before and
// read after, so checks on the result add nothing. An EXPECT inside the operation does count: if
// it fails, building its message allocates.
template <typename Operation>
Allocations allocations_during(Operation operation)
{
    std::fflush(stdout);  // its buffer exists already; nothing to flush mid-count
    malloc_calls = 0;
    new_calls = 0;
    counting = true;
    operation();
    counting = false;
    return {malloc_calls.load(), new_calls.load()};
}

class ModuleAllocations : public ::testing::Test {
protected:
    // Writes a full list of MAX_GRADES records, all scored 7.25. That value is exact in binary, so
    // the average can be compared with 7.25f exactly.
    void SetUp() override
    {
        std::string text;
        for (int i = 0; i < MAX_GRADES; ++i) {
            text += std::to_string(1000000 + i) + " 7.25\n";
        }
        // Tests run in processes of their own, side by side: each writes a file of its own.
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        list_file_ = (std::filesystem::temp_directory_path() / ("grades_allocation_" + name + ".dat")).string();
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test reads it.
        std::ofstream(list_file_) << text;
        std::printf("warm up the standard output buffer\n");
    }
    void TearDown() override { std::filesystem::remove(list_file_); }

    std::string list_file_;
    SentinelGradeList list_;
};

TEST_F(ModuleAllocations, ReadingAFileAllocatesNothing)
{
    const Allocations read = allocations_during([&] {
        EXPECT_EQ(grades::read_grades(list_file_.c_str(), list_.scores(), list_.student_numbers()), MAX_GRADES);
    });
    EXPECT_EQ(read.news, 0);
    EXPECT_EQ(read.mallocs, 0);
}

TEST_F(ModuleAllocations, FailedReadsAllocateNothing)
{
    const std::filesystem::path directory = std::filesystem::temp_directory_path();
    // Two kinds of failure: a name expected not to exist, and a directory in place of a file. Both
    // must yield 0 records.
    for (const std::string& name : {std::string("missing.dat"), directory.string()}) {
        const Allocations read = allocations_during(
            [&] { EXPECT_EQ(grades::read_grades(name.c_str(), list_.scores(), list_.student_numbers()), 0); });
        EXPECT_EQ(read.news, 0) << name;
        EXPECT_EQ(read.mallocs, 0) << name;
    }
}

// Without this test, counters that saw nothing would let the others pass. glibc's tmpfile
// allocates its FILE inside the library, so a count above 0 shows that such calls reach the
// replaced malloc.
TEST_F(ModuleAllocations, CountingSeesTheCLibrarysAllocations)
{
    const Allocations stream = allocations_during([] {
        if (std::FILE* file = std::tmpfile()) {
            std::fclose(file);
        }
    });
    EXPECT_GT(stream.mallocs, 0);
}

TEST_F(ModuleAllocations, ReadingBytesAllocatesNothing)
{
    // Mixes number forms: plain decimals, the hexadecimal 0x1p1 (2.0), and 1e-40, which lies below
    // the smallest normal float.
    const std::string bytes = "1000000 7.5 1000001 0x1p1 1000002 1e-40 1000003 12";
    const Allocations read = allocations_during([&] {
        const grades::ReadOutcome outcome = grades::read_grade_bytes(bytes, list_.scores(), list_.student_numbers());
        grades::write_read_message(stdout, "memory.dat", outcome);
    });
    EXPECT_EQ(read.mallocs + read.news, 0);
}

class CountingVisitor : public grades::RecordVisitor {
public:
    grades::Visit visit_too_long_field(const grades::CheckedRecord&) override { return grades::Visit::go_on; }
    grades::Visit visit(const grades::CheckedRecord&) override
    {
        ++records;
        return grades::Visit::go_on;
    }
    int records = 0;
};

TEST_F(ModuleAllocations, CheckingAllocatesNothing)
{
    CountingVisitor visitor;
    // Holds four records: one has abc for its student number and the last has no score. visit is
    // still called for each, hence the + 4 below.
    const std::string bytes = "1000000 7.5 abc 0x1p1 1000002 1e-40 1000003";
    const Allocations check = allocations_during([&] {
        EXPECT_EQ(grades::check_grade_file(list_file_.c_str(), visitor).status, grades::ReadStatus::read_through);
        EXPECT_EQ(grades::check_grade_bytes(bytes, visitor).status, grades::ReadStatus::read_through);
    });
    EXPECT_EQ(visitor.records, MAX_GRADES + 4);
    EXPECT_EQ(check.mallocs + check.news, 0);
}

TEST_F(ModuleAllocations, ReportAverageAndIntervalsAllocateNothing)
{
    // Reading happens before the count starts, and ASSERT ends the test here if the list is not
    // full, since the views below cover MAX_GRADES entries.
    ASSERT_EQ(grades::read_grades(list_file_.c_str(), list_.scores(), list_.student_numbers()), MAX_GRADES);
    std::array<std::int32_t, grades::INTERVAL_COUNT> counts{};
    const grades::ConstScores scores(list_.scores_storage.data(), MAX_GRADES);
    const grades::ConstStudentNumbers numbers(list_.numbers_storage.data(), MAX_GRADES);
    const Allocations used = allocations_during([&] {
        grades::print_grades(scores, numbers, 3);
        grades::print_grades(scores, numbers, 0);
        EXPECT_EQ(grades::average_grade(scores, MAX_GRADES), 7.25f);
        EXPECT_EQ(grades::average_grade(scores, 0), 0.0f);
        EXPECT_EQ(grades::grade_interval(5.6f), 6);
        grades::clear_interval_counts(counts);
        // 7.25 is a tie at one decimal. The expected 7.3 rounds it up, where glibc's printf would
        // round to even and give 7.2.
        const grades::FormattedNumber fixed = grades::format_fixed(7.25f, 1, 3);
        const grades::FormattedNumber exponent = grades::format_exponent(12.5f);
        EXPECT_EQ(fixed.view(), "7.3");
        EXPECT_EQ(exponent.view(), "1.250000e+01");
    });
    EXPECT_EQ(used.mallocs + used.news, 0);
}

}  // namespace
