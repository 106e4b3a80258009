// The language files that ship with the program, checked against the English reference file:
// every section and key of English and no other, 182 catalogue lines, the same placeholders in
// every text, bytes that exist in the file's code page, CR LF line ends, and accelerators that
// are unique within each menu and each dialog page (the pages and menus come from the windows'
// own designs, so a control moved to another page is checked where it now is).
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "auxiliary/about_win.h"
#include "auxiliary/initial_view_win.h"
#include "auxiliary/tips_win.h"
#include "core/form_design.h"
#include "core/utf.h"
#include "install/install_wizard_win.h"
#include "intl/language_file.h"
#include "mainwindow/drive_info_win.h"
#include "mainwindow/main_menus.h"
#include "notify/condition_editor_win.h"
#include "notify/smtp_settings_win.h"
#include "options/click_through_confirm_win.h"
#include "options/options_form_win.h"
#include "platform/win/files_win.h"
#include "scan/results_form.h"
#include "scan/scan_wizard_form_win.h"
#include "ui/form_win.h"

namespace vx {
namespace {

// Both English and every translation must have exactly this many [Strings] lines, and they are
// compared entry by entry by index.
constexpr size_t kCatalogueLines = 182;
// VX_LANGUAGE_FOLDER checks the files of another folder (a translator's copy) the same way.
const std::string kDataFolder = [] {
    // An empty VX_LANGUAGE_FOLDER counts as unset. The fallback is the source tree's data folder,
    // fixed at compile time by VX_SOURCE_DIR. The trailing slash lets file names be appended
    // directly.
    const char* folder = std::getenv("VX_LANGUAGE_FOLDER");
    return folder && *folder ? std::string(folder) + "/" : std::string(VX_SOURCE_DIR "/data/");
}();

// One key of a section, in file order.
struct Entry {
    std::string key;
    std::string value;
};

// codePage stays 1252 until Parse reads the header. The [Strings] lines go only to catalogue,
// never to sections or sectionOrder. Problems collects every fault found while reading, so a test
// can report all of them at once.
struct ParsedFile {
    std::string name;
    int codePage = 1252;
    std::map<std::string, std::string> header;
    std::vector<std::string> sectionOrder;
    std::map<std::string, std::vector<Entry>> sections;
    std::vector<std::string> catalogue;
    std::vector<std::string> problems;  // found while reading
};

std::vector<std::string> SplitCrLf(const std::string& bytes, std::vector<std::string>& problems) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        const size_t stop = end == std::string::npos ? bytes.size() : end;
        std::string line = bytes.substr(start, stop - start);
        if (end != std::string::npos && (line.empty() || line.back() != '\r'))
            problems.push_back("line " + std::to_string(lines.size() + 1) + " ends without CR LF");
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.find('\r') != std::string::npos)
            problems.push_back("line " + std::to_string(lines.size() + 1) + " holds a lone CR");
        lines.push_back(std::move(line));
        start = stop + 1;
    }
    return lines;
}

// The line as UTF-8, or nothing when a byte does not exist in the code page.
std::optional<std::string> Decode(const std::string& line, int codePage) {
    // An empty line is handled first because MultiByteToWideChar fails on zero input bytes, which
    // would wrongly count as an invalid byte.
    if (line.empty()) return std::string();
    // The first call only measures the length. With MB_ERR_INVALID_CHARS, a byte that has no
    // mapping in the code page makes it return 0, which becomes nullopt.
    const int length = MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, line.data(),
                                           static_cast<int>(line.size()), nullptr, 0);
    if (length <= 0) return std::nullopt;
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, line.data(), static_cast<int>(line.size()),
                        wide.data(), length);
    // Code points a code page leaves undefined come back as C1 controls.
    for (const wchar_t c : wide)
        if ((c < 0x20 && c != L'\t') || (c >= 0x7F && c < 0xA0)) return std::nullopt;
    return Narrow(wide);
}

// A line is blank when every byte is at most a space, which includes the empty line.
bool IsBlank(const std::string& line) {
    return std::all_of(line.begin(), line.end(), [](unsigned char c) { return c <= ' '; });
}

