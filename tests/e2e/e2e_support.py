"""What the end-to-end tests share: the command line that CMake runs them
with, and the line ends the target writes.

    python3 test_X.py --program PATH [--emulator CMD] [--target posix|windows]
                      [--memory-limit-kib N --peak-rss PATH]
                      [--failing-read PATH] [unittest arguments]

With --memory-limit-kib, the runs on very large files also assert that the
program's peak resident set, as the peak_rss helper measures it, stays below
N KiB. --failing-read names the failing_read library, which the runs that
simulate a read error preload; without it they are skipped.
"""

import argparse
import os
import shlex
import sys
import unittest


class Settings:
    program = ""      # the program under test, an absolute path
    emulator = []     # the command that runs it, if any, as words
    target = "posix"
    memory_limit_kib = None
    peak_rss = None
    failing_read = None


SETTINGS = Settings()


def platform_text(text):
    """Text as the program writes it: with the target's own line ends."""
    return text.replace("\n", "\r\n") if SETTINGS.target == "windows" else text


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--target", choices=("posix", "windows"), default="posix")
    parser.add_argument("--memory-limit-kib", type=int)
    parser.add_argument("--peak-rss")
    parser.add_argument("--failing-read")
    args, rest = parser.parse_known_args()
    SETTINGS.program = os.path.abspath(args.program)
    SETTINGS.emulator = shlex.split(args.emulator)
    SETTINGS.target = args.target
    SETTINGS.memory_limit_kib = args.memory_limit_kib
    SETTINGS.peak_rss = args.peak_rss and os.path.abspath(args.peak_rss)
    SETTINGS.failing_read = args.failing_read and os.path.abspath(args.failing_read)
    unittest.main(module="__main__", argv=[sys.argv[0], *rest], verbosity=2)
