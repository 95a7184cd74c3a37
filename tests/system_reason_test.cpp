// The system's errors as gradecheck names them: in words, on every platform.

#include "messages/messages.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace {

using gradecheck::Access;
using gradecheck::system_reason;

std::string reason_of(int error, Access access = Access::WRITING)
{
    return system_reason({error, std::generic_category()}, access);
}

// What -o DIR/, -o . and -o /dev/fd/N meet, once given as "system error 39" and "system error 16".
TEST(SystemReasons, TheErrorsOfTargetsHaveGradechecksOwnWords)
{
    const struct {
        int error;
        Access access;
        const char* words;
    } cases[] = {
        {EISDIR, Access::WRITING, "it is a directory"},
        {ENOTEMPTY, Access::WRITING, "it is a directory"},
        {EBUSY, Access::WRITING, "it is in use"},
        {EXDEV, Access::WRITING, "it is on another file system"},
        {EBADF, Access::WRITING, "it is not open for writing"},
        {EBADF, Access::READING, "it is not open for reading"},
        {ENOENT, Access::WRITING, "no such directory"},
        {ENOENT, Access::READING, "no such file"},
        {ENOSPC, Access::WRITING, "the disk is full"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reason_of(c.error, c.access), c.words) << "error " << c.error;
    }
}

// Those without words of gradecheck's own have the system's, as a part of a sentence.
TEST(SystemReasons, EveryErrorNumberIsNamedInWords)
{
    for (int error = 1; error < 200; ++error) {
        const std::string reason = reason_of(error);
        ASSERT_FALSE(reason.empty()) << "error " << error;
        EXPECT_EQ(reason.find("system error"), std::string::npos) << reason;
        EXPECT_FALSE(reason.front() >= 'A' && reason.front() <= 'Z') << reason;
        EXPECT_NE(reason.back(), '.') << reason;
    }
}

}  // namespace
