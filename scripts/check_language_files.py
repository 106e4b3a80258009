#!/usr/bin/env python3
"""Checks every translated language file data/vx_*.int against the English reference.

For each file: the header (the "[Intl File 4.0]" line, "Language=", "Charset=", "Font="), bytes
that exist in the code page of its Charset, CR LF line ends everywhere, the same sections as the
reference in the same order with the same keys in the same order (no key missing, none extra),
exactly as many catalogue lines as the reference ("-" entries kept as "-"), the same placeholders
in every text (%1..%5, %s, %d, "||" and a backslash before "n"), the blanks at both ends where the
reference has them, an accelerator ("&" before a letter) wherever the reference has one, and
accelerators that are unique within each menu level and each dialog page.

The reference is data/vx_en.int plus the tutorial sections of data/vx_en_tutorial.int; more
reference files (tutorial sections that are not merged yet) can be given with --reference, and
another English file with --english.

Usage: check_language_files.py [--root DIR] [--english FILE] [--reference FILE]... [FILE]...
Prints one line per fault and exits 1 when there is any."""
import argparse
import collections
import os
import re
import sys

# Windows font character sets and the single-byte code page of each.
CODE_PAGES = {
    0: "cp1252", 1: "cp1252", 161: "cp1253", 162: "cp1254", 177: "cp1255", 178: "cp1256",
    186: "cp1257", 204: "cp1251", 238: "cp1250", 163: "cp1258", 222: "cp874",
}

PLACEHOLDER = re.compile(r"%[1-5]|%s|%d|\|\||\\n")
HEADER_LINE = "[Intl File 4.0]"
STRINGS = "Strings"

# Keys whose accelerators share one keyboard scope: a menu level or the controls that are visible
# together on one dialog page (with the dialog's own buttons). A scope lists "Section:key" names;
# catalogue entries are written "Strings:N". Entries that replace one another in the same control
# (the condition editor's parameter label) are listed as alternatives "a|b|c": each of them must
# differ from the others of the scope, not from its own alternatives.
def _menu(prefix, names):
    return ["MainForm:%s%s.Caption" % (prefix, name) for name in names]


_POPUP_TOP = ["Columns", "ShowAs", "Transparency", "StayOnTop", "Tools", "Reports", "Notifications",
              "ClickThrough", "Help", "ShowTips", "ShowTutorial", "About", "Options", "Exit"]
_OPTIONS_TABS = ["dlgOptions:pcOptions.%d" % i for i in range(6)] + \
    ["dlgOptions:btnHelp.Caption", "dlgOptions:btnApply.Caption"]


def _options_page(*keys):
    return _OPTIONS_TABS + ["dlgOptions:%s.Caption" % key for key in keys]


_SEARCH_BUTTONS = ["dlgSearch:btnBack.Caption", "dlgSearch:btnNext.Caption|Strings:17|Strings:12"]
_INSTALL_BUTTONS = ["dlgInstall:btnBack.Caption"]

