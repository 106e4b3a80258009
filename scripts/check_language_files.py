#!/usr/bin/env python3
"""Checks the translated language files data/vx_*.int against the English reference.

For every translation it checks:
  - the bytes: CR LF line ends only, every byte valid in the code page of the file's Charset;
  - the header: "[Intl File 4.0]", then "Language=<name>", a numeric Charset and a Font;
  - every section and key of the reference, in the same order, and no section or key besides;
  - exactly 182 catalogue lines, "-" where the reference has "-";
  - per text: the same placeholders (%1..%5, %s, %d, "||", "\\n", "\\\\" and the "URL=" links of the
    tips), the same leading and trailing blanks, an accelerator ("&" before a letter) exactly
    where the reference has one;
  - accelerators unique within each menu level and each dialog page, unless the reference
    shares the same letter between the same two texts;
  - tutorial sections: key %s0 names the HTML character set of the file's code page.

The reference is data/vx_en.int plus the tutorial sections of data/vx_en_tutorial.int (which
the build appends to it). Exit status 0 when every file is clean, 1 otherwise.

    scripts/check_language_files.py                 # every data/vx_*.int but the reference
    scripts/check_language_files.py data/vx_pt.int  # the files named
    scripts/check_language_files.py --english other/vx_en.int --tutorial other/vx_en_tutorial.int

A file named vx_en.int is never checked as a translation.
"""

import argparse
import itertools
import pathlib
import re
import sys

CATALOGUE_SIZE = 182

# Windows font character sets and the ANSI code page that their bytes are in.
CODE_PAGES = {
    0: "cp1252",
    161: "cp1253",
    162: "cp1254",
    177: "cp1255",
    178: "cp1256",
    186: "cp1257",
    204: "cp1251",
    222: "cp874",
    238: "cp1250",
}

# "URL=..." is the link of a tip of the day, which stays as it is.
PLACEHOLDER = re.compile(r"\\\\|\\n|\|\||%[1-5]|%s|%d|URL=[^|]*")

# Texts whose accelerators share one keyboard: the items of one menu level, the controls of one
# dialog page with the dialog's own buttons. A slot that lists several keys holds texts that take
# turns in one place (a label whose caption the program changes); only one of them shows at a time.
MENU_COLUMNS = ["ColumnLabel", "ColumnCapacity", "ColumnUsed", "ColumnFree", "ColumnAvailable", "ColumnPercents"]
MENU_REPORTS = ["ReportChanges", "ReportDuplicates", "ReportFreeSpace", "LatestResults"]


def _menu(section, prefix, names):
    return [[f"{section}.{prefix}{name}"] for name in names]


def _keys(section, *names):
    return [[f"{section}.{name}"] for name in names]


