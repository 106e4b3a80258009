/*
 * Builds the language lists and tutorial pages from files on disk. Each function drops a trailing
 * backslash from the folder, finds matching files, reads each one whole and passes its bytes to
 * the routines of language_file, decoding with the system's ANSI code page and DecodeSingleByte. A
 * file that cannot be read is passed over. The functions keep no state between calls.
 */
#include "intl/language_lists_win.h"

#include <windows.h>

#include <algorithm>

#include "core/text.h"
#include "core/utf.h"
#include "intl/language_file.h"
#include "intl/language_win.h"
#include "platform/data_folder.h"
#include "platform/win/files_win.h"

namespace vx {

namespace {

// Names of the normal files matching the pattern in the folder, as found.
std::vector<std::wstring> FilesMatching(const std::wstring& folder, const std::wstring& pattern) {
    // Names come in the order the file system returns them; folders are skipped. There is no name
    // when nothing matches or the folder is missing.
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + L"\\" + pattern).c_str(), &data);
    // FindClose is reached only with a valid handle, so the early return needs no cleanup.
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return names;
}

// Goes through UTF-8 to use WithoutTrailingBackslash, so "C:\VX\" becomes "C:\VX" and base + "\" +
// name never doubles the separator.
std::wstring Folder(const std::wstring& folder) {
    return Widen(WithoutTrailingBackslash(Narrow(folder)));
}

}  // namespace

std::vector<LanguageItem> OptionsLanguageItems(const std::wstring& folder, const std::string& currentLanguage,
                                               int& selected) {
    std::vector<LanguageItem> items;
    const std::wstring base = Folder(folder);
    for (const auto& name : FilesMatching(base, L"*.int")) {
        const auto bytes = ReadWholeFile(base + L"\\" + name);
        if (!bytes) continue;
        // Charset 1 stands for the ANSI code page unless the file's header names another.
        const auto lines = DecodeLanguageFile(*bytes, 1, SystemAnsiCodePage(), DecodeSingleByte);
        // A file with no "language=" line gets no entry in the options list.
        if (auto display = LanguageDisplayName(lines)) items.push_back({*display, Narrow(name)});
    }
    // The sort is stable, so names that differ only in ASCII case keep the order in which they
    // were found.
    std::stable_sort(items.begin(), items.end(), [](const LanguageItem& a, const LanguageItem& b) {
        return AsciiLower(a.displayName) < AsciiLower(b.displayName);
    });
    // -1 means an empty list. Otherwise the first entry is the default, and the loop does not
    // break, so the last file whose name matches the stored one, in any case, is selected.
    selected = items.empty() ? -1 : 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (EqualsIgnoreCase(items[i].fileName, currentLanguage)) selected = static_cast<int>(i);
    }
    return items;
}

std::vector<std::string> ListLanguageFiles(const std::wstring& folder) {
    std::vector<LanguageFileInfo> files;
    const std::wstring base = Folder(folder);
    for (const auto& name : FilesMatching(base, L"VX_*.int")) {
        const auto bytes = ReadWholeFile(base + L"\\" + name);
        if (!bytes) continue;
        const auto value =
            LookupLanguageText(*bytes, "Intl File 4.0", "Language", SystemAnsiCodePage(), DecodeSingleByte);
        // A file without a Language value gets an empty value, which BuildLanguageList passes
        // over.
        files.push_back({Narrow(name), value.value_or("")});
    }
    return BuildLanguageList(files);
}

std::string LanguageFileForLocale(const std::wstring& folder, const std::string& currentLanguage,
                                  const std::vector<std::string>& languageList) {
    const std::wstring base = Folder(folder);
    // An empty stored name counts as a missing file, so no lookup is made for the bare folder
    // path.
    const bool currentExists = !currentLanguage.empty() && FileExists(base + L"\\" + Widen(currentLanguage));
    std::optional<std::string> code;
    wchar_t iso[16] = {};
    // GetLocaleInfoW returns 0 on failure; the code then stays empty and the list lookup by ISO
    // code is left out.
    if (GetLocaleInfoW(LOCALE_SYSTEM_DEFAULT, LOCALE_SISO639LANGNAME, iso, 16) > 0) code = Narrow(iso);
    return LanguageForLocale(currentLanguage, currentExists, code, FileExists(L"VX_src.int"), languageList);
}

int BuildTutorialPages(const std::wstring& folder, const std::string& languageFile) {
    const std::wstring base = Folder(folder);
    // With no language chosen the English file is read.
    const auto language =
        ReadWholeFile(base + L"\\" + Widen(languageFile.empty() ? "vx_en.int" : languageFile));
    // An unreadable language file leaves empty bytes, so every key of every page gets the fallback
    // text.
    const std::string languageBytes = language.value_or("");
    int written = 0;
    for (const auto& name : FilesMatching(base + L"\\Tutorial\\Template", L"*.htm")) {
        try {
            const auto templateText = ReadWholeFile(base + L"\\Tutorial\\Template\\" + name);
            if (!templateText) continue;
            // The template's file name is the section of the language file that holds its texts.
            const std::string page = BuildTutorialPage(*templateText, languageBytes, Narrow(name),
                                                       SystemAnsiCodePage(), DecodeSingleByte);
            const std::wstring target = base + L"\\Tutorial\\" + name;
            DeleteFileW(target.c_str());
            // Returns the number of pages actually written. A page whose template cannot be read,
            // or whose write fails, is not counted.
            if (WriteWholeFile(target, page)) ++written;
        } catch (...) {
            // One broken template does not keep the others from being written.
        }
    }
    return written;
}

}  // namespace vx
