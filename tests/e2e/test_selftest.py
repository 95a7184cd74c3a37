"""End-to-end tests: run the built selftest in a scratch directory and compare
its standard output, test.log and exit status byte for byte.

Run as e2e_support describes, with --program the built selftest.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from e2e_support import SETTINGS, main, platform_text

SAMPLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "examples")

INTERVAL_LOG = (
    "The value 5.6 should be in interval  : 6\n"
    "The calculated interval is           : 6\n\n"
    "The value 0.1 should be in interval  : 0\n"
    "The calculated interval is           : 0\n\n"
    "The value 10.0 should be in interval : 11\n"
    "The calculated interval is           : 11\n\n"
)

EMPTY_PASS = "The list is empty\n\nNumber of items equals zero\n"


def expected_log(average1, average2):
    return (
        "The average grade should be : 4.5\n"
        f"The calculated average is   : {average1}\n\n"
        "The average grade should be : 5.5\n"
        f"The calculated average is   : {average2}\n\n" + INTERVAL_LOG
    )


class Run:
    def __init__(self, completed, directory):
        self.status = completed.returncode
        self.stdout = completed.stdout.decode("latin-1")
        log_path = os.path.join(directory, "test.log")
        self.log = None
        if os.path.isfile(log_path):
            with open(log_path, "rb") as log:
                self.log = log.read().decode("latin-1")


class SelftestCase(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.mkdtemp(prefix="selftest_e2e_")

    def tearDown(self):
        shutil.rmtree(self.directory, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.directory, name)

    def write_list(self, name, text, line_end="\n"):
        with open(self.path(name), "wb") as file:
            file.write(text.replace("\n", line_end).encode("ascii"))

    def copy_samples(self, names=("lijst1.dat", "lijst2.dat")):
        for name in names:
            shutil.copy(os.path.join(SAMPLES, name), self.path(name))

    def needs_posix_devices(self):
        if SETTINGS.target != "posix" or os.name != "posix":
            self.skipTest("needs POSIX device files")

    def run_selftest(self, args=(), stdout=subprocess.PIPE, wrapper=(), env=None):
        completed = subprocess.run(
            [*wrapper, *SETTINGS.emulator, SETTINGS.program, *args],
            cwd=self.directory,
            env=env,
            stdin=subprocess.DEVNULL,
            stdout=stdout,
            stderr=subprocess.PIPE,
            timeout=120,
        )
        completed.stdout = completed.stdout or b""
        self.assertEqual(completed.stderr.replace(b"\r", b""), b"", "nothing goes to standard error")
        return Run(completed, self.directory)

    def assertRun(self, run, stdout, log, status=0):
        self.assertEqual(run.stdout, platform_text(stdout))
        self.assertEqual(run.log, None if log is None else platform_text(log))
        self.assertEqual(run.status, status)


SAMPLE_STDOUT = (
    "1034512 : 6.5\n1045877 : 3.0\n1052209 : 4.8\n1052874 : 2.2\n1061133 : 5.5\n1067420 : 7.0\n"
    "1071195 : 1.5\n1078806 : 4.0\n1083317 : 5.2\n1089950 : 3.8\n1090264 : 6.0\n1095531 : 4.5\n"
    "The list contains 12 grades\n\n"
    "2011408 : 7.5\n2011409 : 8.0\n2013771 : 4.5\n2014002 : 6.3\n2015530 : 5.7\n2017263 : 10.0\n"
    "2018845 : 2.0\n2020117 : 5.0\n2021904 : 6.0\n2023388 : 3.5\n2024716 : 7.2\n2026051 : 4.8\n"
    "2027790 : 1.0\n2029413 : 5.5\n"
    "The list contains 14 grades\n\n"
    "Log file: test.log\n"
)


class CompleteRun(SelftestCase):
    def test_sample_lists(self):
        self.copy_samples()
        self.assertRun(self.run_selftest(), SAMPLE_STDOUT, expected_log("4.5", "5.5"))

    def test_arguments_change_nothing(self):
        self.copy_samples()
        self.assertRun(self.run_selftest(["lijst3.dat", "--help", "-v"]), SAMPLE_STDOUT, expected_log("4.5", "5.5"))

    def test_stale_longer_log_is_replaced(self):
        self.copy_samples()
        with open(self.path("test.log"), "wb") as log:
            log.write(b"stale line\n" * 10000)
        self.assertRun(self.run_selftest(), SAMPLE_STDOUT, expected_log("4.5", "5.5"))

    def test_crlf_and_lf_lists_read_the_same(self):
        records = "1000001 7.25\n1000002 1.25\n"
        self.write_list("lijst1.dat", records, "\r\n")
        self.write_list("lijst2.dat", records)
        pass_output = "1000001 : 7.3\n1000002 : 1.3\nThe list contains 2 grades\n\n"
        self.assertRun(
            self.run_selftest(), pass_output * 2 + "Log file: test.log\n", expected_log("4.3", "4.3")
        )


class ListPasses(SelftestCase):
    def test_neither_list_present(self):
        stdout = (
            "Cannot open file lijst1.dat\n" + EMPTY_PASS
            + "Cannot open file lijst2.dat\n" + EMPTY_PASS
            + "Log file: test.log\n"
        )
        self.assertRun(self.run_selftest(), stdout, expected_log("0.0", "0.0"))

    def test_second_list_shorter_than_the_first(self):
        self.write_list("lijst1.dat", "1000001 2\n1000002 4\n1000003 9\n")
        self.write_list("lijst2.dat", "1000004 10\n")
        stdout = (
            "1000001 : 2.0\n1000002 : 4.0\n1000003 : 9.0\nThe list contains 3 grades\n\n"
            "1000004 : 10.0\nThe list contains 1 grade\n\n"
            "Log file: test.log\n"
        )
        self.assertRun(self.run_selftest(), stdout, expected_log("5.0", "10.0"))

    def test_one_record_logs_its_score(self):
        self.write_list("lijst1.dat", "1000001 0.25")
        self.write_list("lijst2.dat", "1000002 5.55")
        stdout = (
            "1000001 : 0.3\nThe list contains 1 grade\n\n"
            "1000002 : 5.6\nThe list contains 1 grade\n\n"
            "Log file: test.log\n"
        )
        self.assertRun(self.run_selftest(), stdout, expected_log("0.3", "5.6"))

    def test_invalid_records_give_empty_lists(self):
        self.write_list("lijst1.dat", "1000001 7.5\n999999 5\n")
        self.write_list("lijst2.dat", "1000001 7.5\n1000002 10.5\n")
        stdout = (
            "Not a valid Student ID number : 999999\n" + EMPTY_PASS
            + "Student number 1000002 has an invalid score : 1.050000e+01\n" + EMPTY_PASS
            + "Log file: test.log\n"
        )
        self.assertRun(self.run_selftest(), stdout, expected_log("0.0", "0.0"))

    def test_unreadable_records(self):
        self.write_list("lijst1.dat", "1000001 7,5\n")
        self.write_list("lijst2.dat", "1000001 7.5\n1000002\n")
        stdout = (
            "Cannot read record 1 of file lijst1.dat\n" + EMPTY_PASS
            + "Cannot read record 2 of file lijst2.dat\n" + EMPTY_PASS
            + "Log file: test.log\n"
        )
        self.assertRun(self.run_selftest(), stdout, expected_log("0.0", "0.0"))

    def test_out_of_range_student_number_is_not_wrapped(self):
        self.write_list("lijst1.dat", "99999999999 7.5\n")
        self.copy_samples(["lijst2.dat"])
        self.assertTrue(
            self.run_selftest().stdout.startswith(platform_text("Not a valid Student ID number : 99999999999\n"))
        )

    def test_directory_as_list_file(self):
        os.mkdir(self.path("lijst1.dat"))
        self.copy_samples(["lijst2.dat"])
        run = self.run_selftest()
        self.assertTrue(run.stdout.startswith(platform_text("Cannot open file lijst1.dat\n" + EMPTY_PASS)))
        self.assertEqual(run.status, 0)


class Faults(SelftestCase):
    def test_log_that_cannot_be_opened(self):
        self.copy_samples()
        os.mkdir(self.path("test.log"))
        run = self.run_selftest()
        stdout = "Cannot open file test.log\n" + SAMPLE_STDOUT.replace("Log file: test.log\n", "")
        self.assertEqual(run.stdout, platform_text(stdout))
        self.assertEqual(run.status, 1)

    def test_log_on_a_full_disk(self):
        self.needs_posix_devices()
        self.copy_samples()
        os.symlink("/dev/full", self.path("test.log"))
        run = self.run_selftest()
        self.assertEqual(run.stdout, SAMPLE_STDOUT.replace("Log file: test.log\n", "Cannot write file test.log\n"))
        self.assertEqual(run.status, 1)

    def test_standard_output_on_a_full_disk(self):
        self.needs_posix_devices()
        self.copy_samples()
        with open("/dev/full", "wb") as full:
            run = self.run_selftest(stdout=full)
        self.assertEqual(run.log, expected_log("4.5", "5.5"))
        self.assertEqual(run.status, 1)

    def test_endless_list_file(self):
        self.needs_posix_devices()
        os.symlink("/dev/zero", self.path("lijst1.dat"))
        self.copy_samples(["lijst2.dat"])
        run = self.run_selftest()
        self.assertTrue(run.stdout.startswith("Cannot read record 1 of file lijst1.dat\n" + EMPTY_PASS))
        self.assertEqual(run.status, 0)

    def write_large_list(self, name, filler, filler_mib, tail):
        chunk = filler * (1 << 20)
        with open(self.path(name), "wb") as file:
            for _ in range(filler_mib):
                file.write(chunk)
            file.write(tail)

    def run_measuring_memory(self):
        """Runs selftest; asserts its peak resident set when a limit is given."""
        if SETTINGS.memory_limit_kib is None:
            return self.run_selftest()
        report = os.path.join(tempfile.gettempdir(), f"peak_rss_{os.getpid()}.txt")
        run = self.run_selftest(wrapper=[SETTINGS.peak_rss, report])
        with open(report) as file:
            peak_kib = int(file.read())
        os.remove(report)
        self.assertLess(peak_kib, SETTINGS.memory_limit_kib, "peak resident set in KiB")
        return run

    def test_200_mib_of_blanks_before_the_last_record(self):
        self.write_large_list("lijst1.dat", b" \n\t", 200 // 3 + 1, b"1000001 7.5\n")
        self.copy_samples(["lijst2.dat"])
        run = self.run_measuring_memory()
        self.assertTrue(run.stdout.startswith(platform_text("1000001 : 7.5\nThe list contains 1 grade\n\n")))
        self.assertEqual(run.status, 0)

    def test_100_mib_field(self):
        self.write_large_list("lijst1.dat", b"7", 100, b" 5\n")
        self.copy_samples(["lijst2.dat"])
        run = self.run_measuring_memory()
        self.assertTrue(run.stdout.startswith(platform_text("Cannot read record 1 of file lijst1.dat\n" + EMPTY_PASS)))
        self.assertEqual(run.status, 0)

    def test_list_file_that_fails_to_read(self):
        self.needs_posix_devices()
        if not sys.platform.startswith("linux"):
            self.skipTest("needs Linux's /proc")
        os.symlink("/proc/self/mem", self.path("lijst1.dat"))
        self.copy_samples(["lijst2.dat"])
        run = self.run_selftest()
        self.assertTrue(run.stdout.startswith("Cannot read file lijst1.dat\n" + EMPTY_PASS))
        self.assertEqual(run.status, 0)

    def needs_failing_read(self):
        if SETTINGS.failing_read is None:
            self.skipTest("needs the failing_read library, built for dynamically linked native Linux programs")

    def run_with_failing_read(self, name, bytes_before):
        """Runs selftest with the first read of list file `name` cut short after
        `bytes_before` bytes and every later read of it failing."""
        env = dict(os.environ)
        env.update({
            "LD_PRELOAD": SETTINGS.failing_read,
            "GRADES_FAILING_READ_FILE": "/" + name,
            "GRADES_FAILING_READ_BYTES": str(bytes_before),
        })
        return self.run_selftest(env=env)

    def test_list_that_fails_to_read_partway_is_empty(self):
        # Whatever the first read gave, whole records or part of one, no record is listed.
        self.needs_failing_read()
        records = "1000001 7.5\n1000002 6.5\n1000003 8\n"
        second_pass = SAMPLE_STDOUT[SAMPLE_STDOUT.index("2011408"):]
        for bytes_before in (24, 30):
            with self.subTest(bytes_before=bytes_before):
                self.write_list("lijst1.dat", records)
                self.copy_samples(["lijst2.dat"])
                run = self.run_with_failing_read("lijst1.dat", bytes_before)
                stdout = "Cannot read file lijst1.dat\n" + EMPTY_PASS + second_pass
                self.assertRun(run, stdout, expected_log("0.0", "5.5"))


if __name__ == "__main__":
    main()
