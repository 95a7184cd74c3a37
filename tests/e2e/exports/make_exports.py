#!/usr/bin/python3
"""Writes workbooks as teachers keep them, exports each with LibreOffice Calc in the settings a teacher may pick,
and writes expected.json: how each export was made, the records it is meant to hold, what of it needs a person,
and the cause its report should name first. test_gradecheck_exports.py holds gradecheck to it; CI needs only
the committed files, never LibreOffice.

Run it again after changing a workbook or an export, and commit what it writes:

    /usr/bin/python3 tests/e2e/exports/make_exports.py

It needs Debian's libreoffice-calc-nogui (soffice) and python3-openpyxl, and the nl_NL.UTF-8 and en_US.UTF-8
locales (`locale -a`): where one is missing, `localedef -i nl_NL -f UTF-8 nl_NL.UTF-8` (or uncomment it in
/etc/locale.gen and run locale-gen). The locale gives Calc's decimal mark: a comma in nl_NL, a point in en_US.

Calc's CSV filter takes its settings as tokens separated by commas: 1 the field separator as an ASCII code
(44 `,`, 59 `;`, 9 tab, 32 blank), 2 the text delimiter as one (34 `"`, empty for none), 3 the character set
(76 UTF-8, 65535 "Unicode", which is UTF-16 little-endian with a byte order mark, 1 Windows-1252), 4 the first
line (1), 5 the column formats (empty), 6 the language (0: the locale's), 7 quote all text cells, 8 detect
special numbers, 9 save cell content as shown.
"""

import decimal
import json
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import zipfile
import zlib

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))
FILTER = "Text - txt - csv (StarCalc)"
SEPARATORS = {";": 59, ",": 44, "\t": 9, " ": 32}
CHARSETS = {"UTF-8": (76, "utf-8"), "UTF-16": (65535, "utf-16"), "Windows-1252": (1, "cp1252")}
LOCALES = {"nl_NL": ("nl_NL.UTF-8", ","), "en_US": ("en_US.UTF-8", ".")}
# A title or empty row above the header is named as a header row (it may get a code of its own).
TITLE_CAUSE = "header-row"


class Score:
    """A score cell: its exact decimal value, the number format it is shown in, or a text cell typed with a
    leading apostrophe (then `text` is what the cell holds, as typed)."""

    def __init__(self, value, number_format=None, text=None):
        self.value = value and decimal.Decimal(value)
        self.number_format = number_format
        self.text = text

    def shown(self, decimal_mark, as_shown):
        """The cell's text in the export."""
        if self.text is not None:
            return self.text
        if as_shown and self.number_format:
            places = len(self.number_format.partition(".")[2])
            text = str(self.value.quantize(decimal.Decimal(1).scaleb(-places)))
            assert decimal.Decimal(text) == self.value, "a format that rounds would change the value"
        else:
            text = format(self.value.normalize(), "f")
        return text.replace(".", decimal_mark)

    def intended(self, decimal_mark, as_shown):
        """The score as a list file holds it: the cell's text with a decimal point."""
        return self.shown(decimal_mark, as_shown).replace(",", ".")


class Id:
    """A student ID number cell; `text` for one typed with a leading apostrophe, a text cell."""

    def __init__(self, number, text=False):
        self.number = number
        self.text = text


class Workbook:
    """A sheet: the rows above the header, the header, the record rows, the rows below. A record row's cells are
    values, with the student ID number an Id and each score a Score; `score_column` is the index of the score
    meant (the one column that --columns picks when several could hold it)."""

    def __init__(self, name, header, records, score_column, above=(), below=(), left=(), hand=(), named=(),
                 choice=None):
        self.name = name
        self.header = header
        self.records = records
        self.score_column = score_column
        self.above = above
        self.below = below
        self.left = sorted(left)  # the codes of what needs a person, as the fixed list's report names them
        self.hand = [{"id": str(number), "code": code} for number, code in hand]  # the records among them
        self.named = sorted(named)  # what the export's report names beside its cause and what needs a person
        self.choice = choice  # the --columns choice, where several columns could hold the score


