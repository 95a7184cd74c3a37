#pragma once

#include "base/assert.hpp"
#include "base/byte_scan.hpp"
#include "grades/list_format.hpp"
#include "reading/field.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace grades::internal {

// A field that a piece of the input ended inside, kept for the next piece to
// complete: its bytes, one more than a field may have so that a too-long one
// is known as such; or, for a too-long field that is being skipped, where it
// began and its first MAX_FIELD_LENGTH bytes.
class PendingField {
public:
    enum class Growth { GOES_ON, ENDED, TOO_LONG };

    bool is_open() const { return length_ > 0 || skipping_; }
    std::int64_t offset() const { return offset_; }
    FilePosition position() const { return position_; }

    // Where it begins, when that is in the piece just ended.
    void set_position(FilePosition position) { position_ = position; }

    // Keeps [begin, end), the start of a field at `offset` that the piece ends inside.
    void open(const char* begin, const char* end, std::int64_t offset)
    {
        GRADES_ASSERT(end - begin <= static_cast<std::ptrdiff_t>(MAX_FIELD_LENGTH));
        length_ = static_cast<std::size_t>(std::copy(begin, end, bytes_.begin()) - bytes_.begin());
        skipping_ = false;
        offset_ = offset;
    }

    // Marks the too-long `field`, whose text is its first bytes, as being
    // read to its end. Its text may be this one's own, just taken.
    void skip(const Field& field)
    {
        GRADES_ASSERT(field.text.size() == MAX_FIELD_LENGTH);
        if (field.text.data() != bytes_.data()) {
            std::copy(field.text.begin(), field.text.end(), bytes_.begin());
        }
        length_ = field.text.size();
        skipping_ = true;
        offset_ = field.offset;
    }

    // Takes the field's bytes from `next` on, in a piece that ends at `end`, up
    // to a blank, and moves `next` past them. TOO_LONG leaves `next` past the
    // byte that made it so.
    Growth extend(const char*& next, const char* end)
    {
        if (skipping_) {
            next = find_blank(next, end);
            return next == end ? Growth::GOES_ON : Growth::ENDED;
        }
        const auto room = static_cast<std::ptrdiff_t>(bytes_.size() - length_);
        const char* const field_end = find_blank(next, next + std::min(room, end - next));
        std::copy(next, field_end, bytes_.begin() + static_cast<std::ptrdiff_t>(length_));
        length_ += static_cast<std::size_t>(field_end - next);
        next = field_end;
        if (length_ > MAX_FIELD_LENGTH) {
            return Growth::TOO_LONG;
        }
        return next == end ? Growth::GOES_ON : Growth::ENDED;
    }

    // The field as far as it goes, to hand over, and nothing pending any more.
    // Its text, the first bytes of a too-long one, lives until the next call
    // that changes this.
    Field take()
    {
        const bool too_long = skipping_ || length_ > MAX_FIELD_LENGTH;
        const Field field = too_long ? Field{{bytes_.data(), MAX_FIELD_LENGTH}, offset_, true, 0, position_}
                                     : Field{{bytes_.data(), length_}, offset_, false, bytes_.size(), position_};
        length_ = 0;
        skipping_ = false;
        return field;
    }

private:
    std::array<char, MAX_FIELD_LENGTH + 1> bytes_{};
    std::size_t length_ = 0;
    bool skipping_ = false;
    std::int64_t offset_ = -1;
    FilePosition position_;
};

}  // namespace grades::internal
