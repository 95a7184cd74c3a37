/*
 * Fixes a list through a chain of readings, each fed the fixed text of the one before it. Within
 * one feed call a piece passes down the whole chain: text waits in between_ until the next reading
 * takes it, and the last reading appends to the caller's string. Finishing goes down the chain in
 * the same order, then sums the counts and joins the line origins, so both are complete only after
 * finish.
 */
#include "fix/fixer.hpp"

#include "check/file_report.hpp"
#include "check/problem_list.hpp"
#include "check/table_reader.hpp"
#include "fix/edit_applier.hpp"
#include "input/text_input.hpp"

#include <algorithm>

namespace gradecheck {

// The check's table stage, its problems unkept, with its edits made on the
// way: a table's, or a list's rows as the file's dialect reads them.
class ListFix::Run final : private TextWatcher, private FixedOutput {
public:
    // Members are built in the order they are declared: problems_ needs unkept_, and table_ needs
    // problems_. Of applier_, not yet built at that point, table_ gets only the address.
    explicit Run(std::string_view columns)
        : problems_(unkept_, 1, nullptr), table_(columns, problems_, &applier_), applier_(*this), text_({&table_, this})
    {
    }

    void feed(std::string_view piece, std::string& out)
    {
        // write() is called back without a string, so out_ must point to this call's before any
        // text moves.
        out_ = &out;
        text_.watch(piece);
    }

    void finish(std::string& out)
    {
        out_ = &out;
        // From source to sink: each stage may still hand text or edits to the next as it ends, so
        // the counts are taken last.
        text_.finish();
        table_.finish();
        applier_.finish();
        counts_ = applier_.counts();
        if (encoding() == Encoding::utf16_le || encoding() == Encoding::utf16_be) {
            counts_.add(Code::UTF_16);
        }
    }

    const FixCounts& counts() const { return counts_; }

    void count_lines(LineOrigins& origins) { applier_.count_lines(&origins); }

    Encoding encoding() const { return text_.encoding() ? text_.encoding()->encoding : Encoding::utf8; }
    std::string_view format() const { return text_.encoding() ? text_.encoding()->format : std::string_view{}; }

private:
    // The file's text, once the table stage has read it.
    void text(std::string_view piece) override { applier_.text(piece); }

    bool write(std::string_view bytes) override
    {
        out_->append(bytes);
        return true;
    }

    FileReport unkept_;
    ProblemList problems_;
    TableReader table_;
    EditApplier applier_;
    TextInput text_;
    std::string* out_ = nullptr;
    FixCounts counts_;
};

// The readings after the first take the file's own two columns as the first kept them.
ListFix::ListFix(std::string_view columns)
{
    for (std::size_t i = 0; i < READINGS; ++i) {
        readings_[i] = std::make_unique<Run>(i == 0 ? columns : std::string_view{});
    }
}

// Defined here because unique_ptr can delete a Run only where the class is complete.
ListFix::~ListFix() = default;

void ListFix::pass_on(std::size_t reading, std::string& out)
{
    std::string& next = reading + 1 < READINGS ? between_[reading] : out;
    if (reading > 0) {
        readings_[reading]->feed(between_[reading - 1], next);
        between_[reading - 1].clear();
    }
}

void ListFix::feed(std::string_view piece, std::string& out)
{
    readings_[0]->feed(piece, READINGS > 1 ? between_[0] : out);
    for (std::size_t i = 1; i < READINGS; ++i) {
        pass_on(i, out);
    }
}

void ListFix::finish(std::string& out)
{
    for (std::size_t i = 0; i < READINGS; ++i) {
        // What the finish of reading i - 1 left in between_ must reach reading i before that one
        // is finished too.
        pass_on(i, out);
        readings_[i]->finish(i + 1 < READINGS ? between_[i] : out);
    }
    counts_ = FixCounts{};
    LineOrigins origins;
    for (std::size_t i = 0; i < READINGS; ++i) {
        counts_.add(readings_[i]->counts());
        origins = LineOrigins::composed(reading_origins_[i], origins);
    }
    if (origins_ != nullptr) {
        *origins_ = origins;
    }
}

const FixCounts& ListFix::counts() const
{
    return counts_;
}

void ListFix::count_lines(LineOrigins& origins)
{
    origins_ = &origins;
    for (std::size_t i = 0; i < READINGS; ++i) {
        readings_[i]->count_lines(reading_origins_[i]);
    }
}

bool ListFix::not_text() const
{
    return readings_[0]->encoding() == Encoding::not_text;
}

std::string_view ListFix::not_text_format() const
{
    return readings_[0]->format();
}

std::string fixed_bytes(std::string_view bytes, FixCounts* counts, std::string_view columns, std::size_t piece_size)
{
    ListFix fix(columns);
    std::string fixed;
    // With 10 bytes and a piece_size of 4, pieces start at 0, 4 and 8, and substr cuts the last to
    // 2 bytes.
    const std::size_t size = piece_size == 0 ? std::max<std::size_t>(bytes.size(), 1) : piece_size;
    for (std::size_t at = 0; at < bytes.size(); at += size) {
        fix.feed(bytes.substr(at, size), fixed);
    }
    fix.finish(fixed);
    if (counts != nullptr) {
        *counts = fix.counts();
    }
    return fixed;
}

}  // namespace gradecheck
