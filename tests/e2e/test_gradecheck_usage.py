"""End-to-end tests of gradecheck's command line: usage errors, help, options.

Run as e2e_support describes, with --program the built gradecheck.
"""

import json
import os
import re
import shutil
import subprocess

from e2e_support import SETTINGS, main, platform_text
from gradecheck_support import (GOOD, GOOD_SUMMARY, ROOT, SCHEMA, GradecheckCase, empty_list, histogram, jsonschema,
                                numbered)


def run_with_terminal(args, directory, environment, terminal_stream):
    """Runs the program with `terminal_stream` ("stdout" or "stderr") on a pseudo-terminal and the other piped:
    the completed process, and what reached the terminal."""
    import pty
    leader, follower = pty.openpty()
    streams = {"stdout": subprocess.PIPE, "stderr": subprocess.PIPE, terminal_stream: follower}
    completed = subprocess.run(args, cwd=directory, env=environment, timeout=60, **streams)
    os.close(follower)
    output = b""
    try:
        while chunk := os.read(leader, 4096):
            output += chunk
    except OSError:
        pass  # the terminal's other end closed
    os.close(leader)
    return completed, output


class Usage(GradecheckCase):
    USAGE = "usage: gradecheck [OPTION]... FILE...\n"

    def test_usage_errors(self):
        for args, message in [
            ((), "no file to check"),
            (("--frobnicate", "x.dat"), "unknown option --frobnicate"),
            (("--max-problems", "many", "x.dat"), "--max-problems needs a whole number of 0 or more, not \"many\""),
            (("--max-warnings=-1", "x.dat"), "--max-warnings needs a whole number of 0 or more, not \"-1\""),
            (("x.dat", "--max-problems"), "--max-problems needs a value"),
            (("--color=sometimes", "x.dat"), "--color takes auto, always or never, not \"sometimes\""),
            (("--json=yes", "x.dat"), "unknown option --json=yes"),
            (("--in-place", "x.dat"), "--in-place needs --fix"),
            (("-o", "y.dat", "x.dat"), "-o needs --fix"),
            (("--fix", "-o", "y.dat", "--in-place", "x.dat"), "-o and --in-place exclude each other"),
            (("--fix", "-o", "y.dat", "x.dat", "z.dat"), "-o takes one file to fix"),
            (("--fix", "-"), "--fix on standard input needs -o"),
            (("-qx", "x.dat"), "unknown option -x in -qx"),
            (("--fix", "-qo"), "-o needs a value"),
            # An argument is shown escaped: a line end or an escape in it forges no line, no colour.
            (("--max-problems", "1\nx.dat:1:1: error: forged", "x.dat"),
             "--max-problems needs a whole number of 0 or more, not \"1\\x0Ax.dat:1:1: error: forged\""),
            (("--\x1b[31mred", "x.dat"), "unknown option --\\x1B[31mred"),
        ]:
            with self.subTest(args=args):
                run = self.run_gradecheck(*args)
                self.assertEqual(run.status, 2)
                self.assertEqual(run.stdout, "")
                self.assertEqual(run.stderr.replace("\r\n", "\n"), f"gradecheck: {message}\n{self.USAGE}")

    def test_help_and_version_and_their_short_forms(self):
        for option in ("--help", "-h"):
            run = self.run_gradecheck(option)
            self.assertEqual(run.status, 0)
            self.assertTrue(run.stdout.startswith(platform_text(self.USAGE)))
        for option in ("--version", "-V"):
            run = self.run_gradecheck(option)
            self.assertEqual(run.status, 0)
            self.assertRegex(run.stdout, r"^gradecheck \d+\.\d+\.\d+\r?\n$")

    def test_short_options_written_together(self):
        run = self.run_gradecheck("-qV")
        self.assertEqual(run.status, 0)
        self.assertRegex(run.stdout, r"^gradecheck \d+\.\d+\.\d+\r?\n$")
        self.write("list.dat", "1000001;7,5\n1000001;8\n")
        for args, out in [(("-qo", "out.dat"), "out.dat"), (("-qoother.dat",), "other.dat")]:
            with self.subTest(args=args):
                run = self.run_gradecheck("--no-source", "--fix", *args, "list.dat")
                self.assertEqual(run.stdout, platform_text(
                    f"list.dat: wrote {out}: separators made blanks on 2 lines, 1 decimal comma made a point\n"
                    f"{out}: 2 grades, average 7.8\n"))
                self.assertEqual(self.read(out), b"1000001 7.5\n1000001 8\n")

    def test_help_states_the_limits_and_every_option(self):
        help_text = self.run_gradecheck("--help").stdout.replace("\r\n", "\n")
        for fact in ["the first 1000\nrecords", "at least 1000000", "at most 10)", "(100 unless given",
                     "and 11\nfor the scores above 9.99"]:
            self.assertIn(fact, help_text)
        for option in ["  -  ", "--json", "-q, --quiet", "--max-problems N", "--warnings-as-errors",
                       "--max-warnings N", "--color[=WHEN]", "NO_COLOR", "--no-source", "--fix", "-o, --output OUT",
                       "--in-place", "-h, --help", "-V, --version", "  --  "]:
            self.assertIn(option, help_text)

    def test_after_a_double_dash_every_argument_is_a_file(self):
        self.write("--json", GOOD)
        run = self.run_gradecheck("--", "--json")
        self.assertTrue(run.stdout.startswith(platform_text("--json: 4 grades, average 4.9\n")))

    def test_a_lone_dash_is_standard_input(self):
        self.write("-", "1000001 x\n")
        completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "-"], cwd=self.directory,
                                   input=b"1000001 7.5\n", capture_output=True, timeout=60)
        self.assertEqual(completed.stdout.decode(), platform_text(
            "-: 1 grade, average 7.5\n" + histogram([0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0])))

    def test_the_first_of_several_unknown_options_is_named(self):
        run = self.run_gradecheck("--frobnicate", "--twiddle", "x.dat")
        self.assertEqual(run.status, 2)
        self.assertEqual(run.stderr.replace("\r\n", "\n").splitlines()[0], "gradecheck: unknown option --frobnicate")

    def test_output_that_cannot_be_written_exits_with_2(self):
        if SETTINGS.target != "posix" or not os.path.exists("/dev/full"):
            self.skipTest("needs /dev/full")
        self.write("good.dat", GOOD)
        with open("/dev/full", "wb") as full:
            completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "good.dat"], cwd=self.directory,
                                       stdin=subprocess.DEVNULL, stdout=full, stderr=subprocess.PIPE, timeout=60)
        self.assertEqual(completed.returncode, 2)
        self.assertEqual(completed.stderr, b"gradecheck: cannot write standard output\n")


