#pragma once

#include "grades/list_format.hpp"

#include <fast_float/fast_float.h>

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <system_error>

// The peer of the in-memory read: a loop on the best general-purpose parsers,
// std::from_chars for the student number and fast_float's from_chars for the
// score, with blanks skipped by hand and the module's validation.
namespace grades::bench {

// As read_grade_bytes gives its count: the records stored, up to MAX_GRADES,
// or 0 at the first record that is not two whole numbers or not valid.
inline std::int32_t fast_float_read(std::string_view bytes, Scores scores, StudentNumbers student_numbers)
{
    const char* next = bytes.data();
    const char* const end = next + bytes.size();
    const auto is_blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto skip_blanks = [&] {
        while (next != end && is_blank(*next)) {
            ++next;
        }
    };
    const auto ends_field = [&](const char* at) { return at == end || is_blank(*at); };
    std::int32_t count = 0;
    for (;;) {
        skip_blanks();
        if (next == end) {
            return count;
        }
        // Neither from_chars takes a plus sign.
        const char* const digits = next + (*next == '+' ? 1 : 0);
        std::int32_t student_number = 0;
        const auto number = std::from_chars(digits, end, student_number);
        if (number.ec != std::errc{} || !ends_field(number.ptr)) {
            return 0;
        }
        next = number.ptr;
        skip_blanks();
        float score = 0.0f;
        const auto read_score = fast_float::from_chars(next, end, score);
        if (read_score.ec != std::errc{} || !ends_field(read_score.ptr)) {
            return 0;
        }
        next = read_score.ptr;
        if (student_number < MIN_STUDENT_NUMBER || !(score > 0.0f) || score > MAX_SCORE) {
            return 0;
        }
        const auto index = static_cast<std::size_t>(count);
        student_numbers[index] = student_number;
        scores[index] = score;
        if (++count == MAX_GRADES) {
            return count;
        }
    }
}

}  // namespace grades::bench