def person_faults():
    """A teacher's list with what needs a person: a 55 (5.5, or out of 100?), a duplicate (which is meant?) and
    a missing score."""
    return [
        [Id(1034512), Score("6.5")],
        [Id(1045877), Score("3", "0.0")],
        [Id(1052209), Score("4.8")],
        [Id(1061133), Score("55")],
        [Id(1045877), Score("7.5")],
        [Id(1071195), Score(None)],
        [Id(1082266), Score("8.25")],
    ]


def big_list(count=1200):
    generator = random.Random(27)
    numbers = generator.sample(range(1100000, 1999999), count)
    scores = [decimal.Decimal(generator.randint(10, 100)) / 10 for _ in range(count)]
    return [[Id(number), Score(str(score))] for number, score in zip(numbers, scores)]


WORKBOOKS = {w.name: w for w in [
    # The commonest export of a student administration: the names and the class beside the two that matter.
    Workbook("administratie", ["Studentnummer", "Achternaam", "Voornaam", "Klas", "Cijfer"], [
        [Id(1190501), "Jansen", "Piet", "3B", Score("7.2")],
        [Id(1190502), "de Vries", "Anne", "3B", Score("6.75")],
        [Id(1190503), "Müller", "Jürgen", "3B", Score("8", "0.0")],
    ], 4),
    # Names with commas, accents and quotes, which a separated export quotes.
    Workbook("namen", ["Studentnummer", "Naam", "Cijfer"], [
        [Id(1203344), 'Piet "PJ" Jansen', Score("7.2")],
        [Id(1203351), "Jansen, Piet", Score("5.45")],
        [Id(1203368), "van den Berg, Anne-Marie", Score("9", "0.0")],
        [Id(1203375), "Noël Dubois", Score("6.5", "0.00")],
    ], 2),
    # A title row and an empty row above the header, an average below the records.
    Workbook("titel", ["Leerlingnummer", "Naam", "Cijfer"], [
        [Id(1310426), "Sanne Bakker", Score("7.1")],
        [Id(1310433), "Jansen, Piet", Score("5.8")],
        [Id(1310440), "Fatima el Amrani", Score("6.25")],
        [Id(1310457), "Daan de Jong", Score("4")],
    ], 2, above=[["Cijferlijst wiskunde, klas 3B"], []],
        below=[[], ["Gemiddelde", None, ("=AVERAGE(C4:C7)", "0.0")]], named=["extra-columns", "summary-row"]),
    # Several columns that could hold the score: which is meant is the teacher's choice (--columns).
    Workbook("toetsen", ["Studentnummer", "Naam", "Toets 1", "Toets 2", "Eindcijfer"], [
        [Id(1401118), "Piet Jansen", Score("6.5"), Score("7"), Score("6.8")],
        [Id(1401125), "Anne de Vries", Score("8.25"), Score(None), Score("8.3")],
        [Id(1401132), "Jürgen Müller", Score("5"), Score("4.5"), Score("4.8")],
    ], 4, choice="Studentnummer,Eindcijfer"),
    Workbook("fouten", ["Studentnummer", "Cijfer"], person_faults(), 1,
             left=["out-of-range", "duplicate", "missing-score"],
             hand=[(1061133, "out-of-range"), (1045877, "duplicate"), (1071195, "missing-score")]),
    # Header words in English, German and French.
    Workbook("english", ["Student ID", "Name", "Grade"], [
        [Id(1520011), "Smith, John", Score("7.5")],
        [Id(1520028), "O'Neill, Mary", Score("8.25")],
    ], 2),
    Workbook("deutsch", ["Matrikelnummer", "Note"], [
        [Id(1630017), Score("2.3")],
        [Id(1630024), Score("1.7")],
    ], 1),
    Workbook("francais", ["Numéro d'étudiant", "Nom", "Note"], [
        [Id(1740013), "Lefèvre, Hélène", Score("6.5")],
        [Id(1740020), "Dubois, François", Score("7.25")],
    ], 2),
    # Text cells typed with a leading apostrophe: a student ID number kept as text, a score typed as '7,5 in a
    # sheet whose decimal mark is a point.
    Workbook("tekstcel", ["Studentnummer", "Cijfer"], [
        [Id(1850019), Score("6.5")],
        [Id(1850026, text=True), Score("8.5")],
        [Id(1850033), Score("7.5", text="7,5")],
    ], 1),
    Workbook("groot", ["Studentnummer", "Cijfer"], big_list(), 1, left=["records-not-read"]),
]}

