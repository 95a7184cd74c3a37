#pragma once

#include <cstdint>

// A consumer's own library on the module: what a list file holds, summed up.
struct ListSummary {
    std::int32_t grades = 0;
    float average = 0.0f;
};

ListSummary summarize_list(const char* file_name);
