"""End-to-end tests: run the built gradecheck on list files in a scratch
directory and compare its standard output, standard error and exit status.
Every JSON document it writes is validated against docs/gradecheck-json.schema.json.

Run as e2e_support describes, with --program the built gradecheck.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import jsonschema

from e2e_support import SETTINGS, main, platform_text

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
with open(os.path.join(ROOT, "docs", "gradecheck-json.schema.json")) as schema_file:
    SCHEMA = json.load(schema_file)


def histogram(counts):
    largest = max(counts)
    lines = []
    for interval, count in enumerate(counts):
        bar = 0 if count == 0 else max(1, (count * 80 + largest) // (largest * 2))
        lines.append(f"{interval:2d} | {'#' * bar} {count}\n")
    return "".join(lines)


def numbered(count, score="5.5", first=1000000, line_end="\n"):
    return "".join(f"{first + i} {score}{line_end}" for i in range(count))


def empty_list(file, errors, warnings=0):
    tally = f"{errors} error{'' if errors == 1 else 's'}, {warnings} warning{'' if warnings == 1 else 's'}"
    return f"{file}: {tally}; selftest would read it as an empty list\n"


class Run:
    def __init__(self, completed):
        self.status = completed.returncode
        self.stdout = completed.stdout.decode("utf-8", "surrogateescape")
        self.stderr = completed.stderr.decode("utf-8", "surrogateescape")


class GradecheckCase(unittest.TestCase):
    maxDiff = None
    # Problems without their source lines, unless a test asks for them.
    ARGS = ("--no-source",)

    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="gradecheck_e2e_")

    def tearDown(self):
        shutil.rmtree(self.directory, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.directory, name)

    def write(self, name, text):
        with open(self.path(name), "wb") as file:
            file.write(text.encode("latin-1") if isinstance(text, str) else text)

    def read(self, name):
        with open(self.path(name), "rb") as file:
            return file.read()

    def run_gradecheck(self, *args, wrapper=(), stdin=subprocess.DEVNULL, env=None):
        completed = subprocess.run(
            [*wrapper, *SETTINGS.emulator, SETTINGS.program, *args],
            cwd=self.directory,
            stdin=stdin,
            capture_output=True,
            timeout=300,
            env=env,
        )
        return Run(completed)

    def assertChecks(self, files, stdout, status, args=()):
        for name, text in files.items():
            self.write(name, text)
        run = self.run_gradecheck(*self.ARGS, *args, *files.keys())
        self.assertEqual(run.stdout, platform_text(stdout))
        self.assertEqual(run.stderr, "")
        self.assertEqual(run.status, status)

    def document(self, run):
        """The JSON document of a run, valid by the documented schema."""
        document = json.loads(run.stdout)
        jsonschema.validate(document, SCHEMA)
        return document

    def json_report(self, name, text, *args):
        self.write(name, text)
        return self.document(self.run_gradecheck("--json", *args, name))["files"][0]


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
        ("below the minimum", "999999 5\n", "1:1: error: student ID number \"999999\" is below 1000000"),
        ("below the minimum, written otherwise", "+0999999 5\n",
         "1:1: error: student ID number \"+0999999\" is below 1000000 (read as 999999)"),
        ("beyond 32 bits", "\n\n 99999999999 5\n",
         "3:2: error: student ID number \"99999999999\" is beyond 32 bits (the largest is 2147483647)"),
        ("a score of zero", "1000001 0\n", "1:9: error: score \"0\" is not greater than 0"),
        ("a score above ten", "1000001 10.5\n", "1:9: error: score \"10.5\" is above 10"),
        ("a score written otherwise than read", "1000001 1.05e1\n",
         "1:9: error: score \"1.05e1\" is above 10 (read as 10.5)"),
        ("not a number", "1000001 -nan\n", "1:9: error: score \"-nan\" is not greater than 0 (read as nan)"),
        ("the file ends after a student number", "1000001 7.5\n\n   1000002\n",
         "3:4: error: the file ends after student ID number \"1000002\", which has no score"),
        ("a control character, shown escaped", "1000001 7.5\x1b[2J\n",
         "1:9: error: score \"7.5\\x1B[2J\" is not a number"),
    ]

    def test_each_problem_is_placed_and_named(self):
        for name, text, problem in self.CASES:
            with self.subTest(name):
                self.assertChecks({"list.dat": text}, f"list.dat:{problem}\n" + empty_list("list.dat", 1), 1)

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
            "list.dat:3:1: error: student ID number \"999999\" is below 1000000\n"
            "list.dat:3:8: error: score \"x\" is not a number\n" + empty_list("list.dat", 4)
        )
        self.assertChecks({"list.dat": text}, stdout, 1)

    def test_duplicate_student_numbers_are_warnings_with_their_first_appearance(self):
        text = "1000001 7.5\n1000002 6\n+01000001 8\n1000002 5\n1000001 4\n"
        stdout = (
            "list.dat:3:1: warning: student ID number \"+01000001\" (read as 1000001) appeared before, on line 1\n"
            "list.dat:1:1: note: first appeared here\n"
            "list.dat:4:1: warning: student ID number 1000002 appeared before, on line 2\n"
            "list.dat:2:1: note: first appeared here\n"
            "list.dat:5:1: warning: student ID number 1000001 appeared before, on line 1\n"
            "list.dat:1:1: note: first appeared here\n"
            "list.dat: 5 grades, average 6.1\n" + histogram([0, 0, 0, 0, 1, 1, 1, 0, 2, 0, 0, 0])
        )
        self.assertChecks({"list.dat": text}, stdout, 0)

    def test_records_past_the_capacity(self):
        text = numbered(1200, "5")
        stdout = (
            "list.dat:1001:1: warning: the module reads only the first 1000 records; this file holds 1200\n"
            "list.dat: 1000 grades of 1200 records, average 5.0; records past the 1000th are not read\n"
            + histogram([0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0])
        )
        self.assertChecks({"list.dat": text}, stdout, 0)

    def test_exactly_1000_records_are_all_read(self):
        stdout = "list.dat: 1000 grades, average 5.0\n" + histogram([0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0])
        self.assertChecks({"list.dat": numbered(1000, "5")}, stdout, 0)

    def test_duplicates_past_the_capacity_are_not_warned(self):
        text = numbered(1000, "5") + "1000000 6\n"
        stdout = (
            "list.dat:1001:1: warning: the module reads only the first 1000 records; this file holds 1001\n"
            "list.dat: 1000 grades of 1001 records, average 5.0; records past the 1000th are not read\n"
            + histogram([0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0])
        )
        self.assertChecks({"list.dat": text}, stdout, 0)

    def check_lines(self, files, *args):
        for name, text in files.items():
            self.write(name, text)
        run = self.run_gradecheck(*self.ARGS, *args, *files.keys())
        return run.stdout.replace("\r\n", "\n").splitlines()

    def test_the_capacity_is_told_behind_any_number_of_problems(self):
        # 150 duplicates fill the problems shown; the records past the 1000th are still told of.
        text = numbered(150, "5") + numbered(150, "5") + numbered(900, "5", first=2000000)
        lines = self.check_lines({"list.dat": text})
        self.assertEqual(lines[0], "list.dat:151:1: warning: student ID number 1000000 appeared before, on line 1")
        self.assertEqual(lines[199], "list.dat:100:1: note: first appeared here")
        self.assertEqual(lines[200:203], [
            "list.dat:1001:1: warning: the module reads only the first 1000 records; this file holds 1200",
            "list.dat: note: 50 more problems not shown; --max-problems 0 shows them all",
            "list.dat: 1000 grades of 1200 records, average 5.0; records past the 1000th are not read",
        ])
        self.assertEqual(len(lines), 215)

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
            "list.dat: 1000 grades of 1001 records, average 5.0; records past the 1000th are not read\n"
            + histogram([0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0])
        )
        self.assertChecks({"list.dat": text}, stdout, 1)

    def test_at_most_a_hundred_problems_are_shown(self):
        lines = self.check_lines({"list.dat": "".join(f"{1000000 + i} 7,{i % 10}\n" for i in range(150))})
        self.assertEqual(len(lines), 102)
        self.assertEqual(lines[99], "list.dat:100:9: error: score \"7,9\" is not a number; a decimal point is needed: 7.9")
        self.assertEqual(lines[100], "list.dat: note: 50 more problems not shown; --max-problems 0 shows them all")
        self.assertEqual(lines[101], "list.dat: 150 errors, 0 warnings; selftest would read it as an empty list")


def missing_score_list():
    """300 records, one a line; line 150 lacks its score."""
    lines = [f"{1000000 + i} 7.5" for i in range(300)]
    lines[149] = "1000149"
    return "\n".join(lines) + "\n"


class Pairing(GradecheckCase):
    """A line whose fields do not pair is the cause: one error there, and the check goes on from the next line."""

    CASES = [
        ("a missing score mid-file", missing_score_list(),
         "150:1: error: line 150 holds only a student ID number, \"1000149\"; the module reads the next field, "
         "\"1000150\" on line 151, as its score"),
        ("a missing student number", "1000001 7.5\n6.5\n1000003 8\n",
         "2:1: error: line 2 holds only a score, \"6.5\", without its student ID number; the module reads \"6.5\" "
         "as a student ID number, and the next field, \"1000003\" on line 3, as its score"),
        ("an extra field", "1000001 7.5\n1000002 6.5 8.0\n1000003 9\n",
         "2:1: error: line 2 holds 3 fields, one more than a record; the module reads \"8.0\" as a student ID "
         "number, and the next field, \"1000003\" on line 3, as its score"),
        ("a student number typed with a blank", "1000001 7.5\n1045 877 7.0\n1000003 8\n",
         "2:1: error: line 2 holds 3 fields, \"1045\" \"877\" \"7.0\", where a record has two: is it student ID "
         "number 1045877, typed with a blank in it? The module reads \"1045\" as a student ID number and \"877\" "
         "as its score"),
        ("three fields, the first a student number", "1000001 7.5\n1000004 6 5\n1000005 9\n",
         "2:1: error: line 2 holds 3 fields, one more than a record; the module reads \"5\" as a student ID "
         "number, and the next field, \"1000005\" on line 3, as its score"),
        ("a column before the record", "1000001 7.5\nAnna 1000002 6.5\n1000003 8\n",
         "2:1: error: line 2 holds 3 fields, one more than a record: \"Anna\" comes before student ID number "
         "\"1000002\""),
        ("a record and a student number without its score", "1000001 7.5 1000002\n1000003 8\n",
         "1:1: error: line 1 holds a record and then student ID number \"1000002\" without its score; the module "
         "reads the next field, \"1000003\" on line 2, as its score"),
        ("an odd field", "1000001 7.5\nabsent\n1000003 8\n",
         "2:1: error: line 2 holds one field, \"absent\", where a record has two; the module reads \"absent\" as "
         "a student ID number, and the next field, \"1000003\" on line 3, as its score"),
        ("a long line's last field", "1000001 1 1000002 2 1000003 3 1000004 4 1000005 5 1000006\n1000007 7\n",
         "1:51: error: student ID number \"1000006\" ends line 1 without its score; the module reads the next "
         "field, \"1000007\" on line 2, as its score"),
        ("an extra field at the end", "1000001 7.5\n1000002 6.5 8.0\n",
         "2:1: error: line 2 holds 3 fields, one more than a record; the module reads it as a student ID number, "
         "and the file ends there"),
    ]

    def test_the_cause_is_named_once(self):
        for name, text, problem in self.CASES:
            with self.subTest(name):
                self.assertChecks({"list.dat": text}, f"list.dat:{problem}\n" + empty_list("list.dat", 1), 1)

    def test_a_broken_line_comes_before_the_next_line_s_own_faults(self):
        stdout = (
            "list.dat:1:1: error: line 1 holds only a student ID number, \"1000001\"\n"
            "list.dat:2:8: error: fields are separated by ';'; a list file separates them with blanks\n"
            "list.dat:2:9: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n"
        )
        self.assertChecks({"list.dat": "1000001\n1000002;7,5\n"}, stdout + empty_list("list.dat", 3), 1)

    def test_a_record_validly_split_over_lines_is_no_problem(self):
        text = "1000001\n  7.5\n1000002 8 1000003\n\n9\n1000004 6\n"
        stdout = "list.dat: 4 grades, average 7.6\n" + histogram([0, 0, 0, 0, 0, 0, 1, 0, 2, 1, 0, 0])
        self.assertChecks({"list.dat": text}, stdout, 0)

    def test_records_split_across_every_line(self):
        stdout = "list.dat: 3 grades, average 8.2\n" + histogram([0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 0, 0])
        self.assertChecks({"list.dat": "1000001\n7.5 1000002\n8 1000003\n9\n"}, stdout, 0)

    def test_a_split_record_with_a_bad_score_is_that_score_s_fault(self):
        stdout = "list.dat:2:1: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n"
        self.assertChecks({"list.dat": "1000001\n7,5\n1000002 8\n"}, stdout + empty_list("list.dat", 1), 1)

    def test_later_faults_are_still_found(self):
        text = "1000001 7.5\n1000002\n1000003 7,5\n1000004 8\n999999 6\n1000006 6.5 1\n1000007 9\n"
        stdout = (
            "list.dat:2:1: error: line 2 holds only a student ID number, \"1000002\"; the module reads the next "
            "field, \"1000003\" on line 3, as its score\n"
            "list.dat:3:9: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n"
            "list.dat:5:1: error: student ID number \"999999\" is below 1000000\n"
            # Out of step since line 2, the module pairs these lines otherwise: it is not named.
            "list.dat:6:1: error: line 6 holds 3 fields, one more than a record\n" + empty_list("list.dat", 4)
        )
        self.assertChecks({"list.dat": text}, stdout, 1)

    def test_a_student_number_read_as_a_score_within_a_line(self):
        stdout = (
            "list.dat:1:9: error: score \"1000002\" is above 10; it reads as a student ID number: a score is "
            "probably missing before it\n"
        )
        self.assertChecks({"list.dat": "1000001 1000002 7.5 8\n"}, stdout + "list.dat:1:17: error: student ID "
                          "number \"7.5\" is not a whole number\n" + empty_list("list.dat", 2), 1)


SEMICOLON_EXPORT = "Studentnummer;Cijfer\n1034512;6,5\n1045877;3,0\n1052209;4,8\n"
COMMA_EXPORT = "Student,Score\r\n1034512,6.5\r\n1045877,\"3.0\"\r\n1052209,4.8\r\n"


class Exports(GradecheckCase):
    """What spreadsheets write is named once, at its first line; its repeats are counted."""

    def test_a_byte_order_mark_is_named_and_line_1_counted_after_it(self):
        stdout = (
            "list.dat:1:1: error: the file starts with a byte order mark, U+FEFF, which the module reads as part of "
            "the first field; save the file without one\n"
            "list.dat:1:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n"
        )
        self.assertChecks({"list.dat": b"\xef\xbb\xbf1034512 6,5\n1045877 3.0\n"}, stdout + empty_list("list.dat", 2), 1)

    def test_a_semicolon_export_with_a_header_and_decimal_commas(self):
        stdout = (
            "list.dat:1:1: error: line 1 holds no number, as a header row does; a list file holds records only\n"
            "list.dat:1:14: error: fields are separated by ';'; a list file separates them with blanks "
            "(and on 3 more lines)\n"
            "list.dat:2:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5 (and on 2 more lines)\n"
            "list.dat: 3 errors, 0 warnings, and 5 more of the same kinds; selftest would read it as an empty list\n"
        )
        self.assertChecks({"list.dat": SEMICOLON_EXPORT}, stdout, 1)

    def test_a_comma_export_with_a_header_and_a_quoted_field(self):
        stdout = (
            "list.dat:1:1: error: line 1 holds no number, as a header row does; a list file holds records only\n"
            "list.dat:1:8: error: fields are separated by ','; a list file separates them with blanks "
            "(and on 3 more lines)\n"
            "list.dat:3:9: error: field \"3.0\" is written in quotes, which the module reads as part of it\n"
            "list.dat: 3 errors, 0 warnings, and 3 more of the same kinds; selftest would read it as an empty list\n"
        )
        self.assertChecks({"list.dat": COMMA_EXPORT}, stdout, 1)

    def test_a_tab_and_comma_export_is_separated_by_commas(self):
        stdout = (
            "list.dat:1:8: error: fields are separated by ','; a list file separates them with blanks "
            "(and on 1 more line)\n"
            "list.dat: 1 error, 0 warnings, and 1 more of the same kinds; selftest would read it as an empty list\n"
        )
        self.assertChecks({"list.dat": "1034512,\t6.5\n1045877,\t3.0\n"}, stdout, 1)

    def test_an_empty_cell_of_a_tab_separated_export(self):
        stdout = (
            "list.dat:2:1: error: line 2 holds only a student ID number, \"1045877\"; the module reads the next "
            "field, \"1052209\" on line 3, as its score\n"
        )
        self.assertChecks({"list.dat": "1034512\t6.5\n1045877\t\n1052209\t4.8\n"}, stdout + empty_list("list.dat", 1), 1)

    def test_an_empty_cell_between_separators(self):
        stdout = "list.dat:2:9: error: an empty cell between two ';': a field is missing\n"
        self.assertChecks({"list.dat": "1034512;6,5\n1045877;;3,0\n"},
                          "list.dat:1:8: error: fields are separated by ';'; a list file separates them with blanks "
                          "(and on 1 more line)\n"
                          "list.dat:1:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n"
                          + stdout + "list.dat: 3 errors, 0 warnings, and 1 more of the same kinds; selftest would "
                          "read it as an empty list\n", 1)

    def test_an_empty_score_cell(self):
        stdout = (
            "list.dat:1:8: error: fields are separated by ';'; a list file separates them with blanks "
            "(and on 2 more lines)\n"
            "list.dat:2:1: error: line 2 holds only a student ID number, \"1061133\"\n"
            "list.dat: 2 errors, 0 warnings, and 2 more of the same kinds; selftest would read it as an empty list\n"
        )
        self.assertChecks({"list.dat": "1034512;6.5\n1061133;\n1067420;7.5\n"}, stdout, 1)

    def test_a_spreadsheet_line_is_not_continued_on_the_next(self):
        stdout = (
            "list.dat:1:8: error: fields are separated by ';'; a list file separates them with blanks "
            "(and on 1 more line)\n"
            "list.dat:2:1: error: line 2 holds only a student ID number, \"1061133\"\n"
            "list.dat: 2 errors, 0 warnings, and 1 more of the same kinds; selftest would read it as an empty list\n"
        )
        self.assertChecks({"list.dat": "1034512;6.5\n1061133;\n"}, stdout, 1)

    def test_a_file_separated_by_semicolons_writes_decimal_commas(self):
        stdout = (
            "list.dat:1:8: error: fields are separated by ';'; a list file separates them with blanks\n"
            "list.dat:1:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n"
            "list.dat:2:9: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n"
        )
        self.assertChecks({"list.dat": "1034512;6,5\n1045877 7,5\n"}, stdout + empty_list("list.dat", 3), 1)

    def test_a_comma_that_starts_a_field_is_no_separator(self):
        self.assertChecks({"list.dat": "1034512 ,5\n"},
                          "list.dat:1:9: error: score \",5\" is not a number\n" + empty_list("list.dat", 1), 1)

    def test_quoted_fields(self):
        stdout = (
            "list.dat:1:1: error: field \"1034512\" is written in quotes, which the module reads as part of it "
            "(and on 1 more line)\n"
            "list.dat: 1 error, 0 warnings, and 1 more of the same kinds; selftest would read it as an empty list\n"
        )
        self.assertChecks({"list.dat": '"1034512" "6.5"\n"1045877" "3.0"\n'}, stdout, 1)

    def test_a_no_break_space_between_fields(self):
        stdout = (
            "list.dat:1:8: error: field \"1034512\\u00a06.5\" holds U+00A0 (no-break space) between two fields; "
            "the module does not take it for a blank and reads one field\n"
        )
        self.assertChecks({"list.dat": b"1034512\xc2\xa06.5\n1045877 3.0\n"}, stdout + empty_list("list.dat", 1), 1)

    def test_a_zero_width_space_at_a_field_s_end(self):
        stdout = (
            "list.dat:1:12: error: field \"6.5\\u200b\" holds U+200B (zero-width space), which the module reads as "
            "part of the field\n"
        )
        self.assertChecks({"list.dat": b"1034512 6.5\xe2\x80\x8b\n1045877 3.0\n"}, stdout + empty_list("list.dat", 1), 1)

    def test_a_score_that_is_no_number_in_a_separated_line_gets_no_decimal_hint(self):
        stdout = (
            "list.dat:1:8: error: fields are separated by ';'; a list file separates them with blanks\n"
            "list.dat:1:9: error: score \"55\" is above 10; is a decimal point missing: 5.5?\n"
        )
        self.assertChecks({"list.dat": "1034512;55\n"}, stdout + empty_list("list.dat", 2), 1)


class Hints(GradecheckCase):
    """A hint is given only where the fixed text says what the module would make of it."""

    CASES = [
        ("a decimal comma whose fixed value is above ten", "1000001 10,5\n",
         "1:9: error: score \"10,5\" is not a number; with a decimal point, 10.5, it would still be out of range"),
        ("a decimal comma whose fixed text is still no number", "1000001 7,5x\n",
         "1:9: error: score \"7,5x\" is not a number"),
        ("a student number written with a comma", "1000,001 7.5\n",
         "1:1: error: student ID number \"1000,001\" is not a whole number; it is written with digits only"),
        ("a score where a student number belongs", "7.5 1000001\n",
         "1:1: error: the score comes first: \"7.5\" is a score and \"1000001\" a student ID number; a record is a "
         "student ID number, then its score"),
        ("a whole score just above the largest", "1000001 55\n",
         "1:9: error: score \"55\" is above 10; is a decimal point missing: 5.5?"),
        ("the largest whole score a point can fix", "1000001 100\n",
         "1:9: error: score \"100\" is above 10; is a decimal point missing: 10.0?"),
        ("a whole score too large for a missing point", "1000001 101\n", "1:9: error: score \"101\" is above 10"),
        ("a score above ten that is not whole", "1000001 55.0\n",
         "1:9: error: score \"55.0\" is above 10 (read as 55)"),
    ]

    def test_hints_follow_the_fixed_text(self):
        for name, text, problem in self.CASES:
            with self.subTest(name):
                self.assertChecks({"list.dat": text}, f"list.dat:{problem}\n" + empty_list("list.dat", 1), 1)

    def test_a_missing_scores_student_number_below_the_minimum_is_quoted_as_written(self):
        stdout = (
            "list.dat:2:1: error: student ID number \"999999\" is below 1000000\n"
            "list.dat:2:1: error: the file ends after student ID number \"999999\", which has no score\n"
        )
        self.assertChecks({"list.dat": "1000001 7.5\n999999\n"}, stdout + empty_list("list.dat", 2), 1)


class Quoting(GradecheckCase):
    CASES = [
        ("DEL", "1000001 7.5\x7f\n", "1:9: error: score \"7.5\\x7F\" is not a number"),
        ("a backslash", "1000001 a\\b\n", "1:9: error: score \"a\\\\b\" is not a number"),
        ("a byte that is no UTF-8", b"1000001 7\xe9\n", "1:9: error: score \"7\\xE9\" is not a number"),
        ("a C1 control character", b"1000001 7\xc2\x9b\n", "1:9: error: score \"7\\u009b\" is not a number"),
        ("a right-to-left mark", b"1000001 7\xe2\x80\x8f\n", "1:9: error: score \"7\\u200f\" is not a number"),
        ("a letter of another script", "1000001 7é\n".encode(), "1:9: error: score \"7é\" is not a number"),
    ]

    def test_quoted_fields_escape_what_a_terminal_would_act_on_or_hide(self):
        for name, text, problem in self.CASES:
            with self.subTest(name):
                self.write("list.dat", text)
                run = self.run_gradecheck("--no-source", "list.dat")
                self.assertEqual(run.stdout, platform_text(f"list.dat:{problem}\n" + empty_list("list.dat", 1)))

    def test_json_replaces_each_byte_of_a_surrogate_encoding(self):
        report = self.json_report("list.dat", b"1000001 7\xed\xa0\x80\n")
        self.assertEqual(report["problems"][0]["text"], "7\ufffd\ufffd\ufffd")
        self.assertEqual(report["problems"][0]["message"], "score \"7\\xED\\xA0\\x80\" is not a number")

    def test_json_escapes_a_control_byte_in_a_file_name(self):
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs a control byte in a file name")
        self.write("a\x1fb.dat", "1000001 5\n")
        run = self.run_gradecheck("--json", "a\x1fb.dat")
        self.assertIn('"file": "a\\u001fb.dat"', run.stdout)
        self.assertEqual(self.document(run)["files"][0]["file"], "a\x1fb.dat")

    def test_json_numbers_each_record_of_a_line_holding_several(self):
        report = self.json_report("list.dat", "1000001 7.5 999999 5 1000003 x\n")
        self.assertEqual([(p["line"], p["column"], p["record"]) for p in report["problems"]], [(1, 13, 2), (1, 30, 3)])


class Positions(GradecheckCase):
    def test_a_duplicate_names_the_line_of_a_first_appearance_later_in_its_line(self):
        stdout = (
            "list.dat:3:1: warning: student ID number 1000002 appeared before, on line 1\n"
            "list.dat:1:11: note: first appeared here\n"
            "list.dat: 4 grades, average 6.0\n" + histogram([0, 0, 0, 0, 0, 1, 2, 1, 0, 0, 0, 0])
        )
        self.assertChecks({"list.dat": "1000001 5 1000002 6\n\n1000002 7\n1000004 6\n"}, stdout, 0)

    def test_the_first_error_at_record_1000_empties_the_list_and_at_1001_does_not(self):
        record_1000 = numbered(999, "5") + "1000999 11\n"
        record_1001 = numbered(1000, "5") + "1001000 11\n"
        self.assertChecks(
            {"list.dat": record_1000},
            "list.dat:1000:9: error: score \"11\" is above 10; is a decimal point missing: 1.1?\n"
            + empty_list("list.dat", 1), 1)
        self.assertChecks(
            {"list.dat": record_1001},
            "list.dat:1001:1: warning: the module reads only the first 1000 records; this file holds 1001\n"
            "list.dat:1001:9: error: score \"11\" is above 10; is a decimal point missing: 1.1?\n"
            "list.dat: 1 error, 1 warning, all past the first 1000 records, which selftest does not read\n"
            "list.dat: 1000 grades of 1001 records, average 5.0; records past the 1000th are not read\n"
            + histogram([0, 0, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0]), 1)

    def test_a_duplicate_at_record_1000_is_warned(self):
        lines = self.check_lines({"list.dat": numbered(999, "5") + "1000000 6\n"})
        self.assertEqual(lines[0], "list.dat:1000:1: warning: student ID number 1000000 appeared before, on line 1")

    def check_lines(self, files, *args):
        for name, text in files.items():
            self.write(name, text)
        run = self.run_gradecheck(*self.ARGS, *args, *files.keys())
        return run.stdout.replace("\r\n", "\n").splitlines()

    def test_json_spans_a_field_from_its_first_byte_to_its_last(self):
        report = self.json_report("list.dat", "1000001\t 10.25\n")
        problem = report["problems"][0]
        self.assertEqual((problem["line"], problem["column"], problem["end_column"]), (1, 10, 14))
        self.assertEqual(problem["text"], "10.25")


class Histogram(GradecheckCase):
    def test_bars_are_rounded_to_the_nearest_length(self):
        text = numbered(3, "3") + numbered(2, "2", first=2000000)
        self.assertChecks({"list.dat": text}, "list.dat: 5 grades, average 2.6\n"
                          " 0 |  0\n 1 |  0\n 2 | " + "#" * 27 + " 2\n 3 | " + "#" * 40 + " 3\n"
                          + "".join(f"{i:2d} |  0\n" for i in range(4, 12)), 0)


class Files(GradecheckCase):
    def test_a_good_list_is_summarized(self):
        self.assertChecks({"good.dat": GOOD}, GOOD_SUMMARY, 0)

    def test_an_empty_list_is_a_warning(self):
        for name, text in [("an empty file", ""), ("blanks only", " \n\t\r\n")]:
            with self.subTest(name):
                self.assertChecks({"empty.dat": text},
                                  "empty.dat:1:1: warning: the list is empty\nempty.dat: 0 grades, average 0.0\n", 0)

    def test_standard_input(self):
        completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "--no-source", "-"], cwd=self.directory,
                                   input=b"1000001 7.5\n1000002 x\n", capture_output=True, timeout=60)
        self.assertEqual(completed.stdout.decode(), platform_text(
            "-:2:9: error: score \"x\" is not a number\n" + empty_list("-", 1)))
        self.assertEqual(completed.returncode, 1)

    def test_several_files_end_with_their_totals(self):
        self.write("good.dat", GOOD)
        self.write("bad.dat", "1000001 7,5\n1000001 8\n")
        run = self.run_gradecheck("--no-source", "good.dat", "bad.dat")
        self.assertEqual(run.stdout, platform_text(
            GOOD_SUMMARY + "\n"
            "bad.dat:1:9: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n"
            "bad.dat:2:1: warning: student ID number 1000001 appeared before, on line 1\n"
            "bad.dat:1:1: note: first appeared here\n" + empty_list("bad.dat", 1, 1) + "\n"
            "2 files, 1 error, 1 warning\n"))
        self.assertEqual(run.status, 1)

    def test_unopenable_files_among_good_ones(self):
        self.write("good.dat", GOOD)
        os.mkdir(self.path("folder.dat"))
        run = self.run_gradecheck("good.dat", "missing.dat", "folder.dat", "good.dat")
        stdout = (
            GOOD_SUMMARY + "\n"
            "missing.dat: error: cannot open: no such file\n" + empty_list("missing.dat", 1) + "\n"
            "folder.dat: error: cannot open: it is a directory\n" + empty_list("folder.dat", 1) + "\n"
            + GOOD_SUMMARY + "\n"
            "4 files, 2 errors, 0 warnings\n"
        )
        self.assertEqual(run.stdout, platform_text(stdout))
        self.assertEqual(run.status, 1)

    def test_a_file_that_cannot_be_read_for_its_permissions(self):
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs POSIX permissions")
        self.write("locked.dat", GOOD)
        os.chmod(self.path("locked.dat"), 0)
        os.chmod(self.directory, 0o755)
        # Root reads any file: the program runs as nobody then.
        as_nobody = {"user": 65534, "group": 65534} if os.getuid() == 0 else {}
        completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "locked.dat"], cwd=self.directory,
                                   stdin=subprocess.DEVNULL, capture_output=True, timeout=60, **as_nobody)
        self.assertEqual(completed.stdout.decode(), "locked.dat: error: cannot open: permission denied\n"
                         + empty_list("locked.dat", 1))
        self.assertEqual(completed.returncode, 1)

    def test_json_holds_the_same_content(self):
        self.write("good.dat", GOOD)
        self.write("bad.dat", "1000001 7,5\n1000001 8\n999999 5\n")
        run = self.run_gradecheck("--json", "good.dat", "bad.dat", "missing.dat")
        self.assertEqual(run.status, 1)

        def problem(line, column, end_column, record, severity, code, message, text, notes=()):
            return {"line": line, "column": column, "end_column": end_column, "record": record,
                    "severity": severity, "code": code, "message": message, "text": text, "repeats": 0,
                    "notes": list(notes)}

        self.assertEqual(self.document(run), {"version": 1, "files": [
            {"file": "good.dat", "records": 4, "grades": 4, "average": "4.9",
             "intervals": [0, 0, 0, 1, 0, 1, 2, 0, 0, 0, 0, 0], "errors": 0, "warnings": 0, "repeats": 0,
             "problems": [], "more_problems": 0},
            {"file": "bad.dat", "records": 3, "grades": 0, "average": None, "intervals": [0] * 12,
             "errors": 2, "warnings": 1, "repeats": 0, "problems": [
                 problem(1, 9, 11, 1, "error", "decimal-comma",
                         "score \"7,5\" is not a number; a decimal point is needed: 7.5", "7,5"),
                 problem(2, 1, 7, 2, "warning", "duplicate",
                         "student ID number 1000001 appeared before, on line 1", "1000001",
                         [{"line": 1, "column": 1, "end_column": 7, "severity": "note",
                           "message": "first appeared here"}]),
                 problem(3, 1, 6, 3, "error", "below-minimum", "student ID number \"999999\" is below 1000000",
                         "999999")],
             "more_problems": 0},
            {"file": "missing.dat", "records": 0, "grades": 0, "average": None, "intervals": [0] * 12,
             "errors": 1, "warnings": 0, "repeats": 0,
             "problems": [problem(None, None, None, None, "error", "cannot-open", "cannot open: no such file",
                                  None)],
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
        jsonschema.validate(document, SCHEMA)
        report = document["files"][0]
        self.assertEqual(report["file"], "odd \"name\"\\\x01\ufffd.dat")
        self.assertEqual(report["problems"][0]["message"], "score \"7.5\\x02\u00e9\\xFF\" is not a number")
        self.assertEqual(report["problems"][0]["text"], "7.5\x02\u00e9\ufffd")

    def test_every_code_is_documented_in_the_schema_and_the_table(self):
        with open(os.path.join(ROOT, "gradecheck", "problem_codes.hpp")) as file:
            codes = re.findall(r'\{Code::\w+, "([a-z0-9-]+)"\}', file.read())
        self.assertEqual(codes, SCHEMA["definitions"]["problem"]["properties"]["code"]["enum"])
        with open(os.path.join(ROOT, "docs", "gradecheck-json.md")) as file:
            table = file.read().split("## Codes")[1]
        documented = re.findall(r"^\| `([a-z0-9-]+)` \|", table, re.MULTILINE)
        self.assertEqual(codes, documented)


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
        import pty
        self.write("list.dat", "1000001 x\n")
        for no_color, painted in [(None, True), ("1", False), ("", True)]:
            with self.subTest(no_color=no_color):
                environment = {k: v for k, v in os.environ.items() if k not in ("NO_COLOR", "TERM")}
                environment["TERM"] = "xterm"
                if no_color is not None:
                    environment["NO_COLOR"] = no_color
                leader, follower = pty.openpty()
                completed = subprocess.run([SETTINGS.program, "--no-source", "list.dat"], cwd=self.directory,
                                           stdout=follower, stderr=subprocess.PIPE, env=environment, timeout=60)
                os.close(follower)
                output = b""
                try:
                    while chunk := os.read(leader, 4096):
                        output += chunk
                except OSError:
                    pass
                os.close(leader)
                self.assertEqual(b"\033[01;31merror:" in output, painted)
                self.assertEqual(completed.returncode, 1)


EXPORT = b"\xef\xbb\xbfStudent;Score\r\n1034512;6,5\r\n1045877;3,0\r\n1052209;55\r\n1061133;\r\n1067420;\"7,5\"\r\n"
FIXED_EXPORT = b"1034512 6.5\r\n1045877 3.0\r\n1052209 55\r\n1061133\r\n1067420 7.5\r\n"
STILL_TO_FIX = (
    "{name}:3:9: error: score \"55\" is above 10; is a decimal point missing: 5.5?\n"
    "{name}:4:1: error: line 4 holds only a student ID number, \"1061133\"; the module reads the next field, "
    "\"1067420\" on line 5, as its score\n" + "{name}: 2 errors, 0 warnings; selftest would read it as an empty list\n"
)


class Fix(GradecheckCase):
    def test_the_fixed_list_is_written_beside_and_checked_again(self):
        self.write("list.dat", EXPORT)
        run = self.run_gradecheck("--no-source", "--fix", "list.dat")
        self.assertEqual(self.read("list.dat.fixed"), FIXED_EXPORT)
        self.assertEqual(self.read("list.dat"), EXPORT)
        self.assertEqual(run.stdout, platform_text(
            "list.dat: wrote list.dat.fixed: byte order mark removed, header row removed, separators made blanks "
            "on 5 lines, quotes removed around 1 field, 3 decimal commas made points\n"
            + STILL_TO_FIX.format(name="list.dat.fixed")))
        self.assertEqual(run.status, 1)

    def test_output_and_in_place(self):
        self.write("list.dat", EXPORT)
        run = self.run_gradecheck("--no-source", "--fix", "-o", "out.dat", "list.dat")
        self.assertEqual(self.read("out.dat"), FIXED_EXPORT)
        self.assertTrue(run.stdout.startswith(platform_text("list.dat: wrote out.dat: ")))
        self.assertFalse(os.path.exists(self.path("list.dat.fixed")))
        if os.name == "posix":
            os.chmod(self.path("list.dat"), 0o640)
        run = self.run_gradecheck("--no-source", "--fix", "--in-place", "list.dat")
        self.assertEqual(self.read("list.dat"), FIXED_EXPORT)
        self.assertTrue(run.stdout.endswith(platform_text(STILL_TO_FIX.format(name="list.dat"))))
        self.assertEqual(sorted(os.listdir(self.directory)), ["list.dat", "out.dat"])
        if os.name == "posix" and SETTINGS.target == "posix":
            self.assertEqual(os.stat(self.path("list.dat")).st_mode & 0o777, 0o640)

    def test_nothing_to_fix_gives_the_same_bytes(self):
        for name, text in [("a good list", GOOD.replace("\n", "\r\n")), ("faults that need a guess",
                           "1000001 7.5\n1000002\n999999 6\n1000004 55\n1000004 8\n1000006 10,5\n")]:
            with self.subTest(name):
                self.write("list.dat", text)
                run = self.run_gradecheck("--no-source", "--fix", "list.dat")
                self.assertEqual(self.read("list.dat.fixed"), self.read("list.dat"))
                self.assertTrue(run.stdout.startswith(platform_text(
                    "list.dat: wrote list.dat.fixed: nothing has one certain fix; the same bytes\n")))

    def test_the_input_is_replaced_only_when_asked(self):
        self.write("list.dat", EXPORT)
        run = self.run_gradecheck("--fix", "-o", "./list.dat", "list.dat")
        self.assertEqual(run.status, 2)
        self.assertEqual(run.stderr.replace("\r\n", "\n"),
                         "gradecheck: ./list.dat is the file to fix; --in-place replaces it\n")
        self.assertEqual(self.read("list.dat"), EXPORT)

    def test_a_file_that_cannot_be_read_or_written(self):
        self.write("list.dat", EXPORT)
        os.mkdir(self.path("folder"))
        for args, message in [(("missing.dat",), "gradecheck: cannot open missing.dat: no such file\n"),
                              (("-o", "nowhere/out.dat", "list.dat"),
                               "gradecheck: cannot write nowhere/out.dat: no such directory\n")]:
            with self.subTest(args=args):
                run = self.run_gradecheck("--fix", *args)
                self.assertEqual(run.status, 2)
                self.assertEqual(run.stderr.replace("\r\n", "\n"), message)
                self.assertEqual(run.stdout, "")

    def test_json_of_the_fixed_list(self):
        self.write("list.dat", EXPORT)
        report = self.document(self.run_gradecheck("--json", "--fix", "list.dat"))["files"][0]
        self.assertEqual(report["file"], "list.dat.fixed")
        self.assertEqual([p["code"] for p in report["problems"]], ["out-of-range", "missing-score"])

    def test_an_interrupted_in_place_fix_leaves_the_old_file_whole(self):
        if SETTINGS.target != "posix" or SETTINGS.emulator or os.name != "posix":
            self.skipTest("needs to kill the program itself while it writes")
        import signal
        import time
        text = b"Student;Score\n" + b"".join(b"%d;%d,5\n" % (1000000 + i, i % 9 + 1) for i in range(3000000))
        self.write("list.dat", text)
        process = subprocess.Popen([SETTINGS.program, "--fix", "--in-place", "list.dat"], cwd=self.directory,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def writing():
            # A new file with bytes in it, or the list itself changed.
            return any(os.path.getsize(self.path(name)) > 0 for name in os.listdir(self.directory)
                       if name != "list.dat") or os.path.getsize(self.path("list.dat")) != len(text)

        killed = False
        deadline = time.monotonic() + 60
        while process.poll() is None and time.monotonic() < deadline:
            if writing():
                process.send_signal(signal.SIGKILL)
                killed = True
                break
            time.sleep(0.001)
        process.wait()
        self.assertTrue(killed, "the fix ended before it could be interrupted")
        self.assertEqual(self.read("list.dat"), text)


class Source(GradecheckCase):
    """Under each problem, its line and a caret under its columns, as GCC shows them."""

    ARGS = ()

    def test_the_caret_stands_under_the_column_past_tabs_and_utf8(self):
        text = b"\t1034512\t7,5\n1000002 7.5 \xc3\xb1\n1000003\xc2\xa06.5\x01\n"
        stdout = (
            "list.dat:1:10: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n"
            "    1 |         1034512 7,5\n"
            "      |                 ^~~\n"
            "list.dat:2:1: error: line 2 holds 3 fields, one more than a record\n"
            "    2 | 1000002 7.5 ñ\n"
            "      | ^~~~~~~~~~~~~\n"
            "list.dat:3:8: error: field \"1000003\\u00a06.5\\x01\" holds U+00A0 (no-break space) between two fields; "
            "the module does not take it for a blank and reads one field\n"
            "    3 | 1000003<U+00A0>6.5<01>\n"
            "      |        ^~~~~~~~\n"
            "list.dat:3:10: error: score \"6.5\\x01\" is not a number\n"
            "    3 | 1000003<U+00A0>6.5<01>\n"
            "      |                ^~~~~~~\n"
        )
        self.write("list.dat", text)
        self.assertEqual(self.run_gradecheck("list.dat").stdout, platform_text(stdout + empty_list("list.dat", 4)))

    def test_a_wide_line_number_widens_the_margin(self):
        lines = self.check_lines({"list.dat": "\n" * 100000 + "1000001 x\r\n"})
        self.assertEqual(lines[:3], ["list.dat:100001:9: error: score \"x\" is not a number",
                                     "100001 | 1000001 x", "       |         ^"])

    def test_a_note_has_its_line(self):
        lines = self.check_lines({"list.dat": "1000000 5.5\n1000001 5.5\n\n1000001 6\n"})
        self.assertEqual(lines[:6], [
            "list.dat:4:1: warning: student ID number 1000001 appeared before, on line 2",
            "    4 | 1000001 6",
            "      | ^~~~~~~",
            "list.dat:2:1: note: first appeared here",
            "    2 | 1000001 5.5",
            "      | ^~~~~~~",
        ])

    def check_lines(self, files, *args):
        for name, text in files.items():
            self.write(name, text)
        run = self.run_gradecheck(*args, *files.keys())
        return run.stdout.replace("\r\n", "\n").splitlines()

    def test_the_first_record_not_read_has_its_line(self):
        lines = self.check_lines({"list.dat": numbered(1200, "5")})
        self.assertEqual(lines[:3], ["list.dat:1001:1: warning: the module reads only the first 1000 records; this "
                                     "file holds 1200", " 1001 | 1001000 5", "      | ^~~~~~~"])

    def test_a_long_line_is_shown_around_the_column(self):
        lines = self.check_lines({"list.dat": "1000001" + " " * 300 + "x\n"})
        self.assertEqual(lines[1:3], ["    1 | ..." + " " * 60 + "x", "      | " + " " * 63 + "^"])

    def test_no_source_and_json_show_none(self):
        self.write("list.dat", "1000001 x\n")
        self.assertEqual(self.run_gradecheck("--no-source", "list.dat").stdout,
                         platform_text("list.dat:1:9: error: score \"x\" is not a number\n" + empty_list("list.dat", 1)))
        self.assertNotIn("|", self.run_gradecheck("--json", "list.dat").stdout)

    def test_the_caret_is_green_in_colour(self):
        self.write("list.dat", "1000001 x\n")
        lines = self.run_gradecheck("--color=always", "list.dat").stdout.replace("\r\n", "\n").splitlines()
        self.assertEqual(lines[1:3], ["    1 | 1000001 x", "      | " + " " * 8 + "\033[01;32m^\033[m"])

    def test_standard_input_has_its_lines(self):
        completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "-"], cwd=self.directory,
                                   input=b"1000001 7.5\n1000002 x\n", capture_output=True, timeout=60)
        self.assertEqual(completed.stdout.decode(), platform_text(
            "-:2:9: error: score \"x\" is not a number\n    2 | 1000002 x\n      |         ^\n" + empty_list("-", 1)))


class Readme(GradecheckCase):
    ARGS = ()

    def test_the_readme_s_example_runs_as_shown(self):
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as file:
            section = file.read().split("## gradecheck: checking a list file")[1].split("\n## ")[0]
        os.mkdir(self.path("examples"))
        for name in ("export.csv", "fixed.dat"):
            shutil.copy(os.path.join(ROOT, "examples", name), self.path("examples"))
        blocks = re.findall(r"```\n(.*?)```", section, re.DOTALL)
        runs = [run for block in blocks for run in re.split(r"^(?=\$ )", block, flags=re.MULTILINE) if run]
        self.assertEqual(len(runs), 3)
        for shown in runs:
            command, expected = shown.split("\n", 1)
            with self.subTest(command):
                run = self.run_gradecheck(*command.split()[2:])
                self.assertEqual(run.stdout.replace("\r\n", "\n"), expected)


if __name__ == "__main__":
    main()
