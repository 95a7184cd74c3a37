"""End-to-end tests of gradecheck's problems: each kind, where it is, the cause
of a broken pairing, spreadsheet exports, hints, quoting, the summary.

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


class Problems(GradecheckCase):
    CASES = [
        ("decimal comma, with a hint", "1000001 7.5\n1000002 7,5\n",
         "2:9: error: score \"7,5\" is not a number; a decimal point is needed: 7.5"),
        ("a word for a score", "1000001 seven\n", "1:9: error: score \"seven\" is not a number"),
        ("trailing text", "1000001\t7.5abc\n", "1:9: error: score \"7.5abc\" is not a number"),
        ("a fractional student number", "  1000001.0 7.5\n",
         "1:3: error: student ID number \"1000001.0\" is not a whole number; a student ID number is written "
         "with digits only"),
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
        ("not a number", "1000001 -nan\n", "1:9: error: score \"-nan\" is not a number the list accepts (NaN)"),
        ("not a number, in any of its forms", "1000001 NaN(0x1)\n",
         "1:9: error: score \"NaN(0x1)\" is not a number the list accepts (NaN)"),
        ("the file ends after a student number", "1000001 7.5\n\n   1000002\n",
         "3:4: error: the file ends after student ID number \"1000002\", which has no score"),
        ("a control character, shown escaped", "1000001 7.5\x1b[2J\n",
         "1:9: error: score \"7.5\\x1B[2J\" is not a number"),
    ]

    def test_each_problem_is_placed_and_named(self):
        self.assertEachChecks([(name, text, f"{{file}}:{problem}\n" + empty_list("{file}", 1))
                               for name, text, problem in self.CASES], 1)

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

    def test_a_line_s_problems_are_in_column_order(self):
        # The blank is found after the separator, though it stands before it; line 2 repeats the separator.
        text = b"1034512\xc2\xa0;6,5\n1045877;7,5\n1045878 11\n"
        stdout = (
            "list.dat:1:8: error: field \"1034512\\u00a0;6,5\" holds U+00A0 (no-break space) between two fields; the "
            "module does not take it for a blank and reads one field\n"
            "list.dat:1:10: error: fields are separated by ';'; a list file separates them with blanks "
            "(and on 1 more line)\n"
            "list.dat:1:11: error: score \"6,5\" is not a number; a decimal point is needed: 6.5 (and on 1 more line)\n"
            "list.dat:3:9: error: score \"11\" is above 10; is a decimal point missing: 1.1?\n"
        )
        self.assertChecks({"list.dat": text}, stdout + "list.dat: 4 errors, 0 warnings, and 2 more of the same kinds; "
                          "selftest would read it as an empty list\n", 1)
        columns = [(p["line"], p["column"]) for p in self.json_report("list.dat", text)["problems"]]
        self.assertEqual(columns, [(1, 8), (1, 10), (1, 11), (3, 9)])

    def test_the_cap_keeps_the_first_problems_in_column_order(self):
        self.write("list.dat", b"1034512\xc2\xa0;6,5\n")
        run = self.run_gradecheck("--no-source", "--max-problems", "1", "list.dat")
        self.assertTrue(run.stdout.startswith("list.dat:1:8: error: field \"1034512\\u00a0;6,5\" holds U+00A0"),
                        run.stdout)
        self.assertIn("list.dat: note: 2 more problems not shown", run.stdout)

    def test_carriage_returns_alone_are_named_whatever_the_cap(self):
        self.write("list.dat", "1034512 x\r1045877 y\r1052209 z\r")
        lines = self.run_gradecheck("--no-source", "--max-problems", "1", "list.dat").stdout.splitlines()
        self.assertEqual([line.split(": ")[1] for line in lines[:3]], ["error", "warning", "note"])
        self.assertTrue(lines[1].startswith("list.dat:1:10: warning: the lines end with a carriage return alone"))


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
         "2:1: error: line 2 holds text, \"Anna\", beside its record; a list file holds no column of text, only "
         "student ID numbers and scores"),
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
        self.assertEachChecks([(name, text, f"{{file}}:{problem}\n" + empty_list("{file}", 1))
                               for name, text, problem in self.CASES], 1)

    def test_a_broken_line_comes_before_the_next_line_s_own_faults(self):
        stdout = (
            "list.dat:1:1: error: line 1 holds only a student ID number, \"1000001\"\n"
            "list.dat:2:8: error: fields are separated by ';'; a list file separates them with blanks\n"
            "list.dat:2:9: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n"
        )
        self.assertChecks({"list.dat": "1000001\n1000002;7,5\n"}, stdout + empty_list("list.dat", 3), 1)

    def test_two_odd_lines_that_pair_as_neither_field_are_told_of_each_by_its_cause(self):
        # The module pairs line 2's score with line 3's "1034": a pair that holds as neither field.
        cases = [
            ("a score alone, then a split number", "1034512 6.5\n7.5\n1034 512 6.5\n1052209 8.0\n",
             "2:1: error: line 2 holds only a score, \"7.5\", without its student ID number; the module reads "
             "\"7.5\" as a student ID number, and the next field, \"1034\" on line 3, as its score\n"
             "{file}:3:1: error: line 3 holds 3 fields, \"1034\" \"512\" \"6.5\", where a record has two: is "
             "it student ID number 1034512, typed with a blank in it?"),
            ("an extra field, then a short number", "1000004 6 5\n1034 6.5\n1052209 8.0\n",
             "1:1: error: line 1 holds 3 fields, one more than a record; the module reads \"5\" as a student ID "
             "number, and the next field, \"1034\" on line 2, as its score\n"
             "{file}:2:1: error: student ID number \"1034\" is below 1000000"),
        ]
        self.assertEachChecks([(name, text, f"{{file}}:{problems}\n" + empty_list("{file}", 2))
                               for name, text, problems in cases], 1)

    def test_a_record_split_into_a_spreadsheet_s_line_pairs_as_the_module_pairs_it(self):
        # The module reads 99999995 and line 2's 9 as a valid record; the line's ';' is its own fault.
        stdout = (
            "list.dat:2:3: error: line 2 ends with \".9\", a field without its pair\n"
            "list.dat:2:6: error: fields are separated by ';'; a list file separates them with blanks\n"
        )
        self.assertChecks({"list.dat": "99999995\n9 .9 ;\n"}, stdout + empty_list("list.dat", 2), 1)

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
        # A line of two records' fields: a missing score would leave one without its pair, so it is not hinted.
        stdout = "list.dat:1:9: error: score \"1000002\" is above 10\n"
        self.assertChecks({"list.dat": "1000001 1000002 7.5 8\n"}, stdout + "list.dat:1:17: error: student ID "
                          "number \"7.5\" is not a whole number\n" + empty_list("list.dat", 2), 1)


SEMICOLON_EXPORT = "Studentnummer;Cijfer\n1034512;6,5\n1045877;3,0\n1052209;4,8\n"
COMMA_EXPORT = "Student,Score\r\n1034512,6.5\r\n1045877,\"3.0\"\r\n1052209,4.8\r\n"


def separated(char, more, column=8):
    """The separator error of a spreadsheet's export, first found on line 1 at `column`."""
    also = f" (and on {more} more line{'s' if more > 1 else ''})" if more else ""
    return f"{{file}}:1:{column}: error: fields are separated by '{char}'; a list file separates them with blanks{also}\n"


