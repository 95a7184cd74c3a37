// Macros that other libraries define (Tk's scale header defines OTHER and
// ACTIVE, Windows' ERROR) come before the module's headers, which must not
// care.
#define ACTIVE 8
#define COUNT 3
#define ERROR 0
#define LAST 1
#define MISSING 2
#define NONE 0
#define OTHER 4
#define SIZE 16
#define STOP 1
#define VALID 1

#include <grades/exact_format.hpp>
#include <grades/grades.hpp>
#include <grades/list_check.hpp>
#include <grades/list_format.hpp>
#include <grades/list_outcome.hpp>
#include <grades/list_reading.hpp>
#include <grades/version.hpp>

int main()
{
    const bool named = grades::name(grades::FileReason::other) == "other";
    return named && grades::Visit::stop != grades::Visit::go_on ? 0 : 1;
}
