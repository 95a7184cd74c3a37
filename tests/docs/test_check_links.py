#!/usr/bin/env python3
"""Tests of check_links.py: the anchors it expects, and the links it finds broken."""

import os
import tempfile
import unittest

import check_links


class Anchors(unittest.TestCase):
    def test_headings_give_github_s_anchors(self):
        cases = [
            ("Where --fix writes", "where---fix-writes"),
            ("The cause, not its consequences", "the-cause-not-its-consequences"),
            ("`gradecheck --json`: a file's report", "gradecheck---json-a-files-report"),
            ("What `selftest` does", "what-selftest-does"),
            ("A [linked](x.md) and **bold** word", "a-linked-and-bold-word"),
            ("snake_case and _emphasis_", "snake_case-and-emphasis"),
            ("Äpfel und Größen", "äpfel-und-größen"),
            ("1.0.0 - 2024-05-01", "100---2024-05-01"),
        ]
        for heading, anchor in cases:
            with self.subTest(heading):
                self.assertEqual(check_links.slug(heading), anchor)

    def test_repeated_headings_are_numbered_and_code_is_no_heading(self):
        text = "# Notes\n## Added\n```\n# not a heading\n```\n## Added\n## Fixed ##\n"
        self.assertEqual(check_links.anchors(text), {"notes", "added", "added-1", "fixed"})


class BrokenLinks(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        os.mkdir(os.path.join(self.root, "docs"))
        self.write("docs/guide.md", "# Guide\n\n## Exit status\n\nBack to [the front](../README.md#top).\n")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, name, text):
        with open(os.path.join(self.root, name), "w", encoding="utf-8") as file:
            file.write(text)

    def broken(self, text):
        self.write("README.md", "# Top\n\n" + text)
        return [message.split(": ", 1)[1] for message in check_links.problems(self.root, "README.md")]

    def test_each_kind_of_broken_link_is_named_with_its_line(self):
        self.write("README.md", "# Top\n\n[a](docs/missing.md)\n\n![b](docs/guide.md#exit-codes)\n")
        self.assertEqual(list(check_links.problems(self.root, "README.md")), [
            "README.md:3: link to docs/missing.md: no such file",
            "README.md:5: link to docs/guide.md#exit-codes: no heading #exit-codes in docs/guide.md"])

    def test_sound_links_pass(self):
        cases = [
            "[guide](docs/guide.md) and [its status](docs/guide.md#exit-status)",
            "[here](#top), [the folder](docs), [a title](docs/guide.md \"The guide\")",
            "[a site](https://example.org/missing.md), [mail](mailto:a@example.org)",
            "[spaced](<docs/guide.md>)",
            "[ref]: docs/guide.md#exit-status",
        ]
        for text in cases:
            with self.subTest(text):
                self.assertEqual(self.broken(text + "\n"), [])

    def test_links_in_code_are_not_links(self):
        self.assertEqual(self.broken("`[a](missing.md)`\n\n```\n[b](missing.md)\n```\n"), [])

    def test_links_found_beside_others_and_by_reference(self):
        cases = [
            ("[ok](docs/guide.md), [gone](gone.md)", ["link to gone.md: no such file"]),
            ("[a [nested] text](gone.md)", ["link to gone.md: no such file"]),
            ("[ref]: gone.md", ["link to gone.md: no such file"]),
            ("[self](#bottom)", ["link to #bottom: no heading #bottom in README.md"]),
        ]
        for text, expected in cases:
            with self.subTest(text):
                self.assertEqual(self.broken(text + "\n"), expected)

    def test_documents_are_those_that_exist(self):
        # An installed tree may lack a folder: its links are then named broken, not a crash.
        self.write("README.md", "# Top\n")
        self.assertEqual(check_links.documents(self.root), ["README.md", "docs/guide.md"])
        os.remove(os.path.join(self.root, "docs", "guide.md"))
        os.rmdir(os.path.join(self.root, "docs"))
        self.assertEqual(check_links.documents(self.root), ["README.md"])


if __name__ == "__main__":
    unittest.main()
