/*
 * Wraps the system message box and common dialogs so that callers work in UTF-8 and get
 * std::optional results. Each function widens its texts with Widen, fills the Win32 structure,
 * runs the modal dialog and converts the answer back with Narrow. A cancelled or failed dialog
 * returns std::nullopt. The open and save dialogs share SystemFilterText to build the filter list,
 * and both use a 32768-character path buffer. The colour dialog keeps its custom colours in a
 * static array, so they last for the life of the process.
 */
#include "ui/dialogs_win.h"

#include <commdlg.h>
#include <shlobj.h>

#include "core/utf.h"
#include "platform/data_folder.h"
#include "ui/form_win.h"
#include "ui/mirroring_win.h"

namespace vx {

// Both texts are widened to UTF-16 here. The return value is the button code that
// MessageBoxInReadingOrder passes back.
int ShowMessage(HWND owner, const std::string& text, UINT flags, const std::string& caption) {
    return MessageBoxInReadingOrder(owner, Widen(text).c_str(), Widen(caption).c_str(), flags);
}

std::optional<COLORREF> ChooseColour(HWND owner, COLORREF initial) {
    // Static, so the sixteen custom colours the user defines stay from one call to the next. All
    // callers in the process share them.
    static COLORREF custom[16] = {};
    CHOOSECOLORW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.rgbResult = initial;
    choose.lpCustColors = custom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (!ChooseColorW(&choose)) return std::nullopt;
    return choose.rgbResult;
}

std::optional<FontChoice> ChooseFontDialog(HWND owner, const FontChoice& initial) {
    LOGFONTW font{};
    HDC screen = GetDC(nullptr);
    // Points become a negative pixel height at the screen's DPI, which asks for the character
    // height rather than the cell height. For example, 10 points at 96 DPI gives -MulDiv(10, 96,
    // 72) = -13.
    font.lfHeight = -MulDiv(initial.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    font.lfCharSet = static_cast<BYTE>(initial.charset);
    // The style bits map one-to-one onto the LOGFONT fields. For example, style 5 is bold plus
    // underline.
    font.lfWeight = (initial.style & 1) ? FW_BOLD : FW_NORMAL;
    font.lfItalic = (initial.style & 2) != 0;
    font.lfUnderline = (initial.style & 4) != 0;
    font.lfStrikeOut = (initial.style & 8) != 0;
    // At most LF_FACESIZE - 1 characters are copied, and the zero-initialised LOGFONTW keeps the
    // last slot zero, so a long face name is cut short.
    wcsncpy(font.lfFaceName, Widen(initial.face).c_str(), LF_FACESIZE - 1);
    CHOOSEFONTW choose{};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.lpLogFont = &font;
    choose.rgbColors = initial.colour;
    choose.Flags = CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_SCREENFONTS;
    if (!ChooseFontW(&choose)) return std::nullopt;
    FontChoice result;
    result.face = Narrow(font.lfFaceName);
    // iPointSize is in tenths of a point, so 105 (10.5 pt) becomes 10 and the fraction is dropped.
    result.points = choose.iPointSize / 10;
    result.charset = font.lfCharSet;
    result.colour = choose.rgbColors;
    // Any weight at or above FW_BOLD counts as bold; a lighter semibold face comes back as normal.
    result.style = (font.lfWeight >= FW_BOLD ? 1 : 0) | (font.lfItalic ? 2 : 0) | (font.lfUnderline ? 4 : 0) |
                   (font.lfStrikeOut ? 8 : 0);
    return result;
}

// Each '|' becomes a NUL and two more NULs are appended. For example, "A|*.a" becomes
// "A\0*.a\0\0". The embedded NULs are kept because the result is returned as a whole std::wstring.
std::wstring SystemFilterText(const std::string& filter) {
    std::wstring text = Widen(filter);
    for (wchar_t& c : text) {
        if (c == L'|') c = L'\0';
    }
    text.push_back(L'\0');
    text.push_back(L'\0');
    return text;
}

std::optional<std::string> OpenFileDialog(HWND owner, const std::string& title, const std::string& filter,
                                          const std::string& initialFile) {
    // Holds the initial name on the way in and the chosen path on the way out. The copy is limited
    // to size - 1 characters, so the buffer's last character stays zero.
    std::wstring file(32768, L'\0');
    const std::wstring initial = Widen(initialFile);
    wcsncpy(file.data(), initial.c_str(), file.size() - 1);
    const std::wstring filterText = SystemFilterText(filter);
    const std::wstring titleText = Widen(title);
    OPENFILENAMEW open{};
    open.lStructSize = sizeof(open);
    open.hwndOwner = owner;
    // An empty filter or title is passed as null so the dialog uses its defaults. The wide copies
    // are locals so that they outlive the dialog call.
    open.lpstrFilter = filter.empty() ? nullptr : filterText.c_str();
    open.lpstrFile = file.data();
    open.nMaxFile = static_cast<DWORD>(file.size());
    open.lpstrTitle = title.empty() ? nullptr : titleText.c_str();
    // OFN_NOCHANGEDIR keeps the process's current directory unchanged after the user browses.
    open.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetOpenFileNameW(&open)) return std::nullopt;
    // c_str() stops at the first NUL, which for a single selection is the end of the path.
    return Narrow(file.c_str());
}

std::optional<std::string> SaveFileDialog(HWND owner, const std::string& title, const std::string& filter,
                                          const std::string& initialFile, const std::string& extension) {
    std::wstring file(32768, L'\0');
    const std::wstring initial = Widen(initialFile);
    wcsncpy(file.data(), initial.c_str(), file.size() - 1);
    const std::wstring filterText = SystemFilterText(filter);
    const std::wstring titleText = Widen(title);
    const std::wstring defaultExtension = Widen(extension);
    OPENFILENAMEW save{};
    save.lStructSize = sizeof(save);
    save.hwndOwner = owner;
    save.lpstrFilter = filter.empty() ? nullptr : filterText.c_str();
    save.lpstrFile = file.data();
    save.nMaxFile = static_cast<DWORD>(file.size());
    save.lpstrTitle = title.empty() ? nullptr : titleText.c_str();
    // The dialog appends this extension only to a typed name that has none; an empty extension
    // passes null.
    save.lpstrDefExt = extension.empty() ? nullptr : defaultExtension.c_str();
    save.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
    if (!GetSaveFileNameW(&save)) return std::nullopt;
    return Narrow(file.c_str());
}

std::optional<std::string> BrowseForFolder(HWND owner, const std::string& title, bool typed) {
    const std::wstring titleText = Widen(title);
    BROWSEINFOW browse{};
    browse.hwndOwner = owner;
    browse.lpszTitle = titleText.c_str();
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | (typed ? BIF_EDITBOX : 0);
    // The returned item list belongs to the caller. It is freed with CoTaskMemFree on both the
    // success and the failure path, after the path has been read from it.
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&browse);
    if (!chosen) return std::nullopt;
    std::wstring path(32768, L'\0');
    const bool ok =
        SHGetPathFromIDListEx(chosen, path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT);
    CoTaskMemFree(chosen);
    // A chosen location with no file-system path makes SHGetPathFromIDListEx fail, and the caller
    // gets std::nullopt.
    if (!ok) return std::nullopt;
    return WithTrailingBackslash(Narrow(path.c_str()));
}

}  // namespace vx