ParsedFile Parse(const std::string& name, const std::string& bytes) {
    ParsedFile file;
    file.name = name;
    const std::vector<std::string> raw = SplitCrLf(bytes, file.problems);
    // The header comes first: its Charset names the code page of the whole file.
    for (size_t i = 0; i < raw.size() && !(i > 0 && !raw[i].empty() && raw[i][0] == '['); ++i) {
        const size_t equals = raw[i].find('=');
        if (equals != std::string::npos) file.header[raw[i].substr(0, equals)] = raw[i].substr(equals + 1);
    }
    // Without a Charset key the value 1 is used. CodePageForCharset receives 1252 as its fallback.
    int charset = 1;
    if (file.header.count("Charset")) charset = std::atoi(file.header["Charset"].c_str());
    file.codePage = CodePageForCharset(charset, 1252);

    std::string section;
    for (size_t i = 0; i < raw.size(); ++i) {
        const auto decoded = Decode(raw[i], file.codePage);
        if (!decoded) {
            // A line that cannot be decoded is skipped whole. Any key on it is then also reported
            // as missing by the comparison with English.
            file.problems.push_back("line " + std::to_string(i + 1) + " has bytes outside code page " +
                                    std::to_string(file.codePage));
            continue;
        }
        const std::string& line = *decoded;
        if (IsBlank(line) || line[0] == '#' || line[0] == ';') continue;
        if (line.rfind("[Intl File", 0) == 0) {
            ++i;  // the Language line
            continue;
        }
        if (line[0] == '[') {
            // The section name is the text between '[' and the first ']', or the rest of the line
            // when there is no ']'. For example, "[Main]x" gives "Main".
            section = line.substr(1, line.find(']') == std::string::npos ? std::string::npos : line.find(']') - 1);
            // [Strings] is never stored in sections, so a second [Strings] is only caught once the
            // catalogue already holds lines.
            if (file.sections.count(section) || (section == "Strings" && !file.catalogue.empty()))
                file.problems.push_back("section [" + section + "] appears twice");
            if (section != "Strings") {
                file.sectionOrder.push_back(section);
                // An empty entry is created so that a section with no keys still counts as
                // present.
                file.sections[section];
            }
            continue;
        }
        if (section.empty()) continue;  // header keys
        // A leading "---" is removed before the text is stored, so "---abc" keeps "abc".
        const std::string text = line.rfind("---", 0) == 0 ? line.substr(3) : line;
        if (section == "Strings") {
            file.catalogue.push_back(text);
            continue;
        }
        // The key ends at the first '=', so a value may itself contain '='.
        const size_t equals = text.find('=');
        if (equals == std::string::npos) {
            file.problems.push_back("[" + section + "] line " + std::to_string(i + 1) + " has no '='");
            continue;
        }
        file.sections[section].push_back({text.substr(0, equals), text.substr(equals + 1)});
    }
    return file;
}

std::optional<ParsedFile> Load(const std::string& name) {
    const auto bytes = ReadWholeFile(Widen(kDataFolder + name));
    if (!bytes) return std::nullopt;
    return Parse(name, *bytes);
}

// English: the reference file, with the tutorial sections that the build appends to it.
const ParsedFile& English() {
    // The static is built once per run. If vx_en.int cannot be read, it stays an empty ParsedFile,
    // which the tests detect through its empty sections.
    static const ParsedFile english = [] {
        auto bytes = ReadWholeFile(Widen(kDataFolder + "vx_en.int"));
        if (!bytes) return ParsedFile{};
        if (const auto tutorial = ReadWholeFile(Widen(kDataFolder + "vx_en_tutorial.int"))) {
            // The tutorial sections go before "[Strings]", where the translated files have them.
            const size_t strings = bytes->find("[Strings]\r\n");
            // If "[Strings]\r\n" is not found, English is parsed without the tutorial sections.
            if (strings != std::string::npos) bytes->insert(strings, *tutorial + "\r\n");
        }
        return Parse("vx_en.int", *bytes);
    }();
    return english;
}