CR_ALONE = ("{{file}}:1:{column}: warning: the lines end with a carriage return alone, as old Macs wrote them; the "
            "module reads them as blanks, so the file is one line to it and every problem is placed on line 1: save it "
            "with LF or CR LF line ends\n")
UTF_16 = ("{file}:1:1: error: the file is in UTF-16, as Excel's \"Unicode Text\" saves it, which the module does not "
          "read; save it as \"CSV UTF-8\" or as plain text in UTF-8\n")


def repeated(errors, more):
    return (f"{{file}}: {errors} error{'s' if errors > 1 else ''}, 0 warnings, and {more} more of the same kinds; "
            "selftest would read it as an empty list\n")


INNER_BOM = ("{{file}}:{line}:1: error: line {line} starts with a byte order mark, U+FEFF, which belongs only at the "
             "start of a file (were two files joined?); the module reads it as part of the field after it\n")
HEADER = "{file}:1:1: error: line 1 is a header row: none of its cells is a number; a list file holds records only\n"


class Exports(GradecheckCase):
    """What spreadsheets write is named once, at its first line; its repeats are counted."""

    CASES = [
        ("a byte order mark is named and line 1 counted after it", b"\xef\xbb\xbf1034512 6,5\n1045877 3.0\n",
         "{file}:1:1: error: the file starts with a byte order mark, U+FEFF, which the module reads as part of the "
         "first field; save the file without one\n"
         "{file}:1:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n" + empty_list("{file}", 2)),
        # Not at the file's first byte: an empty line before it, or two exports joined.
        ("a byte order mark on line 2 is named there and its line counted after it", b"\n\xef\xbb\xbf1034512 6,5\n",
         INNER_BOM.format(line=2) + "{file}:2:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n"
         + empty_list("{file}", 2)),
        ("two exports joined", b"\xef\xbb\xbf1034512 6.5\n\xef\xbb\xbf1045877 x\n",
         "{file}:1:1: error: the file starts with a byte order mark, U+FEFF, which the module reads as part of the "
         "first field; save the file without one\n" + INNER_BOM.format(line=2)
         + "{file}:2:9: error: score \"x\" is not a number\n" + empty_list("{file}", 3)),
        ("a semicolon export with a header and decimal commas", SEMICOLON_EXPORT,
         HEADER + separated(";", 3, column=14)
         + "{file}:2:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5 (and on 2 more lines)\n"
         + repeated(3, 5)),
        ("a comma export with a header and a quoted field", COMMA_EXPORT,
         HEADER + separated(",", 3)
         + "{file}:3:9: error: field \"3.0\" is written in quotes, which the module reads as part of it\n"
         + repeated(3, 3)),
        ("a tab and comma export is separated by commas", "1034512,\t6.5\n1045877,\t3.0\n",
         separated(",", 1) + repeated(1, 1)),
        ("an empty cell of a tab separated export", "1034512\t6.5\n1045877\t\n1052209\t4.8\n",
         "{file}:2:1: error: line 2 holds only a student ID number, \"1045877\"; the module reads the next field, "
         "\"1052209\" on line 3, as its score\n" + empty_list("{file}", 1)),
        # Beside a record's two fields, an empty cell is an empty column, and the record is checked without it.
        ("an empty cell between separators", "1034512;6,5\n1045877;;3,0\n",
         separated(";", 1) + "{file}:1:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5 "
         "(and on 1 more line)\n{file}:2:9: error: an empty cell between two ';'; besides it, the line holds a "
         "record's two fields: an empty column\n" + repeated(3, 2)),
        ("an empty cell beside a field too few", "1034512;6.5\n1045877;;3.0;7\n;;1052209\n",
         separated(";", 2) + "{file}:2:9: error: an empty cell between two ';'; besides it, the line holds 3 "
         "fields: is one missing?\n{file}:3:2: error: an empty cell between two ';'; besides it, the line holds 1 "
         "field: is one missing?\n" + repeated(3, 2)),
        ("an empty cell beside two records", "1034512;;6.5;1045877;3.0\n",
         separated(";", 0) + "{file}:1:9: error: an empty cell between two ';'; besides it, the line holds the "
         "fields of 2 records\n" + empty_list("{file}", 2)),
        ("an empty score cell", "1034512;6.5\n1061133;\n1067420;7.5\n",
         separated(";", 2) + "{file}:2:1: error: line 2 holds only a student ID number, \"1061133\"\n"
         + repeated(2, 2)),
        ("a spreadsheet's line is not continued on the next", "1034512;6.5\n1061133;\n",
         separated(";", 1) + "{file}:2:1: error: line 2 holds only a student ID number, \"1061133\"\n"
         + repeated(2, 1)),
        ("a file separated by semicolons writes decimal commas", "1034512;6,5\n1045877 7,5\n",
         separated(";", 0) + "{file}:1:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n"
         "{file}:2:9: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n" + empty_list("{file}", 3)),
        ("a comma that starts a field is no separator", "1034512 ,5\n",
         "{file}:1:9: error: score \",5\" is not a number\n" + empty_list("{file}", 1)),
        ("quoted fields", '"1034512" "6.5"\n"1045877" "3.0"\n',
         "{file}:1:1: error: field \"1034512\" is written in quotes, which the module reads as part of it "
         "(and on 1 more line)\n" + repeated(1, 1)),
        ("a no-break space between fields", b"1034512\xc2\xa06.5\n1045877 3.0\n",
         "{file}:1:8: error: field \"1034512\\u00a06.5\" holds U+00A0 (no-break space) between two fields; the "
         "module does not take it for a blank and reads one field\n" + empty_list("{file}", 1)),
        ("a zero-width space at a field's end", b"1034512 6.5\xe2\x80\x8b\n1045877 3.0\n",
         "{file}:1:12: error: field \"6.5\\u200b\" holds U+200B (zero-width space), which the module reads as part "
         "of the field\n" + empty_list("{file}", 1)),
        ("no-break spaces as thousands separators", b"1\xc2\xa0034\xc2\xa0512;6,5\n",
         "{file}:1:2: error: field \"1\\u00a0034\\u00a0512\" holds U+00A0 (no-break space) as a thousands separator, "
         "which the module reads as part of the field; a list file writes the number with its digits alone, "
         "\"1034512\"\n" + separated(";", 0, column=12) +
         "{file}:1:13: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n" + empty_list("{file}", 3)),
        ("narrow no-break spaces as thousands separators", b"1\xe2\x80\xaf034\xe2\x80\xaf512 6.5\n",
         "{file}:1:2: error: field \"1\\u202f034\\u202f512\" holds U+202F (narrow no-break space) as a thousands "
         "separator, which the module reads as part of the field; a list file writes the number with its digits alone, "
         "\"1034512\"\n" + empty_list("{file}", 1)),
        ("a zero-width space inside a score", b"1034512 6\xe2\x80\x8b.5\n",
         "{file}:1:10: error: field \"6\\u200b.5\" holds U+200B (zero-width space) inside a number, which the module "
         "reads as part of the field; without it the field reads \"6.5\"\n" + empty_list("{file}", 1)),
        ("a no-break space before a decimal point", b"1034512 6\xc2\xa0.5\n",
         "{file}:1:10: error: field \"6\\u00a0.5\" holds U+00A0 (no-break space) inside a number, which the module "
         "reads as part of the field; without it the field reads \"6.5\"\n" + empty_list("{file}", 1)),
        # Its text is checked as a list in UTF-8 would be, once re-encoded.
        ("UTF-16 as Excel's Unicode Text saves it", "\ufeffNaam\tCijfer\r\n1034512\t6,5\r\n".encode("utf-16-le"),
         UTF_16 + "{file}:1:1: error: line 1 is a header row: none of its cells is a number; a list file holds "
         "records only\n{file}:2:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n"
         + empty_list("{file}", 3)),
        ("UTF-16 with its bytes the other way round", "\ufeff1034512 6.5\n1045877\n55\n".encode("utf-16-be"),
         UTF_16 + "{file}:3:1: error: score \"55\" is above 10; is a decimal point missing: 5.5?\n"
         + empty_list("{file}", 2)),
        ("UTF-16 without a byte order mark", "\n\n  1034512 6.5\n1045877 7\n".encode("utf-16-le"),
         UTF_16 + empty_list("{file}", 1)),
        ("lines that end with a carriage return alone", "1034512 6.5\r1045877 7,0\r",
         CR_ALONE.format(column=12) +
         "{file}:1:21: error: score \"7,0\" is not a number; a decimal point is needed: 7.0\n" + empty_list("{file}", 1, 1)),
        ("a byte order mark before them", "\ufeff1034512 6.5\r1045877 7.5\r".encode(),
         "{file}:1:1: error: the file starts with a byte order mark, U+FEFF, which the module reads as part of the "
         "first field; save the file without one\n" + CR_ALONE.format(column=12) + empty_list("{file}", 1, 1)),
        ("a carriage return alone in a file of line feeds", "1034512 6.5\r1045877 x\n",
         "{file}:1:21: error: score \"x\" is not a number\n" + empty_list("{file}", 1)),
        ("a header's cell may hold a number after a word", "Student ID;Toets 2\n1034512;6.5\n",
         HEADER + separated(";", 1, column=11) + repeated(2, 1)),
        ("a header's cell may hold a number after a word, separated by commas", "Student ID,Toets 2\n1034512,6.5\n",
         HEADER + separated(",", 1, column=11) + repeated(2, 1)),
        # The module's blanks hide a tab-separated export's cells: the tabs in the line's bytes show them.
        ("a header's cell may hold a number after a word, separated by tabs", "Student ID\tToets 2\n1034512\t6.5\n",
         HEADER + empty_list("{file}", 1)),
        # The check names it as --fix removes it, whether or not a line end follows.
        ("a header alone, without a line end", "Student ID\tToets 2", HEADER + empty_list("{file}", 1)),
        ("a tab-separated header after lines of blanks", " \t\n\t\nStudent\tToets 2\n1034512\t6.5\n",
         HEADER.replace("1:1: error: line 1", "3:1: error: line 3") + empty_list("{file}", 1)),
        ("a tab-separated cell that is a number makes no header", "Student\t7.5\n1034512\t6.5\n",
         "{file}:1:1: error: student ID number \"Student\" is not a whole number\n" + empty_list("{file}", 1)),
        ("a first line of records is no header, whatever its blanks", "1034512 ; 6.5\n1045877;7\n",
         separated(";", 1, column=9) + repeated(1, 1)),
        ("Excel's separator line comes before the header", "sep=;\nStudentnummer;Cijfer\n1034512;6,5\n",
         "{file}:1:1: error: \"sep=;\" is Excel's line naming the separator, not a record; a list file holds records "
         "only\n{file}:2:1: error: line 2 is a header row: none of its cells is a number; a list file holds records "
         "only\n" + separated(";", 1, column=14).replace(":1:", ":2:")
         + "{file}:3:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n" + repeated(4, 1)),
        # The file's separator is told for the whole file: ',', which the line's commas also are.
        ("commas that separate and a decimal comma", "1034512,6,5\n1045877,7,0\n",
         "{file}:1:1: error: commas both separate the fields and stand for a decimal point: 1034512,6,5 may be the "
         "record 1034512 6.5 or three fields; export with ';' as the separator, or with the fields in quotes "
         "(and on 1 more line)\n" + separated(",", 1) + repeated(2, 2)),
        ("commas that are ambiguous after a plain comma export", "Student,Score\n1034512,6.5\n1045877,7,0\n",
         HEADER + separated(",", 2)
         + "{file}:3:1: error: commas both separate the fields and stand for a decimal point: 1045877,7,0 may be the "
         "record 1045877 7.0 or three fields; export with ';' as the separator, or with the fields in quotes\n"
         + repeated(3, 2)),
        # Quotes show the commas to be separators; a third cell may still be the rest of a score.
        ("quoted cells whose third may be the rest of a score", '"1045877","6","5"\n"1045878","7","0"\n',
         "{file}:1:1: error: field \"1045877\" is written in quotes, which the module reads as part of it "
         "(and on 1 more line)\n"
         "{file}:1:1: error: line 1 holds 3 fields, one more than a record: \"1045877\", then \"6\" and \"5\", which "
         "may be the score 6,5 cut at its decimal comma, or a score and an extra field (and on 1 more line)\n"
         + separated(",", 1, column=10) + repeated(3, 3)),
        ("quoted cells with a third that is no part of a score", '"1045877","6.5","7"\n',
         "{file}:1:1: error: field \"1045877\" is written in quotes, which the module reads as part of it\n"
         + "{file}:1:1: error: line 1 holds 3 fields, one more than a record\n" + separated(",", 0, column=10)
         + empty_list("{file}", 3)),
        ("a comma before a blank that separates, and a decimal comma", "1034512, 6,5\n1045877, 7,0\n",
         separated(",", 1) + "{file}:1:10: error: score \"6,5\" is not a number; a decimal point is needed: 6.5 "
         "(and on 1 more line)\n" + repeated(2, 2)),
        # The zero-width space leaves its own line in doubt, and its comma a decimal one, as on the other lines.
        ("a zero-width space in a score, commas before blanks", b"1034512, 6,5\n1045877, 3\xe2\x80\x8b,5\n",
         separated(",", 1) + "{file}:1:10: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n"
         "{file}:2:11: error: field \"3\\u200b,5\" holds U+200B (zero-width space) inside a number, which the module "
         "reads as part of the field; without it the field reads \"3,5\"\n" + repeated(3, 1)),
        ("ambiguous commas quoted as written", "1034512,6,  5\n",
         "{file}:1:1: error: commas both separate the fields and stand for a decimal point: 1034512,6,  5 may be the "
         "record 1034512 6.5 or three fields; export with ';' as the separator, or with the fields in quotes\n"
         + separated(",", 0) + empty_list("{file}", 2)),
        # The module reads a file of CRs alone as one line; each row is told as a line of its own, all on line 1.
        ("an export with a header whose lines end with a carriage return alone",
         "Student ID\t,Score\r1034512\t,6.5\r1045877\t,7.5\r",
         HEADER + separated(",", 2, column=12) + CR_ALONE.format(column=18) + repeated(2, 2)
         .replace("0 warnings", "1 warning")),
        ("a score above ten in a separated line", "1034512;55\n",
         separated(";", 0) + "{file}:1:9: error: score \"55\" is above 10; is a decimal point missing: 5.5?\n"
         + empty_list("{file}", 2)),
        ("Excel's separator line naming a comma", "sep=,\nStudentnummer,Cijfer\n1034512,6.5\n",
         "{file}:1:1: error: \"sep=,\" is Excel's line naming the separator, not a record; a list file holds records "
         "only\n{file}:2:1: error: line 2 is a header row: none of its cells is a number; a list file holds records "
         "only\n" + separated(",", 1, column=14).replace(":1:", ":2:") + repeated(3, 1)),
        # Past the start, a byte order mark is a zero-width no-break space, as after blanks.
        ("a byte order mark after leading blanks", b"  \xef\xbb\xbf1034512 6.5\n",
         "{file}:1:3: error: field \"\\ufeff1034512\" holds U+FEFF (zero-width no-break space), which the module reads "
         "as part of the field\n" + empty_list("{file}", 1)),
        ("a no-break space at a field's start", b"\xc2\xa01034512 6.5\n",
         "{file}:1:1: error: field \"\\u00a01034512\" holds U+00A0 (no-break space), which the module reads as part "
         "of the field\n" + empty_list("{file}", 1)),
        # Empty columns at a line's end hold no cell of the record: no empty cell is named.
        ("empty columns at the end", "1034512;6,5;;\n1045877;7;;\n",
         separated(";", 1) + "{file}:1:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n"
         + repeated(2, 1)),
        ("a NUL in a later field is that field's fault", b"1034512 6.5\n1045877 7\x00\n",
         "{file}:2:9: error: score \"7\\x00\" is not a number\n" + empty_list("{file}", 1)),
        ("a valid record after a too-long field is not called too long", "1000001 " + "7" * 300 + "\n1000002 7.5\n",
         "{file}:1:9: error: score is longer than 256 characters\n" + empty_list("{file}", 1)),
    ]

    def test_each_export_fault_is_named_once(self):
        self.assertEachChecks(self.CASES, 1)

    def test_json_text_keeps_a_quoted_cell_s_quotes(self):
        problems = self.json_report("list.csv", '"1034512";"6,5"\n')["problems"]
        self.assertEqual([(p["code"], p["text"]) for p in problems],
                         [("quoted-field", '"1034512"'), ("separator", None), ("decimal-comma", '"6,5"')])

    def test_empty_columns_at_the_end_are_no_empty_cells_to_the_fix(self):
        self.write("list.csv", "1034512;6,5;;\n1045877;7;;\n")
        report = self.document(self.run_gradecheck("--json", "--fix", "list.csv"))["files"][0]
        self.assertEqual(report["changes"], [{"code": "separator", "count": 2}, {"code": "decimal-comma", "count": 1}])
        self.assertEqual(self.read("list.csv.fixed"), b"1034512 6.5\n1045877 7\n")


