#pragma once

#include "input/text_input.hpp"

#include <cstdint>
#include <deque>
#include <string_view>

// Where a carriage return alone ends a row of the file's first line. The
// module takes it for a blank, so a file of such line ends is one line to it;
// the table stage, and so --fix, cut rows there, and the check pairs each row
// as a line of its own, so that what it tells of each row names that row.
namespace gradecheck {

class RowEnds final : public TextWatcher {
public:
    void text(std::string_view piece) override;

    // Whether a row of line 1 ends before `column` of it, since the last
    // call: the columns must come in order.
    bool ends_before(std::int64_t column);

    // No row is asked for any more: what is held goes.
    void stop();

private:
    void take(char c);

    std::deque<std::int64_t> ends_;  // the columns of the carriage returns not yet passed
    std::int64_t column_ = 0;  // of the last byte taken, on line 1
    bool after_return_ = false;  // the last byte taken is a carriage return, alone if no line feed follows
    bool row_has_text_ = false;  // a row of blanks ends none: its fields would pair alike
    bool done_ = false;  // past line 1, or stopped
};

}  // namespace gradecheck
