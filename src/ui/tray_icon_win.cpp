/*
 * Keeps one notification-area icon in step with the shell. Show and SetTip remember the icon and
 * tooltip, so Restore can add the icon again after the shell loses it, and the destructor removes
 * it.
 */
#include "ui/tray_icon_win.h"

#include <shellapi.h>

#include "core/utf.h"

namespace vx {

TrayIcon::TrayIcon(HWND window, UINT id, UINT callbackMessage)
    : window_(window), id_(id), callbackMessage_(callbackMessage) {}

TrayIcon::~TrayIcon() {
    Hide();
}

NOTIFYICONDATAW TrayIcon::Data(HICON icon, const std::string& tooltip) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = id_;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callbackMessage_;
    data.hIcon = icon;
    const std::wstring tip = Widen(tooltip);
    // The zeroed struct keeps the last character as terminator; longer tooltips are cut short.
    wcsncpy(data.szTip, tip.c_str(), ARRAYSIZE(data.szTip) - 1);
    return data;
}

bool TrayIcon::Show(HICON icon, const std::string& tooltip) {
    icon_ = icon;
    tooltip_ = tooltip;
    NOTIFYICONDATAW data = Data(icon, tooltip);
    // When the shell no longer knows the icon, the failed modify falls back to adding it.
    if (visible_ && Shell_NotifyIconW(NIM_MODIFY, &data)) return true;
    visible_ = Shell_NotifyIconW(NIM_ADD, &data) != FALSE;
    return visible_;
}

bool TrayIcon::SetTip(const std::string& tooltip) {
    if (!visible_) {
        tooltip_ = tooltip;
        return false;
    }
    return Show(icon_, tooltip);
}

void TrayIcon::Hide() {
    if (!visible_) return;
    NOTIFYICONDATAW data = Data(nullptr, "");
    data.uFlags = 0;
    Shell_NotifyIconW(NIM_DELETE, &data);
    visible_ = false;
}

bool TrayIcon::Restore() {
    if (!visible_) return false;
    // Marked hidden first so Show adds the icon instead of modifying it.
    visible_ = false;
    return Show(icon_, tooltip_);
}

}  // namespace vx
