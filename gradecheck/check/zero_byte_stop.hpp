#pragma once

#include "check/file_report.hpp"
#include "check/problem_list.hpp"
#include "input/encoding.hpp"
#include "table/field_judging.hpp"

#include "grades/list_outcome.hpp"

#include <optional>

// A field past the length limit that holds a 0 byte, in a file that is no
// UTF-16: no text holds one, and input of such bytes may never end, as
// /dev/zero does not. The check stops there, with that field's error (and its
// student number's, where that field is a score behind one at fault); any
// other too-long field is read to its end and reported with its record.
namespace gradecheck {

// The record that the check stopped in, as far as it was read, and its field that stopped it.
struct ZeroByteStop {
    grades::CheckedRecord record;
    Role role = Role::STUDENT_NUMBER;
};

// Where the check stops at `record`, handed over as a field of it passes the
// length limit, in a file whose encoding is told so far as `encoding`.
std::optional<ZeroByteStop> zero_byte_stop(const grades::CheckedRecord& record, Encoding encoding);

// The stop's errors: as gradecheck's pairing words them, or in a table,
// whose cells the module's field may span, at its first 0 byte.
void report_zero_byte_stop(const ZeroByteStop& stop, bool in_table, ProblemList& problems, FileReport& report);

}  // namespace gradecheck
