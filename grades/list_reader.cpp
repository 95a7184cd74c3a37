#include "list_reader.hpp"

#include "exact_format.hpp"
#include "number_parse.hpp"
#include "text_output.hpp"

#include <algorithm>
#include <memory>

#include <sys/stat.h>

namespace grades {
namespace {

// The white space of "%d %e": space, tab, line feed, vertical tab, form feed, carriage return.
constexpr std::array<bool, 256> BLANKS = [] {
    std::array<bool, 256> blanks{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'}) {
        blanks[static_cast<unsigned char>(c)] = true;
    }
    return blanks;
}();

constexpr bool is_blank(char c)
{
    return BLANKS[static_cast<unsigned char>(c)];
}

const char* skip_blanks(const char* next, const char* end)
{
    while (next != end && is_blank(*next)) {
        ++next;
    }
    return next;
}

const char* find_blank(const char* next, const char* end)
{
    while (next != end && !is_blank(*next)) {
        ++next;
    }
    return next;
}

bool is_valid_score(float score)
{
    const double widened = score;
    return widened > 0.0 && widened <= MAX_SCORE;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opening a directory for reading succeeds on POSIX systems; it is no list file.
bool is_directory(std::FILE* file)
{
#ifdef _WIN32
    struct _stat64 info {};
    return _fstat64(_fileno(file), &info) == 0 && (info.st_mode & _S_IFMT) == _S_IFDIR;
#else
    struct stat info {};
    return fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode);
#endif
}

constexpr std::size_t READ_CHUNK_SIZE = 64 * 1024;

}  // namespace

ListParser::ListParser(Scores scores, StudentNumbers student_numbers)
    : scores_(scores), student_numbers_(student_numbers)
{
}

bool ListParser::feed(std::span<const char> bytes)
{
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    if (status_ != Status::READING) {
        return false;
    }
    if (field_length_ > 0 && !continue_field(next, end)) {
        return status_ == Status::READING;
    }
    for (;;) {
        next = skip_blanks(next, end);
        const char* const field_end = find_blank(next, end);
        const auto length = static_cast<std::size_t>(field_end - next);
        if (length > MAX_FIELD_LENGTH) {
            return fail(Status::UNREADABLE_RECORD);
        }
        if (field_end == end) {
            // The field may go on in the next piece.
            field_length_ = static_cast<std::size_t>(std::copy(next, end, field_.begin()) - field_.begin());
            return true;
        }
        if (!end_field({next, length})) {
            return false;
        }
        next = field_end;
    }
}

bool ListParser::continue_field(const char*& next, const char* end)
{
    const char* const field_end = find_blank(next, end);
    const auto length = static_cast<std::size_t>(field_end - next);
    if (length > MAX_FIELD_LENGTH - field_length_) {
        return fail(Status::UNREADABLE_RECORD);
    }
    std::copy(next, field_end, field_.begin() + static_cast<std::ptrdiff_t>(field_length_));
    field_length_ += length;
    next = field_end;
    if (next == end) {
        return false;  // still inside the field
    }
    const std::string_view field(field_.data(), field_length_);
    field_length_ = 0;
    return end_field(field);
}

void ListParser::finish()
{
    if (status_ != Status::READING) {
        return;
    }
    if (field_length_ > 0) {
        const std::string_view field(field_.data(), field_length_);
        field_length_ = 0;
        if (!end_field(field)) {
            return;
        }
    }
    status_ = awaiting_score_ ? Status::UNREADABLE_RECORD : Status::COMPLETE;
}

std::string_view ListParser::student_number_text() const
{
    if (student_number_in_range_) {
        return {};
    }
    return {student_number_text_.data(), student_number_text_length_};
}

bool ListParser::end_field(std::string_view field)
{
    return awaiting_score_ ? end_score_field(field) : end_student_number_field(field);
}

bool ListParser::end_student_number_field(std::string_view field)
{
    const ParsedInteger parsed = parse_int32(field);
    if (parsed.kind == ParsedInteger::Kind::NOT_AN_INTEGER) {
        return fail(Status::UNREADABLE_RECORD);
    }
    student_number_in_range_ = parsed.kind == ParsedInteger::Kind::IN_RANGE;
    student_number_ = parsed.value;
    if (!student_number_in_range_) {
        student_number_text_length_ =
            static_cast<std::size_t>(std::copy(field.begin(), field.end(), student_number_text_.begin()) -
                                     student_number_text_.begin());
    }
    awaiting_score_ = true;
    return true;
}

bool ListParser::end_score_field(std::string_view field)
{
    const auto score = parse_binary32(field);
    if (!score) {
        return fail(Status::UNREADABLE_RECORD);
    }
    awaiting_score_ = false;
    if (!student_number_in_range_ || student_number_ < MIN_STUDENT_NUMBER) {
        return fail(Status::INVALID_STUDENT_NUMBER);
    }
    if (!is_valid_score(*score)) {
        score_ = *score;
        return fail(Status::INVALID_SCORE);
    }
    const auto index = static_cast<std::size_t>(count_);
    student_numbers_[index] = student_number_;
    scores_[index] = *score;
    ++count_;
    if (count_ == MAX_GRADES) {
        status_ = Status::FULL;
        return false;
    }
    return true;
}

bool ListParser::fail(Status status)
{
    status_ = status;
    return false;
}

std::int32_t report_outcome(std::FILE* out, const char* file_name, const ListParser& parser)
{
    using Status = ListParser::Status;
    switch (parser.status()) {
    case Status::READING:
    case Status::COMPLETE:
    case Status::FULL:
        return parser.count();
    case Status::UNREADABLE_RECORD:
        write_text(out, {"Cannot read record ", DecimalText(parser.failed_record()).view(), " of file ",
                         file_name, "\n"});
        return 0;
    case Status::INVALID_STUDENT_NUMBER: {
        const std::string_view written = parser.student_number_text();
        const DecimalText number(parser.student_number());
        write_text(out, {"Not a valid Student ID number : ", written.empty() ? number.view() : written, "\n"});
        return 0;
    }
    case Status::INVALID_SCORE: {
        std::array<char, FORMAT_CAPACITY> score;
        const char* score_end = write_exponent(score.data(), parser.score());
        write_text(out, {"Student number ", DecimalText(parser.student_number()).view(),
                         " has an invalid score : ", {score.data(), static_cast<std::size_t>(score_end - score.data())},
                         "\n"});
        return 0;
    }
    }
    return 0;
}

std::int32_t read_list_file(std::FILE* out, const char* file_name, Scores scores,
                            StudentNumbers student_numbers)
{
    const File file(std::fopen(file_name, "r"));
    if (!file || is_directory(file.get())) {
        write_text(out, {"Cannot open file ", file_name, "\n"});
        return 0;
    }
    // Reads go straight into the chunk below: no stream buffer to allocate.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);

    ListParser parser(scores, student_numbers);
    std::array<char, READ_CHUNK_SIZE> chunk;
    for (;;) {
        const std::size_t length = std::fread(chunk.data(), 1, chunk.size(), file.get());
        if (!parser.feed({chunk.data(), length})) {
            break;
        }
        if (length < chunk.size()) {
            if (std::ferror(file.get()) != 0) {
                write_text(out, {"Cannot read file ", file_name, "\n"});
                return 0;
            }
            parser.finish();
            break;
        }
    }
    return report_outcome(out, file_name, parser);
}

std::int32_t read_list_bytes(std::FILE* out, const char* file_name, std::span<const char> bytes,
                             Scores scores, StudentNumbers student_numbers)
{
    ListParser parser(scores, student_numbers);
    if (parser.feed(bytes)) {
        parser.finish();
    }
    return report_outcome(out, file_name, parser);
}

}  // namespace grades
