/*
 * Loads language files on Windows. DecodeSingleByte turns code-page text into UTF-8 through
 * MultiByteToWideChar, and LoadLanguageFile finds a file, decodes it, translates every window with
 * it and then sets the process's reading direction. The loaded lines and fonts live in
 * CurrentLanguage(), which TranslateWindow reads later for each new window. InitLanguageFonts must
 * run first, because the charset it sets is the one used to decode a file whose header names none.
 */
#include "intl/language_win.h"

#include <windows.h>

#include <atomic>

#include "core/utf.h"
#include "intl/application_components.h"
#include "intl/language_state.h"
#include "intl/reading_order.h"
#include "intl/translator.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/version_win.h"

namespace vx {

namespace {

// A name with no backslash, slash or colon counts as bare; "C:x.int" does not.
bool IsBareName(const std::wstring& name) {
    return name.find_first_of(L"\\/:") == std::wstring::npos;
}

std::wstring ResolveLanguageFile(const std::wstring& fileName) {
    if (!IsBareName(fileName)) return fileName;
    const std::wstring inData = DataFolder() + L"\\" + fileName;
    if (FileExists(inData)) return inData;
    // The program-folder path is returned even when that file is missing too; the read then fails
    // and the load reports false.
    return ExeDirectoryWithSlash() + fileName;
}

// Atomic because RightToLeftLayout may be called from any thread.
std::atomic<bool> g_rightToLeft{false};

// Windows made without an owner (and the system's own, such as the common dialogs) take the
// process's default layout; the program's forms, menus and message boxes ask for it themselves.
void ApplyReadingOrder(bool rightToLeft) {
    g_rightToLeft = rightToLeft;
    SetProcessDefaultLayout(rightToLeft ? LAYOUT_RTL : 0);
}

}  // namespace

int SystemAnsiCodePage() {
    return static_cast<int>(GetACP());
}

std::string DecodeSingleByte(std::string_view bytes, int codePage) {
    if (bytes.empty()) return {};
    // The first call only measures: with no buffer it returns the number of UTF-16 units needed,
    // or 0 on failure.
    int size = MultiByteToWideChar(static_cast<UINT>(codePage), 0, bytes.data(),
                                   static_cast<int>(bytes.size()), nullptr, 0);
    UINT used = static_cast<UINT>(codePage);
    if (size <= 0) {
        // A code page the system does not have: read the text in the ANSI code page.
        used = CP_ACP;
        size = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
        // When even the ANSI code page fails, the bytes are returned unchanged.
        if (size <= 0) return std::string(bytes);
    }
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(used, 0, bytes.data(), static_cast<int>(bytes.size()), wide.data(), size);
    return Narrow(wide);
}

void InitLanguageFonts() {
    const WindowsVersion version = RealWindowsVersion();
    // The real Windows version is used, so the default fonts match the system that is actually
    // running.
    CurrentLanguage().fonts = DefaultLanguageFonts(version.ntFamily, version.major, version.minor);
}

bool LoadLanguageFile(const std::wstring& fileName) {
    try {
        const auto bytes = ReadWholeFile(ResolveLanguageFile(fileName));
        if (!bytes) return false;
        LanguageState& language = CurrentLanguage();
        language.lines =
            DecodeLanguageFile(*bytes, language.fonts.charset, SystemAnsiCodePage(), DecodeSingleByte);
        // A null window translates every window. The header lines also update language.fonts,
        // including its charset.
        TranslateForm(language.lines, language.fonts, AllApplicationComponents(), nullptr);
        // This comes after TranslateForm because only then does fonts.charset hold the charset of
        // the file just loaded.
        ApplyReadingOrder(IsRightToLeftCharset(language.fonts.charset));
        return true;
    } catch (...) {
        return false;
    }
}

bool RightToLeftLayout() {
    return g_rightToLeft;
}

void TranslateWindow(Component& window) {
    try {
        LanguageState& language = CurrentLanguage();
        // With a window given, only that window's section is applied, along with the header lines.
        TranslateForm(language.lines, language.fonts, AllApplicationComponents(), &window);
    } catch (...) {
    }
}

}  // namespace vx
