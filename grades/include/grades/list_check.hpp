#pragma once

#include "grades/list_outcome.hpp"

#include <string_view>

// Checking a list file: every record, valid or not, with where its fields
// are. Records are pairs of fields as the reader takes them, so one bad field
// does not shift the rest.
namespace grades {

// Reads the list file `file_name` (a NUL-terminated name, opened as a text
// file, as read_grade_file opens it) to its end, once, in bounded memory, and
// hands every record to `visitor`, the ones past MAX_GRADES included. Gives
// READ_THROUGH, CANNOT_OPEN or CANNOT_READ (the records before the failure
// were handed over).
ReadStatus check_grade_file(const char* file_name, RecordVisitor& visitor);

// The same for a list file that holds `bytes` (any bytes): READ_THROUGH.
ReadStatus check_grade_bytes(std::string_view bytes, RecordVisitor& visitor);

}  // namespace grades
