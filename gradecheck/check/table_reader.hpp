#pragma once

#include "check/edits.hpp"
#include "check/problem_list.hpp"
#include "check/table_check.hpp"
#include "input/text_input.hpp"
#include "table/rows.hpp"
#include "table/table_shape.hpp"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A file's rows: its first ones a sample, from which its shape is told once,
// before anything in it is judged; then, where it is a table, every row to
// the table's check. A list's rows are not read further: its fields are
// paired as the module hands them over.
namespace gradecheck {

class TableReader final : public TextWatcher, private RowSink {
public:
    // `chosen` is --columns; `edits`, when not null, takes the fixes.
    TableReader(std::string_view chosen, ProblemList& problems, EditSink* edits);

    void text(std::string_view piece) override;

    // The file's text ended.
    void finish();

    // Told once the sample is whole, or the text ended.
    const std::optional<TableShape>& shape() const { return shape_; }
    std::span<const SampleRow> sample() const { return sample_; }

    // Whether the file is read as a table: cell by cell, row by row.
    bool is_table() const { return shape_ && shape_->is_table; }

private:
    void row(const Row& row) override;
    bool takes_number_rows() const override { return table_ && table_->takes_number_rows(); }
    void number_rows(std::string_view text, std::size_t count, std::int64_t end) override
    {
        table_->number_rows(text, count, end);
    }
    void passing(std::int64_t offset) override
    {
        if (table_) {
            table_->passing(offset);
        }
    }
    void decide();

    RowReader rows_;
    std::string chosen_;
    ProblemList& problems_;
    EditSink* edits_;
    std::vector<SampleRow> sample_;
    std::size_t sample_bytes_ = 0;
    std::optional<TableShape> shape_;
    std::optional<TableCheck> table_;
    bool reads_rows_ = true;
};

}  // namespace gradecheck
