#pragma once

#include "grades/list_outcome.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whether a file's lines end with a carriage return alone, as old Macs wrote
// them. The module takes it for a blank, as it takes every line end, so it
// reads such a file well; but its lines are one line to it, and every problem
// is placed on line 1.
namespace gradecheck {

class LineEndWatcher final : public grades::InputWatcher {
public:
    // `also`, when not null, watches the same input.
    explicit LineEndWatcher(grades::InputWatcher* also) : also_(also) {}

    void watch(std::string_view piece) override;

    // Where the first line end is, on line 1, when the lines end with a carriage return alone.
    std::optional<std::int64_t> carriage_return_column() const;

private:
    enum class Seen : std::uint8_t {
        NO_LINE_END,
        CARRIAGE_RETURN,  // last, at the end of a piece
        CARRIAGE_RETURNS_ALONE,  // and no line feed yet
        LINE_FEED,  // the line ends are LF or CR LF
    };

    void look_for_line_end(std::string_view piece);

    grades::InputWatcher* also_;
    Seen seen_ = Seen::NO_LINE_END;
    std::int64_t offset_ = 0;  // of the piece's first byte
    std::int64_t carriage_return_ = 0;  // the first one's offset
    std::string start_;  // the input's first bytes, up to a byte order mark's length
};

}  // namespace gradecheck
