#!/usr/bin/env python3
"""Checks the built manual pages: mandoc's lint and groff's warnings find
nothing in them, and gradecheck(1) describes every option of gradecheck --help,
and no other.

    check_manpages.py --gradecheck PROGRAM PAGE...

Exits with 77 (a skip, to CTest) when mandoc or groff is not installed.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

SKIPPED = 77
LINTERS = [["mandoc", "-T", "lint", "-W", "style"], ["groff", "-ww", "-man", "-z"]]
# An option at the start of a line of --help: "  -q, --quiet", "  --color[=WHEN]", "  -".
HELP_OPTION = re.compile(r"^  (-[^\s,\[=]*)(?:, (--[^\s\[=]+))?", re.MULTILINE)


def lint(page):
    """What the linters say of a page, one message a line."""
    messages = []
    for linter in LINTERS:
        run = subprocess.run(linter + [page], capture_output=True, text=True)
        messages += [line for line in (run.stdout + run.stderr).splitlines() if line]
        if run.returncode != 0 and not messages:
            messages.append(f"{linter[0]} exited with {run.returncode} on {page}")
    return messages


def help_options(program):
    """Every option that gradecheck --help lists."""
    run = subprocess.run(program + ["--help"], capture_output=True, text=True, check=True)
    return [name for match in HELP_OPTION.finditer(run.stdout) for name in match.groups() if name]


def described_options(page):
    """The options that a page's paragraph tags name: the line after each .TP."""
    with open(page, encoding="utf-8") as file:
        lines = file.read().split("\n")
    tags = [lines[i + 1] for i, line in enumerate(lines[:-1]) if line == ".TP"]
    # In roff a minus is \-; a tag's words are its arguments, fonts aside.
    words = [word.strip('",') for tag in tags for word in tag.replace("\\-", "-").split()]
    return {re.sub(r"\\f.|\[.*", "", word).split("=")[0] for word in words if word.startswith("-")}


def main():
    parser = argparse.ArgumentParser(description="Checks the built manual pages.")
    parser.add_argument("--gradecheck", required=True)
    parser.add_argument("pages", nargs="+")
    arguments = parser.parse_args()
    missing = [linter[0] for linter in LINTERS if shutil.which(linter[0]) is None]
    if missing:
        print(f"skipped: {', '.join(missing)} not installed")
        return SKIPPED
    faults = [message for page in arguments.pages for message in lint(page)]
    gradecheck_page = next(page for page in arguments.pages if os.path.basename(page) == "gradecheck.1")
    described = described_options(gradecheck_page)
    program = [arguments.gradecheck]
    listed = help_options(program)
    faults += [f"{gradecheck_page}: gradecheck --help lists {option}, the page does not"
               for option in listed if option not in described]
    # A page ahead of the program would send its reader to an unknown option.
    faults += [f"{gradecheck_page}: the page describes {option}, gradecheck --help does not list it"
               for option in sorted(described) if option not in listed]
    for fault in faults:
        print(fault)
    print(f"{len(arguments.pages)} pages, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
