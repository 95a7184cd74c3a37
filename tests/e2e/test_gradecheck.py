"""End-to-end tests: run the built gradecheck on list files in a scratch
directory and compare its standard output, standard error and exit status.

Run as e2e_support describes, with --program the built gradecheck.
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from e2e_support import SETTINGS, main, platform_text



def histogram(counts):
    largest = max(counts)
    lines = []
    for interval, count in enumerate(counts):
        bar = 0 if count == 0 else max(1, (count * 80 + largest) // (largest * 2))
        lines.append(f"{interval:2d} | {'#' * bar} {count}\n")
    return "".join(lines)


def numbered(count, score="5.5", first=1000000, line_end="\n"):
    return "".join(f"{first + i} {score}{line_end}" for i in range(count))


class Run:
    def __init__(self, completed):
        self.status = completed.returncode
        self.stdout = completed.stdout.decode("utf-8", "surrogateescape")
        self.stderr = completed.stderr.decode("utf-8", "surrogateescape")


class GradecheckCase(unittest.TestCase):
    maxDiff = None

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="gradecheck_e2e_")

    def tearDown(self):
        shutil.rmtree(self.directory, ignore_errors=True)

    def write(self, name, text):
        with open(os.path.join(self.directory, name), "wb") as file:
            file.write(text.encode("latin-1") if isinstance(text, str) else text)

    def run_gradecheck(self, *args, wrapper=()):
        completed = subprocess.run(
            [*wrapper, *SETTINGS.emulator, SETTINGS.program, *args],
            cwd=self.directory,
            stdin=subprocess.DEVNULL,
            capture_output=True,
            timeout=300,
        )
        return Run(completed)

    def assertChecks(self, files, stdout, status, args=()):
        for name, text in files.items():
            self.write(name, text)
        run = self.run_gradecheck(*args, *files.keys())
        self.assertEqual(run.stdout, platform_text(stdout))
        self.assertEqual(run.stderr, "")
        self.assertEqual(run.status, status)


GOOD = "1034512 6.5\n1045877 3.0   1052209 4.8\n1061133\n        5.5\n"
GOOD_SUMMARY = "good.dat: 4 grades, average 4.9\n" + histogram([0, 0, 0, 1, 0, 1, 2, 0, 0, 0, 0, 0])


class Problems(GradecheckCase):
    CASES = [
        ("decimal comma, with a hint", "1000001 7.5\n1000002 7,5\n",
         "2:9: error: score \"7,5\" is not a number; a decimal point is needed: 7.5"),
        ("a word for a score", "1000001 seven\n", "1:9: error: score \"seven\" is not a number"),
        ("trailing text", "1000001\t7.5abc\n", "1:9: error: score \"7.5abc\" is not a number"),
        ("a fractional student number", "  1000001.0 7.5\n",
         "1:3: error: student ID number \"1000001.0\" is not a whole number; it is written with digits only"),
        ("a field too long", "1000001 " + "7" * 257 + "\n", "1:9: error: score is longer than 256 characters"),
        ("a student number too long", "1" * 300 + " 5\n",
         "1:1: error: student ID number is longer than 256 characters"),
        ("below the minimum", "999999 5\n", "1:1: error: student ID number 999999 is below 1000000"),
        ("beyond 32 bits", "\n\n 99999999999 5\n",
         "3:2: error: student ID number \"99999999999\" is beyond 32 bits (the largest is 2147483647)"),
        ("a score of zero", "1000001 0\n", "1:9: error: score 0.000000e+00 is not greater than 0"),
        ("a score above ten", "1000001 10.5\n", "1:9: error: score 1.050000e+01 is above 10"),
        ("not a number", "1000001 -nan\n", "1:9: error: score nan is not greater than 0"),
        ("the file ends after a student number", "1000001 7.5\n\n   1000002\n",
         "3:4: error: the file ends after student ID number 1000002, which has no score"),
        ("a control character, shown escaped", "1000001 7.5\x1b[2J\n",
         "1:9: error: score \"7.5\\x1B[2J\" is not a number"),
    ]

    def test_each_problem_is_placed_and_named(self):
        for name, text, problem in self.CASES:
            with self.subTest(name):
                self.assertChecks(
                    {"list.dat": text},
                    f"list.dat:{problem}\nlist.dat: 1 error, 0 warnings; selftest would read it as an empty list\n", 1)

    def test_crlf_places_problems_as_lf_does(self):
        text = "1000001 7.5\n 999999 8\n1000003 7,5\n"
        self.write("lf.dat", text)
        self.write("crlf.dat", text.replace("\n", "\r\n"))
        lf = self.run_gradecheck("lf.dat").stdout
        crlf = self.run_gradecheck("crlf.dat").stdout
        self.assertIn("lf.dat:2:2: error", lf)
        self.assertEqual(crlf, lf.replace("lf.dat", "crlf.dat"))

    def test_one_bad_field_does_not_shift_the_rest(self):
        text = "abc 7.5\n1000002 9,5\n999999 x\n1000004 8\n"
        stdout = (
            "list.dat:1:1: error: student ID number \"abc\" is not a whole number\n"
            "list.dat:2:9: error: score \"9,5\" is not a number; a decimal point is needed: 9.5\n"
            "list.dat:3:1: error: student ID number 999999 is below 1000000\n"
            "list.dat:3:8: error: score \"x\" is not a number\n"
            "list.dat: 4 errors, 0 warnings; selftest would read it as an empty list\n"
        )
        self.assertChecks({"list.dat": text}, stdout, 1)

    def test_duplicate_student_numbers_are_warnings(self):
        text = "1000001 7.5\n1000002 6\n+01000001 8\n1000002 5\n1000001 4\n"
        stdout = (
            "list.dat:3:1: warning: student ID number 1000001 appeared before, on line 1\n"
            "list.dat:4:1: warning: student ID number 1000002 appeared before, on line 2\n"
            "list.dat:5:1: warning: student ID number 1000001 appeared before, on line 1\n"
            "list.dat: 5 grades, average 6.1\n" + histogram([0, 0, 0, 0, 1, 1, 1, 0, 2, 0, 0, 0])
        )
        self.assertChecks({"list.dat": text}, stdout, 0)

    def test_records_past_the_capacity(self):
        text = numbered(1200, "5")
        stdout = (
            "list.dat:1001:1: warning: the module reads only the first 1000 records; this file holds 1200\n"
            "list.dat: 1000 grades, average 5.0\n" + histogram([0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0])
        )
        self.assertChecks({"list.dat": text}, stdout, 0)

    def test_duplicates_past_the_capacity_are_not_warned(self):
        text = numbered(1000, "5") + "1000000 6\n"
        stdout = (
            "list.dat:1001:1: warning: the module reads only the first 1000 records; this file holds 1001\n"
            "list.dat: 1000 grades, average 5.0\n" + histogram([0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0])
        )
        self.assertChecks({"list.dat": text}, stdout, 0)

    def test_a_small_count_gets_one_mark(self):
        text = numbered(81, "5") + "1000081 9\n"
        stdout = "list.dat: 82 grades, average 5.0\n" + histogram([0, 0, 0, 0, 0, 81, 0, 0, 0, 1, 0, 0])
        self.assertChecks({"list.dat": text}, stdout, 0)
        self.assertIn(" 9 | # 1\n", stdout)

    def test_errors_only_past_the_capacity(self):
        text = numbered(1000, "5") + "1001000 7,5\n"
        stdout = (
            "list.dat:1001:1: warning: the module reads only the first 1000 records; this file holds 1001\n"
            "list.dat:1001:9: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n"
            "list.dat: 1 error, 1 warning, all past the first 1000 records, which selftest does not read\n"
            "list.dat: 1000 grades, average 5.0\n" + histogram([0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0])
        )
        self.assertChecks({"list.dat": text}, stdout, 1)

    def test_at_most_a_hundred_problems_are_shown(self):
        text = "".join(f"{1000000 + i} 7,{i % 10}\n" for i in range(150))
        run_files = {"list.dat": text}
        for name, content in run_files.items():
            self.write(name, content)
        run = self.run_gradecheck("list.dat")
        lines = run.stdout.replace("\r\n", "\n").splitlines()
        self.assertEqual(len(lines), 102)
        self.assertEqual(lines[99], "list.dat:100:9: error: score \"7,9\" is not a number; a decimal point is needed: 7.9")
        self.assertEqual(lines[100], "list.dat: note: 50 more problems not shown")
        self.assertEqual(lines[101], "list.dat: 150 errors, 0 warnings; selftest would read it as an empty list")
        self.assertEqual(run.status, 1)


class Hints(GradecheckCase):
    """A hint is given only where the fixed text says what the module would make of it."""

    CASES = [
        ("a decimal comma whose fixed value is above ten", "1000001 10,5\n",
         "1:9: error: score \"10,5\" is not a number; a decimal point is needed: 10.5"),
        ("a decimal comma whose fixed text is still no number", "1000001 7,5x\n",
         "1:9: error: score \"7,5x\" is not a number"),
        ("a student number written with a comma", "1000,001 7.5\n",
         "1:1: error: student ID number \"1000,001\" is not a whole number; it is written with digits only"),
    ]

    def test_hints_follow_the_fixed_text(self):
        for name, text, problem in self.CASES:
            with self.subTest(name):
                self.assertChecks(
                    {"list.dat": text},
                    f"list.dat:{problem}\nlist.dat: 1 error, 0 warnings; selftest would read it as an empty list\n", 1)

    def test_a_missing_scores_student_number_below_the_minimum_is_shown_as_a_number(self):
        stdout = (
            "list.dat:2:1: error: student ID number 999999 is below 1000000\n"
            "list.dat:2:1: error: the file ends after student ID number 999999, which has no score\n"
            "list.dat: 2 errors, 0 warnings; selftest would read it as an empty list\n"
        )
        self.assertChecks({"list.dat": "1000001 7.5\n999999\n"}, stdout, 1)


class Quoting(GradecheckCase):
    CASES = [
        ("DEL", "1000001 7.5\x7f\n", "1:9: error: score \"7.5\\x7F\" is not a number"),
        ("a backslash", "1000001 a\\b\n", "1:9: error: score \"a\\\\b\" is not a number"),
    ]

    def test_quoted_fields_escape_what_a_terminal_would_act_on(self):
        for name, text, problem in self.CASES:
            with self.subTest(name):
                self.assertChecks(
                    {"list.dat": text},
                    f"list.dat:{problem}\nlist.dat: 1 error, 0 warnings; selftest would read it as an empty list\n", 1)

    def json_report(self, name, text):
        self.write(name, text)
        run = self.run_gradecheck("--json", name)
        return json.loads(run.stdout)["files"][0]

    def test_json_replaces_each_byte_of_a_surrogate_encoding(self):
        report = self.json_report("list.dat", b"1000001 7\xed\xa0\x80\n")
        self.assertEqual(report["problems"][0]["message"], "score \"7\ufffd\ufffd\ufffd\" is not a number")

    def test_json_escapes_a_control_byte_in_a_file_name(self):
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs a control byte in a file name")
        self.write("a\x1fb.dat", "1000001 5\n")
        run = self.run_gradecheck("--json", "a\x1fb.dat")
        self.assertIn('"file": "a\\u001fb.dat"', run.stdout)
        self.assertEqual(json.loads(run.stdout)["files"][0]["file"], "a\x1fb.dat")

    def test_json_numbers_each_record_of_a_line_holding_several(self):
        report = self.json_report("list.dat", "1000001 7.5 999999 5 1000003 x\n")
        self.assertEqual([(p["line"], p["column"], p["record"]) for p in report["problems"]], [(1, 13, 2), (1, 30, 3)])


class Positions(GradecheckCase):
    def test_a_duplicate_names_the_line_of_a_first_appearance_later_in_its_line(self):
        stdout = (
            "list.dat:3:1: warning: student ID number 1000002 appeared before, on line 1\n"
            "list.dat: 4 grades, average 6.0\n" + histogram([0, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0])
        )
        self.assertChecks({"list.dat": "1000001 5 1000002 6\n\n1000002 7\n1000004 6\n"}, stdout, 0)

    def test_the_first_error_at_record_1000_empties_the_list_and_at_1001_does_not(self):
        record_1000 = numbered(999, "5") + "1000999 11\n"
        record_1001 = numbered(1000, "5") + "1001000 11\n"
        self.assertChecks(
            {"list.dat": record_1000},
            "list.dat:1000:9: error: score 1.100000e+01 is above 10\n"
            "list.dat: 1 error, 0 warnings; selftest would read it as an empty list\n", 1)
        self.assertChecks(
            {"list.dat": record_1001},
            "list.dat:1001:1: warning: the module reads only the first 1000 records; this file holds 1001\n"
            "list.dat:1001:9: error: score 1.100000e+01 is above 10\n"
            "list.dat: 1 error, 1 warning, all past the first 1000 records, which selftest does not read\n"
            "list.dat: 1000 grades, average 5.0\n" + histogram([0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0]), 1)


class Histogram(GradecheckCase):
    def test_bars_are_rounded_to_the_nearest_length(self):
        text = numbered(3, "3") + numbered(2, "2", first=2000000)
        self.assertChecks({"list.dat": text}, "list.dat: 5 grades, average 2.6\n"
                          " 0 |  0\n 1 |  0\n 2 | " + "#" * 27 + " 2\n 3 | " + "#" * 40 + " 3\n"
                          + "".join(f"{i:2d} |  0\n" for i in range(4, 12)), 0)


class Files(GradecheckCase):
    def test_a_good_list_is_summarized(self):
        self.assertChecks({"good.dat": GOOD}, GOOD_SUMMARY, 0)

    def test_an_empty_list_has_no_grades(self):
        self.assertChecks({"empty.dat": " \n"}, "empty.dat: 0 grades, average 0.0\n" + histogram([0] * 12), 0)

    def test_unopenable_files_among_good_ones(self):
        self.write("good.dat", GOOD)
        os.mkdir(os.path.join(self.directory, "folder.dat"))
        run = self.run_gradecheck("good.dat", "missing.dat", "folder.dat", "good.dat")
        stdout = (
            GOOD_SUMMARY + "\n"
            "missing.dat: error: cannot open\n"
            "missing.dat: 1 error, 0 warnings; selftest would read it as an empty list\n\n"
            "folder.dat: error: cannot open\n"
            "folder.dat: 1 error, 0 warnings; selftest would read it as an empty list\n\n" + GOOD_SUMMARY
        )
        self.assertEqual(run.stdout, platform_text(stdout))
        self.assertEqual(run.status, 1)

    def test_json_holds_the_same_content(self):
        self.write("good.dat", GOOD)
        self.write("bad.dat", "1000001 7,5\n1000001 8\n999999 5\n")
        run = self.run_gradecheck("--json", "good.dat", "bad.dat", "missing.dat")
        self.assertEqual(run.status, 1)
        document = json.loads(run.stdout)
        self.assertEqual(document, {"files": [
            {"file": "good.dat", "grades": 4, "average": "4.9", "intervals": [0, 0, 0, 1, 0, 1, 2, 0, 0, 0, 0, 0],
             "errors": 0, "warnings": 0, "problems": [], "more_problems": 0},
            {"file": "bad.dat", "grades": 0, "average": None, "intervals": [0] * 12, "errors": 2, "warnings": 1,
             "problems": [
                 {"line": 1, "column": 9, "record": 1, "severity": "error",
                  "message": "score \"7,5\" is not a number; a decimal point is needed: 7.5"},
                 {"line": 2, "column": 1, "record": 2, "severity": "warning",
                  "message": "student ID number 1000001 appeared before, on line 1"},
                 {"line": 3, "column": 1, "record": 3, "severity": "error",
                  "message": "student ID number 999999 is below 1000000"}],
             "more_problems": 0},
            {"file": "missing.dat", "grades": 0, "average": None, "intervals": [0] * 12, "errors": 1, "warnings": 0,
             "problems": [{"line": None, "column": None, "record": None, "severity": "error",
                           "message": "cannot open"}],
             "more_problems": 0},
        ]})

    def test_json_escapes_any_bytes(self):
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs file names of any bytes")
        name = b"odd \"name\"\\\x01\xff.dat"
        with open(os.path.join(self.directory.encode(), name), "wb") as file:
            file.write(b"1000001 7.5\x02\xc3\xa9\xff\n")
        completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "--json", name], cwd=self.directory,
                                   capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
        document = json.loads(completed.stdout.decode("utf-8"))
        report = document["files"][0]
        self.assertEqual(report["file"], "odd \"name\"\\\x01\ufffd.dat")
        self.assertEqual(report["problems"][0]["message"], "score \"7.5\\x02\u00e9\ufffd\" is not a number")


class Usage(GradecheckCase):
    def test_usage_errors(self):
        for args, message in [((), "no file to check"), (("--frobnicate", "x.dat"), "unknown option --frobnicate")]:
            with self.subTest(args=args):
                run = self.run_gradecheck(*args)
                self.assertEqual(run.status, 2)
                self.assertEqual(run.stdout, "")
                self.assertEqual(run.stderr.replace("\r\n", "\n"),
                                 f"gradecheck: {message}\nusage: gradecheck [--json] FILE...\n")

    def test_a_lone_dash_is_a_file_name(self):
        self.assertChecks({"-": "1000001 7.5\n"}, "-: 1 grade, average 7.5\n"
                          + histogram([0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0]), 0)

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

    def test_help_and_version(self):
        run = self.run_gradecheck("--help")
        self.assertEqual(run.status, 0)
        self.assertTrue(run.stdout.startswith(platform_text("usage: gradecheck [--json] FILE...\n")))
        run = self.run_gradecheck("--version")
        self.assertEqual(run.status, 0)
        self.assertRegex(run.stdout, r"^gradecheck \d+\.\d+\.\d+\r?\n$")

    def test_after_a_double_dash_every_argument_is_a_file(self):
        self.write("--json", GOOD)
        run = self.run_gradecheck("--", "--json")
        self.assertTrue(run.stdout.startswith(platform_text("--json: 4 grades, average 4.9\n")))


class Memory(GradecheckCase):
    def test_100_mb_list_in_bounded_memory(self):
        if SETTINGS.memory_limit_kib is None:
            self.skipTest("no memory measurement for this build")
        with open(os.path.join(self.directory, "large.dat"), "wb") as file:
            block = "".join(f"{1000000 + i} 7.5{' ' * 100}\n" for i in range(10000)).encode()
            for _ in range(100 * 1000 * 1000 // len(block) + 1):
                file.write(block)
        report = os.path.join(self.directory, "peak.txt")
        run = self.run_gradecheck("large.dat", wrapper=[SETTINGS.peak_rss, report])
        with open(report) as file:
            peak_kib = int(file.read())
        self.assertLess(peak_kib, SETTINGS.memory_limit_kib, "peak resident set in KiB")
        self.assertIn("this file holds", run.stdout)
        self.assertEqual(run.status, 0)


if __name__ == "__main__":
    main()
