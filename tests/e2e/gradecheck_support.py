"""What gradecheck's end-to-end tests share: a scratch directory to run the
built gradecheck in, and the comparison of its output, standard error and
exit status. Every JSON document it writes is validated against
docs/gradecheck-json.schema.json.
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

from e2e_support import SETTINGS, platform_text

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

    def assertEachChecks(self, cases, status, args=()):
        """Checks the files of (label, text, report) cases in one run, as several files: each report, with {file}
        for its file's name, must be that file's, and the run's status `status`. One run for a table keeps the
        tests quick where each run is slow (under Wine)."""
        names = [f"case{i + 1}.dat" for i in range(len(cases))]
        for name, (_, text, _) in zip(names, cases):
            self.write(name, text)
        run = self.run_gradecheck(*self.ARGS, *args, *names)
        self.assertEqual(run.stdout, platform_text(run.stdout.replace("\r\n", "\n")), "the platform's line ends")
        reports = run.stdout.replace("\r\n", "\n").split("\n\n")
        if len(names) > 1:
            self.assertRegex(reports.pop(), f"^{len(names)} files, ")
        self.assertEqual(len(reports), len(names))
        for name, (label, _, expected), report in zip(names, cases, reports):
            with self.subTest(label):
                self.assertEqual(report.rstrip("\n") + "\n", expected.format(file=name))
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
