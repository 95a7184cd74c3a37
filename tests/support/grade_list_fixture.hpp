#pragma once

#include "grades/grades.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace grades::testing {

// A grade list whose entries start as sentinels, with one guard entry past the
// end of each array, so a test sees every entry that an operation wrote.
struct SentinelGradeList {
    static constexpr float SENTINEL_SCORE = -123.0f;
    static constexpr std::int32_t SENTINEL_NUMBER = -7;

    SentinelGradeList()
    {
        scores_storage.fill(SENTINEL_SCORE);
        numbers_storage.fill(SENTINEL_NUMBER);
    }

    Scores scores() { return Scores(scores_storage.data(), MAX_GRADES); }
    StudentNumbers student_numbers() { return StudentNumbers(numbers_storage.data(), MAX_GRADES); }

    // The entries that differ from the sentinels, guards included.
    std::vector<std::pair<std::int32_t, float>> written() const
    {
        std::vector<std::pair<std::int32_t, float>> records;
        for (std::size_t i = 0; i < scores_storage.size(); ++i) {
            if (numbers_storage[i] != SENTINEL_NUMBER || scores_storage[i] != SENTINEL_SCORE) {
                records.emplace_back(numbers_storage[i], scores_storage[i]);
            }
        }
        return records;
    }

    std::array<float, MAX_GRADES + 1> scores_storage;
    std::array<std::int32_t, MAX_GRADES + 1> numbers_storage;
};

}  // namespace grades::testing