def accelerator_groups():
    groups = []
    for prefix in ("mi", "pmi"):
        groups.append(_menu("MainForm", prefix, MENU_COLUMNS))
        groups.append(_menu("MainForm", prefix, ["ViewClassic", "ViewSticker"]))
        groups.append(_menu("MainForm", prefix, MENU_REPORTS))
        groups.append(_menu("MainForm", prefix, ["NTFAdd", "NTFEdit"]))
    groups.append(_menu("MainForm", "mi", ["File", "View", "Reports", "Notifications", "HelpMenu"]))
    groups.append(_menu("MainForm", "mi", ["Options", "Exit"]))
    groups.append(_menu("MainForm", "mi", ["Columns", "ShowAs", "Transparency", "StayOnTop", "ClickThrough",
                                           "HideToTray"]))
    groups.append(_menu("MainForm", "mi", ["Help", "ShowTips", "ShowTutorial", "About"]))
    groups.append(_menu("MainForm", "pmi", ["Columns", "ShowAs", "Transparency", "StayOnTop", "Tools", "Reports",
                                            "Notifications", "ClickThrough", "HideToTray", "Help", "ShowTips",
                                            "ShowTutorial", "About", "Options", "Exit"]))

    groups.append(_keys("dlgAdvanced", "lblSMTP", "cbAuthentication", "lblUsername", "lblPassword",
                        "cbAllowUntrusted", "btnTest", "btnOK", "btnCancel"))

    groups.append([["dlgCondition.lblNtfWay"],
                   ["dlgCondition.lblNtfParam", "Strings.126", "Strings.129", "Strings.130", "Strings.131",
                    "Strings.132"],
                   ["dlgCondition.lblCndParam"], ["dlgCondition.lblCondition"],
                   ["dlgCondition.lblValue", "Strings.122", "Strings.123", "Strings.124"],
                   ["dlgCondition.lblMeasuring"], ["dlgCondition.btnHelp"]])

    buttons = _keys("dlgOptions", "btnHelp", "btnApply")
    groups.append(_keys("dlgOptions", *[f"pcOptions.{i}" for i in range(6)]) + buttons)
    pages = [
        ["lblLanguage", "cbStartUp", "cbDisplaySplash", "cbStayOnTop", "cbSystem", "cbClickThrough"],
        ["lblShowIn", "btnAddFolder", "btnRemoveFolder"],
        ["cbUseColors", "cbTrendArrows"],
        ["lblSticker", "lblFont", "lblStickerFont", "cbHeaders", "cbShowPercents"],
        ["lblLabelFont"],
        ["btnAdd", "btnRemove", "btnDefault", "cbCloseVX"],
        ["btnNTFAdd", "btnNtfEdit", "btnNTFRemove", "btnAdvanced"],
    ]
    for page in pages:
        groups.append(_keys("dlgOptions", *page) + buttons)
    groups.append(_keys("dlgOptions", "pmiToolAdd", "pmiToolEdit", "pmiToolRemove"))
    groups.append(_keys("dlgOptions", "pmiNtfAdd", "pmiNtfEdit", "pmiNtfRemove"))

    groups.append(_keys("dlgResults", "pmiOpen", "pmiFind", "pmiSelect", "pmiExplore", "pmiExport", "pmiDelete"))
    groups.append(_keys("dlgResults", "pmiSelectAll", "pmiSelectNone", "pmiSelectByMask", "pmiSelectInvert",
                        "pmiAllButOne"))
    groups.append(_keys("dlgResults", "bbSelectAll", "bbSelectNone", "bbSelectByMask", "bbSelectInvert",
                        "bbAllButOne"))
    for prefix in ("pmi", "bb"):
        groups.append(_keys("dlgResults", f"{prefix}KeepOldest", f"{prefix}KeepNewest", f"{prefix}KeepShortest"))

    # The wizard's Next button reads "Next >" on the first page and "Finish" on the results page.
    groups.append(_keys("dlgSearch", "btnSettings", "btnBack") + [["dlgSearch.btnNext", "Strings.17"]])
    groups.append(_keys("dlgSearch", "cbViewResults", "cbStoreChangesDatabase", "btnBack") + [["Strings.12"]])

    for page in (["btnPrint", "rbAccept", "rbDontAccept"], ["btnBrowse"],
                 ["cbDesktop", "cbQuickLaunch", "cbAutostart"], ["cbRun", "cbTutorial", "cbOptions"]):
        groups.append(_keys("dlgInstall", *page, "btnBack", "btnCancel"))

    groups.append(_keys("dlgTemp", "lblMask", "cbTempAttr", "btnOK", "btnCancel"))
    groups.append(_keys("dlgInfo", "btnProperties", "btnOK"))
    groups.append(_keys("dlgInfo", "pmiSelectAll", "pmiCopy"))
    groups.append(_keys("frmClickThruConfirm", "cbWarn", "btnOK", "btnCancel"))
    groups.append(_keys("dlgTips", "btnNext", "btnClose"))
    groups.append(_keys("dlgInitial", "rbSticker", "rbClassic", "btnOK"))
    return groups


