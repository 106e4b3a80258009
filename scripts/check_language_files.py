#!/usr/bin/env python3
"""Checks the delivered language files against the English reference.

Usage: scripts/check_language_files.py [--tabs-in-pages] [--reference=FOLDER/vx_en.int] [data folder] [file ...]

Every data/vx_*.int (or the files named) is compared with data/vx_en.int, whose tutorial
sections come from data/vx_en_tutorial.int when the reference itself has none:

- the header: "[Intl File 4.0]", "Language=...", then Charset and Font, a comment and a blank line;
- CR LF line ends everywhere, bytes that the charset's code page defines, no control characters;
- the same sections in the same order, each with the same keys in the same order;
- exactly 182 catalogue lines, entries "-" kept as "-";
- the same placeholders in every text (%1 to %5, %s, %d, %s0.., "||", a backslash and "n",
  double backslashes), the same link targets ("||URL=...") and the same blanks at both ends;
- an accelerator wherever English has one (and none where it has none), each unique within its
  menu level or dialog page;
- in tutorial sections, key %s0 naming the HTML charset of the file's code page.

Prints one line per problem and a summary; exits 1 when any file has a problem.
"""

import os
import re
import sys
from collections import Counter

CATALOGUE_SIZE = 182

# Windows font character set -> (code page, HTML charset name of the tutorial pages).
CHARSETS = {
    0: ("cp1252", "windows-1252"),
    1: ("cp1252", "windows-1252"),
    161: ("cp1253", "windows-1253"),
    162: ("cp1254", "windows-1254"),
    177: ("cp1255", "windows-1255"),
    178: ("cp1256", "windows-1256"),
    186: ("cp1257", "windows-1257"),
    204: ("cp1251", "windows-1251"),
    238: ("cp1250", "windows-1250"),
}

PLACEHOLDER = re.compile(r"%[1-5](?![0-9])|%[sS][0-9]{0,3}|%d|\|\||\\n|\\\\")


def accelerator(text):
    """The character after a single "&" (None when there is none); "&&" is a literal ampersand
    and an "&" before a blank or at the end marks nothing."""
    i = 0
    while i < len(text):
        if text[i] == "&":
            if i + 1 < len(text) and text[i + 1] == "&":
                i += 2
                continue
            if i + 1 < len(text) and not text[i + 1].isspace():
                return text[i + 1]
        i += 1
    return None


def accelerator_count(text):
    count, i = 0, 0
    while i < len(text):
        if text[i] == "&":
            if i + 1 < len(text) and text[i + 1] == "&":
                i += 2
                continue
            if i + 1 < len(text) and not text[i + 1].isspace():
                count += 1
        i += 1
    return count


# ---------------------------------------------------------------------------------------------
# Groups of texts whose accelerators must differ: the items of one menu level, the controls of
# one dialog page with the dialog's own buttons. A group is a list of slots; a slot lists the keys
# that take turns at one place ("S123" is catalogue entry 123). Sections not named here form one
# group of all their keys.


def _menu(*names):
    return [[n] for n in names]


def _main_form_groups():
    groups = []
    for p in ("mi", "pmi"):
        groups.append(_menu(*[p + c for c in ("ColumnLabel", "ColumnCapacity", "ColumnUsed", "ColumnFree",
                                              "ColumnAvailable", "ColumnPercents")]))
        groups.append(_menu(p + "ViewClassic", p + "ViewSticker"))
        groups.append(_menu(p + "ReportChanges", p + "ReportDuplicates", p + "ReportFreeSpace",
                            p + "LatestResults"))
        groups.append(_menu(p + "LatestChanges", p + "LatestDuplicates", p + "LatestSearch"))
        groups.append(_menu(p + "NTFAdd", p + "NTFEdit"))
    groups.append(_menu("miFile", "miView", "miReports", "miNotifications", "miHelpMenu"))
    groups.append(_menu("miOptions", "miExit"))
    groups.append(_menu("miColumns", "miShowAs", "miTransparency", "miStayOnTop", "miClickThrough",
                        "miHideToTray"))
    groups.append(_menu("miHelp", "miShowTips", "miShowTutorial", "miAbout"))
    groups.append(_menu("pmiColumns", "pmiShowAs", "pmiTransparency", "pmiStayOnTop", "pmiTools", "pmiReports",
                        "pmiNotifications", "pmiClickThrough", "pmiHideToTray", "pmiHelp", "pmiShowTips",
                        "pmiShowTutorial", "pmiAbout", "pmiOptions", "pmiExit"))
    return groups


