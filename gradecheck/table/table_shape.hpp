#pragma once

#include "table/cell_kinds.hpp"
#include "table/dialect.hpp"
#include "table/rows.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What a file's table is, read once from its first rows before anything in it
// is judged: its dialect, chosen by how regular its rows come out under each
// candidate, as CSV dialect detectors choose; which rows above its records
// are a title and a header; and what its columns hold.
namespace gradecheck {

// The first rows a table is told from: up to this many, in up to SAMPLE_BYTES.
inline constexpr std::size_t SAMPLE_ROWS = 64;
inline constexpr std::size_t SAMPLE_BYTES = 16 * 1024;

enum class ColumnRole : std::uint8_t { student_number, score, other };

struct Column {
    std::size_t number = 0;  // 1-based
    std::optional<std::string> header;
    ColumnRole role = ColumnRole::other;
    bool empty = false;  // no record row holds anything in it
};

struct TableShape {
    Dialect dialect;
    bool named_separator = false;  // by Excel's "sep=;" line, the first row
    // The rows above the records that are no records, as indexes into the
    // sample: the first and one past the last; the last of them the header,
    // where `has_header`.
    std::size_t lead_begin = 0;
    std::size_t lead_end = 0;
    bool has_header = false;
    // Read cell by cell, each record on its two columns: columns stand beside
    // them, or --columns chose them. Otherwise the file is a list of records
    // (two to a row), read by pairing its fields.
    bool is_table = false;
    bool regular = false;  // its record rows have as many cells each, a student ID number among them
    std::vector<Column> columns;
    std::size_t student_number_column = 0;  // 1-based; 0 for none
    std::size_t score_column = 0;  // 0 for none: no column, or several that could be
    std::vector<std::size_t> score_candidates;  // where several could be
    std::string columns_error;  // why --columns chose none

    const SampleRow* header(std::span<const SampleRow> sample) const
    {
        return has_header ? &sample[lead_end - 1] : nullptr;
    }
};

// The shape of a file whose first rows are `sample`. `chosen`, when not
// empty, is --columns: "ID,SCORE", column numbers or header texts.
TableShape table_shape(std::span<const SampleRow> sample, std::string_view chosen = {});

// The separator line that Excel writes first, "sep=;": the separator it
// names, 0 for none.
std::optional<char> named_separator(std::string_view row);

}  // namespace gradecheck