SCOPES = [
    _menu("mi", ["File", "View", "Reports", "Notifications", "HelpMenu"]),
    _menu("mi", ["Options", "Exit"]),
    _menu("mi", ["Columns", "ShowAs", "Transparency", "StayOnTop", "ClickThrough", "HideToTray"]),
    _menu("mi", ["ColumnLabel", "ColumnCapacity", "ColumnUsed", "ColumnFree", "ColumnAvailable",
                 "ColumnPercents"]),
    _menu("mi", ["ViewClassic", "ViewSticker"]),
    _menu("mi", ["ReportChanges", "ReportDuplicates", "ReportFreeSpace", "LatestResults"]),
    _menu("mi", ["NTFAdd", "NTFEdit"]),
    _menu("mi", ["Help", "ShowTips", "ShowTutorial", "About"]),
    _menu("pmi", _POPUP_TOP),
    _menu("pmi", ["ColumnLabel", "ColumnCapacity", "ColumnUsed", "ColumnFree", "ColumnAvailable",
                  "ColumnPercents"]),
    _menu("pmi", ["ViewClassic", "ViewSticker"]),
    _menu("pmi", ["ReportChanges", "ReportDuplicates", "ReportFreeSpace", "LatestResults"]),
    _menu("pmi", ["NTFAdd", "NTFEdit"]),
    ["dlgAdvanced:%s.Caption" % k for k in
     ["lblSMTP", "cbAuthentication", "lblUsername", "lblPassword", "cbAllowUntrusted", "btnTest"]],
    ["dlgCondition:lblNtfWay.Caption",
     "dlgCondition:lblNtfParam.Caption|Strings:126|Strings:129|Strings:130|Strings:131|Strings:132",
     "dlgCondition:lblCndParam.Caption", "dlgCondition:lblCondition.Caption",
     "dlgCondition:lblValue.Caption|Strings:122|Strings:123|Strings:124",
     "dlgCondition:lblMeasuring.Caption", "dlgCondition:btnHelp.Caption"],
    _options_page("lblLanguage", "cbStartUp", "cbDisplaySplash", "cbStayOnTop", "cbSystem"),
    _options_page("lblShowIn", "btnAddFolder", "btnRemoveFolder"),
    _options_page("cbTrendArrows"),
    _options_page("lblSticker", "lblFont", "lblStickerFont", "cbHeaders"),
    _options_page("lblLabelFont"),
    _options_page("btnAdd", "btnRemove", "btnDefault", "cbCloseVX"),
    _options_page("btnNTFAdd", "btnNtfEdit", "btnNTFRemove", "btnAdvanced"),
    ["dlgOptions:pmiToolAdd.Caption", "dlgOptions:pmiToolEdit.Caption", "dlgOptions:pmiToolRemove.Caption"],
    ["dlgOptions:pmiNtfAdd.Caption", "dlgOptions:pmiNtfEdit.Caption", "dlgOptions:pmiNtfRemove.Caption"],
    ["dlgResults:pmiFind.Caption", "dlgResults:pmiSelect.Caption", "dlgResults:pmiExplore.Caption",
     "dlgResults:pmiExport.Caption", "dlgResults:pmiDelete.Caption"],
    ["dlgResults:pmiSelectAll.Caption", "dlgResults:pmiSelectNone.Caption",
     "dlgResults:pmiSelectByMask.Caption", "dlgResults:pmiSelectInvert.Caption",
     "dlgResults:pmiAllButOne.Caption"],
    ["dlgResults:pmiKeepOldest.Caption", "dlgResults:pmiKeepNewest.Caption",
     "dlgResults:pmiKeepShortest.Caption"],
    ["dlgResults:bbKeepOldest.Caption", "dlgResults:bbKeepNewest.Caption",
     "dlgResults:bbKeepShortest.Caption"],
    ["Strings:23", "Strings:24", "Strings:25"],
    _SEARCH_BUTTONS + ["dlgSearch:btnSettings.Caption"],
    _SEARCH_BUTTONS + ["dlgSearch:cbViewResults.Caption", "dlgSearch:cbStoreChangesDatabase.Caption"],
    _INSTALL_BUTTONS + ["dlgInstall:btnPrint.Caption", "dlgInstall:rbAccept.Caption",
                        "dlgInstall:rbDontAccept.Caption"],
    _INSTALL_BUTTONS + ["dlgInstall:btnBrowse.Caption"],
    _INSTALL_BUTTONS + ["dlgInstall:cbDesktop.Caption", "dlgInstall:cbQuickLaunch.Caption",
                        "dlgInstall:cbAutostart.Caption"],
    _INSTALL_BUTTONS + ["dlgInstall:cbRun.Caption", "dlgInstall:cbTutorial.Caption",
                        "dlgInstall:cbOptions.Caption"],
    ["dlgTips:btnNext.Caption", "dlgTips:btnClose.Caption"],
    ["dlgInitial:rbSticker.Caption", "dlgInitial:rbClassic.Caption"],
]


