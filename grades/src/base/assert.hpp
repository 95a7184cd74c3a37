#pragma once

#include <cstdio>
#include <cstdlib>

// GRADES_ASSERT(condition): a precondition or an invariant the code relies on.
// Checked where GRADES_ASSERTIONS is defined (the test and sanitize builds),
// where a broken one prints where it is and aborts; elsewhere it costs nothing,
// and the condition is still compiled, so it cannot rot.
namespace grades::internal {

[[noreturn]] inline void assertion_failed(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: assertion failed: %s\n", file, line, condition);
    std::abort();
}

}  // namespace grades::internal

#ifdef GRADES_ASSERTIONS
#define GRADES_ASSERT(condition) \
    ((condition) ? static_cast<void>(0) : ::grades::internal::assertion_failed(#condition, __FILE__, __LINE__))
#else
#define GRADES_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif
