#pragma once

#include "grades/list_reading.hpp"

#include <cstdint>
#include <span>
#include <string_view>

// Checking a list file: every record, valid or not, with where its fields
// are. Records are pairs of fields as the reader takes them, so one bad field
// does not shift the rest.
namespace grades {

enum class FieldCheck : std::uint8_t {
    VALID,
    NOT_A_NUMBER,  // not an integer (a student number) or not a number (a score)
    TOO_LONG,  // longer than MAX_FIELD_LENGTH
    MISSING,  // a score: the input ended after the student number
    BELOW_MINIMUM,  // a student number below MIN_STUDENT_NUMBER
    BEYOND_32_BITS,  // a student number outside the signed 32-bit range
    OUT_OF_RANGE,  // a score not greater than 0, or above MAX_SCORE
};

struct CheckedField {
    FieldCheck check = FieldCheck::VALID;
    FilePosition position;  // of its first byte; 0, 0 when MISSING
    std::string_view text;  // its bytes; empty when TOO_LONG or MISSING
};

struct CheckedRecord {
    std::int32_t number = 0;  // 1-based, in file order
    CheckedField student_number_field;
    std::int32_t student_number = 0;  // for VALID and BELOW_MINIMUM
    CheckedField score_field;
    float score = 0.0f;  // for VALID and OUT_OF_RANGE

    bool is_valid() const
    {
        return student_number_field.check == FieldCheck::VALID && score_field.check == FieldCheck::VALID;
    }
};

// Receives the records of a list in file order. A record's texts live only
// during the call that hands it over.
class RecordVisitor {
public:
    virtual void visit(const CheckedRecord& record) = 0;

protected:
    RecordVisitor() = default;
    RecordVisitor(const RecordVisitor&) = default;
    RecordVisitor& operator=(const RecordVisitor&) = default;
    ~RecordVisitor() = default;
};

enum class CheckStatus : std::uint8_t {
    READ_THROUGH,  // every record was handed over
    CANNOT_OPEN,  // as for ReadStatus
    CANNOT_READ,  // reading failed partway; the records before were handed over
};

// Reads the list file `file_name` (a NUL-terminated name, opened as a text
// file, as read_grade_file opens it) to its end, once, in bounded memory, and
// hands every record to `visitor`, the ones past MAX_GRADES included.
CheckStatus check_grade_file(const char* file_name, RecordVisitor& visitor);

// The same for a list file that holds `bytes` (any bytes).
CheckStatus check_grade_bytes(std::string_view bytes, RecordVisitor& visitor);

}  // namespace grades
