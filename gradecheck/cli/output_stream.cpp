/*
 * Decides what an output name stands for and writes bytes straight to a descriptor. A name may
 * mean a descriptor already open, a special file or a directory, and the caller picks its way of
 * writing from these answers. An OutputStream either borrows a descriptor or opens and owns one;
 * the first failure of opening, writing or closing is kept as its error, and close() gives the
 * verdict on the whole.
 */
#include "cli/output_stream.hpp"

#include "cli/descriptors.hpp"
#include "messages/messages.hpp"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#endif

namespace gradecheck {
namespace {

#ifndef _WIN32
// The descriptor that `name` names by its number, as the systems' /dev/fd and Linux's /proc/self/fd do.
std::optional<int> descriptor_by_number(std::string_view name)
{
    // The index is the descriptor: "/dev/stderr" stands third and gives 2.
    static constexpr std::array<std::string_view, 3> STANDARD = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
    for (std::size_t i = 0; i < STANDARD.size(); ++i) {
        if (name == STANDARD[i]) {
            return static_cast<int>(i);
        }
    }
    for (const std::string_view folder : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (name.starts_with(folder)) {
            const std::string_view number = name.substr(folder.size());
            int descriptor = 0;
            const auto [end, failure] = std::from_chars(number.data(), number.data() + number.size(), descriptor);
            // The number must fill the rest of the name: "/dev/fd/3" gives 3, while "/dev/fd/3x"
            // is left to be treated as a file name.
            if (!number.empty() && failure == std::errc() && end == number.data() + number.size()) {
                return descriptor;
            }
        }
    }
    return std::nullopt;
}

// The standard stream that is open on the regular file `name`: a rename over
// it would leave the stream writing to a file without a name.
std::optional<int> stream_on_file(const std::string& name)
{
    struct stat named {};
    if (::stat(name.c_str(), &named) != 0 || !S_ISREG(named.st_mode)) {
        return std::nullopt;
    }
    // Device and inode together identify a file, so another path or a link to it matches too. With
    // "-o out > out" this gives standard output, which is also the answer when both streams are
    // open on that file.
    for (const int descriptor : {STANDARD_OUTPUT_DESCRIPTOR, STANDARD_ERROR_DESCRIPTOR}) {
        struct stat open {};
        if (fstat(descriptor, &open) == 0 && open.st_dev == named.st_dev && open.st_ino == named.st_ino) {
            return descriptor;
        }
    }
    return std::nullopt;
}
#endif

int open_for_writing(const std::string& name)
{
#ifdef _WIN32
    // Binary mode keeps the C library from turning each \n into \r\n.
    return _open(name.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    // An existing file is emptied as soon as it is opened. The umask narrows the 0666 of a new
    // one.
    return open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
}

}  // namespace

std::optional<int> named_descriptor(const std::string& name)
{
#ifdef _WIN32
    static_cast<void>(name);
    return std::nullopt;
#else
    if (const std::optional<int> descriptor = descriptor_by_number(name)) {
        return descriptor;
    }
    return stream_on_file(name);
#endif
}

// Links are followed, so a link to a device counts as one. A name that doesn't exist is not
// special.
bool is_special_file(const std::string& name)
{
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(name, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
           !std::filesystem::is_directory(status);
}

bool is_directory(const std::string& name)
{
    std::error_code error;
    return std::filesystem::is_directory(name, error);
}

// Writes to the descriptor bypass the buffers of stdio, so text still waiting there would
// otherwise come out after them.
OutputStream::OutputStream(int descriptor) : descriptor_(descriptor)
{
    // What the program wrote through the C library goes first.
    std::fflush(descriptor == STANDARD_ERROR_DESCRIPTOR ? stderr : stdout);
#ifdef _WIN32
    _setmode(descriptor_, _O_BINARY);  // the bytes as they are, line ends included
#endif
}

OutputStream::OutputStream(const std::string& name) : descriptor_(open_for_writing(name)), owned_(true)
{
    if (descriptor_ < 0) {
        fail(errno);
    }
}

OutputStream::~OutputStream()
{
    close();
}

bool OutputStream::write(std::string_view bytes)
{
    const int error = write_all(descriptor_, bytes);
    return error == 0 || fail(error);
}

bool OutputStream::close()
{
    // Makes a second call harmless: the destructor calls close() again after an explicit one, and
    // by then the number may belong to another file.
    if (descriptor_ < 0) {
        return error_.empty();
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    // A borrowed descriptor stays open for its owner.
    if (!owned_) {
#ifdef _WIN32
        _setmode(descriptor, _O_TEXT);
#endif
        return error_.empty();
    }
    // Some systems report a failed write only on closing, so this result counts as well.
    const int error = close_descriptor(descriptor);
    return (error == 0 || fail(error)) && error_.empty();
}

// Returns false so that callers can report and return in one expression. Later errors don't
// replace the first reason.
bool OutputStream::fail(int error)
{
    if (error_.empty()) {
        error_ = system_reason({error, std::generic_category()}, Access::WRITING);
    }
    return false;
}

}  // namespace gradecheck
