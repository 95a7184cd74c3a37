"""End-to-end tests of gradecheck on files as a whole: several files, files that
cannot be opened, standard input, JSON, the source lines, --fix, the examples
in the README and the manual.

Run as e2e_support describes, with --program the built gradecheck.
"""

import json
import os
import re
import shutil
import stat
import subprocess

from e2e_support import SETTINGS, main, platform_text
from gradecheck_support import (GOOD, GOOD_SUMMARY, ROOT, SCHEMA, GradecheckCase, empty_list, histogram, jsonschema,
                                numbered)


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

    def test_a_field_of_zero_bytes_ends_the_check_there(self):
        # /dev/zero is one field of 0 bytes that never ends: the check stops as it passes the length limit.
        if SETTINGS.target != "posix" or os.name != "posix" or not os.path.exists("/dev/zero"):
            self.skipTest("needs /dev/zero")
        note = "the check stops here: the field holds a 0 byte, which no text holds, and may never end"
        run = self.run_gradecheck("--no-source", "/dev/zero")
        self.assertEqual(run.stdout, "/dev/zero:1:1: error: student ID number is longer than 256 characters\n"
                         f"/dev/zero:1:1: note: {note}\n" + empty_list("/dev/zero", 1))
        self.assertEqual(run.status, 1)
        problems = self.document(self.run_gradecheck("--json", "/dev/zero"))["files"][0]["problems"]
        self.assertEqual([(p["code"], [n["message"] for n in p["notes"]]) for p in problems], [("too-long", [note])])
        # In a file that ends, the same: what follows such a field is not checked. A field of text that
        # long is read past, and what follows it is checked.
        self.write("zeros.dat", "1000001 7.5\n1000002 " + "\0" * 300 + " x\n")
        self.write("sevens.dat", "1000001 7.5\n1000002 " + "7" * 300 + " x\n")
        run = self.run_gradecheck("--no-source", "zeros.dat", "sevens.dat")
        self.assertEqual(run.stdout, platform_text(
            "zeros.dat:2:9: error: score is longer than 256 characters\n"
            f"zeros.dat:2:9: note: {note}\n" + empty_list("zeros.dat", 1) + "\n"
            "sevens.dat:2:1: error: line 2 holds 3 fields where a record has two; the module reads it as a "
            "student ID number, and the file ends there\n"
            "sevens.dat:2:9: error: score is longer than 256 characters\n" + empty_list("sevens.dat", 2)
            + "\n2 files, 3 errors, 0 warnings\n"))
        # Behind a student number at fault, where the reader stops first, that one is named too.
        self.write("behind.dat", "abc " + "\0" * 300 + "\n")
        run = self.run_gradecheck("--no-source", "behind.dat")
        self.assertEqual(run.stdout, platform_text(
            "behind.dat:1:1: error: student ID number \"abc\" is not a whole number\n"
            "behind.dat:1:5: error: score is longer than 256 characters\n"
            f"behind.dat:1:5: note: {note}\n" + empty_list("behind.dat", 2)))
        # Past the records that selftest reads, such a field leaves them read.
        self.write("past.dat", numbered(1000, "7.5") + "\0" * 300 + " 5\n")
        run = self.run_gradecheck("--no-source", "-q", "past.dat")
        self.assertEqual(run.stdout, platform_text(
            "past.dat:1001:1: error: student ID number is longer than 256 characters\n"
            f"past.dat:1001:1: note: {note}\n"
            "past.dat: 1 error, 1 warning, all past the first 1000 records, which selftest does not read\n"
            "past.dat: 1000 grades of 1001 records, average 7.5; records past the 1000th are not read\n"))
        # In a table, where the module's field spans cells, the stop stands at the first 0 byte: beside the
        # table's problem of the cell there, or, in a column beside the records, as the module's refusal.
        header = "Studentnummer;Naam;Cijfer\n1000001;Jan;7.5\n"
        self.write("score.csv", header + "1000002;Piet;" + "\0" * 300 + "\n")
        self.write("name.csv", header + "1000002;" + "\0" * 300 + ";8\n")
        run = self.run_gradecheck("--no-source", "-q", "score.csv", "name.csv")
        self.assertEqual([line for line in run.stdout.splitlines() if line.startswith(("score.csv:3", "name.csv:3"))], [
            "score.csv:3:14: error: score is longer than 256 characters", f"score.csv:3:14: note: {note}",
            "name.csv:3:9: error: a field of 0 bytes is longer than 256 characters, which the module refuses",
            f"name.csv:3:9: note: {note}"])
        # UTF-16 holds a 0 byte a character: a long cell of it is read past, and what follows it is checked,
        # past the first piece the check reads.
        rows = "".join(f"{1000003 + i};Jan;7.5\n" for i in range(3000))
        self.write("utf16.txt", b"\xff\xfe" + (header + "1000002;" + "x" * 140 + ";8\n" + rows + "1009999;Kees;7,5\n")
                   .encode("utf-16-le"))
        self.assertIn("utf16.txt:3004:14: error: score \"7,5\" is not a number",
                      self.run_gradecheck("--no-source", "utf16.txt").stdout)

    def test_json_holds_the_same_content(self):
        self.write("good.dat", GOOD)
        self.write("bad.dat", "1000001 7,5\n1000001 8\n999999 5\n")
        self.write("empty.dat", "")
        # A list read with no records has selftest's average; a file the module refuses has none.
        run = self.run_gradecheck("--json", "good.dat", "bad.dat", "missing.dat", "empty.dat")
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
            {"file": "empty.dat", "records": 0, "grades": 0, "average": "0.0", "intervals": [0] * 12,
             "errors": 0, "warnings": 1, "repeats": 0,
             "problems": [problem(1, 1, 1, None, "warning", "empty-list", "the list is empty", None)],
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

    def test_control_bytes_in_names_are_escaped_in_the_text(self):
        # A name that holds a line end or an escape sequence would forge a diagnostic, or colour the terminal.
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs control bytes in file names")
        name = "a\nb.dat:1:1: error: forged\x1b[31m"
        shown = "a\\x0Ab.dat:1:1: error: forged\\x1B[31m"
        self.write(name, "1000001 7,5\n")
        run = self.run_gradecheck("--no-source", name)
        self.assertEqual(run.stdout, f"{shown}:1:9: error: score \"7,5\" is not a number; a decimal point is needed: "
                         f"7.5\n{shown}: 1 error, 0 warnings; selftest would read it as an empty list\n")
        run = self.run_gradecheck("--no-source", "-q", "--fix", name)
        self.assertEqual(run.stdout, f"{shown}: wrote {shown}.fixed: 1 decimal comma made a point\n"
                         f"{shown}.fixed: 1 grade, average 7.5\n")
        run = self.run_gradecheck("--fix", "-o", "\x1b[2J/out.dat", name)
        self.assertEqual(run.stdout.splitlines(True)[0], f"{shown}: error: cannot write \\x1B[2J/out.dat: cannot "
                         "create a temporary file in its directory, \"\\x1B[2J\": no such directory\n")

    def test_a_file_that_is_no_text_is_named_once_as_what_it_is(self):
        # A workbook or an image renamed .csv: bytes that read as thousands of faults, of which none is the cause.
        noise = bytes((i * 7919 + 13) % 256 for i in range(6000))
        cases = [("image.csv", b"\x89PNG\r\n\x1a\n" + noise, "it is a PNG image"),
                 ("book.csv", b"PK\x03\x04" + noise, "it is a ZIP archive, as an .xlsx or .ods workbook is"),
                 ("noise.csv", noise, "its first bytes hold control bytes that no text holds")]
        for name, content, what in cases:
            with self.subTest(name):
                self.assertChecks({name: content}, f"{name}: error: this is no text file: {what}; a list file is "
                                  f"text: save the list as CSV or as plain text\n" + empty_list(name, 1), 1)
                report = self.json_report(name, content)
                self.assertEqual([(p["line"], p["code"]) for p in report["problems"]], [(None, "not-text")])
                self.assertEqual((report["errors"], report["warnings"], report["repeats"]), (1, 0, 0))

    def test_json_gives_each_repeat_s_place_and_the_table_s_columns(self):
        text = "Studentnummer;Naam;Cijfer\n" + "".join(f"{1000000 + i};Jan;7,{i % 10}\n" for i in range(1200))
        report = self.json_report("list.csv", text)
        decimal = next(p for p in report["problems"] if p["code"] == "decimal-comma")
        self.assertEqual(decimal["repeats"], 1199)
        self.assertEqual(decimal["repeated_at"][:2], [{"line": 3, "column": 13, "end_column": 15},
                                                      {"line": 4, "column": 13, "end_column": 15}])
        kept = [len(p.get("repeated_at", [])) for p in report["problems"]]
        self.assertEqual(sum(kept), 1000, "the places kept for a file, as problems are capped")
        everything = self.json_report("list.csv", text, "--max-problems", "0")
        self.assertEqual([len(p.get("repeated_at", [])) for p in everything["problems"]],
                         [p["repeats"] for p in everything["problems"]])
        self.assertEqual(report["table"], {
            "separator": ";", "quote": "\"", "decimal_mark": ",", "header_line": 1,
            "columns": [{"number": 1, "header": "Studentnummer", "role": "student-number"},
                        {"number": 2, "header": "Naam", "role": "other"},
                        {"number": 3, "header": "Cijfer", "role": "score"}],
            "score_candidates": []})
        tests = self.json_report("tests.csv", "Nummer\tToets 1\tEindcijfer\n1034512\t6,5\t7\n1045877\t8\t7,5\n")
        self.assertEqual((tests["table"]["separator"], tests["table"]["score_candidates"],
                          [c["role"] for c in tests["table"]["columns"]]),
                         ("\t", [2, 3], ["student-number", "other", "other"]))
        self.assertNotIn("table", self.json_report("list.dat", GOOD), "a list of blanks is read as no table")

    def test_every_code_is_documented_in_the_schema_and_the_table(self):
        with open(os.path.join(ROOT, "gradecheck", "messages", "problem_codes.hpp")) as file:
            codes = re.findall(r'\{Code::\w+, "([a-z0-9-]+)"\}', file.read())
        self.assertEqual(codes, SCHEMA["definitions"]["problem"]["properties"]["code"]["enum"])
        with open(os.path.join(ROOT, "docs", "gradecheck-json.md")) as file:
            table = file.read().split("## Codes")[1]
        documented = re.findall(r"^\| `([a-z0-9-]+)` \|", table, re.MULTILINE)
        self.assertEqual(codes, documented)


class Source(GradecheckCase):
    """Under each problem, its line and a caret under its columns, as GCC shows them."""

    ARGS = ()

    def test_the_caret_stands_under_the_column_past_tabs_and_utf8(self):
        text = b"\t1034512\t7,5\n1000002 7.5 \xc3\xb1\n1000003\xc2\xa06.5\x01\n"
        stdout = (
            "list.dat:1:10: error: score \"7,5\" is not a number; a decimal point is needed: 7.5\n"
            "    1 |         1034512 7,5\n"
            "      |                 ^~~\n"
            "list.dat:2:13: error: line 2 holds text, \"ñ\", beside its record; a list file holds no column of text, "
            "only student ID numbers and scores\n"
            "    2 | 1000002 7.5 ñ\n"
            "      |             ^\n"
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

    def test_the_caret_on_line_1_counts_after_a_byte_order_mark(self):
        text = b"\xef\xbb\xbf1034512;6,5\n1045877;x\n"
        expected = [
            "    1 | <U+FEFF>1034512;6,5", "      |         ^",
            "    1 | <U+FEFF>1034512;6,5", "      |                ^",
            "    1 | <U+FEFF>1034512;6,5", "      |                 ^~~",
            "    2 | 1045877;x", "      |         ^",
        ]
        from_file = self.check_lines({"list.dat": text})
        from_input = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "-"], cwd=self.directory, input=text,
                                    capture_output=True, timeout=60).stdout.decode().replace("\r\n", "\n")
        for lines in (from_file, from_input.splitlines()):
            self.assertEqual([line for line in lines if "|" in line], expected)

    def test_the_caret_counts_after_a_byte_order_mark_that_starts_a_later_line(self):
        lines = self.check_lines({"list.dat": b"1000001 7.5\n\xef\xbb\xbf1034512;6,5\n"})
        self.assertEqual([line for line in lines if "|" in line], [
            "    2 | <U+FEFF>1034512;6,5", "      |         ^",
            "    2 | <U+FEFF>1034512;6,5", "      |                ^",
            "    2 | <U+FEFF>1034512;6,5", "      |                 ^~~",
        ])

    def test_the_caret_counts_display_columns_as_gcc_does(self):
        # A CJK character or an emoji takes two columns, a combining mark none; the JSON's columns stay bytes.
        cases = {
            "cjk.csv": ("李明", "    2 | 李明;1034512;6,5", "      |              ^~~", 16),
            "emoji.csv": ("😀 Jan", "    2 | 😀 Jan;1034512;6,5", "      |                ^~~", 18),
            "combining.csv": ("Zoe\u0301", "    2 | Zoe\u0301;1034512;6,5", "      |             ^~~", 15),
        }
        for name, (cell, line, caret, column) in cases.items():
            text = f"Naam;Studentnummer;Cijfer\n{cell};1034512;6,5\n".encode()
            self.assertEqual([shown for shown in self.check_lines({name: text}) if shown.startswith("    2 |")
                              or shown.startswith("      |")][-2:], [line, caret], name)
            decimal = self.json_report(name, text)["problems"][-1]
            self.assertEqual((decimal["line"], decimal["column"]), (2, column), name)
        # A marked field that starts with a combining mark, or holds one: the caret on the characters it marks.
        lines = self.check_lines({"marks.dat": "1034512 x\u0301y\n1045877 \u0301y\n".encode()})
        self.assertEqual([line for line in lines if "|" in line], [
            "    1 | 1034512 x\u0301y", "      |         ^~",
            "    2 | 1045877 \u0301y", "      |         ^",
        ])

    def test_each_kind_of_place_has_its_line_and_caret(self):
        records = " ".join(f"{1000000 + i} 7.5" for i in range(30))
        long_line = records + " " + "x" * 250 + " 1000099 7.5\n"
        before_boundary = "".join(f"{1000000 + i} 7.5\n" for i in range(5461))  # 65532 bytes: the next line spans 64 KiB
        cases = {
            # A 250-byte field in a long line: shown from 60 columns before it to its end, the line cut around it.
            "long.dat": (long_line, "    1 | ..." + long_line[300:610] + "...", "      | " + " " * 63 + "^" + "~" * 249),
            "boundary.dat": (before_boundary + "1099999 7,5\n", " 5462 | 1099999 7,5", "      |         ^~~"),
            "tab.csv": ("Naam\tStudentnummer\tCijfer\nJosé\t1034512\t6,5\n", "    2 | José    1034512 6,5",
                        "      |                 ^~~"),
            "empty.dat": ("\n\n", "    1 | ", "      | ^"),
            "cr.dat": ("1034512 6.5\r1045877 7.5\r", "    1 | 1034512 6.5<0D>1045877 7.5", "      |            ^~~~"),
        }
        for name, (text, line, caret) in cases.items():
            shown = [shown for shown in self.check_lines({name: text.encode()}) if " | " in shown or shown.endswith(" |")]
            at = shown.index(line) if line in shown else 0
            self.assertEqual(shown[at:at + 2], [line, caret], name)

    def test_a_file_in_utf16_shows_its_lines_re_encoded(self):
        # The header's problem is told at the end of the file: its line is still shown whole.
        lines = self.check_lines({"list.txt": "\ufeffNaam\tCijfer\r\n1034512\t6,5\r\n".encode("utf-16-le")})
        self.assertEqual([line for line in lines if "|" in line], [
            "    1 | Naam    Cijfer", "      | ^",
            "    1 | Naam    Cijfer", "      | ^~~~~~~~~~~~~~",
            "    2 | 1034512 6,5", "      |         ^~~",
        ])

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
        self.assertNotIn("|", json.dumps(self.document(self.run_gradecheck("--json", "list.dat"))))

    def test_the_caret_is_green_in_colour(self):
        self.write("list.dat", "1000001 x\n")
        lines = self.run_gradecheck("--color=always", "list.dat").stdout.replace("\r\n", "\n").splitlines()
        self.assertEqual(lines[1:3], ["    1 | 1000001 x", "      | " + " " * 8 + "\033[01;32m^\033[m"])

    def test_standard_input_has_its_lines(self):
        completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "-"], cwd=self.directory,
                                   input=b"1000001 7.5\n1000002 x\n", capture_output=True, timeout=60)
        self.assertEqual(completed.stdout.decode(), platform_text(
            "-:2:9: error: score \"x\" is not a number\n    2 | 1000002 x\n      |         ^\n" + empty_list("-", 1)))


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

    def test_output_to_standard_output(self):
        # The report of the fixed list goes to standard error; nothing named "-" is made, nothing read from stdin.
        self.write("list.dat", EXPORT)
        run = self.run_gradecheck("--no-source", "--fix", "-o", "-", "list.dat")
        self.assertEqual(run.stdout.encode("utf-8", "surrogateescape"), FIXED_EXPORT)
        self.assertEqual(run.stderr, platform_text(
            "list.dat: wrote standard output: byte order mark removed, header row removed, separators made blanks "
            "on 5 lines, quotes removed around 1 field, 3 decimal commas made points\n" + STILL_TO_FIX.format(name="-")))
        self.assertEqual(run.status, 1)
        self.assertEqual(os.listdir(self.directory), ["list.dat"])
        completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "--json", "--fix", "-o-", "-"],
                                   cwd=self.directory, input=EXPORT, capture_output=True, timeout=60)
        self.assertEqual(completed.stdout, FIXED_EXPORT)
        document = json.loads(completed.stderr)
        jsonschema.validate(document, SCHEMA)
        self.assertEqual([p["code"] for p in document["files"][0]["problems"]], ["out-of-range", "missing-score"])

    def test_a_link_named_to_be_written_keeps_linking(self):
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs symbolic links")
        os.mkdir(self.path("lists"))
        self.write("lists/list.dat", EXPORT)
        os.symlink("lists/list.dat", self.path("link.dat"))
        os.symlink("lists/out.dat", self.path("out.dat"))
        for args in (("--in-place", "link.dat"), ("-o", "out.dat", "lists/list.dat")):
            with self.subTest(args=args):
                self.assertEqual(self.run_gradecheck("--fix", *args).status, 1)
        self.assertEqual([os.readlink(self.path(name)) for name in ("link.dat", "out.dat")],
                         ["lists/list.dat", "lists/out.dat"])
        self.assertEqual((self.read("lists/list.dat"), self.read("lists/out.dat")), (FIXED_EXPORT, FIXED_EXPORT))
        self.assertEqual(sorted(os.listdir(self.directory)), ["link.dat", "lists", "out.dat"])
        self.assertEqual(sorted(os.listdir(self.path("lists"))), ["list.dat", "out.dat"])

    def test_a_relative_link_in_another_folder_is_fixed_in_place_where_it_points(self):
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs symbolic links")
        os.mkdir(self.path("lists"))
        os.mkdir(self.path("links"))
        self.write("lists/list.dat", EXPORT)
        os.symlink("../lists/list.dat", self.path("links/list.dat"))  # relative to its own folder
        self.assertEqual(self.run_gradecheck("--fix", "--in-place", "links/list.dat").status, 1)
        self.assertEqual((os.readlink(self.path("links/list.dat")), self.read("lists/list.dat")),
                         ("../lists/list.dat", FIXED_EXPORT))
        self.assertEqual((os.listdir(self.path("links")), os.listdir(self.path("lists"))), (["list.dat"], ["list.dat"]))

    def test_a_second_fix_in_place_leaves_the_file_as_it_was(self):
        self.write("list.dat", EXPORT)
        first = self.run_gradecheck("--no-source", "--fix", "--in-place", "list.dat")
        self.assertTrue(first.stdout.startswith("list.dat: wrote list.dat: byte order mark removed"), first.stdout)
        second = self.run_gradecheck("--no-source", "--fix", "--in-place", "list.dat")
        self.assertTrue(second.stdout.startswith(platform_text(
            "list.dat: nothing has one certain fix; left as it was\n")), second.stdout)
        self.assertEqual(self.read("list.dat"), FIXED_EXPORT)

    def test_in_place_on_a_directory_cannot_open_it(self):
        os.mkdir(self.path("folder"))
        for args in ((), ("--in-place",)):
            with self.subTest(args=args):
                run = self.run_gradecheck("--no-source", "--fix", *args, "folder")
                self.assertEqual((run.stdout, run.status), (platform_text(
                    "folder: error: cannot open: it is a directory\n" + empty_list("folder", 1)), 1))
        self.assertEqual(os.listdir(self.directory), ["folder"])

    def test_a_read_only_working_directory_is_named_as_dot(self):
        if SETTINGS.target != "posix" or os.name != "posix" or os.getuid() != 0:
            self.skipTest("needs to run as another user, as root can")
        self.write("list.dat", EXPORT)
        os.chmod(self.directory, 0o755)
        os.chmod(self.path("list.dat"), 0o644)
        for args, target in (((), "list.dat.fixed"), (("--in-place",), "list.dat")):
            with self.subTest(args=args):
                completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "--no-source", "--fix", *args,
                                            "list.dat"], cwd=self.directory, capture_output=True, text=True,
                                           timeout=60, user=65534, group=65534)
                self.assertEqual((completed.stdout, completed.returncode), (
                    f"list.dat: error: cannot write {target}: cannot create a temporary file in its directory, "
                    "\".\": permission denied\nlist.dat: 1 error, 0 warnings; no fixed list to check\n", 2))
        self.assertEqual(os.listdir(self.directory), ["list.dat"])

    def test_removed_header_rows_are_counted_and_a_mistyped_record_is_kept(self):
        self.write("title.dat", "Student;Score\nNaam;Cijfer\n1034512;6,5\n")
        self.write("typo.dat", "O034512;zes\n1045877;7,5\n")
        run = self.run_gradecheck("--no-source", "--fix", "title.dat", "typo.dat")
        self.assertTrue(run.stdout.startswith(platform_text(
            "title.dat: wrote title.dat.fixed: 2 header rows removed, separators made blanks on 1 line, ")))
        self.assertEqual(self.read("typo.dat.fixed"), b"O034512 zes\n1045877 7.5\n")
        self.assertIn(platform_text('typo.dat.fixed:1:1: error: student ID number "O034512" is not a whole number\n'),
                      run.stdout)

    def test_in_place_on_a_file_with_other_names_says_they_keep_the_old_list(self):
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs hard links")
        self.write("list.dat", EXPORT)
        os.link(self.path("list.dat"), self.path("other.dat"))
        self.write("good.dat", "1000001;7.5\n")
        os.link(self.path("good.dat"), self.path("good-too.dat"))
        run = self.run_gradecheck("--no-source", "--fix", "--in-place", "list.dat")
        self.assertEqual(run.stdout.splitlines(True)[1],
                         "list.dat: warning: it had 2 hard links; its other names keep the old list\n")
        self.assertEqual((self.read("list.dat"), self.read("other.dat")), (FIXED_EXPORT, EXPORT))
        run = self.run_gradecheck("--no-source", "--fix", "--in-place", "list.dat")
        self.assertNotIn("hard links", run.stdout)  # untouched, and no longer linked
        # A warning like any other: counted, taken as an error when asked, and in the JSON under its code.
        run = self.run_gradecheck("--json", "--warnings-as-errors", "--fix", "--in-place", "good.dat")
        report = self.document(run)["files"][0]
        self.assertEqual([(p["code"], p["severity"], p["line"]) for p in report["problems"]],
                         [("hard-links", "warning", None)])
        self.assertEqual((report["warnings"], run.status), (1, 1))
        self.assertEqual((self.read("good.dat"), self.read("good-too.dat")), (b"1000001 7.5\n", b"1000001;7.5\n"))

    def test_nothing_to_fix_gives_the_same_bytes(self):
        for name, text in [("a good list", GOOD.replace("\n", "\r\n")), ("faults that need a guess",
                           "1000001 7.5\n1000002\n999999 6\n1000004 55\n1000004 8\n1000006 10,5\n")]:
            with self.subTest(name):
                self.write("list.dat", text)
                run = self.run_gradecheck("--no-source", "--fix", "list.dat")
                self.assertEqual(self.read("list.dat.fixed"), self.read("list.dat"))
                self.assertTrue(run.stdout.startswith(platform_text(
                    "list.dat: wrote list.dat.fixed: nothing has one certain fix; the same bytes\n")))

    def test_in_place_with_nothing_to_fix_leaves_the_file_untouched(self):
        self.write("good.dat", GOOD)
        os.utime(self.path("good.dat"), ns=(1_000_000_000_000_000_000, 1_000_000_000_000_000_000))
        before = os.stat(self.path("good.dat"))
        run = self.run_gradecheck("--no-source", "--fix", "--in-place", "good.dat")
        after = os.stat(self.path("good.dat"))
        self.assertEqual(run.stdout, platform_text("good.dat: nothing has one certain fix; left as it was\n"
                                                   + GOOD_SUMMARY))
        self.assertEqual((after.st_ino, after.st_mtime_ns), (before.st_ino, before.st_mtime_ns))
        self.assertEqual(os.listdir(self.directory), ["good.dat"])

    def test_the_input_is_replaced_only_when_asked(self):
        self.write("list.dat", EXPORT)
        run = self.run_gradecheck("--fix", "-o", "./list.dat", "list.dat")
        self.assertEqual(run.status, 2)
        self.assertEqual(run.stdout, platform_text(
            "list.dat: error: cannot write ./list.dat: it is the file to fix; --in-place replaces it\n"
            "list.dat: 1 error, 0 warnings; no fixed list to check\n"))
        self.assertEqual(self.read("list.dat"), EXPORT)

    def test_files_that_cannot_be_fixed_are_reported_among_the_others(self):
        # Each with its reason where a check gives it, counted in the totals; status 2 only for output not written.
        self.write("list.dat", EXPORT)
        self.write("good.dat", GOOD)
        os.mkdir(self.path("folder"))
        run = self.run_gradecheck("--no-source", "--fix", "folder", "good.dat", "missing.dat", "list.dat")
        self.assertEqual(run.stdout, platform_text(
            "folder: error: cannot open: it is a directory\n" + empty_list("folder", 1) + "\n"
            "good.dat: wrote good.dat.fixed: nothing has one certain fix; the same bytes\n"
            + GOOD_SUMMARY.replace("good.dat", "good.dat.fixed") + "\n"
            "missing.dat: error: cannot open: no such file\n" + empty_list("missing.dat", 1) + "\n"
            "list.dat: wrote list.dat.fixed: byte order mark removed, header row removed, separators made blanks "
            "on 5 lines, quotes removed around 1 field, 3 decimal commas made points\n"
            + STILL_TO_FIX.format(name="list.dat.fixed") + "\n"
            "4 files, 4 errors, 0 warnings\n"))
        self.assertEqual((run.stderr, run.status), ("", 1))
        run = self.run_gradecheck("--json", "--fix", "-o", "nowhere/out.dat", "list.dat")
        self.assertEqual(run.status, 2)
        self.assertEqual(self.document(run)["files"][0]["problems"][0]["message"],
                         "cannot write nowhere/out.dat: cannot create a temporary file in its directory, "
                         "\"nowhere\": no such directory")

    def test_a_directory_that_takes_no_new_file_is_named(self):
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs POSIX permissions")
        os.mkdir(self.path("locked"))
        self.write("locked/list.dat", EXPORT)
        os.chmod(self.path("locked/list.dat"), 0o666)
        os.chmod(self.path("locked"), 0o555)
        os.chmod(self.directory, 0o755)
        # Root writes anywhere: the program runs as nobody then.
        as_nobody = {"user": 65534, "group": 65534} if os.getuid() == 0 else {}
        completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "--fix", "--in-place", "locked/list.dat"],
                                   cwd=self.directory, stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                                   **as_nobody)
        self.assertEqual(completed.stdout.decode(), "locked/list.dat: error: cannot write locked/list.dat: cannot "
                         "create a temporary file in its directory, \"locked\": permission denied\n"
                         "locked/list.dat: 1 error, 0 warnings; no fixed list to check\n")
        self.assertEqual(self.read("locked/list.dat"), EXPORT)

    def test_a_node_that_is_no_regular_file_is_written_into_or_refused(self):
        # A rename over a FIFO or a device would replace the node with a regular file.
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs FIFOs")
        import threading
        self.write("list.dat", EXPORT)
        os.mkfifo(self.path("fifo"))
        received = []
        reader = threading.Thread(target=lambda: received.append(open(self.path("fifo"), "rb").read()),
                                  daemon=True)
        reader.start()
        run = self.run_gradecheck("--no-source", "--fix", "-o", "fifo", "list.dat")
        reader.join(20)
        self.assertEqual(received, [FIXED_EXPORT])
        self.assertTrue(run.stdout.startswith(platform_text("list.dat: wrote fifo: byte order mark removed, ")))
        self.assertTrue(run.stdout.endswith(platform_text(STILL_TO_FIX.format(name="fifo"))))
        os.mkfifo(self.path("list.dat.fixed"))
        for args, message in [
                (("--in-place", "fifo"), "fifo: error: cannot write fifo: it is not a regular file; --in-place "
                                         "replaces only those, -o OUT writes elsewhere\n"),
                (("list.dat",), "list.dat: error: cannot write list.dat.fixed: it exists and is not a regular file; "
                                "-o OUT names where to write\n")]:
            with self.subTest(args=args):
                run = self.run_gradecheck("--fix", *args)
                self.assertEqual((run.stdout.splitlines(True)[0], run.status), (message, 2))
        self.assertTrue(all(stat.S_ISFIFO(os.stat(self.path(name)).st_mode) for name in ("fifo", "list.dat.fixed")))
        try:
            os.mknod(self.path("full"), 0o666 | stat.S_IFCHR, os.makedev(1, 7))  # as /dev/full: writes find no space
        except PermissionError:
            return  # devices are made by root alone, and not in every container
        run = self.run_gradecheck("--fix", "-o", "full", "list.dat")
        self.assertEqual((run.stdout, run.status), (
            "list.dat: error: cannot write full: the disk is full\n"
            "list.dat: 1 error, 0 warnings; no fixed list to check\n", 2))
        self.assertTrue(stat.S_ISCHR(os.stat(self.path("full")).st_mode))

    def test_json_of_the_fixed_list(self):
        self.write("list.dat", EXPORT)
        report = self.document(self.run_gradecheck("--json", "--fix", "list.dat"))["files"][0]
        self.assertEqual(report["file"], "list.dat.fixed")
        self.assertEqual([p["code"] for p in report["problems"]], ["out-of-range", "missing-score"])

    def test_an_interrupted_in_place_fix_leaves_the_old_file_whole_and_nothing_beside_it(self):
        if SETTINGS.target != "posix" or SETTINGS.emulator or os.name != "posix":
            self.skipTest("needs to kill the program itself while it writes")
        import signal
        import time
        text = b"Student;Score\n" + b"".join(b"%d;%d,5\n" % (1000000 + i, i % 9 + 1) for i in range(3000000))
        self.write("list.dat", text)
        listed = os.stat(self.path("list.dat"))
        process = subprocess.Popen([SETTINGS.program, "--fix", "--in-place", "list.dat"], cwd=self.directory,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def written():
            # The new file's size: a file without a name is seen through the program's descriptors.
            sizes = []
            for folder, names in [(self.directory, os.listdir(self.directory)),
                                  (f"/proc/{process.pid}/fd", os.listdir(f"/proc/{process.pid}/fd"))]:
                for name in names:
                    try:
                        info = os.stat(os.path.join(folder, name))
                    except OSError:
                        continue  # gone meanwhile
                    if stat.S_ISREG(info.st_mode) and info.st_dev == listed.st_dev and info.st_ino != listed.st_ino:
                        sizes.append(info.st_size)
            return max(sizes, default=0)

        killed = False
        deadline = time.monotonic() + 60
        while process.poll() is None and time.monotonic() < deadline:
            try:
                if written() > 0:
                    process.send_signal(signal.SIGKILL)
                    killed = True
                    break
            except FileNotFoundError:
                break  # the program ended
            time.sleep(0.001)
        if not killed:
            process.kill()
        process.wait()
        self.assertTrue(killed, "the fix ended before it could be interrupted")
        self.assertEqual(os.listdir(self.directory), ["list.dat"])
        self.assertEqual(self.read("list.dat"), text)

    def test_a_later_fix_removes_the_stale_temporary_files_of_killed_runs_only(self):
        # Where a file cannot be made without a name, a killed run leaves ".NAME.gradecheck-XXXXXX": the next run
        # in the folder removes those that are its user's and that no run holds, once old. (name, old, kept)
        posix = SETTINGS.target == "posix" and os.name == "posix"
        cases = [
            (".list.dat.gradecheck-a1B2c3", True, False),
            (".other.dat.gradecheck-Zz9999", True, False),  # another list's, in the same folder
            (".list.dat.gradecheck-young1", False, True),  # may be a run's that has not begun to write
            (".list.dat.XXXXXX", True, True),  # no name of gradecheck's
            (".list.dat.gradecheck-abcde", True, True),
            (".list.dat.gradecheck-abc-ef", True, True),
            ("list.dat.gradecheck-a1B2c3", True, True),
        ]
        for name, old, _ in cases:
            self.write(name, "1000001 7.5\n")
            if old:
                os.utime(self.path(name), (1_000_000_000, 1_000_000_000))
        os.mkdir(self.path(".folder.gradecheck-abcdef"))
        os.utime(self.path(".folder.gradecheck-abcdef"), (1_000_000_000, 1_000_000_000))
        kept = sorted([name for name, _, keep in cases if keep] + [".folder.gradecheck-abcdef", "list.dat"])
        held = None
        if posix:
            import fcntl
            # A run that writes it holds a lock on it, which the system drops when the run dies.
            self.write(".list.dat.gradecheck-held00", "1000001 7.5\n")
            os.utime(self.path(".list.dat.gradecheck-held00"), (1_000_000_000, 1_000_000_000))
            held = open(self.path(".list.dat.gradecheck-held00"), "rb")
            fcntl.flock(held, fcntl.LOCK_EX)
            self.write(".list.dat.gradecheck-links0", "1000001 7.5\n")
            os.link(self.path(".list.dat.gradecheck-links0"), self.path("link.dat"))
            os.utime(self.path(".list.dat.gradecheck-links0"), (1_000_000_000, 1_000_000_000))
            kept += [".list.dat.gradecheck-held00", ".list.dat.gradecheck-links0", "link.dat"]
            if os.getuid() == 0:
                self.write(".list.dat.gradecheck-others", "1000001 7.5\n")
                os.chown(self.path(".list.dat.gradecheck-others"), 65534, 65534)
                os.utime(self.path(".list.dat.gradecheck-others"), (1_000_000_000, 1_000_000_000))
                kept.append(".list.dat.gradecheck-others")
        self.write("list.dat", EXPORT)
        try:
            self.assertEqual(self.run_gradecheck("--fix", "--in-place", "list.dat").status, 1)
        finally:
            if held:
                held.close()
        self.assertEqual(sorted(os.listdir(self.directory)), sorted(kept))
        self.assertEqual(self.read("list.dat"), FIXED_EXPORT)

    def test_output_into_an_open_stream_goes_where_it_goes_and_is_never_renamed_over(self):
        # /dev/stdout, /dev/fd/N and the name of the file that standard output is open on name what the shell
        # opened: written into, appended where it appends; the report goes to the other stream.
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs /dev/stdout and /dev/fd")
        self.write("list.dat", EXPORT)
        wrote = "list.dat: wrote {}: byte order mark removed, header row removed, separators made blanks "
        cases = [  # (label, -o, how the log is opened, the log as the descriptor, what the log then holds)
            ("/dev/stdout, appending", "/dev/stdout", "ab", 1, b"earlier\n" + FIXED_EXPORT),
            ("/dev/stdout, writing", "/dev/stdout", "wb", 1, FIXED_EXPORT),
            ("the log by its name", "log.txt", "ab", 1, b"earlier\n" + FIXED_EXPORT),
            ("/dev/fd/N, appending", "/dev/fd/{}", "ab", None, b"earlier\n" + FIXED_EXPORT),
            ("/proc/self/fd/N, appending", "/proc/self/fd/{}", "ab", None, b"earlier\n" + FIXED_EXPORT),
        ]
        for label, output, mode, descriptor, logged in cases:
            with self.subTest(label):
                self.write("log.txt", "earlier\n")
                inode = os.stat(self.path("log.txt")).st_ino
                with open(self.path("log.txt"), mode) as log:
                    output = output.format(log.fileno())
                    completed = subprocess.run(
                        [*SETTINGS.emulator, SETTINGS.program, "--no-source", "--fix", "-o", output, "list.dat"],
                        cwd=self.directory, stdin=subprocess.DEVNULL, timeout=60, pass_fds=(log.fileno(),),
                        stdout=log if descriptor == 1 else subprocess.PIPE, stderr=subprocess.PIPE)
                reports = (completed.stderr if descriptor == 1 else completed.stdout).decode()
                self.assertEqual(self.read("log.txt"), logged)
                self.assertEqual(os.stat(self.path("log.txt")).st_ino, inode)
                self.assertTrue(reports.startswith(wrote.format(output)), reports)
                self.assertTrue(reports.endswith(STILL_TO_FIX.format(name=output)), reports)
                self.assertEqual(sorted(os.listdir(self.directory)), ["list.dat", "log.txt"])

    def test_in_place_keeps_the_owner_and_group_or_says_it_could_not(self):
        if SETTINGS.target != "posix" or os.name != "posix" or os.getuid() != 0:
            self.skipTest("needs root, to give files to other users (CI runs as root)")
        self.write("list.dat", EXPORT)
        os.chown(self.path("list.dat"), 1234, 5678)
        os.chmod(self.path("list.dat"), 0o640)
        run = self.run_gradecheck("--fix", "--in-place", "list.dat")
        self.assertEqual((run.status, self.read("list.dat")), (1, FIXED_EXPORT))
        self.assertNotIn(": warning:", run.stdout)
        info = os.stat(self.path("list.dat"))
        self.assertEqual((info.st_uid, info.st_gid, info.st_mode & 0o7777), (1234, 5678, 0o640))
        # A user gives no file away: the fixed list is its own, and a warning says so.
        self.write("list.dat", EXPORT)
        os.chmod(self.path("list.dat"), 0o666)
        os.chmod(self.directory, 0o777)
        completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "--fix", "--in-place", "list.dat"],
                                   cwd=self.directory, stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                                   user=65534, group=65534, extra_groups=[])
        self.assertEqual(completed.stdout.decode().splitlines(True)[1],
                         "list.dat: warning: its owner and group, 1234:5678, could not be kept (permission denied); "
                         "the fixed list has 65534:65534\n")
        info = os.stat(self.path("list.dat"))
        self.assertEqual((info.st_uid, info.st_gid, info.st_mode & 0o7777), (65534, 65534, 0o666))
        self.assertEqual(self.read("list.dat"), FIXED_EXPORT)

    def test_a_directory_to_write_is_named(self):
        self.write("list.dat", EXPORT)
        os.mkdir(self.path("folder"))
        os.mkdir(self.path("list.dat.fixed"))
        for args, target in [(("-o", "folder/"), "folder/"), (("-o", "folder"), "folder"), (("-o", "."), "."),
                             ((), "list.dat.fixed")]:
            with self.subTest(args=args):
                run = self.run_gradecheck("--fix", *args, "list.dat")
                self.assertEqual((run.stdout, run.status), (platform_text(
                    f"list.dat: error: cannot write {target}: it is a directory\n"
                    "list.dat: 1 error, 0 warnings; no fixed list to check\n"), 2))
        self.assertEqual(sorted(os.listdir(self.directory)), ["folder", "list.dat", "list.dat.fixed"])
        self.assertEqual(os.listdir(self.path("folder")), [])


