/*
 * Puts the reason why a file could not be opened, read or written into short words that fit after
 * a colon. open_failure and read_failure go first by the reason that the grades code gives; when
 * that says nothing definite, system_reason takes the error code, looks it up in a table of
 * portable conditions and falls back on the system's own message. The fixed texts thus come before
 * the system's, whose wording differs between platforms.
 */
#include "messages/messages.hpp"

#include <array>
#include <string_view>
#include <system_error>

// The texts of the problems of files.
namespace gradecheck {

namespace {

// The text is a view of a string literal, so it needs no owner.
struct Reason {
    std::errc condition;
    std::string_view text;
};

// The system's errors that files meet, in gradecheck's words, the same on every platform.
inline constexpr std::array<Reason, 25> REASONS = {{
    {std::errc::is_a_directory, "it is a directory"},
    // Only a rename over a directory meets it.
    {std::errc::directory_not_empty, "it is a directory"},
    {std::errc::permission_denied, "permission denied"},
    {std::errc::operation_not_permitted, "permission denied"},
    {std::errc::not_a_directory, "a part of the path is no directory"},
    {std::errc::no_space_on_device, "the disk is full"},
    {std::errc::read_only_file_system, "the file system is read-only"},
    {std::errc::filename_too_long, "the name is too long"},
    {std::errc::too_many_files_open, "too many files are open"},
    {std::errc::too_many_files_open_in_system, "too many files are open"},
    {std::errc::io_error, "the device reports an error"},
    {std::errc::device_or_resource_busy, "it is in use"},
    {std::errc::text_file_busy, "it is in use"},
    {std::errc::cross_device_link, "it is on another file system"},
    {std::errc::too_many_symbolic_link_levels, "too many symbolic links"},
    {std::errc::too_many_links, "it has too many links"},
    {std::errc::file_too_large, "the file is too large"},
    {std::errc::file_exists, "it exists"},
    {std::errc::broken_pipe, "what reads it has closed it"},
    {std::errc::no_such_device_or_address, "no device or reader is there"},
    {std::errc::no_such_device, "no such device"},
    {std::errc::operation_not_supported, "the file system does not support it"},
    {std::errc::not_supported, "the file system does not support it"},
    {std::errc::not_enough_memory, "out of memory"},
    {std::errc::interrupted, "interrupted"},
}};

// The system's own words, as a part of a sentence: "Disk quota exceeded." as "disk quota exceeded".
std::string system_words(const std::error_code& error)
{
    std::string words = error.message();
    // Some systems end their messages with a full stop or a line break, which would cut the
    // sentence that the words go into.
    while (!words.empty() &&
           (words.back() == '.' || words.back() == ' ' || words.back() == '\r' || words.back() == '\n')) {
        words.pop_back();
    }
    // With nothing left to show, the number still identifies the error, as in "system error 5".
    if (words.empty()) {
        return "system error " + std::to_string(error.value());
    }
    // Only an ASCII capital is changed, without regard to the locale; a first byte of UTF-8 text
    // stays as it is.
    if (words.front() >= 'A' && words.front() <= 'Z') {
        words.front() = static_cast<char>(words.front() - 'A' + 'a');
    }
    return words;
}

}  // namespace

std::string system_reason(const std::error_code& error, Access access)
{
    // Maps a platform's own code to a portable condition where the library knows one; the
    // comparisons with std::errc below rely on it.
    const std::error_condition condition = error.default_error_condition();
    // Kept out of the table because the text depends on the access: a file to be read must exist,
    // while one to be written can be new, so there it is the directory that is missing.
    if (condition == std::errc::no_such_file_or_directory) {
        return access == Access::READING ? "no such file" : "no such directory";
    }
    if (condition == std::errc::bad_file_descriptor) {
        return access == Access::READING ? "it is not open for reading" : "it is not open for writing";
    }
    // The first match wins. Where a platform gives operation_not_supported and not_supported the
    // same value, the order does not matter, as their texts are equal.
    for (const Reason& reason : REASONS) {
        if (condition == reason.condition) {
            return std::string(reason.text);
        }
    }
    return system_words(error);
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
    // Neither value names a cause, so the error code has to.
    case grades::FileReason::none:
    case grades::FileReason::other:
        break;
    }
    // READING fits both callers, which report on files being opened or read as input.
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
