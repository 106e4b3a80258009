#!/usr/bin/env python3
"""Checks every translated language file data/vx_*.int against the English reference
(data/vx_en.int with the tutorial sections of data/vx_en_tutorial.int).

For each file it checks:
  - the bytes: CR LF after every line, no lone CR or LF, every byte valid in the code page of the
    file's Charset (and, for the files we deliver, the header values they must carry);
  - the header: "[Intl File 4.0]", then "Language=", then Charset and Font;
  - the sections: every section of English, in English's order, with every key of English in the
    same order and no other key; tutorial sections only once English has them, with %s0 naming
    the HTML character set of the file's code page;
  - the catalogue: exactly as many entries as English (182), "-" where English has "-";
  - every text against its English text: the same placeholders (%1 to %5, %s, %d, "||", the two
    characters backslash and n, doubled backslashes), the same link targets of tips ("||URL=...||"),
    the same leading and trailing blanks, an accelerator ("&" before a character) exactly where
    English has one;
  - the accelerators of the items of each menu level and of the controls of each dialog page are
    unique (English's own clashes are shown as notes only).

Usage: check_language_files.py [ROOT] [FILE...]
  ROOT defaults to the checkout; FILEs default to every data/vx_*.int but the English one.
Prints one line per fault and exits 1 when there is any."""
import itertools
import os
import re
import sys

# Charset header value -> single-byte code page of the file and HTML name of its tutorial pages.
CODE_PAGES = {
    0: "cp1252", 1: "cp1252", 161: "cp1253", 162: "cp1254", 177: "cp1255", 178: "cp1256",
    186: "cp1257", 204: "cp1251", 238: "cp1250",
}

# The header values of the files we deliver: Language=, Charset=, Font=.
DELIVERED = {
    "vx_en.int": ("English", 1, "Tahoma"),
    "vx_pt.int": ("Portuguese", 0, "Tahoma"),
    "vx_hu.int": ("Hungarian", 238, "Tahoma"),
    "vx_ru.int": ("Russian", 204, "Tahoma"),
    "vx_ua.int": ("Ukrainian", 204, "Tahoma"),
    "vx_lt.int": ("Lithuanian", 186, "Tahoma"),
    "vx_ar.int": ("Arabic", 178, "MS Sans Serif"),
    "vx_it.int": ("Italiano", 0, "Tahoma"),
}

CATALOGUE_SIZE = 182
STRINGS = "Strings"
TUTORIAL_SECTION = re.compile(r"^[a-z]+\.htm$")

# Sequences that the program fills in or turns into something else: they must survive translation.
PLACEHOLDERS = [re.compile(p) for p in (r"%[1-5]", r"%s", r"%d", r"\|\|", r"\\n", r"\\\\")]

# Accelerator groups: the items of one menu level, the controls of one dialog page with the
# dialog's own buttons. A member is "Section.key" or "Strings.N" (a catalogue entry shown in that
# place); a tuple holds texts that take turns in one place (never shown together).
def _items(section, *keys):
    return [section + "." + key for key in keys]


def _menus(prefix):
    m = "MainForm." + prefix
    return [
        [m + "ColumnLabel", m + "ColumnCapacity", m + "ColumnUsed", m + "ColumnFree",
         m + "ColumnAvailable", m + "ColumnPercents"],
        [m + "ViewClassic", m + "ViewSticker"],
        [m + "ReportChanges", m + "ReportDuplicates", m + "ReportFreeSpace", m + "LatestResults"],
        [m + "NTFAdd", m + "NTFEdit"],
    ]


_OPTIONS_BUTTONS = _items("dlgOptions", "btnOK", "btnCancel", "btnHelp", "btnApply", "lblResetOptions")
_WIZARD_BUTTONS = _items("dlgSearch", "btnBack", "btnCancel")
_INSTALL_BUTTONS = _items("dlgInstall", "btnBack", "btnCancel")
_SELECT_ITEMS = ["SelectAll", "SelectNone", "SelectByMask", "SelectInvert", "AllButOne"]
_KEEP_ITEMS = ["KeepOldest", "KeepNewest", "KeepShortest"]