class Hints(GradecheckCase):
    """A hint is given only where the fixed text says what the module would make of it."""

    CASES = [
        ("a decimal comma whose fixed value is above ten", "1000001 10,5\n",
         "1:9: error: score \"10,5\" is not a number; with a decimal point, 10.5, it would still be out of range"),
        ("a decimal comma whose fixed text is still no number", "1000001 7,5x\n",
         "1:9: error: score \"7,5x\" is not a number"),
        ("a student number written with a comma", "1000,001 7.5\n",
         "1:1: error: student ID number \"1000,001\" is not a whole number; a student ID number is written with digits "
         "only"),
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
        ("a student number where a score belongs, after another", "1000001 1000002\n",
         "1:9: error: score \"1000002\" is above 10; it reads as a student ID number: a score is probably missing "
         "before it"),
        ("a score with a decimal comma where a student number belongs", "6,5 7\n",
         "1:1: error: student ID number \"6,5\" is not a whole number"),
        ("a spreadsheet's text cell, its apostrophe kept", "'1000001 7.5\n",
         "1:1: error: student ID number \"'1000001\" is not a whole number; the ' before it marks a spreadsheet's "
         "text cell"),
        ("a spreadsheet's text cell, a score with a decimal comma", "1000001 '7,5\n",
         "1:9: error: score \"'7,5\" is not a number; the ' before it marks a spreadsheet's text cell"),
        ("a letter for the digit it looks like", "1O00001 7.5\n",
         "1:1: error: student ID number \"1O00001\" is not a whole number; is the letter O a mistyped 0: 1000001?"),
        ("a lowercase l for a 1", "100000l 7.5\n",
         "1:1: error: student ID number \"100000l\" is not a whole number; is the letter l a mistyped 1: 1000001?"),
        ("no hint where the digit would not make a valid number", "O000001 7.5\n",
         "1:1: error: student ID number \"O000001\" is not a whole number"),
    ]

    def test_hints_follow_the_fixed_text(self):
        self.assertEachChecks([(name, text, f"{{file}}:{problem}\n" + empty_list("{file}", 1))
                               for name, text, problem in self.CASES], 1)

    def test_a_missing_scores_student_number_below_the_minimum_is_quoted_as_written(self):
        stdout = (
            "list.dat:2:1: error: student ID number \"999999\" is below 1000000\n"
            "list.dat:2:1: error: the file ends after student ID number \"999999\", which has no score\n"
        )
        self.assertChecks({"list.dat": "1000001 7.5\n999999\n"}, stdout + empty_list("list.dat", 2), 1)


