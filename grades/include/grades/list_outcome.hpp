#pragma once

#include "grades/list_format.hpp"

#ifndef GRADES_BEFORE_CXX20

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <system_error>

// What reading or checking a list file gives back: how it ended, why a file
// could not be opened or read, and each record with how its fields stand.
// Statuses, field checks and file reasons have a name(): a kebab-case text,
// the same on every platform, that does not change, for programs to print or
// match.
namespace grades {

namespace detail {

// The name of `value` in `names`, listed in the enumeration's order, whose
// last enumerator is `last`; empty for a value that is no enumerator.
template <auto last, std::size_t count>
constexpr std::string_view name_in(const std::array<std::string_view, count>& names, decltype(last) value) noexcept
{
    static_assert(count == static_cast<std::size_t>(last) + 1, "one name for each enumerator");
    const auto index = static_cast<std::size_t>(value);
    return index < count ? names[index] : std::string_view{};
}

}  // namespace detail

// How reading or checking a list ended.
enum class ReadStatus : std::uint8_t {
    read_through,  // "read-through": the input ended after whole records
    capacity_reached,  // "capacity-reached": the list is full; the rest of the input was not read
    cannot_open,  // "cannot-open": see the FileError
    cannot_read,  // "cannot-read": reading failed partway; see the FileError
    unreadable_student_number,  // "unreadable-student-number": not an integer, or too long
    unreadable_score,  // "unreadable-score": not a number, too long, or missing
    invalid_student_number,  // "invalid-student-number": below MIN_STUDENT_NUMBER, or beyond 32 bits
    invalid_score,  // "invalid-score": not greater than 0, or above MAX_SCORE
    stopped,  // "stopped": the visitor of a check asked to stop
};

inline constexpr std::array<std::string_view, 9> READ_STATUS_NAMES = {
    "read-through",     "capacity-reached",       "cannot-open",   "cannot-read", "unreadable-student-number",
    "unreadable-score", "invalid-student-number", "invalid-score", "stopped"};

[[nodiscard]] constexpr std::string_view name(ReadStatus read_status) noexcept
{
    return detail::name_in<ReadStatus::stopped>(READ_STATUS_NAMES, read_status);
}

// How one field of a record stands.
enum class FieldCheck : std::uint8_t {
    valid,  // "valid"
    not_a_number,  // "not-a-number": not an integer (a student number) or not a number (a score)
    too_long,  // "too-long": longer than MAX_FIELD_LENGTH
    missing,  // "missing": a score, when the input ended after its student number
    below_minimum,  // "below-minimum": a student number below MIN_STUDENT_NUMBER
    beyond_32_bits,  // "beyond-32-bits": a student number outside the signed 32-bit range
    out_of_range,  // "out-of-range": a score not greater than 0, or above MAX_SCORE
};

inline constexpr std::array<std::string_view, 7> FIELD_CHECK_NAMES = {
    "valid", "not-a-number", "too-long", "missing", "below-minimum", "beyond-32-bits", "out-of-range"};

[[nodiscard]] constexpr std::string_view name(FieldCheck field_check) noexcept
{
    return detail::name_in<FieldCheck::out_of_range>(FIELD_CHECK_NAMES, field_check);
}

// What the input held past the records stored, when they filled the list
// (capacity_reached): the read goes no further than the bytes it has taken in.
enum class Rest : std::uint8_t {
    none,  // "none": blanks at most, up to the input's end
    more,  // "more": more than blanks: what followed was not read
    unknown,  // "unknown": blanks as far as the read had taken in, short of the input's end
};

inline constexpr std::array<std::string_view, 3> REST_NAMES = {"none", "more", "unknown"};

[[nodiscard]] constexpr std::string_view name(Rest rest) noexcept
{
    return detail::name_in<Rest::unknown>(REST_NAMES, rest);
}

// Why a list file could not be opened or read, the same on every platform.
enum class FileReason : std::uint8_t {
    none,  // "none": the file was opened and read
    no_such_file,  // "no-such-file"
    is_a_directory,  // "is-a-directory"
    permission_denied,  // "permission-denied"
    other,  // "other": the error number tells
};

inline constexpr std::array<std::string_view, 5> FILE_REASON_NAMES = {"none", "no-such-file", "is-a-directory",
                                                                      "permission-denied", "other"};

[[nodiscard]] constexpr std::string_view name(FileReason file_reason) noexcept
{
    return detail::name_in<FileReason::other>(FILE_REASON_NAMES, file_reason);
}

// Why a list file could not be opened or read.
struct FileError {
    FileReason reason = FileReason::none;
    // The errno value that the system gave (EISDIR for a directory, on every
    // system); 0 for none.
    int error_number = 0;

    // As the standard library's error code, whose message() is the C
    // library's text, which differs between platforms. Defined here, so that
    // only a program that calls it needs the C++ runtime library.
    std::error_code error_code() const noexcept { return {error_number, std::generic_category()}; }

    friend bool operator==(const FileError&, const FileError&) = default;
};

// A field's bytes, held by value: at most MAX_FIELD_LENGTH of them, which is
// as long as a field that the module reads can be.
class FieldText {
public:
    FieldText() = default;
    explicit FieldText(std::string_view text) noexcept { assign(text); }

    // Holds `text`, cut to its first MAX_FIELD_LENGTH bytes.
    void assign(std::string_view text) noexcept
    {
        length_ = std::min(text.size(), bytes_.size());
        copy_in(text.data(), length_);
    }

