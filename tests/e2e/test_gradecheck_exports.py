"""End-to-end tests of gradecheck on real spreadsheet exports: the files in exports/, written by LibreOffice Calc
from workbooks as teachers keep them (exports/make_exports.py), each with the records it is meant to hold in
exports/expected.json.

On each export: the first problem names the cause; --fix gives exactly the intended records where each fault
has one certain correction, keeps what needs a person (a missing score, a 55, a duplicate, a choice of score
columns), alters no value; and the fixed list's report holds only what was left for hand. With several
columns that could hold the score, --columns picks two and --fix keeps those.

Run as e2e_support describes, with --program the built gradecheck.
"""

import json
import os
import re
import shutil
import unittest

from e2e_support import main
from gradecheck_support import GradecheckCase

EXPORTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "exports")
with open(os.path.join(EXPORTS, "expected.json"), encoding="utf-8") as manifest_file:
    MANIFEST = json.load(manifest_file)["exports"]

# The exports that today's gradecheck does not yet read as the tables they are. Each is still checked: one that
# starts to pass fails the test, so that it is taken off this list. Taken off, an export's failure lists all that
# it still gets wrong.
KNOWN_FAILURES = {
    "administratie-nl-semicolon.csv",
    "administratie-nl-semicolon-quoteall.csv",
    "administratie-nl-semicolon-raw.csv",
    "administratie-en-comma.csv",
    "administratie-en-comma-quoteall.csv",
    "administratie-en-comma-raw.csv",
    "administratie-nl-tab.csv",
    "administratie-en-space.csv",
    "administratie-nl-semicolon-1252.csv",
    "administratie-nl-tab-utf16.csv",
    "namen-nl-semicolon.csv",
    "namen-nl-semicolon-noquote.csv",
    "namen-en-comma.csv",
    "namen-en-comma-quoteall.csv",
    "namen-nl-tab-noquote.csv",
    "namen-en-tab-utf16.csv",
    "namen-nl-semicolon-utf16-raw.csv",
    "titel-nl-tab.csv",
    "titel-nl-semicolon.csv",
    "titel-en-comma.csv",
    "titel-en-comma-quoteall.csv",
    "toetsen-nl-semicolon.csv",
    "toetsen-en-comma.csv",
    "toetsen-nl-tab.csv",
    "fouten-en-comma.csv",
    "english-en-comma.csv",
    "francais-nl-semicolon-1252.csv",
    "groot-nl-tab.csv",
    "foto.csv",
    "werkboek.csv",
}

# A field that a list file holds as a number: what --fix may keep, never alter.
NUMBER = re.compile(rb"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")


def record_lines(data):
    """The fixed list as the module reads it, a line at a time (the fix keeps a row a line): each non-empty line's
    fields, split at ASCII white space. A record is [ID, SCORE]; a line holding a student ID number alone is
    [ID]."""
    return [[field.decode("utf-8") for field in line.split()] for line in data.split(b"\n") if line.split()]


def expected_lines(records):
    return [[number] if score is None else [number, score] for number, score in records]


def codes(report):
    return [problem["code"] for problem in report["problems"]]


class Runs:
    """The reports of one pass over the exports: each file's check, its fix's and its fixed list's, by name."""

    def __init__(self):
        self.check, self.fix, self.recheck = {}, {}, {}
        self.fixed = {}  # the fixed list's bytes, where one was written
        self.failed = {}  # why a run gave no report for a file