def text_column(line, column, text, more=0):
    also = f" (and on {more} more line{'s' if more > 1 else ''})" if more else ""
    return (f"{{file}}:{line}:{column}: error: line {line} holds text, \"{text}\", beside its record; a list file holds "
            f"no column of text, only student ID numbers and scores{also}\n")


def extra_columns(columns, kept, header_line=0):
    header = f", under the header on line {header_line}" if header_line else ""
    return (f"{{file}}:1:1: error: {columns} no part of a list, which holds student ID numbers and scores alone{header}; "
            f"--fix keeps {kept}, a record a line\n")


class TextColumns(GradecheckCase):
    """A column of text beside the records, as one of names, makes the file a table: the column is named once, and
    each record is checked on its two cells."""

    CASES = [
        ("a name column in a separated export", "Naam;Studentnummer;Cijfer\nJan;1034512;6,5\nPiet;1045877;7,0\n",
         extra_columns("column 1 (Naam) is", "column 2 (Studentnummer) and column 3 (Cijfer)", 1)
         + separated(";", 2, column=5)
         + "{file}:2:13: error: score \"6,5\" is not a number; a decimal point is needed: 6.5 (and on 1 more line)\n"
         + repeated(3, 3)),
        # Blanks, without a header, stand between a name's words as between columns: the text is told beside the
        # records, and not paired with the next line's fields, as --fix leaves it.
        ("a name column in a list of blanks", "Jan 1034512 6,5\nPiet 1045877 7,0\n",
         text_column(1, 1, "Jan", 1)
         + "{file}:1:13: error: score \"6,5\" is not a number; a decimal point is needed: 6.5\n"
         "{file}:2:14: error: score \"7,0\" is not a number; a decimal point is needed: 7.0\n" + repeated(3, 1)),
        ("a name column after the records, in column order", "1034512;6,5;Jan de Vries\n1045877;7,5;Piet\n",
         extra_columns("column 3 is", "column 1 and column 2") + separated(";", 1)
         + "{file}:1:9: error: score \"6,5\" is not a number; a decimal point is needed: 6.5 (and on 1 more line)\n"
         + repeated(3, 2)),
        ("a duplicate beside a name is still found", "Jan 1034512 6.5\nPiet 1034512 7\n",
         text_column(1, 1, "Jan", 1) + "{file}:2:6: warning: student ID number 1034512 appeared before, on line 1\n"
         "{file}:1:5: note: first appeared here\n"
         "{file}: 1 error, 1 warning, and 1 more of the same kinds; selftest would read it as an empty list\n"),
        # A line alone shows no columns: a word where a number belongs, and no hint of a missing score.
        ("a word and a student number", "Jan 1034512\n",
         "{file}:1:1: error: student ID number \"Jan\" is not a whole number\n"
         "{file}:1:5: error: score \"1034512\" is above 10\n" + empty_list("{file}", 2)),
        ("a text beside a line's record", "1000001 7.5\nAnna 1000002 6.5\n1000003 8\n",
         text_column(2, 1, "Anna") + empty_list("{file}", 1)),
    ]

    def test_a_text_column_is_named_once(self):
        self.assertEachChecks(self.CASES, 1)

    def test_several_score_columns_are_named_and_columns_chooses_one(self):
        self.write("tests.csv", "Nummer;Naam;Toets 1;Eindcijfer\n1034512;Jan;6,5;7\n1045877;Piet;8;7,5\n")
        run = self.run_gradecheck("--no-source", "tests.csv")
        self.assertEqual(run.stdout.splitlines()[0], "tests.csv:1:1: error: columns 3 and 4 (Toets 1, Eindcijfer) could "
                         "each hold the scores; which one is meant is a guess, so --fix leaves the records as they "
                         "are: --columns 1,4 or --columns Nummer,Eindcijfer chooses (and on 2 more lines)")
        fixed = {}
        for columns in ([], ["--columns", "Nummer,Eindcijfer"], ["--columns", "1,3"], ["--columns", "1,Klas"]):
            fixed[" ".join(columns)] = self.run_gradecheck("--fix", "-o", "-", *columns, "tests.csv").stdout
        self.assertEqual(fixed, {"": "1034512;Jan;6,5;7\n1045877;Piet;8;7,5\n",
                                 "--columns Nummer,Eindcijfer": "1034512 7\n1045877 7.5\n",
                                 "--columns 1,3": "1034512 6.5\n1045877 8\n",
                                 "--columns 1,Klas": "1034512;Jan;6,5;7\n1045877;Piet;8;7,5\n"})
        self.assertIn("tests.csv:1:1: error: --columns 1,Klas chooses no columns: they name no two columns of the "
                      "table's 4",
                      self.run_gradecheck("--no-source", "--columns", "1,Klas", "tests.csv").stdout.splitlines())


