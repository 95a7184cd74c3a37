#!/usr/bin/env python3
"""Checks the relative links of the project's Markdown documents.

Each link must name a file or folder that exists, and each #anchor a heading of
the Markdown file it points into, by GitHub's rules for heading anchors.

    check_links.py [--root DIR] [FILE...]

Without FILE, checks the documents a reader reaches from the README. Prints one
line per broken link, FILE:LINE: message, and exits with 1 if there is any.
"""

import argparse
import os
import re
import sys
import unicodedata

DOCUMENTS = ["README.md", "CHANGELOG.md", "CONTRIBUTING.md", "bench/README.md", "docs/*.md"]

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
HEADING = re.compile(r"^ {0,3}(#{1,6})[ \t]+(.*?)(?:[ \t]+#+)?[ \t]*$")
CODE_SPAN = re.compile(r"(`+)(.+?)\1")
# [text](target) and ![alt](target), a target in <...> or without blanks, an optional title.
INLINE_LINK = re.compile(r"!?\[(?:[^\[\]]|\[[^\[\]]*\])*\]\(\s*(<[^>]*>|[^\s()]*(?:\([^\s()]*\)[^\s()]*)*)"
                         r"(?:\s+(?:\"[^\"]*\"|'[^']*'|\([^)]*\)))?\s*\)")
REFERENCE_DEFINITION = re.compile(r"^ {0,3}\[[^\]]+\]:\s*(<[^>]*>|\S+)")
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def slug(heading):
    """The anchor GitHub gives a heading: its text as shown, lower case, without
    punctuation other than '-' and '_', blanks made '-'."""
    text = CODE_SPAN.sub(lambda match: match.group(2), heading)
    text = re.sub(r"!?\[([^\]]*)\]\([^)]*\)", r"\1", text)  # a link shows its text
    text = re.sub(r"<[^>]+>", "", text)  # inline HTML shows nothing of its tags
    text = re.sub(r"(?<!\w)(_+)(\S(?:.*?\S)?)\1(?!\w)", r"\2", text)  # emphasis; '*' goes as punctuation
    kept = []
    for character in text.lower():
        category = unicodedata.category(character)
        if character in "-_" or category[0] in "LNM":
            kept.append(character)
        elif character == " ":
            kept.append("-")
    return "".join(kept)


def lines_outside_code(text):
    """(line number, line) for each line not inside a fenced code block."""
    fence = None
    for number, line in enumerate(text.split("\n"), 1):
        match = FENCE.match(line)
        if fence is None and match:
            fence = match.group(1)
        elif fence is not None and match and match.group(1)[0] == fence[0] and len(match.group(1)) >= len(fence):
            fence = None
        elif fence is None:
            yield number, line


def anchors(text):
    """Every heading's anchor; a repeated one gets -1, -2, ... as on GitHub."""
    found = set()
    seen = {}
    for _, line in lines_outside_code(text):
        match = HEADING.match(line)
        if not match:
            continue
        base = slug(match.group(2))
        count = seen.get(base, 0)
        seen[base] = count + 1
        found.add(base if count == 0 else f"{base}-{count}")
    return found


def links(text):
    """(line number, target) for each link, outside code."""
    for number, line in lines_outside_code(text):
        line = CODE_SPAN.sub("", line)
        targets = [match.group(1) for match in INLINE_LINK.finditer(line)]
        definition = REFERENCE_DEFINITION.match(line)
        if definition:
            targets.append(definition.group(1))
        for target in targets:
            yield number, target.strip("<>")


def problems(root, document):
    """The broken links of one document, as messages."""
    path = os.path.join(root, document)
    with open(path, encoding="utf-8") as file:
        text = file.read()
    for number, target in links(text):
        if not target or SCHEME.match(target) or target.startswith("//"):
            continue
        name, _, anchor = target.partition("#")
        named = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
        where = f"{document}:{number}"
        if not os.path.exists(named):
            yield f"{where}: link to {target}: no such file"
        elif anchor and named.endswith(".md"):
            with open(named, encoding="utf-8") as file:
                if anchor not in anchors(file.read()):
                    yield f"{where}: link to {target}: no heading #{anchor} in {os.path.relpath(named, root)}"


def documents(root):
    """The default documents that exist, as paths relative to root."""
    found = []
    for pattern in DOCUMENTS:
        folder, _, name = pattern.rpartition("/")
        directory = os.path.join(root, folder)
        if name.startswith("*") and os.path.isdir(directory):
            found += sorted(f"{folder}/{entry}" for entry in os.listdir(directory) if entry.endswith(name[1:]))
        elif not name.startswith("*") and os.path.exists(os.path.join(root, pattern)):
            found.append(pattern)
    return found


def main():
    parser = argparse.ArgumentParser(description="Checks the relative links of Markdown documents.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    parser.add_argument("files", nargs="*")
    arguments = parser.parse_args()
    root = os.path.normpath(arguments.root)
    checked = arguments.files or documents(root)
    broken = [message for document in checked for message in problems(root, document)]
    for message in broken:
        print(message)
    print(f"{len(checked)} documents, {len(broken)} broken links", file=sys.stderr)
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main())