GROUPS = _menus("mi") + _menus("pmi") + [
    _items("MainForm", "miFile", "miView", "miReports", "miNotifications", "miHelpMenu"),
    _items("MainForm", "miOptions", "miExit"),
    _items("MainForm", "miColumns", "miShowAs", "miTransparency", "miStayOnTop", "miClickThrough",
           "miHideToTray"),
    _items("MainForm", "miHelp", "miShowTips", "miShowTutorial", "miAbout"),
    _items("MainForm", "pmiColumns", "pmiShowAs", "pmiTransparency", "pmiStayOnTop", "pmiTools",
           "pmiReports", "pmiNotifications", "pmiClickThrough", "pmiHideToTray", "pmiHelp",
           "pmiShowTips", "pmiShowTutorial", "pmiAbout", "pmiOptions", "pmiExit"),
    _items("dlgAdvanced", "lblSMTP", "cbAuthentication", "lblUsername", "lblPassword",
           "cbAllowUntrusted", "btnTest", "btnOK", "btnCancel"),
    _items("dlgCondition", "lblNtfWay", "lblNtfComments", "lblCndParam", "lblCondition",
           "lblMeasuring", "lblDisk", "btnOK", "btnCancel", "btnHelp")
    + [("dlgCondition.lblNtfParam", "Strings.126", "Strings.128", "Strings.129", "Strings.130",
        "Strings.131", "Strings.132"),
       ("dlgCondition.lblValue", "Strings.122", "Strings.123", "Strings.124")],
    _items("dlgOptions", "tsGeneral", "tsDisks", "tsColors", "tsSticker", "tsPie", "tsTools",
           "tsNotifications"),
    _items("dlgOptions", "lblLanguage", "cbStartUp", "cbDisplaySplash", "cbStayOnTop", "lblHKTray",
           "lblTransparency", "cbSystem", "cbClickThrough") + _OPTIONS_BUTTONS,
    _items("dlgOptions", "lblUpdate", "lblSeconds", "lblShowIn", "lblDrives", "lblFolders",
           "btnAddFolder", "btnRemoveFolder") + _OPTIONS_BUTTONS,
    _items("dlgOptions", "lblNormal", "lblBarTextColor", "cbUseColors", "cbTrendArrows")
    + _OPTIONS_BUTTONS,
    _items("dlgOptions", "lblSticker", "lblFont", "lblStickerFont", "cbHeaders", "cbShowPercents")
    + _OPTIONS_BUTTONS,
    _items("dlgOptions", "lblLabelFont") + _OPTIONS_BUTTONS,
    _items("dlgOptions", "btnAdd", "btnRemove", "btnDefault", "cbCloseVX") + _OPTIONS_BUTTONS,
    _items("dlgOptions", "btnNTFAdd", "btnNtfEdit", "btnNTFRemove", "btnAdvanced") + _OPTIONS_BUTTONS,
    _items("dlgOptions", "pmiToolAdd", "pmiToolEdit", "pmiToolRemove"),
    _items("dlgOptions", "pmiNtfAdd", "pmiNtfEdit", "pmiNtfRemove"),
    _items("dlgResults", "pmiOpen", "pmiFind", "pmiSelect", "pmiExplore", "pmiExport", "pmiDelete"),
    _items("dlgResults", *["pmi" + item for item in _SELECT_ITEMS]),
    _items("dlgResults", *["pmi" + item for item in _KEEP_ITEMS]),
    _items("dlgResults", *["bb" + item for item in _SELECT_ITEMS]),
    _items("dlgResults", *["bb" + item for item in _KEEP_ITEMS]),
    ["Strings.23", "Strings.24", "Strings.25"],
    _items("dlgSearch", "cbTemporary", "btnSettings") + _WIZARD_BUTTONS
    + [("dlgSearch.btnNext", "Strings.17")],
    # On the results page the Next button says Finish; its designed caption is kept apart too.
    _items("dlgSearch", "cbViewResults", "cbStoreChangesDatabase") + _WIZARD_BUTTONS
    + [("dlgSearch.btnNext", "Strings.12")],
    _items("dlgInstall", "lblLanguage") + _INSTALL_BUTTONS,
    _items("dlgInstall", "btnPrint", "rbAccept", "rbDontAccept") + _INSTALL_BUTTONS,
    _items("dlgInstall", "btnBrowse") + _INSTALL_BUTTONS,
    _items("dlgInstall", "cbDesktop", "cbQuickLaunch", "cbAutostart") + _INSTALL_BUTTONS,
    _items("dlgInstall", "cbRun", "cbTutorial", "cbOptions") + _INSTALL_BUTTONS,
    _items("dlgTemp", "lblMask", "cbTempAttr", "btnCancel"),
    _items("dlgInfo", "btnProperties", "btnOK"),
    _items("frmClickThruConfirm", "cbWarn", "btnOK", "btnCancel"),
    _items("dlgTips", "btnNext", "btnClose"),
    _items("dlgInitial", "rbSticker", "rbClassic", "btnOK"),
]

