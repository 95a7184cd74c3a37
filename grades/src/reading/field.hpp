#pragma once

#include "grades/list_format.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace grades::internal {

// One field of a list file, as the scanner hands it over.
struct Field {
    std::string_view text;  // its bytes; its first MAX_FIELD_LENGTH when it is too long
    std::int64_t offset = 0;  // of its first byte in the input
    bool too_long = false;  // longer than MAX_FIELD_LENGTH
    std::size_t readable = 0;  // bytes from text.data() on that may be read, at least its length
    FilePosition earlier_position;  // where it starts, when that is in an earlier piece
};

}  // namespace grades::internal
