#pragma once

#include "messages/problem_codes.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// The certain fix of a problem, as the check finds it: bytes of the file's
// text replaced, with what the change corrects. --fix applies the edits and
// counts what they correct; nothing else decides what it changes.
namespace gradecheck {

// What --fix changes, counted under the code of the problem each change
// corrects: lines for separators and foreign blanks, rows removed, fields
// unquoted, decimal commas made points.
class FixCounts {
public:
    void add(Code code, std::int64_t count = 1) { counts_[static_cast<std::size_t>(code)] += count; }

    void add(const FixCounts& more)
    {
        for (std::size_t i = 0; i < counts_.size(); ++i) {
            counts_[i] += more.counts_[i];
        }
    }

    std::int64_t operator[](Code code) const { return counts_[static_cast<std::size_t>(code)]; }

    bool any() const
    {
        for (const std::int64_t count : counts_) {
            if (count != 0) {
                return true;
            }
        }
        return false;
    }

private:
    std::array<std::int64_t, CODE_NAMES.size()> counts_{};
};

// The codes of what --fix may change, in the order its reports name them.
inline constexpr std::array<Code, 11> FIX_CODES = {
    Code::UTF_16,          Code::BYTE_ORDER_MARK, Code::SEPARATOR_LINE, Code::HEADER_ROW,
    Code::EXTRA_COLUMNS,   Code::SUMMARY_ROW,     Code::SEPARATOR,      Code::QUOTED_FIELD,
    Code::NON_ASCII_BLANK, Code::DECIMAL_COMMA,   Code::EMPTY_CELL,
};

struct Edit {
    // Of the file's text, as it is read (UTF-8): the bytes replaced.
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::string replacement;

    // What the change corrects, as many as it does of each.
    struct Corrects {
        Code code = Code::SEPARATOR;
        std::int32_t count = 0;
    };
    std::array<Corrects, 6> corrects{};
    std::size_t kinds = 0;

    void corrects_also(Code code, std::int32_t count = 1)
    {
        for (std::size_t i = 0; i < kinds; ++i) {
            if (corrects[i].code == code) {
                corrects[i].count += count;
                return;
            }
        }
        if (kinds < corrects.size()) {
            corrects[kinds++] = {code, count};
        }
    }
};

// Takes a file's edits, in the order of their bytes, none overlapping another.
class EditSink {
public:
    virtual void edit(Edit edit) = 0;
    // No edit will reach before `offset` of the text from now on.
    virtual void settled(std::int64_t offset) = 0;

protected:
    ~EditSink() = default;  // not deleted through this interface
};

}  // namespace gradecheck
