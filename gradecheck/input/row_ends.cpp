#include "input/row_ends.hpp"

#include "input/characters.hpp"

namespace gradecheck {

void RowEnds::text(std::string_view piece)
{
    for (const char c : piece) {
        if (done_) {
            return;
        }
        take(c);
    }
}

void RowEnds::take(char c)
{
    // Judged one byte late, while column_ is still the carriage return's: in "a\rb", the b records
    // column 2.
    if (after_return_ && c != '\n' && row_has_text_) {
        ends_.push_back(column_);
        row_has_text_ = false;
    }
    after_return_ = false;
    if (c == '\n') {
        done_ = true;  // line 1 ends: the rows after it are the module's lines too
        return;
    }
    ++column_;
    after_return_ = c == '\r';
    row_has_text_ = row_has_text_ || !is_blank(c);
}

bool RowEnds::ends_before(std::int64_t column)
{
    bool ends = false;
    while (!ends_.empty() && ends_.front() < column) {
        ends_.pop_front();
        ends = true;
    }
    return ends;
}

void RowEnds::stop()
{
    done_ = true;
    ends_.clear();
}

}  // namespace gradecheck