_OPTIONS_TABS = ["pcOptions.%d" % i for i in range(6)]
_OPTIONS_BUTTONS = ["btnOK", "btnCancel", "btnHelp", "btnApply"]


def _options_page(*controls):
    # The tabs have a group of their own; "--tabs-in-pages" also keeps each page's letters off them.
    tabs = _OPTIONS_TABS if "--tabs-in-pages" in sys.argv else []
    return _menu(*(list(controls) + tabs + _OPTIONS_BUTTONS))


_WIZARD_BUTTONS = [["btnBack"], ["btnNext", "S17", "S12"], ["btnCancel"]]
_INSTALL_BUTTONS = [["btnBack"], ["btnCancel"]]

GROUPS = {
    "MainForm": _main_form_groups(),
    "dlgCondition": [[["lblNtfWay"], ["lblNtfParam", "S126", "S129", "S130", "S131", "S132"], ["lblNtfComments", "S128"],
                      ["lblCndParam"], ["lblCondition"], ["lblValue", "S122", "S123", "S124"], ["lblMeasuring"],
                      ["lblDisk"], ["btnOK"], ["btnCancel"], ["btnHelp"]]],
    "dlgOptions": [
        _menu(*_OPTIONS_TABS),
        _menu("tsGeneral", "tsDisks", "tsColors", "tsSticker", "tsPie", "tsTools", "tsNotifications"),
        _options_page("lblLanguage", "cbStartUp", "cbDisplaySplash", "cbStayOnTop", "lblHKTray", "lblTransparency",
                      "cbSystem", "cbClickThrough"),
        _options_page("lblUpdate", "lblSeconds", "lblShowIn", "lblDrives", "lblFolders", "btnAddFolder",
                      "btnRemoveFolder"),
        _options_page("lblNormal", "lblBarTextColor", "cbUseColors", "cbTrendArrows"),
        _options_page("lblSticker", "lblFont", "lblStickerFont", "cbHeaders", "cbShowPercents"),
        _menu("lblLabelFont", "btnOK", "btnCancel", "btnHelp", "btnApply"),
        _options_page("btnAdd", "btnRemove", "btnDefault", "cbCloseVX"),
        _options_page("btnNTFAdd", "btnNtfEdit", "btnNTFRemove", "btnAdvanced", "lblResetOptions"),
        _menu("pmiToolAdd", "pmiToolEdit", "pmiToolRemove"),
        _menu("pmiNtfAdd", "pmiNtfEdit", "pmiNtfRemove"),
    ],
    "dlgResults": [
        _menu("bbClose", "bbDelete", "bbFind", "bbSelect", "bbExplore", "bbExport"),
        _menu("bbSelectAll", "bbSelectNone", "bbSelectByMask", "bbSelectInvert", "bbAllButOne"),
        _menu("bbKeepOldest", "bbKeepNewest", "bbKeepShortest"),
        _menu("pmiOpen", "pmiFind", "pmiSelect", "pmiExplore", "pmiExport", "pmiDelete"),
        _menu("pmiSelectAll", "pmiSelectNone", "pmiSelectByMask", "pmiSelectInvert", "pmiAllButOne"),
        _menu("pmiKeepOldest", "pmiKeepNewest", "pmiKeepShortest"),
    ],
    "dlgSearch": [
        [["lblSelectDisks"], ["lblResultsQuantity"], ["cbTemporary"], ["btnSettings"]] + _WIZARD_BUTTONS,
        [["lblScanning"], ["lblProcessed"]] + _WIZARD_BUTTONS,
        [["cbViewResults"], ["cbStoreChangesDatabase"]] + _WIZARD_BUTTONS,
    ],
    "dlgInstall": [
        [["lblLanguage"]] + _INSTALL_BUTTONS,
        [["btnPrint"], ["rbAccept"], ["rbDontAccept"]] + _INSTALL_BUTTONS,
        [["btnBrowse"]] + _INSTALL_BUTTONS,
        [["cbDesktop"], ["cbQuickLaunch"], ["cbAutostart"]] + _INSTALL_BUTTONS,
        [["cbRun"], ["cbTutorial"], ["cbOptions"]] + _INSTALL_BUTTONS,
    ],
    "dlgInfo": [_menu("btnProperties", "btnOK"), _menu("pmiSelectAll", "pmiCopy")],
}


# ---------------------------------------------------------------------------------------------


