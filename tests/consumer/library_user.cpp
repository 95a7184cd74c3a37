// A program on the consumer's own library, which it links alone.
#include "library.hpp"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: library_user LIST_FILE\n", stderr);
        return 2;
    }
    const ListSummary summary = summarize_list(argv[1]);
    std::printf("library: %d grades, average %.2f\n", static_cast<int>(summary.grades),
                static_cast<double>(summary.average));
    return summary.grades > 0 ? 0 : 1;
}
