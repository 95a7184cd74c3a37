#include "grades/list_reading.hpp"

#include "grades/exact_format.hpp"
#include "operations/text_output.hpp"
#include "reading/list_file.hpp"
#include "reading/list_reader.hpp"
#include "reading/piece_feeding.hpp"

#include <algorithm>

namespace grades {

void ReadOutcome::set_student_number_text(std::string_view text)
{
    text_length_ = std::min(text.size(), text_.size());
    std::copy_n(text.begin(), text_length_, text_.begin());
}

ReadOutcome read_grade_file(const char* file_name, Scores scores, StudentNumbers student_numbers)
{
    const internal::ListFile file(file_name);
    ReadOutcome outcome;
    if (!file.is_open()) {
        outcome.status = ReadStatus::CANNOT_OPEN;
        return outcome;
    }
    internal::ListReader reader(scores, student_numbers);
    if (!internal::feed_file(reader, file)) {
        outcome = reader.outcome();
        outcome.status = ReadStatus::CANNOT_READ;
        outcome.count = 0;
        return outcome;
    }
    return reader.outcome();
}

ReadOutcome read_grade_bytes(std::string_view bytes, Scores scores, StudentNumbers student_numbers)
{
    internal::ListReader reader(scores, student_numbers);
    internal::feed_in_pieces(reader, bytes);
    return reader.outcome();
}

void write_read_message(std::FILE* out, const char* file_name, const ReadOutcome& outcome)
{
    using internal::DecimalText;
    using internal::write_text;
    switch (outcome.status) {
    case ReadStatus::READ_THROUGH:
    case ReadStatus::CAPACITY_REACHED:
        return;
    case ReadStatus::CANNOT_OPEN:
        write_text(out, {"Cannot open file ", file_name, "\n"});
        return;
    case ReadStatus::CANNOT_READ:
        write_text(out, {"Cannot read file ", file_name, "\n"});
        return;
    case ReadStatus::UNREADABLE_RECORD:
        write_text(out, {"Cannot read record ", DecimalText(outcome.record).view(), " of file ", file_name, "\n"});
        return;
    case ReadStatus::INVALID_STUDENT_NUMBER: {
        const std::string_view written = outcome.student_number_text();
        const DecimalText number(outcome.student_number);
        write_text(out, {"Not a valid Student ID number : ", written.empty() ? number.view() : written, "\n"});
        return;
    }
    case ReadStatus::INVALID_SCORE:
        write_text(out, {"Student number ", DecimalText(outcome.student_number).view(),
                         " has an invalid score : ", format_exponent(outcome.score).view(), "\n"});
        return;
    }
}

}  // namespace grades
