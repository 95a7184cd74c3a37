#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <vector>

// Which of a file's lines each line of its fixed list comes from: from each
// run's fixed line on, the file's line is the fixed line's number plus the
// run's shift. A removed line gives none, a line split in two several.
namespace gradecheck {

class LineOrigins {
public:
    void add(std::int64_t fixed_line, std::int64_t origin)
    {
        if (origin - fixed_line != runs_.back().shift) {
            runs_.push_back({fixed_line, origin - fixed_line});
        }
    }

    std::int64_t origin(std::int64_t fixed_line) const
    {
        const auto after = std::upper_bound(runs_.begin(), runs_.end(), fixed_line,
                                            [](std::int64_t line, const Run& run) { return line < run.fixed_line; });
        return fixed_line + std::prev(after)->shift;
    }

    // The origins of a list fixed twice: `second`'s lines are lines of the
    // list that `first` fixed, whose lines are the file's.
    static LineOrigins composed(const LineOrigins& second, const LineOrigins& first)
    {
        // Where a shift may change: where one of `second`'s runs starts, or
        // where its lines reach one of `first`'s.
        std::vector<std::int64_t> starts;
        for (auto run = second.runs_.begin(); run != second.runs_.end(); ++run) {
            starts.push_back(run->fixed_line);
            const auto next = std::next(run);
            auto reached = std::upper_bound(first.runs_.begin(), first.runs_.end(), run->fixed_line + run->shift,
                                            [](std::int64_t line, const Run& r) { return line < r.fixed_line; });
            for (; reached != first.runs_.end() &&
                   (next == second.runs_.end() || reached->fixed_line - run->shift < next->fixed_line);
                 ++reached) {
                starts.push_back(reached->fixed_line - run->shift);
            }
        }
        LineOrigins origins;
        for (const std::int64_t line : starts) {
            origins.add(line, first.origin(second.origin(line)));
        }
        return origins;
    }

private:
    struct Run {
        std::int64_t fixed_line = 1;
        std::int64_t shift = 0;
    };
    std::vector<Run> runs_{Run{}};
};

// Counts the lines of the fixed list as it is written, and notes the file's
// line that each one starts from, where origins are asked for.
class LineCounter {
public:
    explicit LineCounter(LineOrigins* origins) : origins_(origins) {}

    // Bytes of the file written as they are.
    void copied(std::string_view bytes)
    {
        if (origins_ == nullptr) {
            return;
        }
        for (const char c : bytes) {
            note_line_start();
            if (c == '\n') {
                ++line_;
                ++fixed_line_;
                at_line_start_ = true;
            }
        }
    }

    // Bytes of the file, `read`, written as `written`: its lines come from the line `read` starts on.
    void replaced(std::string_view read, std::string_view written)
    {
        if (origins_ == nullptr) {
            return;
        }
        for (const char c : written) {
            note_line_start();
            if (c == '\n') {
                ++fixed_line_;
                at_line_start_ = true;
            }
        }
        line_ += static_cast<std::int64_t>(std::count(read.begin(), read.end(), '\n'));
    }

private:
    void note_line_start()
    {
        if (at_line_start_) {
            origins_->add(fixed_line_, line_);
            at_line_start_ = false;
        }
    }

    LineOrigins* origins_;
    std::int64_t line_ = 1;
    std::int64_t fixed_line_ = 1;
    bool at_line_start_ = true;
};

}  // namespace gradecheck