class LanguageFile:
    """A language file read by the rules of the program's reading pass."""

    def __init__(self, path, data, faults):
        self.path = path
        self.header = {}
        self.sections = collections.OrderedDict()  # name -> OrderedDict key -> value
        self.strings = []
        self.charset = None
        self._read(data, faults)

    def fault(self, faults, text):
        faults.append("%s: %s" % (self.path, text))

    def _read(self, data, faults):
        if re.search(rb"\r(?!\n)", data) or re.search(rb"(?<!\r)\n", data):
            self.fault(faults, "a line does not end with CR LF")
        header_text = data.decode("latin-1")
        match = re.search(r"^Charset=(.*?)\r?$", header_text, re.MULTILINE)
        try:
            self.charset = int(match.group(1)) if match else 1
        except ValueError:
            self.fault(faults, "Charset is not a whole number")
            self.charset = 1
        code_page = CODE_PAGES.get(self.charset)
        if code_page is None:
            self.fault(faults, "no code page known for Charset=%d" % self.charset)
            code_page = "cp1252"
        try:
            text = data.decode(code_page)
        except UnicodeDecodeError as error:
            self.fault(faults, "byte %d is not a character of %s" % (error.start, code_page))
            text = data.decode(code_page, errors="replace")
        lines = re.split(r"\r\n|\r|\n", text)
        if lines and lines[-1] == "":
            lines.pop()
        if not lines or lines[0] != HEADER_LINE:
            self.fault(faults, 'the first line is not "%s"' % HEADER_LINE)
        if len(lines) < 2 or not lines[1].startswith("Language=") or len(lines[1]) <= len("Language="):
            self.fault(faults, 'the second line is not "Language=" and a name')
        section = None
        at = 0
        while at < len(lines):
            line = lines[at]
            at += 1
            if not line.strip() or line[0] in "#;":
                continue
            if line.startswith("[Intl File"):
                at += 1
                continue
            if line.startswith("["):
                name = line[1:].split("]", 1)[0]
                if name in self.sections or (name == STRINGS and self.strings):
                    self.fault(faults, "section [%s] appears twice" % name)
                section = name
                if name != STRINGS:
                    self.sections[name] = collections.OrderedDict()
                else:
                    self.sections[name] = None
                continue
            if line.startswith("---"):
                line = line[3:]
            if section is None:
                key, _, value = line.partition("=")
                self.header[key] = value
            elif section == STRINGS:
                self.strings.append(line)
            else:
                if "=" not in line:
                    self.fault(faults, "[%s] line without '=': %r" % (section, line))
                    continue
                key, _, value = line.partition("=")
                if key in self.sections[section]:
                    self.fault(faults, "[%s] key %s appears twice" % (section, key))
                self.sections[section][key] = value


def accelerators(text):
    """The characters marked by single '&' in a caption ("&&" is a literal ampersand)."""
    found = []
    at = 0
    while at < len(text):
        if text[at] == "&":
            if at + 1 < len(text) and text[at + 1] == "&":
                at += 2
                continue
            if at + 1 < len(text) and not text[at + 1].isspace():
                found.append(text[at + 1].lower())
        at += 1
    return found


def is_tutorial(section):
    return section.lower().endswith(".htm")


def compare_text(where, english, translated, tutorial, report):
    if sorted(PLACEHOLDER.findall(english)) != sorted(PLACEHOLDER.findall(translated)):
        report("%s: placeholders %s, English has %s" % (
            where, sorted(PLACEHOLDER.findall(translated)), sorted(PLACEHOLDER.findall(english))))
    if english[:1].isspace() != translated[:1].isspace():
        report("%s: leading blank differs from English" % where)
    if english[-1:].isspace() != translated[-1:].isspace():
        report("%s: trailing blank differs from English" % where)
    if tutorial:
        return
    wanted = len(accelerators(english))
    got = len(accelerators(translated))
    if wanted and got != 1:
        report("%s: %s accelerators where English has one" % (where, got or "no"))
    if not wanted and got:
        report("%s: an accelerator where English has none" % where)


def lookup(language, name):
    section, key = name.split(":", 1)
    if section == STRINGS:
        number = int(key)
        return language.strings[number] if number < len(language.strings) else None
    return language.sections.get(section, {}).get(key) if language.sections.get(section) else None


def scope_letters(language, scope):
    """For each member of the scope, the accelerator letters of its text and alternatives."""
    letters = []
    for member in scope:
        found = set()
        for name in member.split("|"):
            found.update(accelerators(lookup(language, name) or ""))
        letters.append(found)
    return letters


def scope_clashes(language, scope):
    """Accelerator letters used by more than one member of the scope: letter -> member positions."""
    owners = collections.defaultdict(set)
    for position, found in enumerate(scope_letters(language, scope)):
        for letter in found:
            owners[letter].add(position)
    return {letter: sorted(positions) for letter, positions in owners.items() if len(positions) > 1}


