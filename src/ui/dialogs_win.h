#pragma once
// Message boxes, the input box and the system's common dialogs, with UTF-8 texts.
#include <windows.h>

#include <optional>
#include <string>

namespace vx {

// The caption is "Vantorix" unless one is given.
int ShowMessage(HWND owner, const std::string& text, UINT flags, const std::string& caption = "Vantorix");


std::optional<COLORREF> ChooseColour(HWND owner, COLORREF initial);

struct FontChoice {
    std::string face;
    int points = 8;
    int charset = 1;
    COLORREF colour = 0;
    int style = 0;  // 1 bold, 2 italic, 4 underline, 8 strike-out
};
std::optional<FontChoice> ChooseFontDialog(HWND owner, const FontChoice& initial);

// `filter` in the form "Sounds (*.wav)|*.wav|All files|*.*".
std::optional<std::string> OpenFileDialog(HWND owner, const std::string& title, const std::string& filter,
                                          const std::string& initialFile);

// The file to write, asked with the system's Save dialog; `extension` is added to a name typed
// without one. A file that exists already is confirmed by the dialog.
std::optional<std::string> SaveFileDialog(HWND owner, const std::string& title, const std::string& filter,
                                          const std::string& initialFile, const std::string& extension);

// The chosen folder with a trailing backslash. `typed`: an edit box takes a typed path too (UNC).
std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, bool typed = false);

// "A|*.a|B|*.b" as the double-NUL-terminated list the system expects.
std::wstring SystemFilterText(const std::string& filter);

}  // namespace vx