class LanguageFile:
    """A language file split the way the program reads it."""

    def __init__(self, path, raw, default_code_page=None):
        self.path = path
        self.problems = []
        self.sections = {}  # name -> list of (key, value); "Strings" -> list of (number, text)
        self.order = []
        self.charset = None
        self.code_page = None
        self._check_line_ends(raw)
        text = self._decode(raw, default_code_page)
        if text is not None:
            self._parse(text.split("\r\n") if "\r\n" in text else text.splitlines())

    def problem(self, message):
        self.problems.append(f"{self.path}: {message}")

    def _check_line_ends(self, raw):
        for number, line in enumerate(raw.split(b"\r\n"), 1):
            if b"\n" in line or b"\r" in line:
                self.problem(f"line {number}: line end other than CR LF")
        if raw and not raw.endswith(b"\r\n"):
            self.problem("the last line has no CR LF")

    def _decode(self, raw, default_code_page):
        match = re.search(rb"^Charset=(\d+)\r?$", raw, re.MULTILINE)
        if match:
            self.charset = int(match.group(1))
        self.code_page = CODE_PAGES.get(self.charset, default_code_page or "ascii")
        try:
            return raw.decode(self.code_page, errors="strict")
        except UnicodeDecodeError as error:
            line = raw[: error.start].count(b"\n") + 1
            self.problem(f"line {line}: byte 0x{raw[error.start]:02x} is not valid in {self.code_page}")
            return None

    def _parse(self, lines):
        if not lines or lines[0] != "[Intl File 4.0]":
            self.problem('the first line is not "[Intl File 4.0]"')
        if len(lines) < 2 or not lines[1].startswith("Language=") or not lines[1][9:].strip():
            self.problem('the second line is not "Language=" and a name')
        header = {}
        current = None
        skip_next = False
        for number, line in enumerate(lines, 1):
            if skip_next:
                skip_next = False
                continue
            if not line.strip(" \t\x00\x1a"):
                continue
            if line[0] in "#;":
                continue
            if line.startswith("[Intl File"):
                skip_next = True
                continue
            if line.startswith("["):
                end = line.find("]", 1)
                current = line[1:end] if end >= 0 else line[1:]
                if current in self.sections:
                    self.problem(f"line {number}: section [{current}] appears twice")
                self.sections[current] = []
                self.order.append(current)
                continue
            if current is None:
                key, _, value = line.partition("=")
                header[key] = value
                continue
            if line.startswith("---"):
                line = line[3:]
            if current == "Strings":
                self.sections[current].append((str(len(self.sections[current])), line))
            elif "=" not in line:
                self.problem(f"line {number}: no '=' in [{current}]: {line!r}")
            else:
                key, _, value = line.partition("=")
                self.sections[current].append((key, value))
        if not re.fullmatch(r"\d+", header.get("Charset", "")):
            self.problem("the header has no numeric Charset")
        if not header.get("Font"):
            self.problem("the header has no Font")

    def value(self, qualified):
        """The text of "Section.component" (its caption) or "Section.component.N"; None when absent."""
        section, _, key = qualified.partition(".")
        values = dict(self.sections.get(section, []))
        return values.get(key, values.get(key + ".Caption"))


def accelerator(text):
    """The letter after the single "&" of a text ("&&" is a literal ampersand), or None."""
    letters = []
    i = 0
    while i < len(text):
        if text[i] == "&":
            if i + 1 < len(text) and text[i + 1] == "&":
                i += 2
                continue
            if i + 1 < len(text) and text[i + 1].isalnum():
                letters.append(text[i + 1])
        i += 1
    return letters


def placeholders(text):
    return sorted(PLACEHOLDER.findall(text))


def compare_text(translation, where, english, translated):
    if placeholders(english) != placeholders(translated):
        translation.problem(f"{where}: placeholders {placeholders(translated)} differ from the reference's "
                            f"{placeholders(english)}")
    if english.startswith(" ") != translated.startswith(" "):
        translation.problem(f"{where}: leading blank differs from the reference")
    if english.endswith(" ") != translated.endswith(" "):
        translation.problem(f"{where}: trailing blank differs from the reference")
    english_keys = accelerator(english)
    translated_keys = accelerator(translated)
    if len(translated_keys) > 1:
        translation.problem(f"{where}: more than one accelerator in {translated!r}")
    elif bool(english_keys) != bool(translated_keys):
        translation.problem(f"{where}: accelerator {'missing' if english_keys else 'not in the reference'}: "
                            f"{translated!r}")
    elif translated_keys and not translated_keys[0].isalpha():
        translation.problem(f"{where}: accelerator on a character that is not a letter: {translated!r}")


HTML_CHARSETS = {cp: "windows-" + cp[2:] for cp in CODE_PAGES.values() if cp != "cp874"}
HTML_CHARSETS["cp874"] = "windows-874"