def check(path, reference, faults):
    with open(path, "rb") as handle:
        data = handle.read()
    language = LanguageFile(path, data, faults)

    def report(text):
        faults.append("%s: %s" % (path, text))

    for key in ("Charset", "Font"):
        if key not in language.header:
            report("the header has no %s=" % key)

    english_order = [name for name in reference.sections]
    order = [name for name in language.sections]
    for name in english_order:
        if name not in language.sections:
            report("section [%s] is missing" % name)
    for name in order:
        if name not in reference.sections:
            report("section [%s] is not in the English file" % name)
    common = [name for name in order if name in reference.sections]
    if common != [name for name in english_order if name in language.sections]:
        report("sections are not in the English order: %s" % ", ".join(common))
    if order and order[-1] != STRINGS:
        report("[Strings] is not the last section")
    windows_done = False
    for name in order:
        if is_tutorial(name):
            windows_done = True
        elif name != STRINGS and windows_done:
            report("window section [%s] comes after a tutorial section" % name)

    for name, english_keys in reference.sections.items():
        if name == STRINGS or name not in language.sections:
            continue
        keys = language.sections[name]
        missing = [key for key in english_keys if key not in keys]
        extra = [key for key in keys if key not in english_keys]
        for key in missing:
            report("[%s] key %s is missing" % (name, key))
        for key in extra:
            report("[%s] key %s is not in the English file" % (name, key))
        if not missing and not extra and list(keys) != list(english_keys):
            report("[%s] keys are not in the English order" % name)
        for key, english in english_keys.items():
            if key in keys:
                compare_text("[%s] %s" % (name, key), english, keys[key], is_tutorial(name), report)

    if len(language.strings) != len(reference.strings):
        report("[Strings] has %d entries, English has %d" % (len(language.strings), len(reference.strings)))
    for number, (english, translated) in enumerate(zip(reference.strings, language.strings)):
        if (english == "-") != (translated == "-"):
            report("[Strings] entry %d: %r where English has %r" % (number, translated, english))
        compare_text("[Strings] entry %d" % number, english, translated, False, report)

    for scope in SCOPES:
        if any(lookup(language, name) is None for member in scope for name in member.split("|")):
            continue
        english_letters = scope_letters(reference, scope)
        for letter, positions in sorted(scope_clashes(language, scope).items()):
            # Members whose English captions share a letter already are not held to more.
            if any(english_letters[a] & english_letters[b] for a in positions for b in positions if a < b):
                continue
            report("accelerator '%s' is shared by %s" % (
                letter, ", ".join(scope[p].split("|")[0] for p in positions)))


def read_reference(paths, faults):
    merged = None
    for path in paths:
        if not os.path.exists(path):
            continue
        with open(path, "rb") as handle:
            data = handle.read()
        if merged is None:
            merged = LanguageFile(path, data, faults)
            continue
        # A file of further sections: only its sections count (it may have no header).
        text = data.decode("cp1252", errors="replace")
        if not text.startswith(HEADER_LINE):
            text = HEADER_LINE + "\r\nLanguage=English\r\n" + text
        extra = LanguageFile(path, text.replace("\r\n", "\n").replace("\n", "\r\n").encode("cp1252", "replace"), [])
        strings = merged.sections.pop(STRINGS, None)
        for name, keys in extra.sections.items():
            if name != STRINGS and name not in merged.sections:
                merged.sections[name] = keys
        merged.sections[STRINGS] = strings
    return merged


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    parser.add_argument("--english", help="the English file (default: data/vx_en.int)")
    parser.add_argument("--reference", action="append", default=[],
                        help="a further English file whose sections count as reference sections")
    parser.add_argument("files", nargs="*")
    options = parser.parse_args()
    data = os.path.join(options.root, "data")
    faults = []
    english = options.english or os.path.join(data, "vx_en.int")
    reference = read_reference([english] + options.reference +
                               [os.path.join(data, "vx_en_tutorial.int")], faults)
    if reference is None:
        print("no reference file data/vx_en.int")
        return 1
    files = options.files or sorted(
        os.path.join(data, name) for name in os.listdir(data)
        if re.fullmatch(r"vx_[a-z]+\.int", name, re.IGNORECASE) and name.lower() != "vx_en.int")
    for path in files:
        check(path, reference, faults)
    for fault in faults:
        print(fault)
    print("%d file(s) checked, %d fault(s)" % (len(files), len(faults)), file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