# The target of a tip's link ("||URL=target||text") is a help topic or a file: never translated.
LINK_TARGET = re.compile(r"\|\|URL=([^|]*)\|\|", re.IGNORECASE)


class LanguageFile:
    """One language file read the way the program reads it: sections in order, each with its
    (key, value) lines; catalogue lines with the escape removed."""

    def __init__(self, path):
        self.path = path
        self.name = os.path.basename(path).lower()
        self.faults = []
        with open(path, "rb") as f:
            self.data = f.read()
        self.header = {}
        self.sections = []  # [name, [(key, value), ...]]
        self.catalogue = []
        self.code_page = None

    def fault(self, text):
        self.faults.append(f"{self.path}: {text}")

    def read(self, header_required=True):
        lines = self._split_lines()
        if not lines:
            self.fault("the file is empty")
            return self
        self.code_page = self._code_page(lines)
        texts = [self._decode(number, raw) for number, raw in enumerate(lines, 1)]
        if texts[0] != "[Intl File 4.0]":
            if header_required:
                self.fault('line 1 is not "[Intl File 4.0]"')
            start = 0
        else:
            if len(texts) < 2 or not texts[1].startswith("Language="):
                self.fault('line 2 is not "Language=" and the language\'s name')
            else:
                self.header["Language"] = texts[1][len("Language="):]
            start = 2
        section = None
        for number, text in enumerate(texts[start:], start + 1):
            if not text.strip(" \t") or text[0] in "#;":
                continue
            if text[0] == "[":
                name = text[1:].split("]", 1)[0]
                if any(name == known for known, _ in self.sections):
                    self.fault(f'line {number}: section "[{name}]" appears twice')
                section = [name, []]
                self.sections.append(section)
                continue
            if text.startswith("---"):
                text = text[3:]
            if section is None:
                key, _, value = text.partition("=")
                self.header[key] = value
            elif section[0] == STRINGS:
                self.catalogue.append(text)
            elif "=" not in text:
                self.fault(f'line {number}: "{text}" in [{section[0]}] has no "="')
            else:
                key, _, value = text.partition("=")
                section[1].append((key, value))
        return self

    def _split_lines(self):
        data = self.data
        line_of = lambda at: data.count(b"\n", 0, at) + 1
        lone_lf = re.search(rb"(?<!\r)\n", data)
        if lone_lf:
            self.fault(f"line {line_of(lone_lf.start())} ends with LF alone, not CR LF")
        lone_cr = re.search(rb"\r(?!\n)", data)
        if lone_cr:
            self.fault(f"line {line_of(lone_cr.start())} ends with CR alone, not CR LF")
        if data and not data.endswith(b"\r\n"):
            self.fault("the last line does not end with CR LF")
        lines = re.split(rb"\r\n|\r|\n", data)
        if lines and lines[-1] == b"":
            lines.pop()
        return lines

    def _code_page(self, lines):
        charset = None
        for raw in lines[2:]:
            if raw.startswith(b"["):
                break
            if raw.startswith(b"Charset="):
                charset = raw[len(b"Charset="):].decode("ascii", "replace")
        if charset is None:
            return "cp1252"
        try:
            page = CODE_PAGES.get(int(charset))
        except ValueError:
            page = None
        if page is None:
            self.fault(f'Charset={charset} names no single-byte code page known to this check')
            return "cp1252"
        return page

    def _decode(self, number, raw):
        try:
            return raw.decode(self.code_page, "strict")
        except UnicodeDecodeError as error:
            self.fault(f"line {number}: byte 0x{raw[error.start]:02X} is not a character of {self.code_page}")
            return raw.decode(self.code_page, "replace")

    def texts(self):
        """Every translatable text as {"Section.key": value, "Strings.N": entry}."""
        result = {}
        for name, lines in self.sections:
            for key, value in lines:
                result[f"{name}.{key}"] = value
        for index, entry in enumerate(self.catalogue):
            result[f"{STRINGS}.{index}"] = entry
        return result