def check(translation, reference):
    if translation.problems and not translation.sections:
        return
    expected = [name for name in reference.order]
    if translation.order != expected:
        missing = [s for s in expected if s not in translation.sections]
        extra = [s for s in translation.order if s not in reference.sections]
        if missing:
            translation.problem(f"sections missing: {missing}")
        if extra:
            translation.problem(f"sections not in the reference: {extra}")
        if not missing and not extra:
            translation.problem(f"sections in another order than the reference's: {translation.order}")
    for name in expected:
        if name not in translation.sections:
            continue
        ours = translation.sections[name]
        theirs = reference.sections[name]
        if name == "Strings":
            if len(ours) != CATALOGUE_SIZE:
                translation.problem(f"[Strings] has {len(ours)} entries, not {CATALOGUE_SIZE}")
            for (number, english), (_, translated) in zip(theirs, ours):
                where = f"[Strings] entry {number}"
                if (english == "-") != (translated == "-"):
                    translation.problem(f"{where}: {translated!r} where the reference has {english!r}")
                compare_text(translation, where, english, translated)
            continue
        our_keys = [k for k, _ in ours]
        their_keys = [k for k, _ in theirs]
        if our_keys != their_keys:
            missing = [k for k in their_keys if k not in our_keys]
            extra = [k for k in our_keys if k not in their_keys]
            if missing:
                translation.problem(f"[{name}] keys missing: {missing}")
            if extra:
                translation.problem(f"[{name}] keys not in the reference: {extra}")
            if not missing and not extra:
                translation.problem(f"[{name}] keys in another order than the reference's")
        english_values = dict(theirs)
        for key, translated in ours:
            if key not in english_values:
                continue
            where = f"[{name}] {key}"
            if name.endswith(".htm") and key == "%s0":
                wanted = HTML_CHARSETS.get(translation.code_page)
                if wanted and translated != wanted:
                    translation.problem(f"{where}: {translated!r}, the file's code page needs {wanted!r}")
                continue
            compare_text(translation, where, english_values[key], translated)
    check_accelerator_groups(translation, reference)


def check_accelerator_groups(translation, reference):
    for group in accelerator_groups():
        slots = [[key for key in slot if translation.value(key) is not None] for slot in group]
        slots = [slot for slot in slots if slot]
        reported = set()
        for combination in itertools.product(*slots):
            seen = {}
            for key in combination:
                letters = accelerator(translation.value(key))
                if not letters:
                    continue
                letter = letters[0].lower()
                if letter in seen:
                    other = seen[letter]
                    english_a = accelerator(reference.value(other) or "")
                    english_b = accelerator(reference.value(key) or "")
                    shared = english_a and english_b and english_a[0].lower() == english_b[0].lower()
                    pair = (other, key)
                    if not shared and pair not in reported:
                        reported.add(pair)
                        translation.problem(f"accelerator '{letter}' of {key} is also that of {other}")
                else:
                    seen[letter] = key


def load(path, default_code_page=None):
    return LanguageFile(path, pathlib.Path(path).read_bytes(), default_code_page)


def reference_file(english_path, tutorial_path):
    reference = load(english_path, "cp1252")
    if tutorial_path and pathlib.Path(tutorial_path).exists():
        # That file is a source of the build, whatever its line ends; only its sections count.
        body = pathlib.Path(tutorial_path).read_bytes().replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
        if body and not body.endswith(b"\r\n"):
            body += b"\r\n"
        tutorial = LanguageFile(tutorial_path, b"[Intl File 4.0]\r\nLanguage=English\r\nCharset=1\r\nFont=Tahoma\r\n" +
                                body, "cp1252")
        # Tutorial sections go after the window sections, before the catalogue.
        strings = reference.order.index("Strings") if "Strings" in reference.order else len(reference.order)
        added = [name for name in tutorial.order if name not in reference.sections]
        reference.order[strings:strings] = added
        for name in added:
            reference.sections[name] = tutorial.sections[name]
        reference.problems += tutorial.problems
    return reference


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="*", help="language files (default: every data/vx_*.int)")
    parser.add_argument("--english", default=str(root / "data" / "vx_en.int"))
    parser.add_argument("--tutorial", default=str(root / "data" / "vx_en_tutorial.int"))
    args = parser.parse_args()

    reference = reference_file(args.english, args.tutorial)
    english = pathlib.Path(args.english).resolve()
    files = args.files or sorted(str(p) for p in (root / "data").glob("vx_*.int")
                                 if p.resolve() != english and p.name.lower() not in ("vx_en.int", "vx_en_tutorial.int"))
    problems = list(reference.problems)
    for path in files:
        translation = load(path)
        if translation.charset not in CODE_PAGES:
            translation.problem(f"Charset {translation.charset} names no single-byte code page that this "
                                "check knows")
        check(translation, reference)
        problems += translation.problems
        print(f"{path}: {'OK' if not translation.problems else f'{len(translation.problems)} problem(s)'}")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
