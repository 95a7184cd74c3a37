#pragma once

#include "grades/list_format.hpp"
#include "grades/list_reading.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace grades::testing {

// Reads a score as the second field of a one-record list, by either of the
// reader's paths for numbers, through the module's public reading alone.
class ScoreReader {
public:
    enum class Path {
        COMMON_FORM,  // blanks follow, enough for the one-pass reading of the common forms
        GENERAL,  // one line end follows and ends the input: the field is read on its own
    };

    ScoreReader() { std::copy(STUDENT_NUMBER.begin(), STUDENT_NUMBER.end(), bytes_.begin()); }

    // The bit pattern of the score `text` (at most MAX_FIELD_LENGTH
    // characters) gave, stored or reported as out of range; nothing when the
    // record was not read as one.
    std::optional<std::uint32_t> read(std::string_view text, Path path)
    {
        char* end = std::copy(text.begin(), text.end(), bytes_.begin() + STUDENT_NUMBER.size());
        if (path == Path::COMMON_FORM) {
            end = std::fill_n(end, PADDING, ' ');
        } else {
            *end++ = '\n';
        }
        const ReadOutcome outcome =
            read_grade_bytes({bytes_.data(), static_cast<std::size_t>(end - bytes_.data())}, scores_, student_numbers_);
        if (outcome.status == ReadStatus::read_through && outcome.records_stored == 1) {
            return std::bit_cast<std::uint32_t>(scores_[0]);
        }
        if (outcome.status == ReadStatus::invalid_score) {
            return std::bit_cast<std::uint32_t>(outcome.score);
        }
        return std::nullopt;
    }

private:
    static constexpr std::string_view STUDENT_NUMBER = "1000000 ";
    // Twice the bytes that the one-pass reading needs readable from a number's start.
    static constexpr std::ptrdiff_t PADDING = 64;

    std::array<float, MAX_GRADES> scores_{};
    std::array<std::int32_t, MAX_GRADES> student_numbers_{};
    std::array<char, STUDENT_NUMBER.size() + MAX_FIELD_LENGTH + PADDING> bytes_{};
};

inline const char* path_name(ScoreReader::Path path)
{
    return path == ScoreReader::Path::COMMON_FORM ? "common-form" : "general";
}

}  // namespace grades::testing
