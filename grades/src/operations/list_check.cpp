/*
 * Checks a list from a file or from bytes in memory by feeding it to a ListChecker built around
 * the caller's visitor, then reports whether the input was read through or the check stopped
 * early.
 */
#include "grades/list_check.hpp"

#include "reading/list_checker.hpp"
#include "reading/list_file.hpp"
#include "reading/piece_feeding.hpp"

namespace grades {

CheckOutcome check_grade_file(const char* file_name, RecordVisitor& visitor)
{
    internal::ListFile file(file_name);
    if (!file.is_open()) {
        return {ReadStatus::CANNOT_OPEN, file.error()};
    }
    internal::ListChecker checker(visitor);
    // A failed read is reported ahead of the checker's own state, and the system's error goes with
    // it.
    if (!internal::feed_file(checker, file)) {
        return {ReadStatus::CANNOT_READ, file.error()};
    }
    return {checker.stopped() ? ReadStatus::STOPPED : ReadStatus::READ_THROUGH, {}};
}

CheckOutcome check_grade_bytes(std::string_view bytes, RecordVisitor& visitor)
{
    internal::ListChecker checker(visitor);
    internal::feed_in_pieces(checker, bytes);
    return {checker.stopped() ? ReadStatus::STOPPED : ReadStatus::READ_THROUGH, {}};
}

}  // namespace grades