# (file, workbook, separator, text delimiter or None, quote all text cells, character set, locale, as shown, cause)
EXPORTS = [
    ("administratie-nl-semicolon.csv", "administratie", ";", '"', False, "UTF-8", "nl_NL", True, "extra-columns"),
    ("administratie-nl-semicolon-quoteall.csv", "administratie", ";", '"', True, "UTF-8", "nl_NL", True,
     "extra-columns"),
    ("administratie-nl-semicolon-raw.csv", "administratie", ";", '"', False, "UTF-8", "nl_NL", False,
     "extra-columns"),
    ("administratie-en-comma.csv", "administratie", ",", '"', False, "UTF-8", "en_US", True, "extra-columns"),
    ("administratie-en-comma-quoteall.csv", "administratie", ",", '"', True, "UTF-8", "en_US", True,
     "extra-columns"),
    ("administratie-en-comma-raw.csv", "administratie", ",", '"', False, "UTF-8", "en_US", False, "extra-columns"),
    ("administratie-nl-tab.csv", "administratie", "\t", '"', False, "UTF-8", "nl_NL", True, "extra-columns"),
    ("administratie-en-space.csv", "administratie", " ", '"', False, "UTF-8", "en_US", True, "extra-columns"),
    ("administratie-nl-semicolon-1252.csv", "administratie", ";", '"', False, "Windows-1252", "nl_NL", True,
     "extra-columns"),
    ("administratie-nl-tab-utf16.csv", "administratie", "\t", '"', False, "UTF-16", "nl_NL", True, "utf-16"),
    ("namen-nl-semicolon.csv", "namen", ";", '"', False, "UTF-8", "nl_NL", True, "extra-columns"),
    ("namen-nl-semicolon-noquote.csv", "namen", ";", None, False, "UTF-8", "nl_NL", True, "extra-columns"),
    ("namen-en-comma.csv", "namen", ",", '"', False, "UTF-8", "en_US", True, "extra-columns"),
    ("namen-en-comma-quoteall.csv", "namen", ",", '"', True, "UTF-8", "en_US", True, "extra-columns"),
    ("namen-nl-tab-noquote.csv", "namen", "\t", None, False, "UTF-8", "nl_NL", True, "extra-columns"),
    ("namen-en-tab-utf16.csv", "namen", "\t", '"', False, "UTF-16", "en_US", True, "utf-16"),
    ("namen-nl-semicolon-utf16-raw.csv", "namen", ";", '"', True, "UTF-16", "nl_NL", False, "utf-16"),
    ("titel-nl-tab.csv", "titel", "\t", '"', False, "UTF-8", "nl_NL", True, TITLE_CAUSE),
    ("titel-nl-semicolon.csv", "titel", ";", '"', False, "UTF-8", "nl_NL", True, TITLE_CAUSE),
    ("titel-en-comma.csv", "titel", ",", '"', False, "UTF-8", "en_US", True, TITLE_CAUSE),
    ("titel-en-comma-quoteall.csv", "titel", ",", '"', True, "UTF-8", "en_US", True, TITLE_CAUSE),
    ("toetsen-nl-semicolon.csv", "toetsen", ";", '"', False, "UTF-8", "nl_NL", True, "score-columns"),
    ("toetsen-en-comma.csv", "toetsen", ",", '"', False, "UTF-8", "en_US", True, "score-columns"),
    ("toetsen-nl-tab.csv", "toetsen", "\t", '"', False, "UTF-8", "nl_NL", True, "score-columns"),
    ("fouten-nl-semicolon.csv", "fouten", ";", '"', False, "UTF-8", "nl_NL", True, "header-row"),
    ("fouten-en-comma.csv", "fouten", ",", '"', False, "UTF-8", "en_US", True, "header-row"),
    ("fouten-nl-tab.csv", "fouten", "\t", '"', False, "UTF-8", "nl_NL", True, "header-row"),
    ("fouten-en-space-noquote.csv", "fouten", " ", None, False, "UTF-8", "en_US", False, "header-row"),
    ("english-en-comma.csv", "english", ",", '"', False, "UTF-8", "en_US", True, "extra-columns"),
    ("deutsch-nl-tab.csv", "deutsch", "\t", '"', False, "UTF-8", "nl_NL", True, "header-row"),
    ("francais-nl-semicolon-1252.csv", "francais", ";", '"', False, "Windows-1252", "nl_NL", True,
     "extra-columns"),
    ("tekstcel-en-comma-quoteall.csv", "tekstcel", ",", '"', True, "UTF-8", "en_US", True, "header-row"),
    ("tekstcel-en-semicolon.csv", "tekstcel", ";", '"', False, "UTF-8", "en_US", True, "header-row"),
    ("groot-nl-tab.csv", "groot", "\t", '"', False, "UTF-8", "nl_NL", True, "header-row"),
]

