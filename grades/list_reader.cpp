#include "list_reader.hpp"

#include "exact_format.hpp"
#include "number_parse.hpp"
#include "text_output.hpp"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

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

constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

constexpr std::ptrdiff_t WORD = 8;

// Eight bytes as one word, the first byte lowest.
std::uint64_t load_word(const char* at)
{
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, at, sizeof word);
    } else {
        for (std::size_t i = 0; i < sizeof word; ++i) {
            word |= std::uint64_t{static_cast<unsigned char>(at[i])} << (8 * i);
        }
    }
    return word;
}

constexpr std::uint64_t EACH_BYTE = 0x0101010101010101;
constexpr std::uint64_t TOP_BITS = EACH_BYTE * 0x80;

// A word's bytes as digit values: '0' to '9' become 0 to 9, any other byte 10 or more.
constexpr std::uint64_t digit_values(std::uint64_t word)
{
    return word ^ (EACH_BYTE * '0');
}

// The number that the first `count` (1 to 8) digit values spell: they move to
// the top, zeros before them, and combine in pairs, fours, then all eight.
constexpr std::uint32_t digits_value(std::uint64_t values, std::ptrdiff_t count)
{
    std::uint64_t combined = values << (8 * (8 - count));
    combined = combined * 10 + (combined >> 8);
    constexpr std::uint64_t PAIRS = 0x000000FF000000FF;
    combined = ((combined & PAIRS) * (100 + (std::uint64_t{1000000} << 32)) +
                ((combined >> 16) & PAIRS) * (1 + (std::uint64_t{10000} << 32))) >>
               32;
    return static_cast<std::uint32_t>(combined);
}

// The top bit of each byte that is not one of the six blanks.
constexpr std::uint64_t not_blank_bits(std::uint64_t word)
{
    constexpr std::uint64_t LOW_BITS = ~TOP_BITS;
    // Each sum stays within its byte: its top bit says whether the low seven bits reach a bound.
    const std::uint64_t spaces_cleared = word ^ (EACH_BYTE * ' ');
    const std::uint64_t not_space = ((spaces_cleared & LOW_BITS) + LOW_BITS) | spaces_cleared;
    const std::uint64_t low_bits = word & LOW_BITS;
    const std::uint64_t from_tab = low_bits + EACH_BYTE * (0x80 - '\t');
    const std::uint64_t past_return = low_bits + EACH_BYTE * (0x80 - '\r' - 1);
    const std::uint64_t tab_to_return = from_tab & ~past_return & ~word;
    return not_space & ~tab_to_return & TOP_BITS;
}

// The index of the first byte whose top bit is set, or 8 when none is.
constexpr std::ptrdiff_t first_marked_byte(std::uint64_t top_bits)
{
    return std::countr_zero(top_bits) / 8;
}

const char* skip_blanks(const char* next, const char* end)
{
    if (next != end && !is_blank(*next)) {
        return next;  // the usual case between records: no blank at all
    }
    for (; end - next >= WORD; next += WORD) {
        if (const std::uint64_t others = not_blank_bits(load_word(next))) {
            return next + first_marked_byte(others);
        }
    }
    while (next != end && is_blank(*next)) {
        ++next;
    }
    return next;
}

const char* find_blank(const char* next, const char* end)
{
    for (; end - next >= WORD; next += WORD) {
        if (const std::uint64_t blanks = ~not_blank_bits(load_word(next)) & TOP_BITS) {
            return next + first_marked_byte(blanks);
        }
    }
    while (next != end && !is_blank(*next)) {
        ++next;
    }
    return next;
}

constexpr auto TOP_SCORE_DIGITS = static_cast<std::uint32_t>(MAX_SCORE);
constexpr std::array<std::uint32_t, 7> POWERS_OF_TEN = {1, 10, 100, 1000, 10000, 100000, 1000000};

const char* skip_digits(const char* at, const char* limit)
{
    while (at != limit && is_digit(*at)) {
        ++at;
    }
    return at;
}

// The value of a score's digits, `whole_digits` of them, then a point when
// `decimals` follow it (1 to 8 digits in all), from the word that starts it.
std::uint32_t score_significand(std::uint64_t word, std::ptrdiff_t whole_digits, std::ptrdiff_t decimals)
{
    std::uint64_t values = digit_values(word);
    if (decimals > 0) {
        // Drop the point, so that the digits after it follow the ones before.
        const std::uint64_t before_point = (std::uint64_t{1} << (8 * whole_digits)) - 1;
        values = (values & before_point) | ((values >> 8) & ~before_point);
    }
    return digits_value(values, whole_digits + decimals);
}

bool is_valid_score(float score)
{
    const double widened = score;
    return widened > 0.0 && widened <= MAX_SCORE;
}

// A list file read with the system's own calls: no stream and no buffer to
// allocate, and a file of known size needs no further call to learn that it ended.
class ListFile {
public:
    explicit ListFile(const char* name) : descriptor_(open_for_reading(name))
    {
        if (descriptor_ >= 0) {
            learn_kind_and_size();
        }
    }
    ListFile(const ListFile&) = delete;
    ListFile& operator=(const ListFile&) = delete;
    ~ListFile()
    {
        if (descriptor_ >= 0) {
            close_descriptor(descriptor_);
        }
    }

    // Opening a directory for reading succeeds on POSIX systems; it is no list file.
    bool is_open() const { return descriptor_ >= 0 && !is_directory_; }

