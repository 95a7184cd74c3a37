// peak_rss REPORT PROGRAM [ARGUMENTS...]
// Runs PROGRAM with this process's standard streams, writes its peak resident
// set in KiB to the file REPORT, and exits with its exit status. A child that
// a large process forks is charged that process's memory, so the measured
// program is spawned from this small one.

#include <cstdio>
#include <cstdlib>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>

extern char** environ;

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: peak_rss REPORT PROGRAM [ARGUMENTS...]\n", stderr);
        return 2;
    }
    pid_t child = 0;
    if (posix_spawn(&child, argv[2], nullptr, nullptr, argv + 2, environ) != 0) {
        std::perror("peak_rss: cannot start the program");
        return 2;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child) {
        std::perror("peak_rss: cannot wait for the program");
        return 2;
    }
    std::FILE* report = std::fopen(argv[1], "w");
    if (report == nullptr || std::fprintf(report, "%ld\n", usage.ru_maxrss) < 0 || std::fclose(report) != 0) {
        std::perror("peak_rss: cannot write the report");
        return 2;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