# The --columns choice as column numbers here; as header texts in the others.
CHOICES = {"toetsen-en-comma.csv": "1,5"}

# The commonest case, with every code its report should hold.
HEADLINE = ("administratie-nl-semicolon.csv", ["extra-columns", "separator", "decimal-comma"])


def write_workbook(workbook, path):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = workbook.name
    rows = [*workbook.above, workbook.header, *workbook.records, *workbook.below]
    for row_number, row in enumerate(rows, 1):
        for column_number, value in enumerate(row, 1):
            cell = sheet.cell(row=row_number, column=column_number)
            if isinstance(value, Id):
                cell.value = str(value.number) if value.text else value.number
                cell.quotePrefix = value.text
            elif isinstance(value, Score):
                if value.text is not None:
                    cell.value, cell.quotePrefix = value.text, True
                elif value.value is not None:
                    cell.value = float(value.value)
                    cell.number_format = value.number_format or "General"
            elif isinstance(value, tuple):
                cell.value, cell.number_format = value
            else:
                cell.value = value
    book.save(path)


def export(workbook_path, separator, delimiter, quote_all, charset, locale, as_shown, directory):
    tokens = [SEPARATORS[separator], "" if delimiter is None else ord(delimiter), CHARSETS[charset][0], 1, "",
              0, str(quote_all).lower(), "true", str(as_shown).lower()]
    options = ",".join(str(token) for token in tokens)
    environment = dict(os.environ, LC_ALL=LOCALES[locale][0])
    subprocess.run(["soffice", "--headless", "--convert-to", f"csv:{FILTER}:{options}", "--outdir", directory,
                    workbook_path], env=environment, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    base = os.path.splitext(os.path.basename(workbook_path))[0]
    with open(os.path.join(directory, base + ".csv"), "rb") as file:
        return file.read(), options


def intended_records(workbook, decimal_mark, as_shown):
    records = []
    for row in workbook.records:
        score = row[workbook.score_column]
        records.append([str(row[0].number), None if score.value is None else score.intended(decimal_mark, as_shown)])
    return records


def numbers_of(workbook, decimal_mark, as_shown):
    """Every number the record rows hold, as a list file would write it: what a fixed list may hold."""
    numbers = set()
    for row in workbook.records:
        for cell in row:
            if isinstance(cell, Id):
                numbers.add(str(cell.number))
            elif isinstance(cell, Score) and cell.value is not None:
                numbers.add(cell.intended(decimal_mark, as_shown))
    return sorted(numbers)


def assert_holds(name, data, charset, workbook, decimal_mark, as_shown):
    """The export holds each record's student ID number and score where the workbook put them: the records
    in expected.json are what Calc wrote, not what this script guessed it would write."""
    lines = data.decode(CHARSETS[charset][1]).splitlines()
    for row in workbook.records:
        score = row[workbook.score_column]
        shown = "" if score.value is None else score.shown(decimal_mark, as_shown)
        if not any(str(row[0].number) in line and shown in line for line in lines):
            sys.exit(f"{name}: no line holds {row[0].number} and {shown!r}")


def tiny_png():
    """A 1x1 PNG, made here: a file that is no text, renamed .csv."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\x00\xff\x80\x00"))
            + chunk(b"IEND", b""))


def assert_covered():
    """Each setting, and each fault that needs a person, is in at least one export."""
    settings = list(zip(*[export[2:8] for export in EXPORTS]))
    wanted = [set(SEPARATORS), {'"', None}, {True, False}, set(CHARSETS), set(LOCALES), {True, False}]
    for seen, values in zip(settings, wanted):
        assert set(seen) == values, (seen, values)
    used = {export[1] for export in EXPORTS}
    assert used == set(WORKBOOKS), set(WORKBOOKS) - used


def steady_copy(workbook_path, path):
    """The workbook with its times fixed, so that a new run of this script writes the same bytes."""
    with zipfile.ZipFile(workbook_path) as source, zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as copy:
        for item in source.infolist():
            data = source.read(item.filename)
            if item.filename == "docProps/core.xml":
                data = re.sub(rb"(<dcterms:(created|modified)[^>]*>)[^<]*", rb"\g<1>2026-01-01T00:00:00Z", data)
            copy.writestr(zipfile.ZipInfo(item.filename, (1980, 1, 1, 0, 0, 0)), data, zipfile.ZIP_DEFLATED)


def main():
    assert_covered()
    manifest = []
    with tempfile.TemporaryDirectory(prefix="make_exports_") as scratch:
        for workbook in WORKBOOKS.values():
            write_workbook(workbook, os.path.join(scratch, workbook.name + ".xlsx"))
        for name, book, separator, delimiter, quote_all, charset, locale, as_shown, cause in EXPORTS:
            workbook = WORKBOOKS[book]
            out = os.path.join(scratch, name + ".out")
            data, options = export(os.path.join(scratch, book + ".xlsx"), separator, delimiter, quote_all, charset,
                                   locale, as_shown, out)
            decimal_mark = LOCALES[locale][1]
            assert_holds(name, data, charset, workbook, decimal_mark, as_shown)
            with open(os.path.join(HERE, name), "wb") as file:
                file.write(data)
            entry = {
                "file": name, "workbook": book + ".xlsx",
                "settings": {"separator": separator, "text_delimiter": delimiter, "quote_all_text": quote_all,
                             "charset": charset, "locale": locale, "as_shown": as_shown, "filter": options},
                "cause": cause, "records": intended_records(workbook, decimal_mark, as_shown), "left": workbook.left,
                "hand": workbook.hand, "named": workbook.named, "columns": CHOICES.get(name, workbook.choice),
            }
            if workbook.choice:
                entry["numbers"] = numbers_of(workbook, decimal_mark, as_shown)
            if name == HEADLINE[0]:
                entry["problems"] = HEADLINE[1]
            if book == "groot":
                # Every decimal comma named once, with how many later lines repeat it.
                entry["folded"] = {"decimal-comma": sum("." in score for _, score in entry["records"]) - 1}
            manifest.append(entry)
        with open(os.path.join(HERE, "foto.csv"), "wb") as file:
            file.write(tiny_png())
        steady_copy(os.path.join(scratch, "fouten.xlsx"), os.path.join(HERE, "werkboek.csv"))
    for name, made in (("foto.csv", "a 1x1 PNG, renamed"), ("werkboek.csv", "fouten.xlsx, renamed")):
        manifest.append({"file": name, "made": made, "cause": "not-text", "records": None, "left": [], "hand": [], "named": [],
                         "columns": None})
    with open(os.path.join(HERE, "expected.json"), "w", encoding="utf-8") as file:
        # One export a line, so that a change to one shows as a change of its line.
        file.write('{"exports": [\n' + ",\n".join(json.dumps(entry, ensure_ascii=False) for entry in manifest)
                   + "\n]}\n")


if __name__ == "__main__":
    main()
