/*
 * Thin wrappers that fill and read combo boxes, window texts and check boxes by sending their
 * messages, converting between the program's narrow strings and the wide Win32 calls with Widen
 * and Narrow.
 */
#include "ui/combo_win.h"

#include "core/utf.h"

namespace vx {

void SetComboItems(HWND combo, const std::vector<std::string>& items) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const auto& item : items) {
        const std::wstring wide = Widen(item);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
}

// CB_ERR, which is -1, comes back when nothing is selected.
int ComboSelection(HWND combo) {
    return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

void SelectComboItem(HWND combo, int index) {
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string WindowTextOf(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // One extra character holds the terminating null that GetWindowTextW writes; the resize then
    // drops it.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return Narrow(text);
}

void SetWindowTextOf(HWND window, const std::string& text) {
    SetWindowTextW(window, Widen(text).c_str());
}

bool IsChecked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void SetChecked(HWND box, bool checked) {
    SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

}  // namespace vx
