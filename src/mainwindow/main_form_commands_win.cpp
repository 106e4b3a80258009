// The main window's menus, hot keys, columns and pop-up menu; what a command means is the
// controller's.
#include "mainwindow/main_form_win.h"

#include "core/shortcut.h"
#include "core/utf.h"
#include "intl/catalogue.h"
#include "intl/catalogue_entries.h"
#include "mainwindow/column_model.h"
#include "mainwindow/main_menus.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "ui/help_win.h"
#include "ui/shortcut_win.h"
#include "ui/mirroring_win.h"

#include <shellapi.h>
#include <windowsx.h>

namespace vx {

std::optional<LRESULT> TMainForm::OnCommand(WPARAM wParam, LPARAM lParam) {
    // A tool is started only for a menu command (lParam 0) whose id tools_ owns. When it starts
    // and CloseVX is set, UM_CLOSE_INSTANCE is posted, so closing begins after this handler has
    // returned.
    if (lParam == 0 && tools_.Owns(LOWORD(wParam))) {
        if (tools_.Start(LOWORD(wParam), Handle(), Settings().ToolsString, currentDrive_) &&
            Settings().CloseVX)
            PostMessageW(Handle(), UM_CLOSE_INSTANCE, 0, 0);
        return 0;
    }
    // Any other command goes back as not handled.
    return std::nullopt;
}

std::optional<LRESULT> TMainForm::OnContextMenu(WPARAM, LPARAM lParam) {
    ShowPopupMenu(lParam);
    return 0;
}

// The header's border drags reach the window through the list.
std::optional<LRESULT> TMainForm::OnNotify(WPARAM, LPARAM lParam) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The end of a border drag and a double click on a divider, in both their W and A codes, post
    // UM_COLUMNS_RESIZED; the widths are then read by OnColumnsResized.
    if (header && header->hwndFrom == ListView_GetHeader(driveList_->List()) &&
        (header->code == HDN_ENDTRACKW || header->code == HDN_ENDTRACKA ||
         header->code == HDN_DIVIDERDBLCLICKW || header->code == HDN_DIVIDERDBLCLICKA)) {
        PostMessageW(Handle(), UM_COLUMNS_RESIZED, 0, 0);
    }
    return std::nullopt;
}

