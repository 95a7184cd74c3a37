#include "grades/list_check.hpp"

#include "reading/list_checker.hpp"
#include "reading/list_file.hpp"
#include "reading/piece_feeding.hpp"

namespace grades {

CheckStatus check_grade_file(const char* file_name, RecordVisitor& visitor)
{
    const internal::ListFile file(file_name);
    if (!file.is_open()) {
        return CheckStatus::CANNOT_OPEN;
    }
    internal::ListChecker checker(visitor);
    return internal::feed_file(checker, file) ? CheckStatus::READ_THROUGH : CheckStatus::CANNOT_READ;
}

CheckStatus check_grade_bytes(std::string_view bytes, RecordVisitor& visitor)
{
    internal::ListChecker checker(visitor);
    internal::feed_in_pieces(checker, bytes);
    return CheckStatus::READ_THROUGH;
}

}  // namespace grades