std::vector<std::string> TranslatedFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Widen(kDataFolder))) {
        const std::string name = Narrow(entry.path().filename().wstring());
        // Only vx_ plus two lower-case letters plus .int match. This leaves out
        // vx_en_tutorial.int, and English is excluded by name. The names are sorted so they can be
        // compared with a fixed list.
        if (std::regex_match(name, std::regex("vx_[a-z]{2}\\.int")) && name != "vx_en.int") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& problem : problems) text += "\n  " + problem;
    return text;
}

// The placeholders of a text, in order: %1..%5, %s, %d, "||", "\n", and the patterns of a file filter.
std::vector<std::string> Placeholders(const std::string& text) {
    // The regex matches %1 to %5, %s, %d, a literal "||" and the two characters backslash and n.
    // Sorting turns the result into a multiset, so a translation may reorder %1 and %2 but not
    // drop or add one.
    static const std::regex marker(R"(%[1-5sd]|\|\||\\n)");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), marker); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

// What a text must keep of English besides its placeholders: the blanks at either end (some
// entries are glued to others at run time) and a tip's link, the part after the first "||" of a
// "Box." item (elsewhere "||" is a line break).
std::vector<std::string> FixedParts(const std::string& text, bool tip = false) {
    std::vector<std::string> parts;
    // The first two parts are always present, possibly empty, so a blank at either end must match
    // English exactly.
    parts.push_back(!text.empty() && text.front() == ' ' ? "leading blank" : "");
    parts.push_back(!text.empty() && text.back() == ' ' ? "trailing blank" : "");
    const size_t link = tip ? text.find("||") : std::string::npos;
    if (link != std::string::npos) {
        // The link runs to the second "||" or to the end of the text. For example,
        // "Text||tips.htm||more" gives "link tips.htm".
        const size_t end = text.find("||", link + 2);
        parts.push_back("link " + text.substr(link + 2, end == std::string::npos ? std::string::npos : end - link - 2));
    }
    return parts;
}

// Splits on every '|' and keeps the parts at odd positions. For example, "Text
// files|*.txt|All|*.*" gives *.txt and *.*. The descriptions may be translated, but the patterns
// may not.
std::vector<std::string> FilterPatterns(const std::string& text) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        parts.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    parts.push_back(text.substr(start));
    std::vector<std::string> patterns;
    for (size_t i = 1; i < parts.size(); i += 2) patterns.push_back(parts[i]);
    return patterns;
}

TEST(LanguageFilesTest, TheEnglishFileIsCompleteAndClean) {
    const ParsedFile& english = English();
    ASSERT_FALSE(english.sections.empty()) << "data/vx_en.int cannot be read";
    EXPECT_TRUE(english.problems.empty()) << Joined(english.problems);
    EXPECT_EQ(english.catalogue.size(), kCatalogueLines);
}

TEST(LanguageFilesTest, EveryDeliveredLanguageIsThere) {
    // A folder given by VX_LANGUAGE_FOLDER may hold only some.
    if (std::getenv("VX_LANGUAGE_FOLDER")) GTEST_SKIP() << "a translator's folder";
    // The list is sorted to match the order of TranslatedFiles.
    EXPECT_EQ(TranslatedFiles(), (std::vector<std::string>{"vx_ar.int", "vx_hu.int", "vx_it.int", "vx_lt.int",
                                                           "vx_pt.int", "vx_ru.int", "vx_ua.int"}));
}

