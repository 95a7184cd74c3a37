#include "check/table_reader.hpp"

namespace gradecheck {

TableReader::TableReader(std::string_view chosen, ProblemList& problems, EditSink* edits)
    : rows_(*this), chosen_(chosen), problems_(problems), edits_(edits)
{
    // As most tables quote: a dialect without quotes takes that back once told.
    rows_.set_quote(QUOTE);
}

void TableReader::text(std::string_view piece)
{
    if (reads_rows_) {
        rows_.text(piece);
    }
}

void TableReader::finish()
{
    if (reads_rows_) {
        rows_.finish();
    }
    if (!shape_) {
        decide();
    }
    if (table_) {
        table_->finish();
    }
}

void TableReader::row(const Row& row)
{
    if (table_) {
        table_->row(row);
        return;
    }
    if (shape_) {
        return;  // a list's: the rest of the piece that held the sample's last row
    }
    sample_.push_back(kept(row));
    sample_bytes_ += row.text.size() + row.line_end.size();
    if (sample_.size() == SAMPLE_ROWS || sample_bytes_ >= SAMPLE_BYTES) {
        decide();
    }
}

void TableReader::decide()
{
    shape_ = table_shape(sample_, chosen_);
    rows_.set_quote(shape_->dialect.quote);
    if (!shape_->is_table && edits_ == nullptr) {
        reads_rows_ = false;  // a list's problems are the pairing's
        return;
    }
    table_.emplace(*shape_, sample_, chosen_, problems_, edits_);
    for (const SampleRow& sampled : sample_) {
        table_->row(sampled.row());
    }
}

}  // namespace gradecheck