// The list's own notifications, through the toolkit.
std::optional<LRESULT> TMainForm::ListNotify(const std::string& control, NMHDR* header) {
    if (control != "lvDisks") return std::nullopt;
    switch (header->code) {
        case NM_CUSTOMDRAW:
            return driveList_->CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
        case LVN_ITEMCHANGING:
            // TRUE refuses the change to the item's state.
            return TRUE;  // rows cannot be selected
        case LVN_COLUMNCLICK:
            HeaderClicked(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
            return 0;
        case NM_DBLCLK:
            DriveDoubleClicked();
            return 0;
        default:
            return std::nullopt;
    }
}

std::optional<LRESULT> TMainForm::OnHotKey(WPARAM wParam, LPARAM) {
    controller_.HotKey(static_cast<int>(wParam));
    return 0;
}

std::optional<LRESULT> TMainForm::OnSysCommand(WPARAM wParam, LPARAM) {
    // The system uses the low four bits of wParam, so they are masked off. A minimize hides the
    // window to the tray instead, and returning 0 keeps it from being minimized.
    if ((wParam & 0xFFF0) == SC_MINIMIZE) {
        controller_.ToggleTray();
        return 0;
    }
    return std::nullopt;
}

std::optional<LRESULT> TMainForm::OnToggleTray(WPARAM, LPARAM) {
    controller_.ToggleTray();
    return 0;
}

std::optional<LRESULT> TMainForm::OnColumnsResized(WPARAM, LPARAM) {
    driveList_->TakeColumnWidths();
    return 0;
}

void TMainForm::RefreshColumnChecks() {
    for (const auto& column : ColumnCommands()) {
        const bool shown = *ColumnShownSetting(Settings(), column.id);
        for (const char* prefix : {"mi", "pmi"}) {
            // The check mark of each column item is set in both the main menu ("mi") and the
            // pop-up menu ("pmi"); a missing item is skipped.
            if (MenuItem* item = form_->FindMenuItem(prefix + std::string(column.command)))
                item->SetChecked(shown);
        }
    }
}

// The top-level captions side by side in the menu font, plus 50: narrower, the bar would wrap.
int TMainForm::MenuBarWidth() const {
    HMENU bar = GetMenu(Handle());
    if (!bar) return 0;
    std::wstring captions;
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        wchar_t text[128] = {};
        GetMenuStringW(bar, static_cast<UINT>(i), text, 128, MF_BYPOSITION);
        for (const wchar_t* c = text; *c; ++c) {
            // Ampersands only mark access keys and take no width, so they are left out of the
            // measured text.
            if (*c != L'&') captions += *c;
        }
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    const UINT dpi = GetDpiForWindow(Handle());
    // The per-DPI metrics are tried first, with 96 when the window reports no DPI; if that call
    // fails, the system-wide metrics are used.
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi ? dpi : 96))
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    UniqueFont font(CreateFontIndirectW(&metrics.lfMenuFont));
    HDC dc = GetDC(Handle());
    HGDIOBJ previous = SelectObject(dc, font.get());
    SIZE size{};
    GetTextExtentPoint32W(dc, captions.c_str(), static_cast<int>(captions.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(Handle(), dc);
    // The 50 pixels of slack scale with the DPI: 50 at 96 dpi, 75 at 144.
    return size.cx + MulDiv(50, static_cast<int>(dpi ? dpi : 96), 96);
}

void TMainForm::ChangeColumns(const std::function<void()>& change) {
    RECT before{};
    GetWindowRect(Handle(), &before);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    // The window counts as docked when its right edge lies on the monitor's right edge before the
    // change.
    const bool docked = before.right == monitor.rcMonitor.right;

    change();
    RefreshColumnChecks();
    driveList_->SetMenuBarWidth(MenuBarWidth());
    driveList_->RebuildColumns();

    // A maximized window keeps its place.
    if (IsZoomed(Handle())) return;
    RECT after{};
    GetWindowRect(Handle(), &after);
    // LeftKeptOnMonitor gives the new left edge from the new width; the window is moved only when
    // that differs, keeping its size and z-order.
    const int left = LeftKeptOnMonitor(docked, after.left, after.right - after.left, monitor.rcMonitor.right);
    if (left != after.left)
        SetWindowPos(Handle(), nullptr, left, after.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMainForm::HeaderClicked(int subItem) {
    Options changed = Settings();
    // The click is tried on a copy of the settings, and the copy is stored only when HeaderClick
    // reports a change, inside ChangeColumns, after it has noted where the window was.
    if (!HeaderClick(changed, driveList_->ColumnIdAt(subItem))) return;
    ChangeColumns([this, &changed] { Settings() = changed; });
}

std::optional<size_t> TMainForm::DriveUnderCursor() const {
    POINT cursor{};
    GetCursorPos(&cursor);
    // The sticker hit-tests in the window's client coordinates, the classic list in the list's.
    switch (Look()) {
        case ViewMode::Sticker:
            ScreenToClient(Handle(), &cursor);
            return sticker_.DriveAt(cursor);
        case ViewMode::Pies:
            return std::nullopt;  // the pies show no drive
        default:
            ScreenToClient(driveList_->List(), &cursor);
            return driveList_->DriveAt(cursor);
    }
}

void TMainForm::DriveDoubleClicked() {
    if (const auto index = DriveUnderCursor()) {
        // The index from either look is read from the list's drives.
        const DriveRecord& drive = driveList_->Drives()[*index];
        controller_.OpenDriveInformation(drive.Name, drive);
    }
    // UM_END_DRAG is posted in every case, also when no drive is under the cursor.
    PostMessageW(Handle(), UM_END_DRAG, 0, 0);
}

void TMainForm::ShowPopupMenu(LPARAM position) {
    POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    // An lParam of -1 marks a menu asked for from the keyboard. currentDrive_ is cleared, so a
    // tool started from this menu gets no drive.
    if (position == -1) {
        // From the keyboard: at the list's top-left corner, or the sticker's.
        at = {0, 0};
        ClientToScreen(Look() == ViewMode::Classic ? driveList_->List() : Handle(), &at);
        currentDrive_.clear();
    } else {
        const auto index = DriveUnderCursor();
        // currentDrive_ is what OnCommand passes to a tool started from the pop-up menu.
        currentDrive_ = index ? driveList_->Drives()[*index].Name : std::string();
    }
    // Every state as of now: the window may have been shown or hidden since the last refresh.
    controller_.RefreshMenus();
    TrackPopupMenu(form_->PopupMenu("pmMain"), PopupMenuFlags(TPM_RIGHTBUTTON), at.x, at.y, 0, Handle(),
                   nullptr);
}

// The states of both menus: check marks, shortcuts, captions, and what can be used now.
void TMainForm::RefreshMenus(const MenuStates& states) {
    RefreshColumnChecks();
    const bool helpExists = FileExists(HelpFilePath());
    const bool tutorialExists = FileExists(TutorialPath());
    // The same states are written to the items of both menus; an item that one menu lacks is
    // skipped.
    for (const std::string prefix : {"mi", "pmi"}) {
        const auto item = [&](const std::string& command) { return form_->FindMenuItem(prefix + command); };
        if (MenuItem* stay = item("StayOnTop")) {
            stay->SetChecked(states.stayOnTop);
            stay->SetShortcutText(ShortCutToText(states.stayOnTopShortCut));
        }
        if (MenuItem* hide = item("HideToTray")) {
            hide->SetText(TextProperty::Caption, CatalogueText(states.hideToTrayEntry));
            hide->SetShortcutText(ShortCutToText(states.hideToTrayShortCut));
        }
        // Only the item whose tag equals transparencyTag is checked; a tag outside 0 to 9 checks
        // none.
        for (int tag = 0; tag <= 9; ++tag) {
            if (MenuItem* level = item("Transparency" + std::to_string(tag)))
                level->SetChecked(tag == states.transparencyTag);
        }
        if (MenuItem* clickThrough = item("ClickThrough")) clickThrough->SetChecked(states.clickThrough);
        if (MenuItem* edit = item("NTFEdit")) edit->SetEnabled(states.editConditionsEnabled);
        if (MenuItem* classic = item("ViewClassic")) classic->SetChecked(states.classicChecked);
        if (MenuItem* sticker = item("ViewSticker")) sticker->SetChecked(states.stickerChecked);
        if (MenuItem* help = item("Help")) help->SetEnabled(helpExists);
        if (MenuItem* tutorial = item("ShowTutorial")) tutorial->SetEnabled(tutorialExists);
    }
    RefreshLatestResultsItems();
    // The bar is redrawn so that changed captions and states show at once.
    DrawMenuBar(Handle());
}

void TMainForm::RebuildToolsMenu() {
    // Without a "pmiTools" item, nothing is rebuilt.
    if (MenuItem* tools = form_->FindMenuItem("pmiTools"))
        tools_.Recreate(tools->submenu, Settings().ToolsString);
}

std::wstring TMainForm::TutorialPath() const {
    return ExeDirectoryWithSlash() + L"Tutorial\\Welcome.htm";
}

void TMainForm::OpenHelp() {
    OpenHelpTopic(Handle(), "contents");
}

void TMainForm::OpenTutorial() {
    ShellExecuteW(Handle(), L"open", TutorialPath().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool TMainForm::RegisterShortcutKey(int id, ShortCut shortCut) {
    // This fails when the key combination is already registered, for instance by another program;
    // RegisterHotKeys then reports it or switches it off.
    return ::RegisterHotKey(Handle(), id, HotKeyModifiers(shortCut), ShortCutKey(shortCut)) != FALSE;
}

void TMainForm::UnregisterHotKeys() {
    // Both ids are released, whether or not their registration succeeded.
    UnregisterHotKey(Handle(), kStayOnTopHotKey);
    UnregisterHotKey(Handle(), kHideToTrayHotKey);
}

void TMainForm::ReportHotKeyTaken(ShortCut shortCut) {
    const std::wstring text =
        Widen(CatalogueText(kEntryCannotRegisterHotKey) + " " + ShortCutToText(shortCut));
    MessageBoxInReadingOrder(Handle(), text.c_str(), L"Vantorix", MB_ICONINFORMATION | MB_OK);
}

}  // namespace vx