# What --fix changes in EXPORT, in the JSON's words.
EXPORT_CHANGES = [{"code": "byte-order-mark", "count": 1}, {"code": "header-row", "count": 1},
                  {"code": "separator", "count": 5}, {"code": "quoted-field", "count": 1},
                  {"code": "decimal-comma", "count": 3}]


class FixJson(GradecheckCase):
    """--json --fix: each fixed list's entry names the file it was fixed from and what was changed."""

    def test_each_kind_of_change_is_counted_under_its_code(self):
        cases = [
            ("an export with several kinds", EXPORT, EXPORT_CHANGES),
            ("a byte order mark", b"\xef\xbb\xbf1000001 7.5\n", [{"code": "byte-order-mark", "count": 1}]),
            ("Excel's separator line", "sep=;\n1000001;7.5\n",
             [{"code": "separator-line", "count": 1}, {"code": "separator", "count": 1}]),
            ("a header row", "Student Score\n1000001 7.5\n", [{"code": "header-row", "count": 1}]),
            ("a title of two lines, counted by line", "Student;Score\nNaam;Cijfer\n1000001;7.5\n",
             [{"code": "header-row", "count": 2}, {"code": "separator", "count": 1}]),
            ("separators, counted by line", "1000001;7.5\n1000002;8\n1000003;9\n",
             [{"code": "separator", "count": 3}]),
            ("quotes, counted by field", '"1000001" "7.5"\n', [{"code": "quoted-field", "count": 2}]),
            ("a no-break space", b"1000001\xc2\xa07.5\n", [{"code": "non-ascii-blank", "count": 1}]),
            ("decimal commas", "1000001 7,5\n1000002 8,25\n", [{"code": "decimal-comma", "count": 2}]),
            ("empty cells, counted by cell", "1000001;;7.5\n1000002;;;8\n",
             [{"code": "separator", "count": 2}, {"code": "empty-cell", "count": 3}]),
            ("nothing to fix", GOOD, []),
            ("faults that need a guess", "1000001 7.5\n1000002\n999999 6\n1000004 55\n1000004 8\n1000006 10,5\n",
             []),
        ]
        names = [f"case{i + 1}.dat" for i in range(len(cases))]
        for name, (_, text, _) in zip(names, cases):
            self.write(name, text)
        entries = self.document(self.run_gradecheck("--json", "--fix", *names))["files"]
        self.assertEqual(len(entries), len(cases))
        for name, (label, _, changes), entry in zip(names, cases, entries):
            with self.subTest(label):
                self.assertEqual((entry["file"], entry["fixed_from"], entry["changes"]),
                                 (name + ".fixed", name, changes))

    def test_the_entry_names_the_files_read_and_written(self):
        # (label, arguments, standard input, the fixed list's name, the name fixed from, changes); with the fixed
        # list on standard output ("-"), the document is on standard error.
        cases = [
            ("-o OUT", ("-o", "out.dat", "list.dat"), None, "out.dat", "list.dat", EXPORT_CHANGES),
            ("--in-place", ("--in-place", "list.dat"), None, "list.dat", "list.dat", EXPORT_CHANGES),
            ("--in-place, nothing to fix", ("--in-place", "good.dat"), None, "good.dat", "good.dat", []),
            ("-o -", ("-o", "-", "list.dat"), None, "-", "list.dat", EXPORT_CHANGES),
            ("-o - from standard input", ("-o-", "-"), EXPORT, "-", "-", EXPORT_CHANGES),
        ]
        for label, args, stdin, file, fixed_from, changes in cases:
            with self.subTest(label):
                self.write("list.dat", EXPORT)
                self.write("good.dat", GOOD)
                completed = subprocess.run([*SETTINGS.emulator, SETTINGS.program, "--json", "--fix", *args],
                                           cwd=self.directory, input=stdin or b"", capture_output=True, timeout=60)
                to_output = file == "-"
                document = json.loads(completed.stderr if to_output else completed.stdout)
                jsonschema.validate(document, SCHEMA)
                entry = document["files"][0]
                self.assertEqual((entry["file"], entry["fixed_from"], entry["changes"]), (file, fixed_from, changes))
                self.assertEqual([p["code"] for p in entry["problems"]],
                                 [] if changes == [] else ["out-of-range", "missing-score"])
                self.assertEqual(completed.stdout if to_output else self.read(file),
                                 FIXED_EXPORT if changes else GOOD.encode())

    def test_no_fix_and_a_failed_fix_name_none(self):
        self.write("list.dat", EXPORT)
        os.mkdir(self.path("folder"))
        runs = [self.run_gradecheck("--json", "list.dat"),
                self.run_gradecheck("--json", "--fix", "missing.dat", "folder"),
                self.run_gradecheck("--json", "--fix", "-o", "nowhere/out.dat", "list.dat")]
        for run, codes in zip(runs, [None, ["cannot-open", "cannot-open"], ["cannot-write"]]):
            for entry in self.document(run)["files"]:
                self.assertNotIn("fixed_from", entry)
                self.assertNotIn("changes", entry)
                if codes:
                    self.assertIn(entry["problems"][0]["code"], codes)

class Readme(GradecheckCase):
    ARGS = ()
    # Each document's section of examples, and how many runs it shows.
    EXAMPLES = [("README.md", "## Checking a list\n", 2), (os.path.join("docs", "gradecheck.md"), "## An example\n", 3)]

    def test_the_documents_examples_run_as_shown(self):
        os.mkdir(self.path("examples"))
        for name in ("export.csv", "fixed.dat"):
            shutil.copy(os.path.join(ROOT, "examples", name), self.path("examples"))
        for document, heading, count in self.EXAMPLES:
            with open(os.path.join(ROOT, document), encoding="utf-8") as file:
                section = file.read().split(heading)[1].split("\n## ")[0]
            blocks = re.findall(r"```\n(.*?)```", section, re.DOTALL)
            runs = [run for block in blocks for run in re.split(r"^(?=\$ )", block, flags=re.MULTILINE) if run]
            self.assertEqual(len(runs), count, document)
            for shown in runs:
                command, expected = shown.split("\n", 1)
                with self.subTest(document=document, command=command):
                    run = self.run_gradecheck(*command.split()[2:])
                    self.assertEqual(run.stdout.replace("\r\n", "\n"), expected)


if __name__ == "__main__":
    main()
