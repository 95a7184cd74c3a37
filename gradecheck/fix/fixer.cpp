#include "fix/fixer.hpp"

#include "check/file_report.hpp"
#include "check/problem_list.hpp"
#include "check/table_reader.hpp"
#include "fix/list_fixing.hpp"
#include "input/text_input.hpp"

#include "grades/list_check.hpp"

#include <optional>

namespace gradecheck {
namespace {

// The check, its problems unkept, with the table's edits made on the way; a
// list that is no table goes through the list fixer.
class FixRun final : public grades::RecordVisitor, private TextWatcher {
public:
    FixRun(FixedOutput& out, std::string_view columns)
        : out_(out),
          problems_(unkept_, 1, nullptr),
          table_(columns, problems_, &applier_),
          applier_(out),
          text_({&table_, this})
    {
    }

    grades::InputWatcher& watcher() { return text_; }

    grades::Visit visit(const grades::CheckedRecord&) override
    {
        return failed() ? grades::Visit::stop : grades::Visit::go_on;
    }

    FixResult finish(const grades::CheckOutcome& outcome)
    {
        text_.finish();
        table_.finish();
        take_as_list();
        FixResult result;
        result.outcome = outcome;
        if (as_list_) {
            std::string rest;
            list_.finish(rest);
            write(rest);
            result.counts = list_.counts();
        } else {
            applier_.finish();
            result.counts = applier_.counts();
        }
        const Encoding encoding = text_.encoding() ? text_.encoding()->encoding : Encoding::utf8;
        result.not_text = encoding == Encoding::not_text;
        result.not_text_format = result.not_text ? text_.encoding()->format : std::string_view{};
        if (encoding == Encoding::utf16_le || encoding == Encoding::utf16_be) {
            result.counts.add(Code::UTF_16);
        }
        result.output_failed = failed();
        return result;
    }

private:
    // The file's text, once the table stage has read it.
    void text(std::string_view piece) override
    {
        take_as_list();
        if (as_list_) {
            list_piece(piece);
        } else {
            applier_.text(piece);
        }
    }

    // Once the table stage tells the file a list, the list fixer takes it, from its start.
    void take_as_list()
    {
        if (!as_list_ && table_.shape() && !table_.is_table()) {
            as_list_ = true;
            list_piece(applier_.take_held());
        }
    }

    void list_piece(std::string_view piece)
    {
        std::string fixed;
        list_.feed(piece, fixed);
        write(fixed);
    }

    void write(std::string_view bytes)
    {
        if (!bytes.empty() && !list_failed_ && !out_.write(bytes)) {
            list_failed_ = true;
        }
    }

    bool failed() const { return list_failed_ || applier_.failed(); }

    FixedOutput& out_;
    FileReport unkept_;
    ProblemList problems_;
    TableReader table_;
    EditApplier applier_;
    TextInput text_;
    ListFixer list_;
    bool as_list_ = false;
    bool list_failed_ = false;
};

// Hands the input on in pieces of a size of its own.
class InPieces final : public grades::InputWatcher {
public:
    InPieces(grades::InputWatcher& watcher, std::size_t size) : watcher_(watcher), size_(size) {}

    void watch(std::string_view piece) override
    {
        for (std::size_t at = 0; at < piece.size(); at += size_ == 0 ? piece.size() : size_) {
            watcher_.watch(piece.substr(at, size_ == 0 ? piece.size() : size_));
        }
    }

private:
    grades::InputWatcher& watcher_;
    std::size_t size_;
};

class Collected final : public FixedOutput {
public:
    bool write(std::string_view bytes) override
    {
        all.append(bytes);
        return true;
    }

    std::string all;
};

}  // namespace

FixResult fix_list_file(const char* file_name, FixedOutput& out, std::string_view columns)
{
    FixRun run(out, columns);
    if (std::string_view(file_name) == "-") {
        return run.finish(grades::check_standard_input(run, run.watcher()));
    }
    return run.finish(grades::check_grade_file(file_name, run, run.watcher()));
}

FixResult fix_list_bytes(std::string_view bytes, FixedOutput& out, std::string_view columns, std::size_t piece_size)
{
    FixRun run(out, columns);
    InPieces pieces(run.watcher(), piece_size);
    return run.finish(grades::check_grade_bytes(bytes, run, pieces));
}

std::string fixed_bytes(std::string_view bytes, FixCounts* counts, std::string_view columns)
{
    Collected fixed;
    const FixResult result = fix_list_bytes(bytes, fixed, columns);
    if (counts != nullptr) {
        *counts = result.counts;
    }
    return std::move(fixed.all);
}

}  // namespace gradecheck
