#pragma once

#include "grades/list_outcome.hpp"

#ifndef GRADES_BEFORE_CXX20

#include <cstddef>
#include <span>
#include <string_view>

// Checking a list file: every record, valid or not, with where its fields
// are. Records are pairs of fields as the reader takes them, so one bad field
// does not shift the rest.
namespace grades {

// Reads the list file `file_name` (a NUL-terminated name, opened as a text
// file, as read_grade_file opens it) to its end, once, in bounded memory, and
// hands every record to `visitor`, the ones past MAX_GRADES included, until
// the visitor stops it. Gives read_through, stopped, cannot_open or
// cannot_read (the records before the failure were handed over), with why
// for the last two. Built so that an exception from the visitor passes
// through it, the file closed.
[[nodiscard]] GRADES_EXPORT CheckOutcome check_grade_file(const char* file_name, RecordVisitor& visitor);

// The same for a list file that holds `bytes` (any bytes): read_through or
// stopped.
[[nodiscard]] GRADES_EXPORT CheckOutcome check_grade_bytes(std::string_view bytes, RecordVisitor& visitor);

// As the two checks above, with their input handed to `watcher` too.
[[nodiscard]] GRADES_EXPORT CheckOutcome check_grade_file(const char* file_name, RecordVisitor& visitor,
                                                          InputWatcher& watcher);
[[nodiscard]] GRADES_EXPORT CheckOutcome check_grade_bytes(std::string_view bytes, RecordVisitor& visitor,
                                                           InputWatcher& watcher);

// As check_grade_file, for the process's standard input, read as a text file
// to its end; it stays open. The same bytes must not be read through the C
// library's stdin as well.
[[nodiscard]] GRADES_EXPORT CheckOutcome check_standard_input(RecordVisitor& visitor, InputWatcher& watcher);

// Gives a check its input in pieces, for input that is neither a file to open
// nor held whole in memory, such as bytes made while they are checked.
class InputSource {
public:
    // Fills the start of `into` with the next bytes and gives their number;
    // 0 when the input has ended. A source whose reading fails ends its
    // input: its owner knows why.
    virtual std::size_t read(std::span<char> into) = 0;

protected:
    ~InputSource() = default;  // not deleted through this interface
};

// As check_grade_bytes, for the bytes that `source` gives, each piece handed
// to `watcher`, in bounded memory: read_through or stopped. An exception
// from the source or the visitor passes through it.
[[nodiscard]] GRADES_EXPORT CheckOutcome check_grade_input(InputSource& source, RecordVisitor& visitor,
                                                           InputWatcher& watcher);

}  // namespace grades

#endif  // GRADES_BEFORE_CXX20