    // Whether `bytes_read` cover the size that the file had when it was opened.
    // Files of the proc file system give their size as 0, and text reading on
    // Windows gives fewer bytes than the size; those are read to the end.
    bool is_read_through(std::uint64_t bytes_read) const { return size_ > 0 && bytes_read >= size_; }

    // The bytes read, 0 at the end, or -1 when reading failed.
    std::ptrdiff_t read(std::span<char> into) const
    {
#ifdef _WIN32
        return _read(descriptor_, into.data(), static_cast<unsigned>(into.size()));
#else
        for (;;) {
            const ssize_t length = ::read(descriptor_, into.data(), into.size());
            if (length >= 0 || errno != EINTR) {
                return length;
            }
        }
#endif
    }

private:
#ifdef _WIN32
    // Text, as a stream opened with "r" reads it: CR LF comes as LF, and Ctrl-Z ends the file.
    static int open_for_reading(const char* name) { return _open(name, _O_RDONLY | _O_TEXT); }
    static void close_descriptor(int descriptor) { _close(descriptor); }
    void learn_kind_and_size()
    {
        struct _stat64 info {};
        if (_fstat64(descriptor_, &info) == 0) {
            is_directory_ = (info.st_mode & _S_IFMT) == _S_IFDIR;
            size_ = (info.st_mode & _S_IFMT) == _S_IFREG ? static_cast<std::uint64_t>(info.st_size) : 0;
        }
    }
#else
    static int open_for_reading(const char* name) { return ::open(name, O_RDONLY | O_CLOEXEC); }
    static void close_descriptor(int descriptor) { ::close(descriptor); }
    void learn_kind_and_size()
    {
        struct stat info {};
        if (::fstat(descriptor_, &info) == 0) {
            is_directory_ = S_ISDIR(info.st_mode);
            size_ = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
        }
    }
#endif

    int descriptor_;
    bool is_directory_ = false;
    std::uint64_t size_ = 0;  // 0 when not known
};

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
        if (!awaiting_score_) {
            next = take_plain_records(next, end);
            if (status_ != Status::READING) {
                return false;
            }
        }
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

const char* ListParser::take_plain_records(const char* next, const char* end)
{
    std::int32_t count = count_;
    float* const scores = scores_.data();
    std::int32_t* const student_numbers = student_numbers_.data();
    // A plain record lies within two words of its start: a student number of
    // up to eight digits, one blank, a score of up to seven characters (digits
    // with an optional point) and a blank.
    while (end - next > 2 * WORD) {
        const char* const number_end = skip_digits(next, next + WORD);
        const std::ptrdiff_t number_digits = number_end - next;
        if (number_digits == 0 || !is_blank(*number_end)) {
            break;
        }
        const char* const score_start = number_end + 1;
        const char* const score_limit = score_start + (WORD - 1);
        const char* const whole_end = skip_digits(score_start, score_limit);
        const std::ptrdiff_t whole_digits = whole_end - score_start;
        const char* score_end = whole_end;
        std::ptrdiff_t decimals = 0;
        if (whole_end != score_limit && *whole_end == '.') {
            score_end = skip_digits(whole_end + 1, score_limit);
            decimals = score_end - whole_end - 1;
        }
        if (whole_digits + decimals == 0 || !is_blank(*score_end)) {
            break;
        }
        const std::uint32_t student_number = digits_value(digit_values(load_word(next)), number_digits);
        const std::uint32_t significand = score_significand(load_word(score_start), whole_digits, decimals);
        const auto decimal_places = static_cast<std::size_t>(decimals);
        // Judged on the digits, so that the division stays off the reader's path;
        // a score just above 10 that rounds to 10 is left to the general path.
        if (student_number < MIN_STUDENT_NUMBER || significand == 0 ||
            significand > TOP_SCORE_DIGITS * POWERS_OF_TEN[decimal_places]) {
            break;  // the general path reports it
        }
        const auto index = static_cast<std::size_t>(count);
        student_numbers[index] = static_cast<std::int32_t>(student_number);
        scores[index] = exact_decimal_quotient(significand, decimal_places);
        next = skip_blanks(score_end + 1, end);
        if (++count == MAX_GRADES) {
            status_ = Status::FULL;
            break;
        }
    }
    count_ = count;
    return next;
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
    return store(student_number_, *score);
}

bool ListParser::store(std::int32_t student_number, float score)
{
    const auto index = static_cast<std::size_t>(count_);
    student_numbers_[index] = student_number;
    scores_[index] = score;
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
    const ListFile file(file_name);
    if (!file.is_open()) {
        write_text(out, {"Cannot open file ", file_name, "\n"});
        return 0;
    }
    ListParser parser(scores, student_numbers);
    std::array<char, READ_CHUNK_SIZE> chunk;
    std::uint64_t bytes_read = 0;
    for (;;) {
        const std::ptrdiff_t length = file.read(chunk);
        if (length < 0) {
            write_text(out, {"Cannot read file ", file_name, "\n"});
            return 0;
        }
        if (length == 0) {
            parser.finish();
            break;
        }
        if (!parser.feed({chunk.data(), static_cast<std::size_t>(length)})) {
            break;
        }
        bytes_read += static_cast<std::uint64_t>(length);
        if (file.is_read_through(bytes_read)) {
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
