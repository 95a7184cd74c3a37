// Must not compile for a consumer: the module's internal headers are its own.
#include "reading/list_scanner.hpp"

int main()
{
    return 0;
}