class Exports(GradecheckCase):
    def run_json(self, names, *args):
        """One run over several files (a run is slow under an emulator): each file's report by its name, or the
        reason the run gave none."""
        if not names:
            return {}, None
        run = self.run_gradecheck("--json", *args, *names)
        try:
            entries = self.document(run)["files"]
        except Exception as error:  # a usage error, a crash, a document out of its schema
            return {}, f"{' '.join(args)}: status {run.status}, {type(error).__name__}: {run.stderr or error}"
        return dict(zip(names, entries)), None

    def run_fix(self, names, *args):
        """--fix on the files, then a fresh check of each fixed list."""
        runs = Runs()
        runs.fix, fix_failure = self.run_json(names, "--fix", *args)
        written = []
        for name in names:
            if os.path.exists(self.path(name + ".fixed")):
                runs.fixed[name] = self.read(name + ".fixed")
                written.append(name)
        recheck, recheck_failure = self.run_json([name + ".fixed" for name in written])
        runs.recheck = {name: recheck.get(name + ".fixed") for name in written}
        for name in names:
            failure = fix_failure or (name in written and recheck_failure)
            if failure:
                runs.failed[name] = failure
        return runs

    def faults(self, entry, runs, chosen):
        """What gradecheck got wrong on one export, in words; none when it did all it should."""
        name = entry["file"]
        if name in runs.failed:
            return [runs.failed[name]]
        faults = []
        check = runs.check[name]
        if codes(check)[:1] != [entry["cause"]]:
            faults.append(f"first problem {codes(check)[:1]}, not {entry['cause']}")
        unnamed = set(entry["left"] + entry["named"]) - set(codes(check))
        if unnamed:
            faults.append(f"{sorted(unnamed)} not named")
        if "problems" in entry and sorted(codes(check)) != sorted(entry["problems"]):
            faults.append(f"problems {codes(check)}, not {entry['problems']}")
        for code, repeats in entry.get("folded", {}).items():
            folded = [problem["repeats"] for problem in check["problems"] if problem["code"] == code]
            if folded != [repeats]:
                faults.append(f"{code} named {len(folded)} times (repeats {folded}), not once with {repeats}")
        if entry["records"] is None:
            return faults + self.no_list_faults(check, runs.fix[name], name in runs.fixed)
        if entry["columns"]:
            # No guess: what it may keep is the file's own numbers, and the choice is left for hand.
            faults += self.unaltered_faults(runs.fixed.get(name), entry["numbers"])
            faults += self.report_faults(runs, name, ["score-columns"], subset=True)
            runs = chosen
            if name in runs.failed:
                return faults + [runs.failed[name]]
        faults += self.record_faults(runs.fixed.get(name), entry["records"])
        faults += self.report_faults(runs, name, entry["left"])
        faults += self.hand_faults(runs.fixed.get(name), runs.recheck.get(name), entry["hand"])
        report = runs.recheck.get(name)
        if report and report["errors"] == 0 and report["grades"] != min(len(entry["records"]), 1000):
            faults.append(f"the module reads {report['grades']} grades of the fixed list")
        return faults

    @staticmethod
    def no_list_faults(check, fix, written):
        faults = [] if len(check["problems"]) == 1 else [f"{len(check['problems'])} problems, not 1"]
        if written or "fixed_from" in fix:
            faults.append("a fixed list was written")
        return faults

    @staticmethod
    def record_faults(data, records):
        if data is None:
            return ["no fixed list"]
        try:
            lines = record_lines(data)
        except UnicodeDecodeError:
            return ["the fixed list is not UTF-8"]
        wanted = expected_lines(records)
        if lines == wanted:
            return []
        lost = [line for line in wanted if line not in lines]
        other = [line for line in lines if line not in wanted]
        return [f"the fixed list's records differ: lost {lost[:3]}, altered or invented {other[:3]}"]

    @staticmethod
    def hand_faults(data, report, hand):
        """Each record that needs a person is named where the fixed list holds it."""
        if data is None or report is None:
            return []
        lines = data.split(b"\n")
        named = {(problem["code"], (lines[problem["line"] - 1].split() or [b""])[0].decode("utf-8", "replace"))
                 for problem in report["problems"] if problem["line"] and problem["line"] <= len(lines)}
        return [f"{wanted['code']} not named on {wanted['id']}'s line" for wanted in hand
                if (wanted["code"], wanted["id"]) not in named]

    @staticmethod
    def unaltered_faults(data, numbers):
        if data is None:
            return ["no fixed list"]
        altered = [field for field in data.split() if NUMBER.fullmatch(field) and field.decode() not in numbers]
        return [f"numbers not in the export: {altered[:3]}"] if altered else []

    @staticmethod
    def report_faults(runs, name, left, subset=False):
        """The fix's report and a fresh check of the fixed list each name what was left for hand: exactly that,
        or at least that (`subset`)."""
        faults = []
        for label, report in (("the fix's report", runs.fix[name]), ("the fixed list's check", runs.recheck.get(name))):
            found = None if report is None else set(codes(report))
            if found is None or not (found == set(left) or (subset and set(left) <= found)):
                faults.append(f"{label}: left {found and sorted(found)}, not {sorted(left)}")
        return faults

    def test_the_manifest_names_each_committed_export(self):
        names = [entry["file"] for entry in MANIFEST]
        self.assertEqual(sorted(names), sorted(name for name in os.listdir(EXPORTS) if name.endswith(".csv")))
        self.assertLessEqual(KNOWN_FAILURES, set(names))

    def test_each_export_is_read_fixed_and_left_for_hand_as_intended(self):
        names = [entry["file"] for entry in MANIFEST]
        for name in names:
            shutil.copy(os.path.join(EXPORTS, name), self.path(name))
        runs = self.run_fix(names)
        runs.check, check_failure = self.run_json(names)
        if check_failure:
            runs.failed = dict.fromkeys(names, check_failure)
        # With several columns that could hold the score, once more as chosen, in a folder of its own.
        chosen = Runs()
        for columns in sorted({entry["columns"] for entry in MANIFEST if entry["columns"]}):
            group = [os.path.join(columns.replace(",", "-"), entry["file"]) for entry in MANIFEST
                     if entry["columns"] == columns]
            os.mkdir(self.path(os.path.dirname(group[0])))
            for path in group:
                shutil.copy(os.path.join(EXPORTS, os.path.basename(path)), self.path(path))
            group_runs = self.run_fix(group, "--columns", columns)
            for attribute in ("fix", "recheck", "fixed", "failed"):
                getattr(chosen, attribute).update(
                    {os.path.basename(path): value for path, value in getattr(group_runs, attribute).items()})
        for entry in MANIFEST:
            name = entry["file"]
            faults = self.faults(entry, runs, chosen)
            with self.subTest(name):
                if name in KNOWN_FAILURES:
                    self.assertTrue(faults, "passes now: take it off KNOWN_FAILURES")
                else:
                    self.assertEqual(faults, [])

    @unittest.expectedFailure
    def test_the_administration_export_gives_a_message_per_cause_and_three_records(self):
        # Studentnummer;Achternaam;Voornaam;Klas;Cijfer: the extra columns, the separator and the decimal commas
        # are named once each, and --fix -o OUT writes the three records.
        name = "administratie-nl-semicolon.csv"
        shutil.copy(os.path.join(EXPORTS, name), self.path(name))
        run = self.run_gradecheck("--no-source", name)
        messages = re.findall(rf"^{re.escape(name)}:\d+:\d+: (?:error|warning): .*$", run.stdout, re.MULTILINE)
        self.assertEqual(len(messages), 3, messages)
        self.run_gradecheck("--fix", "-o", "out.dat", name)
        entry = next(entry for entry in MANIFEST if entry["file"] == name)
        self.assertEqual(record_lines(self.read("out.dat")), expected_lines(entry["records"]))
        report = self.document(self.run_gradecheck("--json", "out.dat"))["files"][0]
        self.assertEqual((report["errors"], report["warnings"], report["grades"]), (0, 0, 3))


if __name__ == "__main__":
    main()