class Quoting(GradecheckCase):
    CASES = [
        ("DEL", "1000001 7.5\x7f\n", "1:9: error: score \"7.5\\x7F\" is not a number"),
        ("a backslash", "1000001 a\\b\n", "1:9: error: score \"a\\\\b\" is not a number"),
        ("a byte that is no UTF-8", b"1000001 7\xe9\n", "1:9: error: score \"7\\xE9\" is not a number"),
        ("a C1 control character", b"1000001 7\xc2\x9b\n", "1:9: error: score \"7\\u009b\" is not a number"),
        ("a right-to-left mark", b"1000001 7\xe2\x80\x8f\n", "1:9: error: score \"7\\u200f\" is not a number"),
        ("an Arabic letter mark", b"1000001 7\xd8\x9c\n", "1:9: error: score \"7\\u061c\" is not a number"),
        ("a variation selector", b"1000001 7\xef\xb8\x8f\n", "1:9: error: score \"7\\ufe0f\" is not a number"),
        ("a Hangul filler", b"1000001 7\xe3\x85\xa4\n", "1:9: error: score \"7\\u3164\" is not a number"),
        ("a letter of another script", "1000001 7é\n".encode(), "1:9: error: score \"7é\" is not a number"),
    ]

    def test_quoted_fields_escape_what_a_terminal_would_act_on_or_hide(self):
        self.assertEachChecks([(name, text, f"{{file}}:{problem}\n" + empty_list("{file}", 1))
                               for name, text, problem in self.CASES], 1)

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

    def test_100_mb_list_fixed_onto_a_stream_in_bounded_memory(self):
        # Written as it is made, and checked as it is written: neither list is held whole.
        if SETTINGS.memory_limit_kib is None:
            self.skipTest("no memory measurement for this build")
        block = "".join(f"{1000000 + i};7,5{' ' * 100}\n" for i in range(10000)).encode()
        blocks = 100 * 1000 * 1000 // len(block) + 1
        with open(self.path("large.dat"), "wb") as file:
            for _ in range(blocks):
                file.write(block)
        fixed_size = blocks * len(block)  # a blank for each semicolon, a point for each comma
        report = self.path("peak.txt")
        # (-o, what standard output then holds: the fixed list, or the report)
        for output, to_output in [("-", "fixed list"), ("/dev/null", "report")]:
            with self.subTest(output):
                with open(self.path("out.dat"), "wb") as out:
                    completed = subprocess.run([SETTINGS.peak_rss, report, SETTINGS.program, "--fix", "-o", output,
                                                "large.dat"], cwd=self.directory, stdin=subprocess.DEVNULL,
                                               stdout=out, stderr=subprocess.PIPE, timeout=300)
                with open(report) as file:
                    peak_kib = int(file.read())
                self.assertLess(peak_kib, SETTINGS.memory_limit_kib, "peak resident set in KiB")
                self.assertEqual(completed.returncode, 0)
                if to_output == "fixed list":
                    self.assertEqual(os.path.getsize(self.path("out.dat")), fixed_size)
                    self.assertIn(b"this file holds", completed.stderr)
                else:
                    self.assertIn(b"this file holds", self.read("out.dat"))

    def test_a_line_without_end_fixed_in_bounded_memory(self):
        # A row past the longest one read is written on as it comes: no fix reaches past its start.
        if SETTINGS.memory_limit_kib is None:
            self.skipTest("no memory measurement for this build")
        with open(self.path("line.dat"), "wb") as file:
            file.write(b"1034512;6,5\n")
            for _ in range(50):
                file.write(b"7" * 1000 * 1000)
        report = self.path("peak.txt")
        completed = subprocess.run([SETTINGS.peak_rss, report, SETTINGS.program, "--fix", "-o", "/dev/null",
                                    "line.dat"], cwd=self.directory, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=300)
        with open(report) as file:
            peak_kib = int(file.read())
        self.assertLess(peak_kib, SETTINGS.memory_limit_kib, "peak resident set in KiB")
        self.assertIn(b"longer than 256 characters", completed.stdout)


if __name__ == "__main__":
    main()
