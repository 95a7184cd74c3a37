#pragma once

#include "table/dialect.hpp"
#include "table/rows.hpp"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

// A file's dialect, chosen by how regular its first rows come out under each
// candidate separator and quote, as CSV dialect detectors choose; and what its
// cells then read as.
namespace gradecheck {

// A sample row's cells under one dialect: their texts, and which are quoted.
struct SplitRow {
    std::vector<std::string> cells;
    std::vector<bool> quoted;
};

// The rows of `sample` from `from` on, split under `dialect`.
std::vector<SplitRow> split_sample(std::span<const SampleRow> sample, std::size_t from, const Dialect& dialect);

// The dialect of the rows of `sample` from `from` on; `named` is the separator
// that Excel's "sep=" line names, where it does.
Dialect chosen_dialect(std::span<const SampleRow> sample, std::size_t from, std::optional<char> named);

// The decimal mark that the rows' scores are written with: ',' or '.'.
char decimal_mark_of(const std::vector<SplitRow>& rows);

bool is_student_number(const std::string& cell);

// A cell that reads as a score, valid or out of range, with the decimal mark.
bool is_score_like(const std::string& cell, char decimal_mark);

}  // namespace gradecheck
