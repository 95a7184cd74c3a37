#include "numbers_in/common_forms.hpp"
#include "reading/record_loop.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <csetjmp>
#include <csignal>

#include <sys/mman.h>
#include <unistd.h>
#endif

// The common-form readers read whole words with no bound but PLAIN_SPAN
// bytes from a number's start, and the record loop reads up to the end it is
// given. Bytes placed just before a page that cannot be read show how far
// each reads: one byte more faults.
namespace {

#ifndef _WIN32

class GuardedBytes {
public:
    GuardedBytes()
        : page_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
          base_(
              static_cast<char*>(mmap(nullptr, 2 * page_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)))
    {
        mprotect(base_ + page_, page_, PROT_NONE);
    }
    GuardedBytes(const GuardedBytes&) = delete;
    GuardedBytes& operator=(const GuardedBytes&) = delete;
    ~GuardedBytes() { munmap(base_, 2 * page_); }

    // `bytes` placed so that they end where the unreadable page begins.
    const char* place(std::string_view bytes)
    {
        char* const at = base_ + page_ - bytes.size();
        std::copy(bytes.begin(), bytes.end(), at);
        return at;
    }

private:
    std::size_t page_;
    char* base_;
};

sigjmp_buf fault_jump;

void on_fault(int)
{
    siglongjmp(fault_jump, 1);
}

// Whether `read` reads a byte it may not.
template <class Read>
bool faults(Read read)
{
    struct sigaction action {};
    action.sa_handler = on_fault;
    sigemptyset(&action.sa_mask);
    struct sigaction old_segv {};
    struct sigaction old_bus {};
    sigaction(SIGSEGV, &action, &old_segv);
    sigaction(SIGBUS, &action, &old_bus);
    bool faulted = true;
    if (sigsetjmp(fault_jump, 1) == 0) {
        read();
        faulted = false;
    }
    sigaction(SIGSEGV, &old_segv, nullptr);
    sigaction(SIGBUS, &old_bus, nullptr);
    return faulted;
}

volatile std::uintptr_t sink;

// How many bytes from its start `read` touches when its input begins with
// `content`: the fewest before the guard that it reads without a fault.
template <class Read>
std::size_t bytes_touched(GuardedBytes& guarded, const std::string& content, Read read)
{
    std::size_t low = 0;  // faults
    std::size_t high = content.size();  // does not
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        const char* const at = guarded.place(std::string_view(content).substr(0, middle));
        (faults([&] { read(at); }) ? low : high) = middle;
    }
    return high;
}

// Numbers of the common forms at their longest, and a little beyond, followed
// by bytes that let a reader go on.
std::vector<std::string> number_texts()
{
    std::vector<std::string> texts;
    for (const std::string sign : {"", "-"}) {
        for (const int integer : {0, 1, 6, 7, 8}) {
            for (const int fraction : {-1, 0, 1, 7, 8, 13, 14, 15, 16, 17, 30}) {
                for (const std::string letter : {"", "e", "e+", "E-"}) {
                    for (const int exponent : {0, 1, 3, 4}) {
                        if (letter.empty() && exponent > 0) {
                            continue;
                        }
                        for (const char filler : {' ', '5'}) {
                            std::string text = sign + std::string(static_cast<std::size_t>(integer), '7');
                            if (fraction >= 0) {
                                text += "." + std::string(static_cast<std::size_t>(fraction), '3');
                            }
                            text += letter + std::string(static_cast<std::size_t>(exponent), '2');
                            texts.push_back(text + std::string(64 - text.size(), filler));
                        }
                    }
                }
            }
        }
    }
    return texts;
}

TEST(ReadSpan, CommonFormsTouchNoMoreThanPlainSpan)
{
    GuardedBytes guarded;
    std::size_t most = 0;
    std::size_t most_of_common_forms = 0;
    for (const std::string& text : number_texts()) {
        const std::size_t touched = bytes_touched(guarded, text, [](const char* at) {
            const char* const end = at + grades::internal::PLAIN_SPAN;
            const grades::internal::PlainDecimal decimal = grades::internal::read_plain_decimal(at, end);
            const grades::internal::PlainInteger integer = grades::internal::read_plain_integer(at);
            sink = reinterpret_cast<std::uintptr_t>(decimal.end) + reinterpret_cast<std::uintptr_t>(integer.end) +
                   static_cast<std::uintptr_t>(decimal.value > 1.0f) + static_cast<std::uintptr_t>(integer.magnitude);
        });
        most = std::max(most, touched);
        // Fifteen digits at most, and blanks after, so that no digit run goes on past the common forms.
        const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c == '7' || c == '3'; });
        if (digits <= 15 && text.back() == ' ') {
            most_of_common_forms = std::max(most_of_common_forms, touched);
        }
    }
    EXPECT_LE(most, static_cast<std::size_t>(grades::internal::PLAIN_SPAN));
    EXPECT_EQ(most_of_common_forms, 23u);
}

TEST(ReadSpan, RecordLoopReadsNothingPastItsEnd)
{
    GuardedBytes guarded;
    std::array<float, 64> scores{};
    std::array<std::int32_t, 64> student_numbers{};
    const std::vector<std::string> records = {"1000000 7.5\n", "+01000037\t1.98117009\r\n", "1000000 75E-1 ",
                                              "2000001009 7.25\n", "1000000 7.12345678901234567890123456789\n"};
    const std::vector<std::string> numbers = number_texts();
    for (const std::string& record : records) {
        for (std::size_t i = 0; i < numbers.size(); i += 7) {
            const std::string& number = numbers[i];
            const std::string text = record + record + "1000000 " + number.substr(0, number.find_last_not_of(' ') + 1);
            for (std::size_t cut = 0; cut <= text.size(); ++cut) {
                const char* const at = guarded.place(std::string_view(text).substr(0, cut));
                ASSERT_FALSE(faults([&] {
                    const grades::internal::PlainRun run = grades::internal::store_plain_records(
                        at, at + cut,
                        {scores.data(), student_numbers.data(), static_cast<std::ptrdiff_t>(scores.size())});
                    sink = reinterpret_cast<std::uintptr_t>(run.next) + static_cast<std::uintptr_t>(run.taken);
                })) << '"'
                    << text.substr(0, cut) << '"';
            }
        }
    }
}

#else

TEST(ReadSpan, NeedsPagesThatCannotBeRead)
{
    GTEST_SKIP() << "the guard page needs mmap";
}

#endif

}  // namespace