class LanguageFile:
    def __init__(self, path):
        self.path = path
        self.problems = []
        self.header = []  # raw header lines up to the first section
        self.sections = []  # [name, [(key, value)]]
        self.strings = []
        self.codepage = "cp1252"
        self.charset_name = "windows-1252"
        self.charset = None
        self._read()

    def problem(self, text):
        self.problems.append("%s: %s" % (os.path.basename(self.path), text))

    def _read(self):
        with open(self.path, "rb") as f:
            data = f.read()
        for i, b in enumerate(data):
            if b == 0x0A and (i == 0 or data[i - 1] != 0x0D):
                self.problem("line %d ends with LF alone" % (data[:i].count(b"\n") + 1))
                break
            if b == 0x0D and (i + 1 >= len(data) or data[i + 1] != 0x0A):
                self.problem("line %d ends with CR alone" % (data[:i].count(b"\n") + 1))
                break
        lines = data.split(b"\r\n")
        if lines and lines[-1] == b"":
            lines.pop()
        charset_line = next((l for l in lines[:8] if l.startswith(b"Charset=")), None)
        if charset_line is None:
            self.problem("no Charset header line")
        else:
            try:
                self.charset = int(charset_line[8:].decode("ascii"))
            except ValueError:
                self.problem("Charset value is not a whole number")
        if self.charset is not None:
            if self.charset in CHARSETS:
                self.codepage, self.charset_name = CHARSETS[self.charset]
            else:
                self.problem("unknown Charset %d" % self.charset)
        texts = []
        for number, raw in enumerate(lines, 1):
            try:
                text = raw.decode(self.codepage, "strict")
            except UnicodeDecodeError as e:
                self.problem("line %d: byte 0x%02X is not defined in %s" % (number, raw[e.start], self.codepage))
                text = raw.decode(self.codepage, "replace")
            if any(ord(c) < 32 and c != "\t" for c in text):
                self.problem("line %d: control character" % number)
            texts.append(text)
        self._parse(texts)

    def _parse(self, lines):
        if len(lines) < 6 or lines[0] != "[Intl File 4.0]":
            self.problem('the first line is not "[Intl File 4.0]"')
        elif not lines[1].startswith("Language=") or len(lines[1]) <= 9:
            self.problem('the second line is not "Language=" and a name')
        else:
            if not lines[2].startswith("Charset="):
                self.problem('the third line is not "Charset="')
            if not lines[3].startswith("Font="):
                self.problem('the fourth line is not "Font="')
            if not lines[4].startswith(";") and not lines[4].startswith("#"):
                self.problem("the fifth line is not a comment")
            if lines[5].strip():
                self.problem("the sixth line is not blank")
        current = None
        for number, line in enumerate(lines, 1):
            if line.startswith("[Intl File"):
                continue
            if current is None and not line.startswith("["):
                self.header.append(line)
                continue
            if not line.strip() or line[0] in "#;":
                continue
            if line.startswith("["):
                end = line.find("]")
                name = line[1:end] if end >= 0 else line[1:]
                current = [name, []]
                self.sections.append(current)
                continue
            if current[0] == "Strings":
                self.strings.append(line[3:] if line.startswith("---") else line)
                continue
            if line.startswith("---"):
                line = line[3:]
            if "=" not in line:
                self.problem("line %d in [%s] has no \"=\"" % (number, current[0]))
                continue
            key, value = line.split("=", 1)
            current[1].append((key, value))

    def section_names(self):
        return [name for name, _ in self.sections]


def placeholders(text):
    return Counter(PLACEHOLDER.findall(text))


def blanks(text):
    return (text[:1] == " ", text[-1:] == " ")


def compare_text(lang, where, english, translated):
    if placeholders(english) != placeholders(translated):
        lang.problem("%s: placeholders %s, English has %s" % (
            where, sorted(placeholders(translated).elements()), sorted(placeholders(english).elements())))
    if blanks(english) != blanks(translated):
        lang.problem("%s: blanks at the ends differ from English %r" % (where, english))
    if re.findall(r"\|\|URL=[^|]*", english) != re.findall(r"\|\|URL=[^|]*", translated):
        lang.problem("%s: the link target differs from English" % where)
    e, t = accelerator_count(english), accelerator_count(translated)
    if e and t != 1:
        lang.problem("%s: needs one accelerator, has %d" % (where, t))
    if not e and t:
        lang.problem("%s: has an accelerator that English does not have" % where)
    if english == "-" and translated != "-":
        lang.problem('%s: entry "-" must stay "-"' % where)
    if english != "-" and translated == "-":
        lang.problem('%s: translated as "-"' % where)