TEST(LanguageFilesTest, EveryLanguageFileHasTheKeysCatalogueAndPlaceholdersOfEnglish) {
    const ParsedFile& english = English();
    for (const std::string& name : TranslatedFiles()) {
        SCOPED_TRACE(name);
        const auto file = Load(name);
        ASSERT_TRUE(file.has_value());
        // Problems are collected for the whole file and checked once, so one run lists every fault
        // of a file.
        std::vector<std::string> problems = file->problems;
        for (const char* key : {"Language", "Charset", "Font"})
            if (!file->header.count(key) || file->header.at(key).empty())
                problems.push_back(std::string("header lacks ") + key);
        if (file->catalogue.size() != kCatalogueLines)
            problems.push_back("[Strings] has " + std::to_string(file->catalogue.size()) + " lines");
        // Entries are compared by index up to the shorter catalogue. A count mismatch has already
        // been reported.
        for (size_t i = 0; i < std::min(file->catalogue.size(), english.catalogue.size()); ++i) {
            if (Placeholders(file->catalogue[i]) != Placeholders(english.catalogue[i]))
                problems.push_back("catalogue entry " + std::to_string(i) + " has other placeholders than English");
            // Catalogue texts are never tips here, so a "||" in them is checked only as a
            // placeholder, not as a link.
            if (FixedParts(file->catalogue[i]) != FixedParts(english.catalogue[i]))
                problems.push_back("catalogue entry " + std::to_string(i) + " differs from English in its blanks or link");
            if (file->catalogue[i].empty() != english.catalogue[i].empty())
                problems.push_back("catalogue entry " + std::to_string(i) + " is empty in one file only");
        }
        for (const auto& [section, entries] : english.sections) {
            if (!file->sections.count(section)) {
                problems.push_back("section [" + section + "] is missing");
                continue;
            }
            std::map<std::string, std::string> translated;
            for (const Entry& entry : file->sections.at(section)) {
                // A repeated key is reported, and its last value is the one compared.
                if (translated.count(entry.key)) problems.push_back(section + "." + entry.key + " appears twice");
                translated[entry.key] = entry.value;
            }
            for (const Entry& entry : entries) {
                const std::string where = "[" + section + "] " + entry.key;
                const auto it = translated.find(entry.key);
                if (it == translated.end()) {
                    problems.push_back(where + " is missing");
                    continue;
                }
                if (Placeholders(it->second) != Placeholders(entry.value))
                    problems.push_back(where + " has other placeholders than English");
                // Only keys that start with "Box." have the part after their first "||" compared
                // as a link.
                const bool tip = entry.key.rfind("Box.", 0) == 0;
                if (FixedParts(it->second, tip) != FixedParts(entry.value, tip))
                    problems.push_back(where + " differs from English in its blanks or link");
                if (entry.key.find("Filter") != std::string::npos &&
                    FilterPatterns(it->second) != FilterPatterns(entry.value))
                    problems.push_back(where + " changes the filter's patterns");
                if (it->second.empty() != entry.value.empty())
                    problems.push_back(where + " is empty in one file only");
                // Each matched key is removed, so whatever stays in translated afterwards is a key
                // that English lacks.
                translated.erase(it);
            }
            for (const auto& [key, value] : translated) problems.push_back("[" + section + "] " + key + " is not in English");
        }
        for (const auto& [section, entries] : file->sections)
            if (!english.sections.count(section)) problems.push_back("section [" + section + "] is not in English");
        EXPECT_TRUE(problems.empty()) << name << ":" << Joined(problems);
    }
}

// ---- Accelerators ----

// The accelerator of a caption, lower-cased; none for a caption without one.
std::optional<std::wstring> Accelerator(const std::string& caption) {
    // Takes the first '&' that is not part of "&&", because "&&" shows a literal ampersand. A '&'
    // in the last position gives none. CharLowerBuffW makes the comparison case-insensitive, also
    // for non-Latin letters.
    const std::wstring wide = Widen(caption);
    for (size_t i = 0; i + 1 < wide.size(); ++i) {
        if (wide[i] != L'&') continue;
        if (wide[i + 1] == L'&') {
            ++i;
            continue;
        }
        std::wstring letter(1, wide[i + 1]);
        CharLowerBuffW(letter.data(), 1);
        return letter;
    }
    return std::nullopt;
}

// Names that must not share an accelerator.
using Scope = std::vector<std::string>;

// One scope per menu level, with separators ("-") left out. An item with a submenu belongs to its
// own level, and its submenu's scopes are pushed before the scope of its level.
void MenuScopes(const std::vector<MenuItemSpec>& items, std::vector<Scope>& scopes) {
    Scope scope;
    for (const MenuItemSpec& item : items) {
        if (item.caption != "-") scope.push_back(item.name);
        if (!item.items.empty()) MenuScopes(item.items, scopes);
    }
    scopes.push_back(scope);
}