DUPLICATED = "1000001 7.5\n1000002 6\n1000001 8\n"
DUPLICATE_WARNING = ("list.dat:3:1: warning: student ID number 1000001 appeared before, on line 1\n"
                     "list.dat:1:1: note: first appeared here\n")
DUPLICATED_SUMMARY = "list.dat: 3 grades, average 7.2\n"
DUPLICATED_HISTOGRAM = histogram([0, 0, 0, 0, 0, 0, 1, 0, 2, 0, 0, 0])


class Options(GradecheckCase):
    def test_max_problems(self):
        text = "".join(f"{1000000 + i} 7,{i}\n" for i in range(5))
        shown = [f"list.dat:{i + 1}:9: error: score \"7,{i}\" is not a number; a decimal point is needed: 7.{i}\n"
                 for i in range(5)]
        for args, problems, note in [
            (("--max-problems", "2"), shown[:2], "list.dat: note: 3 more problems not shown; --max-problems 0 shows them all\n"),
            (("--max-problems=0",), shown, ""),
            (("--max-problems", "5"), shown, ""),
        ]:
            with self.subTest(args=args):
                self.assertChecks({"list.dat": text}, "".join(problems) + note + empty_list("list.dat", 5), 1, args)

    def test_warnings_can_fail_a_run(self):
        for args, status, stderr in [
            ((), 0, ""),
            (("--warnings-as-errors",), 1, "gradecheck: 1 warning, taken as errors\n"),
            (("--max-warnings", "1"), 0, ""),
            (("--max-warnings=0",), 1, "gradecheck: 1 warning, more than --max-warnings 0 allows\n"),
        ]:
            with self.subTest(args=args):
                self.write("list.dat", DUPLICATED)
                run = self.run_gradecheck("--no-source", *args, "list.dat")
                self.assertEqual(run.stdout, platform_text(DUPLICATE_WARNING + DUPLICATED_SUMMARY + DUPLICATED_HISTOGRAM))
                self.assertEqual(run.stderr.replace("\r\n", "\n"), stderr)
                self.assertEqual(run.status, status)

    def test_quiet_shows_errors_only_and_no_histogram(self):
        self.assertChecks({"list.dat": DUPLICATED}, DUPLICATED_SUMMARY, 0, ("-q",))
        self.assertChecks({"list.dat": DUPLICATED + "999999 5\n"},
                          "list.dat:4:1: error: student ID number \"999999\" is below 1000000\n"
                          + empty_list("list.dat", 1, 1), 1, ("--quiet",))

    def test_colour(self):
        red = "list.dat:1:9: error: score \"x\" is not a number\n"
        painted = "\033[01mlist.dat:1:9:\033[m \033[01;31merror:\033[m score \"x\" is not a number\n"
        environment = dict(os.environ)
        environment.pop("NO_COLOR", None)
        no_color = dict(environment, NO_COLOR="1")
        for args, env, first_line in [
            (("--color=always",), environment, painted),
            (("--color",), environment, painted),
            (("--color=always",), no_color, painted),
            (("--color=never",), environment, red),
            (("--color=auto",), environment, red),  # not a terminal
            ((), environment, red),
        ]:
            with self.subTest(args=args, no_color="NO_COLOR" in env):
                self.write("list.dat", "1000001 x\n")
                run = self.run_gradecheck("--no-source", *args, "list.dat", env=env)
                self.assertEqual(run.stdout.replace("\r\n", "\n").splitlines(keepends=True)[0], first_line)

    def test_colour_on_a_terminal_unless_no_color_is_set(self):
        if SETTINGS.target != "posix" or SETTINGS.emulator or os.name != "posix":
            self.skipTest("needs a pseudo-terminal for the program itself")
        self.write("list.dat", "1000001 x\n")
        for no_color, painted in [(None, True), ("1", False), ("", True)]:
            with self.subTest(no_color=no_color):
                environment = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR", "TERM")}
                environment["TERM"] = "xterm"
                if no_color is not None:
                    environment["NO_COLOR"] = no_color
                completed, output = run_with_terminal([SETTINGS.program, "--no-source", "list.dat"], self.directory,
                                                      environment, "stdout")
                self.assertEqual(b"\033[01;31merror:" in output, painted)
                self.assertEqual(completed.returncode, 1)

    def test_colour_follows_the_terminal_the_report_goes_to(self):
        # With --fix -o -, the report goes to standard error: a terminal there, the fixed list piped.
        if SETTINGS.target != "posix" or SETTINGS.emulator or os.name != "posix":
            self.skipTest("needs a pseudo-terminal for the program itself")
        self.write("list.dat", "1000001;x\n")
        environment = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR", "TERM")}
        environment["TERM"] = "xterm"
        completed, output = run_with_terminal([SETTINGS.program, "--no-source", "--fix", "-o", "-", "list.dat"],
                                              self.directory, environment, "stderr")
        self.assertIn(b"\033[01;31merror:", output)
        self.assertEqual(completed.stdout, b"1000001 x\n")


if __name__ == "__main__":
    main()
