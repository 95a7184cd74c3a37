#pragma once

#include "grades/config.hpp"

// The module's version: as macros for the preprocessor, GRADES_VERSION_MAJOR,
// GRADES_VERSION_MINOR, GRADES_VERSION_PATCH and GRADES_VERSION (config.hpp,
// which every header of the module includes), and as the version of the
// library that a program links.

#ifndef GRADES_BEFORE_CXX20

#include <compare>

namespace grades {

struct Version {
    int major = 0;
    int minor = 0;
    int patch = 0;

    friend auto operator<=>(const Version&, const Version&) = default;
};

// The version of the library linked, which can differ from that of the
// headers a program was compiled with (the macros).
[[nodiscard]] GRADES_EXPORT Version version() noexcept;

}  // namespace grades

#endif  // GRADES_BEFORE_CXX20
