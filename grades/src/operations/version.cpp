/*
 * Gives the major, minor and patch numbers this code was compiled with.
 */
#include "grades/version.hpp"

namespace grades {

Version version() noexcept
{
    return {GRADES_VERSION_MAJOR, GRADES_VERSION_MINOR, GRADES_VERSION_PATCH};
}

}  // namespace grades
