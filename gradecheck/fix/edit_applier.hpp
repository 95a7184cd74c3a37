#pragma once

#include "check/edits.hpp"
#include "fix/line_origins.hpp"
#include "input/text_input.hpp"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

// A file's text written out with its edits made, a piece at a time: each
// byte is held only until no edit can reach it any more, and each edit
// counted for what it corrects where it changes a byte.
namespace gradecheck {

// Takes the fixed list, a piece at a time.
class FixedOutput {
public:
    // False when the bytes could not be written: the fix stops.
    virtual bool write(std::string_view bytes) = 0;

protected:
    ~FixedOutput() = default;  // not deleted through this interface
};

class EditApplier final : public TextWatcher, public EditSink {
public:
    explicit EditApplier(FixedOutput& out) : out_(out) {}

    void text(std::string_view piece) override;
    void edit(Edit edit) override;
    void settled(std::int64_t offset) override;

    // The text ended: what is held is written.
    void finish();

    const FixCounts& counts() const { return counts_; }

    // Notes in `origins` the line of the text that each fixed line comes from.
    void count_lines(LineOrigins* origins) { counter_ = LineCounter(origins); }
    bool failed() const { return failed_; }

private:
    void write_settled();
    void write(std::string_view bytes);

    FixedOutput& out_;
    std::string held_;  // the text from held_from_ on
    std::int64_t held_from_ = 0;
    std::int64_t received_ = 0;  // the text's bytes so far
    std::int64_t settled_ = 0;
    std::deque<Edit> edits_;
    FixCounts counts_;
    bool failed_ = false;
    LineCounter counter_{nullptr};
};

}  // namespace gradecheck
