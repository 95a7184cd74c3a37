#!/usr/bin/env python3
"""Compiles each C++ snippet of a manual against an installed module, with
every compiler and standard given, runs it beside a list file, and checks
that each line it prints ends one of its comments, in order: the snippets
compile and print what their comments say.

    check_snippets.py MANUAL PREFIX COMPILER...

A snippet's #include lines go first, and the rest into main(). It runs in a
folder that holds lijst1.dat, whose second record has the score 55.
"""

import os
import re
import subprocess
import sys
import tempfile

LIST = "1000001 6.5\n1000002 55\n"
STANDARDS = ["c++20", "c++2b"]
WARNINGS = ["-Wall", "-Wextra", "-Wpedantic", "-Wconversion", "-Wsign-conversion", "-Wshadow", "-Werror"]
SNIPPET = re.compile(r"^```cpp\n(.*?)^```", re.MULTILINE | re.DOTALL)


def program(snippet):
    """The snippet as a program: its includes, then main() around the rest."""
    lines = snippet.split("\n")
    includes = [line for line in lines if line.startswith("#include")]
    body = [line for line in lines if not line.startswith("#include")]
    return "\n".join(includes + ["", "int main()", "{"] + body + ["}", ""])


def comments(snippet):
    """The text of each // comment, in order."""
    return [line.strip()[2:].strip() for line in snippet.split("\n") if line.strip().startswith("//")]


def unpromised(printed, said):
    """The first printed line that ends none of the comments after the last one matched, or None."""
    if not printed:
        return "(nothing printed)"
    position = 0
    for line in printed:
        while position < len(said) and not said[position].endswith(line):
            position += 1
        if position == len(said):
            return line
        position += 1
    return None


def check(number, snippet, prefix, compiler, standard, folder):
    """The fault of one snippet built one way, or None."""
    source = os.path.join(folder, f"snippet{number}.cpp")
    binary = os.path.join(folder, f"snippet{number}")
    with open(source, "w", encoding="utf-8") as file:
        file.write(program(snippet))
    build = subprocess.run([compiler, f"-std={standard}", *WARNINGS, f"-I{prefix}/include", source, "-o", binary,
                            f"-L{prefix}/lib", "-lgrades"], capture_output=True, text=True)
    if build.returncode != 0:
        return f"does not compile:\n{build.stderr}"
    run = subprocess.run([binary], cwd=folder, capture_output=True, text=True)
    printed = [line for line in run.stdout.split("\n") if line]
    line = unpromised(printed, comments(snippet))
    return None if line is None else f"prints {line!r}, which no comment after the last says"


def main():
    manual, prefix, compilers = sys.argv[1], sys.argv[2], sys.argv[3:]
    with open(manual, encoding="utf-8") as file:
        snippets = SNIPPET.findall(file.read())
    faults = []
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, "lijst1.dat"), "w", encoding="utf-8") as file:
            file.write(LIST)
        for number, snippet in enumerate(snippets, 1):
            for compiler in compilers:
                for standard in STANDARDS:
                    fault = check(number, snippet, prefix, compiler, standard, folder)
                    if fault:
                        faults.append(f"{manual}: C++ snippet {number}, {compiler} -std={standard}: {fault}")
    for fault in faults:
        print(fault)
    print(f"check_snippets.py: {len(snippets)} snippets, {len(faults)} faults")
    return 1 if faults or not snippets else 0


if __name__ == "__main__":
    sys.exit(main())