    std::string_view view() const& noexcept { return {bytes_.data(), length_}; }
    // A view of a temporary would outlive its bytes: keep the text first.
    std::string_view view() const&& = delete;

    friend bool operator==(const FieldText& a, const FieldText& b) noexcept { return a.view() == b.view(); }

private:
    // A check copies two fields a record, most of them a few bytes long: up
    // to 16 bytes are copied as two words that may overlap, with no call.
    void copy_in(const char* from, std::size_t count) noexcept
    {
        char* const to = bytes_.data();
        if (count >= 8 && count <= 16) {
            copy_word<8>(to, from);
            copy_word<8>(to + count - 8, from + count - 8);
        } else if (count >= 4 && count < 8) {
            copy_word<4>(to, from);
            copy_word<4>(to + count - 4, from + count - 4);
        } else if (count > 0 && count < 4) {
            to[0] = from[0];
            to[count / 2] = from[count / 2];
            to[count - 1] = from[count - 1];
        } else if (count > 16) {
            std::copy_n(from, count, to);
        }
    }

    template <std::size_t size>
    static void copy_word(char* to, const char* from) noexcept
    {
        std::memcpy(to, from, size);
    }

    std::array<char, MAX_FIELD_LENGTH> bytes_{};
    std::size_t length_ = 0;
};

struct CheckedField {
    FieldCheck check = FieldCheck::valid;
    FilePosition position;  // of its first byte; for a missing score, of its student number's
    FieldText text;  // its bytes: the first MAX_FIELD_LENGTH when too_long; none when missing
};

// A record as a check hands it over. It holds its texts, so a copy may be kept
// for as long as its owner wants.
struct CheckedRecord {
    std::int32_t number = 0;  // 1-based, in file order
    CheckedField student_number_field;
    std::int32_t student_number = 0;  // for valid and below_minimum; else 0
    CheckedField score_field;
    float score = 0.0f;  // for valid and out_of_range; else 0

    bool is_valid() const noexcept
    {
        return student_number_field.check == FieldCheck::valid && score_field.check == FieldCheck::valid;
    }
};

// What a visitor wants after a record: the next one, or the end of the check.
enum class Visit : std::uint8_t { go_on, stop };

// Receives the records of a list in file order. The record handed over lives
// during the call only; a copy of it can be kept. Returning Visit::stop ends
// the check after this record with ReadStatus::stopped. An exception thrown by
// visit() passes through the check to its caller: the check closes the file on
// the way and leaves nothing else behind.
class RecordVisitor {
public:
    virtual Visit visit(const CheckedRecord& record) = 0;

    // A field that has just grown past MAX_FIELD_LENGTH, before the check
    // reads on to its end, however far that is: in `record`, as far as it is
    // read, that field is too_long, with its first MAX_FIELD_LENGTH bytes and
    // where it starts; behind a too-long student number, the score is not
    // read yet and comes as missing. Visit::stop ends the check there
    // (stopped): an input that never ends, such as /dev/zero, is left so.
    // Visit::go_on reads on, and the record then comes to visit(), whole.
    // Exceptions pass as from visit().
    virtual Visit visit_too_long_field(const CheckedRecord& record) = 0;

protected:
    ~RecordVisitor() = default;  // not deleted through this interface
};

// Sees a check's input as the check reads it, for a program that shows the
// lines it reports on: every byte once, in order, in pieces of any size, each
// piece before the records whose fields end in it. A piece's bytes stay as
// they are while those records are visited, until the next piece comes or the
// check returns.
class InputWatcher {
public:
    virtual void watch(std::string_view piece) = 0;

protected:
    ~InputWatcher() = default;  // not deleted through this interface
};

// What a read of a list gives: a plain value, filled by the read.
struct ReadOutcome {
    ReadStatus status = ReadStatus::read_through;

    // The entries written: 0 to records_stored - 1. After a record failure,
    // the records before the one at fault.
    std::int32_t records_stored = 0;

    // The storage's size, the shorter span's entries (at most 2147483647),
    // of which a read fills at most MAX_GRADES; and, for capacity_reached,
    // what the input held past the records stored.
    std::int32_t storage_size = 0;
    Rest rest = Rest::none;

    // For cannot_open and cannot_read.
    FileError file_error;

    // For the four record failures: the 1-based number of the record at
    // fault, and its field at fault: how it fails, where it starts (for a
    // missing score, where its student number starts) and its text as written
    // (its first MAX_FIELD_LENGTH bytes when too long, none when missing).
    // Otherwise 0 and valid.
    std::int32_t record = 0;
    CheckedField field;

    // For invalid_student_number below the minimum, and for invalid_score: the
    // student number as read.
    std::int32_t student_number = 0;
    // For invalid_score: the score as read.
    float score = 0.0f;

    bool succeeded() const noexcept
    {
        return status == ReadStatus::read_through || status == ReadStatus::capacity_reached;
    }

    // The list's count, as read_grades gives it: records_stored after a read
    // that succeeded, and 0 after a failure, so that the other operations
    // take the list as empty.
    std::int32_t list_count() const noexcept { return succeeded() ? records_stored : 0; }

    // Whether the list filled up before the input ended, apart from
    // succeeded(), which such a read is: what followed was not read
    // (Rest::more), or may have held records (Rest::unknown).
    bool left_input_unread() const noexcept { return rest != Rest::none; }
};

// What a check of a list gives: read_through, stopped, cannot_open or
// cannot_read, and for the last two, why.
struct CheckOutcome {
    ReadStatus status = ReadStatus::read_through;
    FileError file_error;
};

}  // namespace grades

#endif  // GRADES_BEFORE_CXX20
