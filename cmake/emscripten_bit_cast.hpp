#pragma once

// Debian's Emscripten ships a C++ library from before std::bit_cast; its
// compiler has the builtin that the library's own std::bit_cast is made of.
// Included ahead of every source of an Emscripten build.
#include <version>

#if __cplusplus >= 202002L && !defined(__cpp_lib_bit_cast)
#include <type_traits>

namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>) constexpr To
    bit_cast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}

}  // namespace std
#endif
