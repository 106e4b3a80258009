/*
 * Opens a topic inside the compiled help file beside the executable through HTML Help, and opens
 * the whole file with the shell when HTML Help is unavailable or shows nothing.
 */
#include "ui/help_win.h"

#include <shellapi.h>

#include "core/utf.h"
#include "platform/win/paths_win.h"

namespace vx {

std::wstring HelpFilePath() {
    return ExeDirectoryWithSlash() + L"Vantorix.chm";
}

void OpenHelpTopic(HWND owner, const std::string& topic) {
    // HTML Help is loaded only when it is asked for.
    using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    // Loaded once on the first call and kept for the process; a failed load stays null, so every
    // later call goes straight to the shell.
    static const HMODULE library = LoadLibraryW(L"hhctrl.ocx");
    const auto htmlHelp =
        library ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void*>(GetProcAddress(library, "HtmlHelpW")))
                : nullptr;
    const std::wstring address = HelpFilePath() + L"::/html/" + Widen(topic) + L".htm";
    if (!htmlHelp || !htmlHelp(owner, address.c_str(), 0 /* HH_DISPLAY_TOPIC */, 0))
        ShellExecuteW(owner, L"open", HelpFilePath().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace vx
