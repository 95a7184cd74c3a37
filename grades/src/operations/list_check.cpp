/*
 * Checks a grade list from a named file, bytes in memory, standard input or a caller's source,
 * handing the visitor and the optional watcher to a ListChecker. Each check makes its own checker,
 * feeds it piece by piece and afterwards asks it whether it was stopped. File errors are reported
 * in the outcome along with the status.
 */
#include "grades/list_check.hpp"

#include "reading/list_checker.hpp"
#include "reading/list_file.hpp"
#include "reading/piece_feeding.hpp"

#include <array>

namespace grades {

namespace {

// The watcher may be null, which is how the forms without one call this.
CheckOutcome check_open_file(internal::ListFile& file, RecordVisitor& visitor, InputWatcher* watcher)
{
    if (!file.is_open()) {
        return {ReadStatus::cannot_open, file.error()};
    }
    internal::ListChecker checker(visitor, watcher);
    // A failed read is reported ahead of the checker's own state, so cannot_read wins even over a
    // stop.
    if (!internal::feed_file(checker, file)) {
        return {ReadStatus::cannot_read, file.error()};
    }
    return {checker.stopped() ? ReadStatus::stopped : ReadStatus::read_through, {}};
}

CheckOutcome check_bytes(std::string_view bytes, RecordVisitor& visitor, InputWatcher* watcher)
{
    internal::ListChecker checker(visitor, watcher);
    internal::feed_in_pieces(checker, bytes);
    return {checker.stopped() ? ReadStatus::stopped : ReadStatus::read_through, {}};
}

}  // namespace

CheckOutcome check_grade_file(const char* file_name, RecordVisitor& visitor)
{
    internal::ListFile file(file_name);
    return check_open_file(file, visitor, nullptr);
}

CheckOutcome check_grade_bytes(std::string_view bytes, RecordVisitor& visitor)
{
    return check_bytes(bytes, visitor, nullptr);
}

CheckOutcome check_grade_file(const char* file_name, RecordVisitor& visitor, InputWatcher& watcher)
{
    internal::ListFile file(file_name);
    return check_open_file(file, visitor, &watcher);
}

CheckOutcome check_grade_bytes(std::string_view bytes, RecordVisitor& visitor, InputWatcher& watcher)
{
    return check_bytes(bytes, visitor, &watcher);
}

CheckOutcome check_standard_input(RecordVisitor& visitor, InputWatcher& watcher)
{
    internal::ListFile input(internal::ListFile::STANDARD_INPUT);
    return check_open_file(input, visitor, &watcher);
}

CheckOutcome check_grade_input(InputSource& source, RecordVisitor& visitor, InputWatcher& watcher)
{
    internal::ListChecker checker(visitor, &watcher);
    // One buffer serves every read, so the bytes of a piece last only until the next one is read.
    std::array<char, internal::READ_PIECE_SIZE> piece;
    for (;;) {
        const std::size_t length = source.read(piece);
        // A length of 0 means the end of the input, not a pause: the checker is told to finish and
        // nothing more is read.
        if (length == 0) {
            checker.finish();
            break;
        }
        // When the checker wants no more, the loop ends without finish() and without another read
        // from the source.
        if (!checker.feed({piece.data(), length}, false)) {
            break;
        }
    }
    return {checker.stopped() ? ReadStatus::stopped : ReadStatus::read_through, {}};
}

}  // namespace grades