// Each page of a page control with the controls outside every page (the dialog's own buttons);
// a window without pages is one scope. Menus, pop-up menus and tool-button menus are their own.
std::vector<Scope> ScopesOf(const FormSpec& design) {
    std::map<std::string, const ControlSpec*> byName;
    for (const ControlSpec& control : design.controls) byName[control.name] = &control;
    // Follows parent names up to the nearest tab sheet. A control with no sheet above it, or whose
    // parent is not in the design, belongs to no page.
    const auto pageOf = [&](const ControlSpec& control) -> std::string {
        for (const ControlSpec* at = &control; at;) {
            if (at->kind == ControlKind::TabSheet) return at->name;
            const auto parent = byName.find(at->parent);
            at = parent == byName.end() ? nullptr : parent->second;
        }
        return {};
    };
    std::map<std::string, Scope> pages;
    Scope outside;
    std::vector<Scope> scopes;
    for (const ControlSpec& control : design.controls) {
        if (control.kind == ControlKind::TabSheet) {
            // Every tab sheet gets a scope even when it is empty. The sheets themselves and the
            // page control go into no scope.
            pages[control.name];
            continue;
        }
        if (control.kind == ControlKind::PageControl) continue;
        const std::string page = pageOf(control);
        (page.empty() ? outside : pages[page]).push_back(control.name);
        // A control's own button menus are checked as menu scopes of their own.
        if (!control.buttons.empty()) MenuScopes(control.buttons, scopes);
    }
    // With pages, the outside controls are appended to each page's scope and do not form a
    // separate scope. Without pages, they form the window's only scope.
    if (pages.empty()) scopes.push_back(outside);
    for (auto& [page, names] : pages) {
        names.insert(names.end(), outside.begin(), outside.end());
        scopes.push_back(names);
    }
    MenuScopes(design.mainMenu, scopes);
    for (const PopupMenuSpec& popup : design.popupMenus) MenuScopes(popup.items, scopes);
    return scopes;
}

// The designs of every window with a section, made from the windows themselves where their design
// is not public.
std::map<std::string, FormSpec> Designs() {
    std::map<std::string, FormSpec> designs;
    FormSpec main;
    main.name = "MainForm";
    main.mainMenu = MainMenuDesign();
    main.popupMenus = {PopupMenuDesign()};
    designs[main.name] = main;
    for (const FormSpec& design : {OptionsFormSpec(), ResultsFormSpec(), ScanWizardDesign(), TempMasksDesign()})
        designs[design.name] = design;
    const std::vector<std::function<std::unique_ptr<Form>(HWND)>> windows = {
        [](HWND owner) { return CreateSmtpSettingsForm(owner); },
        [](HWND owner) { return CreateConditionEditorForm(owner); },
        [](HWND owner) { return CreateDriveInfoForm(owner); },
        [](HWND owner) { return CreateClickThroughConfirmForm(owner); },
        [](HWND owner) { return CreateInstallWizardForm(owner); },
        [](HWND owner) { return CreateAboutForm(owner); },
        [](HWND owner) { return CreateTipsForm(owner); },
        [](HWND owner) { return CreateInitialViewForm(owner); },
    };
    // The dialogs are created without an owner, and only their designs are kept. A factory that
    // returns null adds nothing.
    for (const auto& make : windows)
        if (const auto form = make(nullptr)) designs[form->Design().name] = form->Design();
    return designs;
}

