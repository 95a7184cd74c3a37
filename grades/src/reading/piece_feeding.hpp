#pragma once

#include "reading/list_file.hpp"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Drives a scan (a ListScanner, or what wraps one) over its input, in pieces.
namespace grades::internal {

inline constexpr std::size_t READ_PIECE_SIZE = 64 * 1024;

// Feeds `bytes` in pieces of `piece_size` bytes, the last one shorter, or all
// at once when `piece_size` is 0, and ends the input.
template <class Scan>
void feed_in_pieces(Scan& scan, std::string_view bytes, std::size_t piece_size = 0)
{
    if (piece_size == 0) {
        piece_size = std::max<std::size_t>(bytes.size(), 1);
    }
    std::size_t start = 0;
    do {
        const std::size_t length = std::min(piece_size, bytes.size() - start);
        const bool is_last = start + length == bytes.size();
        if (!scan.feed({bytes.data() + start, length}, is_last)) {
            return;
        }
        start += length;
    } while (start < bytes.size());
}

// Feeds the file's bytes in pieces of READ_PIECE_SIZE and ends the input; false
// when reading failed, which the file's error() tells about.
template <class Scan>
bool feed_file(Scan& scan, ListFile& file)
{
    std::array<char, READ_PIECE_SIZE> piece;
    std::uint64_t bytes_read = 0;
    for (;;) {
        const std::ptrdiff_t length = file.read(piece);
        if (length < 0) {
            return false;
        }
        if (length == 0) {
            scan.finish();
            return true;
        }
        bytes_read += static_cast<std::uint64_t>(length);
        if (!scan.feed({piece.data(), static_cast<std::size_t>(length)}, file.is_read_through(bytes_read))) {
            return true;
        }
    }
}

}  // namespace grades::internal