def accelerators(text):
    """The characters that follow a single "&" ("&&" is a literal ampersand, "& " is no key)."""
    keys = []
    at = 0
    while at < len(text):
        if text[at] == "&":
            if at + 1 < len(text) and text[at + 1] == "&":
                at += 2
                continue
            if at + 1 < len(text) and not text[at + 1].isspace():
                keys.append(text[at + 1])
        at += 1
    return keys


def placeholders(text):
    return sorted(match for pattern in PLACEHOLDERS for match in pattern.findall(text))


def blanks(text):
    return (len(text) - len(text.lstrip(" ")), len(text) - len(text.rstrip(" ")))


def compare_texts(english, translation):
    """Faults of one translated text against its English text (None when English has no such key)."""
    faults = []
    if placeholders(english) != placeholders(translation):
        faults.append(f"placeholders {placeholders(translation)} differ from English {placeholders(english)}")
    if (blanks(english)[0] > 0) != (blanks(translation)[0] > 0) or \
            (blanks(english)[1] > 0) != (blanks(translation)[1] > 0):
        faults.append("leading or trailing blanks differ from English")
    if LINK_TARGET.findall(english) != LINK_TARGET.findall(translation):
        faults.append(f"link targets {LINK_TARGET.findall(translation)} differ from English {LINK_TARGET.findall(english)}")
    wanted, found = len(accelerators(english)), len(accelerators(translation))
    if wanted and not found:
        faults.append('has no accelerator ("&" before a letter) where English has one')
    elif found > 1:
        faults.append(f"has {found} accelerators")
    elif found and not wanted:
        faults.append('has an accelerator where English has none (write "&&" for an ampersand)')
    elif found and not accelerators(translation)[0].isalnum():
        faults.append(f'its accelerator "{accelerators(translation)[0]}" is not a letter or digit')
    return faults


def check_structure(english, language):
    faults = []
    expected = [name for name, _ in english.sections]
    found = [name for name, _ in language.sections]
    for name in expected:
        if name not in found:
            faults.append(f'section "[{name}]" of English is missing')
    for name in found:
        if name not in expected:
            faults.append(f'section "[{name}]" is not in English')
    common = [name for name in found if name in expected]
    if common != [name for name in expected if name in found]:
        faults.append("the sections are not in English's order")
    sections = dict((name, lines) for name, lines in language.sections)
    for name, lines in english.sections:
        if name == STRINGS or name not in sections:
            continue
        keys = [key for key, _ in sections[name]]
        english_keys = [key for key, _ in lines]
        for key in english_keys:
            if key not in keys:
                faults.append(f"[{name}] lacks the key {key}")
        for key in keys:
            if key not in english_keys:
                faults.append(f"[{name}] has the key {key}, which English has not")
        if len(set(keys)) != len(keys):
            faults.append(f"[{name}] holds a key twice")
        elif keys != english_keys and set(keys) == set(english_keys):
            faults.append(f"[{name}]: the keys are not in English's order")
    if len(language.catalogue) != len(english.catalogue):
        faults.append(f"[{STRINGS}] has {len(language.catalogue)} entries, English {len(english.catalogue)}")
    for index, (mine, theirs) in enumerate(zip(language.catalogue, english.catalogue)):
        if theirs == "-" and mine != "-":
            faults.append(f'catalogue entry {index} must stay "-"')
    return faults