std::vector<std::string> AcceleratorProblems(const ParsedFile& file, const ParsedFile& english,
                                             const std::map<std::string, FormSpec>& designs) {
    std::vector<std::string> problems;
    for (const auto& [section, entries] : file.sections) {
        // Every other section must match a known window design, or it is reported.
        if (section.find('.') != std::string::npos) continue;  // tutorial pages
        const auto design = designs.find(section);
        if (design == designs.end()) {
            problems.push_back("no window design known for [" + section + "]");
            continue;
        }
        std::map<std::string, std::string> captions, englishCaptions;
        for (const Entry& entry : entries)
            if (entry.key.size() > 8 && entry.key.ends_with(".Caption"))
                captions[entry.key.substr(0, entry.key.size() - 8)] = entry.value;
        if (english.sections.count(section))
            for (const Entry& entry : english.sections.at(section))
                if (entry.key.size() > 8 && entry.key.ends_with(".Caption"))
                    englishCaptions[entry.key.substr(0, entry.key.size() - 8)] = entry.value;
        for (const auto& [name, caption] : captions) {
            const auto original = englishCaptions.find(name);
            // A caption is reported only if English gives it an accelerator and the translation
            // drops it. Since English is checked against itself, this check never fires for
            // English.
            if (original != englishCaptions.end() && Accelerator(original->second) && !Accelerator(caption))
                problems.push_back("[" + section + "] " + name + " lost its accelerator: " + caption);
        }
        for (const Scope& scope : ScopesOf(design->second)) {
            std::map<std::wstring, std::vector<std::string>> byLetter;
            for (const std::string& name : scope) {
                const auto caption = captions.find(name);
                // Controls with no caption in this file are left out of the clash check.
                if (caption == captions.end()) continue;
                if (const auto letter = Accelerator(caption->second)) byLetter[*letter].push_back(name);
            }
            for (const auto& [letter, names] : byLetter) {
                // Two or more names in one scope with the same lower-cased letter are reported
                // together with their captions.
                if (names.size() < 2) continue;
                std::string list;
                for (const auto& name : names) list += " " + name + "=\"" + captions[name] + "\"";
                problems.push_back("[" + section + "] '" + Narrow(letter) + "' is the accelerator of" + list);
            }
        }
    }
    return problems;
}

TEST(LanguageFilesTest, AcceleratorsAreUniqueInEveryMenuAndDialogPage) {
    const auto designs = Designs();
    const ParsedFile& english = English();
    ASSERT_FALSE(english.sections.empty());
    // English must first pass the same checks, so the translations are never held to a clash that
    // English already has.
    const auto englishProblems = AcceleratorProblems(english, english, designs);
    EXPECT_TRUE(englishProblems.empty()) << "vx_en.int:" << Joined(englishProblems);
    for (const std::string& name : TranslatedFiles()) {
        const auto file = Load(name);
        ASSERT_TRUE(file.has_value());
        const auto problems = AcceleratorProblems(*file, english, designs);
        EXPECT_TRUE(problems.empty()) << name << ":" << Joined(problems);
    }
}

// The scopes themselves: a control on a page shares a scope with the dialog's own buttons but
// not with a control of another page; every menu level is a scope of its own.
TEST(LanguageFilesTest, ScopesFollowPagesAndMenuLevels) {
    FormSpec design;
    design.controls = {
        {.kind = ControlKind::PageControl, .name = "pc"},
        {.kind = ControlKind::TabSheet, .name = "ts1", .parent = "pc"},
        {.kind = ControlKind::TabSheet, .name = "ts2", .parent = "pc"},
        {.kind = ControlKind::GroupBox, .name = "gb", .parent = "ts1"},
        {.kind = ControlKind::CheckBox, .name = "inGroup", .parent = "gb"},
        {.kind = ControlKind::CheckBox, .name = "onSecond", .parent = "ts2"},
        {.kind = ControlKind::Button, .name = "btnOK"},
    };
    design.mainMenu = {{.name = "miFile", .caption = "&File", .items = {{.name = "miOpen"}, {.caption = "-"}}},
                       {.name = "miHelp"}};
    const auto scopes = ScopesOf(design);
    const auto has = [&](const Scope& wanted) { return std::find(scopes.begin(), scopes.end(), wanted) != scopes.end(); };
    // gb and inGroup both reach ts1 through their parents, and btnOK is outside every page, so it
    // joins each page's scope.
    EXPECT_TRUE(has(Scope{"gb", "inGroup", "btnOK"}));
    EXPECT_TRUE(has(Scope{"onSecond", "btnOK"}));
    // The separator is left out of the submenu's scope.
    EXPECT_TRUE(has(Scope{"miOpen"}));
    EXPECT_TRUE(has(Scope{"miFile", "miHelp"}));
    // "&&" is skipped as a literal ampersand, and the next '&' marks q.
    EXPECT_EQ(Accelerator("Save && &quit"), std::wstring(L"q"));
    EXPECT_EQ(Accelerator("&&Only"), std::nullopt);
    EXPECT_EQ(Accelerator("\xD0\x9F&\xD0\x9E"), std::wstring(L"\x043E"));  // Cyrillic O, lower-cased
}

}  // namespace
}  // namespace vx
