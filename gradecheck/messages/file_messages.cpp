#include "messages/messages.hpp"

#include <array>
#include <string_view>
#include <system_error>

// The texts of the problems of files.
namespace gradecheck {

std::string system_reason(const std::error_code& error, Access access)
{
    struct Reason {
        std::errc condition;
        std::string_view text;
    };
    static constexpr std::array<Reason, 10> REASONS = {{
        {std::errc::is_a_directory, "it is a directory"},
        {std::errc::permission_denied, "permission denied"},
        {std::errc::operation_not_permitted, "permission denied"},
        {std::errc::not_a_directory, "a part of the path is no directory"},
        {std::errc::no_space_on_device, "the disk is full"},
        {std::errc::read_only_file_system, "the file system is read-only"},
        {std::errc::filename_too_long, "the name is too long"},
        {std::errc::too_many_files_open, "too many files are open"},
        {std::errc::too_many_files_open_in_system, "too many files are open"},
        {std::errc::io_error, "the device reports an error"},
    }};
    const std::error_condition condition = error.default_error_condition();
    if (condition == std::errc::no_such_file_or_directory) {
        return access == Access::READING ? "no such file" : "no such directory";
    }
    for (const Reason& reason : REASONS) {
        if (condition == reason.condition) {
            return std::string(reason.text);
        }
    }
    return "system error " + std::to_string(error.value());
}

namespace {

std::string file_reason(const grades::FileError& error)
{
    switch (error.reason) {
    case grades::FileReason::no_such_file:
        return "no such file";
    case grades::FileReason::is_a_directory:
        return "it is a directory";
    case grades::FileReason::permission_denied:
        return "permission denied";
    case grades::FileReason::none:
    case grades::FileReason::other:
        break;
    }
    return system_reason(error.error_code(), Access::READING);
}

}  // namespace

std::string open_failure(const grades::FileError& error)
{
    return "cannot open: " + file_reason(error);
}

std::string read_failure(const grades::FileError& error)
{
    return "cannot read it to its end: " + file_reason(error);
}

}  // namespace gradecheck
