/*
 * Reads a grade list from a file or from memory into the caller's arrays, and writes the message
 * that belongs to the outcome. A ListReader is given the arrays and the input, and its outcome is
 * the result, with the status replaced when the file itself fails. The overloads for Scores and
 * StudentNumbers turn them into spans and share the same templates.
 */
#include "grades/list_reading.hpp"

#include "grades/exact_format.hpp"
#include "operations/text_output.hpp"
#include "reading/list_file.hpp"
#include "reading/list_reader.hpp"
#include "reading/piece_feeding.hpp"

namespace grades {

template <class>
ReadOutcome read_grade_file(const char* file_name, std::span<float> scores,
                            std::span<std::int32_t> student_numbers) noexcept
{
    internal::ListReader reader(scores, student_numbers);
    internal::ListFile file(file_name);
    if (!file.is_open()) {
        // Taken before any input is fed, so that only the status and the error need setting.
        ReadOutcome failed = reader.outcome();
        failed.status = ReadStatus::cannot_open;
        failed.file_error = file.error();
        return failed;
    }
    const bool read_through = internal::feed_file(reader, file);
    // Fetched after feeding and before the error is filled in: a read failure replaces the status,
    // while the rest still tells how far the reader came.
    ReadOutcome outcome = reader.outcome();
    if (!read_through) {
        outcome.status = ReadStatus::cannot_read;
        outcome.file_error = file.error();
    }
    return outcome;
}

template <class>
ReadOutcome read_grade_bytes(std::string_view bytes, std::span<float> scores,
                             std::span<std::int32_t> student_numbers) noexcept
{
    internal::ListReader reader(scores, student_numbers);
    internal::feed_in_pieces(reader, bytes);
    // No file is involved, so the status is the reader's own.
    return reader.outcome();
}

template ReadOutcome read_grade_file<>(const char*, std::span<float>, std::span<std::int32_t>) noexcept;
template ReadOutcome read_grade_bytes<>(std::string_view, std::span<float>, std::span<std::int32_t>) noexcept;

ReadOutcome read_grade_file(const char* file_name, Scores scores, StudentNumbers student_numbers) noexcept
{
    // The empty <> admits only templates to the call, so it cannot come back to this overload.
    return read_grade_file<>(file_name, std::span<float>(scores), std::span<std::int32_t>(student_numbers));
}

ReadOutcome read_grade_bytes(std::string_view bytes, Scores scores, StudentNumbers student_numbers) noexcept
{
    return read_grade_bytes<>(bytes, std::span<float>(scores), std::span<std::int32_t>(student_numbers));
}

void write_read_message(std::FILE* out, const char* file_name, const ReadOutcome& outcome) noexcept
{
    using internal::DecimalText;
    using internal::write_text;
    // There is no default, so a compiler that checks switches over enumerations can point out a
    // status added later without a case.
    switch (outcome.status) {
    case ReadStatus::read_through:
    case ReadStatus::capacity_reached:
    case ReadStatus::stopped:  // a check's, never a read's
        return;
    case ReadStatus::cannot_open:
        write_text(out, {"Cannot open file ", file_name, "\n"});
        return;
    case ReadStatus::cannot_read:
        write_text(out, {"Cannot read file ", file_name, "\n"});
        return;
    case ReadStatus::unreadable_student_number:
    case ReadStatus::unreadable_score:
        // The DecimalText temporary lives until the end of this statement, so its view holds
        // throughout the write.
        write_text(out, {"Cannot read record ", DecimalText(outcome.record).view(), " of file ", file_name, "\n"});
        return;
    case ReadStatus::invalid_student_number: {
        // "%d" has no value to show for a number beyond 32 bits: it is shown as written.
        const DecimalText number(outcome.student_number);
        // A field of 99999999999 is beyond 32 bits and appears as its own text; a refused number
        // within range appears from its converted value.
        const bool as_written = outcome.field.check == FieldCheck::beyond_32_bits;
        write_text(out,
                   {"Not a valid Student ID number : ", as_written ? outcome.field.text.view() : number.view(), "\n"});
        return;
    }
    case ReadStatus::invalid_score: {
        // Named because the view passed below refers to characters held inside this object.
        const FormattedNumber score = format_exponent(outcome.score);
        write_text(out, {"Student number ", DecimalText(outcome.student_number).view(),
                         " has an invalid score : ", score.view(), "\n"});
        return;
    }
    }
}

}  // namespace grades
