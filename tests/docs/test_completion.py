#!/usr/bin/env python3
"""Tests of gradecheck's bash completion: sourced into bash, alone and after
bash-completion where it is installed, it completes the options, the words of
--color and files; and its options are those of gradecheck --help.

    test_completion.py COMPLETION_FILE GRADECHECK
"""

import os
import shlex
import subprocess
import sys
import tempfile
import unittest

from check_manpages import help_options

BASH_COMPLETION = "/usr/share/bash-completion/bash_completion"
COMPLETION = None  # the file under test, from the command line
GRADECHECK = None  # the program it completes, from the command line


def complete(words, folder, with_bash_completion):
    """The replies to completing the last of words, as bash would set them up."""
    load = f"source {shlex.quote(BASH_COMPLETION)}\n" if with_bash_completion else ""
    script = (f"{load}source {shlex.quote(COMPLETION)}\n"
              f"COMP_WORDS=({' '.join(shlex.quote(word) for word in words)})\n"
              f"COMP_CWORD={len(words) - 1}\n"
              "COMP_LINE=\"${COMP_WORDS[*]}\"; COMP_POINT=${#COMP_LINE}\n"
              "_gradecheck gradecheck \"${COMP_WORDS[COMP_CWORD]}\" \"${COMP_WORDS[COMP_CWORD-1]}\"\n"
              "printf '%s\\n' \"${COMPREPLY[@]}\"\n")
    run = subprocess.run(["bash", "--norc", "--noprofile", "-c", script], cwd=folder, capture_output=True,
                         text=True, check=True)
    return sorted(line for line in run.stdout.split("\n") if line)


class Completion(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        for name in ("list.dat", "export.csv"):
            open(os.path.join(self.folder.name, name), "w").close()
        os.mkdir(os.path.join(self.folder.name, "lists"))
        self.modes = [False] + ([True] if os.path.exists(BASH_COMPLETION) else [])

    def tearDown(self):
        self.folder.cleanup()

    def test_each_word_gets_what_it_can_be(self):
        files = ["export.csv", "list.dat", "lists"]
        cases = [
            (["--co"], ["--color", "--color=", "--columns"]),
            (["--in"], ["--in-place"]),
            (["-"], None),  # every option: checked below
            (["--color", "="], ["always", "auto", "never"]),
            (["--color", "=", ""], ["always", "auto", "never"]),
            (["--color", "=", "n"], ["never"]),
            (["--color=a"], ["--color=always", "--color=auto"]),
            (["--max-problems", ""], []),
            (["--columns", ""], []),
            (["-o", "l"], ["list.dat", "lists"]),
            (["--output", "=", "e"], ["export.csv"]),
            (["--output=e"], ["--output=export.csv"]),
            ([""], files),
            (["--fix", "l"], ["list.dat", "lists"]),
            (["--", "--", ""], files),
            (["--", "-"], []),
        ]
        for with_bash_completion in self.modes:
            for words, expected in cases:
                with self.subTest(words=words, with_bash_completion=with_bash_completion):
                    replies = complete(["gradecheck"] + words, self.folder.name, with_bash_completion)
                    if expected is None:
                        self.assertIn("--json", replies)
                        self.assertIn("--version", replies)
                        self.assertIn("-", replies)
                    else:
                        self.assertEqual(replies, expected)

    def test_options_are_those_of_help(self):
        # One the program does not know would be completed into a usage error.
        expected = sorted(help_options([GRADECHECK]) + ["--color="])
        for with_bash_completion in self.modes:
            with self.subTest(with_bash_completion=with_bash_completion):
                self.assertEqual(complete(["gradecheck", "-"], self.folder.name, with_bash_completion), expected)

    def test_sourcing_registers_it_for_gradecheck(self):
        run = subprocess.run(["bash", "--norc", "--noprofile", "-c",
                              f"source {shlex.quote(COMPLETION)}; complete -p gradecheck"],
                             capture_output=True, text=True, check=True)
        self.assertEqual(run.stdout, "complete -F _gradecheck gradecheck\n")


if __name__ == "__main__":
    COMPLETION = os.path.abspath(sys.argv.pop(1))
    GRADECHECK = os.path.abspath(sys.argv.pop(1))
    unittest.main()