def check_texts(english, language):
    faults = []
    english_texts = english.texts()
    for key, value in language.texts().items():
        if key not in english_texts:
            continue
        if key.endswith(".%s0") and TUTORIAL_SECTION.match(key.split(".%s0")[0]):
            wanted = "windows-" + language.code_page[2:]
            if value.strip() != wanted:
                faults.append(f'{key} is "{value}", the file\'s code page wants "{wanted}"')
            continue
        for fault in compare_texts(english_texts[key], value):
            faults.append(f"{key}: {fault}")
    return faults


def check_groups(language):
    # A member names a component: its text is its caption line ("Strings.N" is the entry itself).
    texts = {key[: -len(".Caption")]: value for key, value in language.texts().items() if key.endswith(".Caption")}
    texts.update((key, value) for key, value in language.texts().items() if key.startswith(STRINGS + "."))
    lines = []
    for group in GROUPS:
        places = [member if isinstance(member, tuple) else (member,) for member in group]
        places = [tuple(m for m in place if m in texts and accelerators(texts[m])) for place in places]
        places = [place for place in places if place]
        clashes = set()
        for choice in itertools.product(*places):
            seen = {}
            for member in choice:
                key = accelerators(texts[member])[0].casefold()
                if key in seen:
                    clashes.add(tuple(sorted((seen[key], member))) + (key,))
                else:
                    seen[key] = member
        for first, second, key in sorted(clashes):
            lines.append(f'"{texts[first]}" ({first}) and "{texts[second]}" ({second}) share the '
                         f'accelerator "{key}"')
    return lines


def check_header(language):
    faults = []
    for key in ("Charset", "Font"):
        if key not in language.header:
            faults.append(f"the header lacks {key}=")
    wanted = DELIVERED.get(language.name)
    if wanted:
        for key, value in zip(("Language", "Charset", "Font"), wanted):
            if language.header.get(key, "") != str(value):
                faults.append(f'{key}={language.header.get(key, "")}, it must be {key}={value}')
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    data = os.path.join(root, "data")
    english = LanguageFile(os.path.join(data, "vx_en.int")).read()
    tutorial_path = os.path.join(data, "vx_en_tutorial.int")
    if os.path.exists(tutorial_path):
        tutorial = LanguageFile(tutorial_path).read(header_required=False)
        english.faults += tutorial.faults
        # The build appends the tutorial sections to the English file; translations put them
        # before the catalogue.
        strings = [s for s in english.sections if s[0] == STRINGS]
        english.sections = [s for s in english.sections if s[0] != STRINGS] + tutorial.sections + strings
    faults = list(english.faults)
    if len(english.catalogue) != CATALOGUE_SIZE:
        faults.append(f"{english.path}: [{STRINGS}] has {len(english.catalogue)} entries, not {CATALOGUE_SIZE}")
    for note in check_groups(english):
        print(f"note: {english.path}: {note}")

    paths = argv[2:] or sorted(
        os.path.join(data, name) for name in os.listdir(data)
        if re.fullmatch(r"vx_[a-z]+\.int", name.lower()) and name.lower() != "vx_en.int")
    for path in paths:
        language = LanguageFile(path).read()
        local = list(language.faults)
        local += check_header(language)
        local += check_structure(english, language)
        local += check_texts(english, language)
        local += check_groups(language)
        faults += [f if f.startswith(path) else f"{path}: {f}" for f in local]
        print(f"{path}: {'clean' if not local else str(len(local)) + ' fault(s)'}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