def check_groups(lang, section, texts):
    groups = GROUPS.get(section)
    if groups is None:
        groups = [[[key] for key in texts]]
    for group in groups:
        assert all(isinstance(slot, list) for slot in group), section
        seen = {}  # letter -> slot index
        for index, slot in enumerate(group):
            letters = set()
            for key in slot:
                text = texts.get(key, texts.get(key + ".Caption"))
                entry = re.fullmatch(r"S([0-9]+)", key)
                if text is None and entry and int(entry.group(1)) < len(lang.strings):
                    text = lang.strings[int(entry.group(1))]
                letter = accelerator(text) if text else None
                if letter:
                    letters.add(letter.casefold())
            for letter in letters:
                if letter in seen and seen[letter] != index:
                    lang.problem("[%s] accelerator %r used twice among %s" % (
                        section, letter, ", ".join(k for s in group for k in s)))
                seen.setdefault(letter, index)


def check(lang, reference):
    if lang.section_names() != reference.section_names():
        missing = [s for s in reference.section_names() if s not in lang.section_names()]
        extra = [s for s in lang.section_names() if s not in reference.section_names()]
        if missing:
            lang.problem("missing sections: " + ", ".join(missing))
        if extra:
            lang.problem("sections English does not have: " + ", ".join(extra))
        if not missing and not extra:
            lang.problem("sections are not in English order")
    translated_sections = dict((name, pairs) for name, pairs in lang.sections)
    for name, english_pairs in reference.sections:
        if name == "Strings" or name not in translated_sections:
            continue
        pairs = translated_sections[name]
        english_keys = [k for k, _ in english_pairs]
        keys = [k for k, _ in pairs]
        if keys != english_keys:
            for k in english_keys:
                if k not in keys:
                    lang.problem("[%s] missing key %s" % (name, k))
            for k in keys:
                if k not in english_keys:
                    lang.problem("[%s] key English does not have: %s" % (name, k))
            if sorted(keys) == sorted(english_keys):
                lang.problem("[%s] keys are not in English order" % name)
        texts = dict(pairs)
        for key, english in english_pairs:
            if key not in texts:
                continue
            if name.endswith(".htm") and key == "%s0":
                if texts[key] != lang.charset_name:
                    lang.problem("[%s] %%s0 is %r, the code page needs %r" % (name, texts[key], lang.charset_name))
                continue
            compare_text(lang, "[%s] %s" % (name, key), english, texts[key])
        if not name.endswith(".htm"):
            check_groups(lang, name, texts)
    if len(lang.strings) != CATALOGUE_SIZE:
        lang.problem("[Strings] has %d entries, needs %d" % (len(lang.strings), CATALOGUE_SIZE))
    for number, (english, translated) in enumerate(zip(reference.strings, lang.strings)):
        compare_text(lang, "[Strings] entry %d" % number, english, translated)


def load_reference(folder):
    reference = LanguageFile(os.path.join(folder, "vx_en.int"))
    tutorial = os.path.join(folder, "vx_en_tutorial.int")
    if os.path.exists(tutorial) and not any(n.endswith(".htm") for n in reference.section_names()):
        extra = LanguageFile.__new__(LanguageFile)
        extra.path, extra.problems, extra.header, extra.sections, extra.strings = tutorial, [], [], [], []
        extra.codepage, extra.charset_name, extra.charset = "cp1252", "windows-1252", None
        with open(tutorial, "rb") as f:
            lines = f.read().replace(b"\r\n", b"\n").decode("cp1252").split("\n")
        extra._parse(["[Intl File 4.0]", "Language=English", "Charset=1", "Font=Tahoma", ";", ""] + lines)
        strings_at = reference.section_names().index("Strings") if "Strings" in reference.section_names() else None
        if strings_at is not None:
            reference.sections[strings_at:strings_at] = extra.sections
        else:
            reference.sections.extend(extra.sections)
    return reference


def main(argv):
    references = [a.split("=", 1)[1] for a in argv if a.startswith("--reference=")]
    argv = [a for a in argv if a != "--tabs-in-pages" and not a.startswith("--reference=")]
    folder = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
    reference = load_reference(os.path.dirname(references[0]) if references else folder)
    if reference.problems or len(reference.strings) != CATALOGUE_SIZE:
        print("\n".join(reference.problems) or "vx_en.int: [Strings] has %d entries" % len(reference.strings))
        return 1
    names = argv[2:] or sorted(n for n in os.listdir(folder)
                               if n.lower().startswith("vx_") and n.lower().endswith(".int")
                               and n.lower() not in ("vx_en.int", "vx_en_tutorial.int"))
    failed = 0
    for name in names:
        lang = LanguageFile(os.path.join(folder, name))
        check(lang, reference)
        for line in lang.problems:
            print(line)
        print("%s: %s" % (name, "clean" if not lang.problems else "%d problem(s)" % len(lang.problems)))
        failed += bool(lang.problems)
    print("%d checked, %d with problems" % (len(names), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
