// The main window's tray icons (one per chosen drive, else the program's) and the tray menu.
#include "mainwindow/main_form_win.h"

#include "disks/drive_list.h"
#include "mainwindow/main_menus.h"
#include "ui/combo_win.h"
#include "ui/mirroring_win.h"

namespace vx {

namespace {

// The position of the item with this id in a menu; -1 when none has it.
int PositionOf(HMENU menu, UINT id) {
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_ID;
        if (GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info) && info.wID == id) return i;
    }
    return -1;
}

}  // namespace

// A drive's icon switches what it shows; the program's icon hides or shows the window.
std::optional<LRESULT> TMainForm::OnTrayNotify(WPARAM wParam, LPARAM lParam) {
    if (driveIcons_.Owns(static_cast<UINT>(wParam)) && LOWORD(lParam) == WM_LBUTTONUP) {
        SwitchDriveIcon(static_cast<UINT>(wParam));
    } else if (LOWORD(lParam) == WM_LBUTTONUP) {
        controller_.ToggleTray();
        if (IsWindowVisible(Handle())) SetForegroundWindow(Handle());
    } else if (LOWORD(lParam) == WM_RBUTTONUP) {
        ShowTrayMenu();
    }
    return 0;
}

void TMainForm::RecreateTrayIcons() {
    driveIcons_.Clear();
    CreateTrayIcons();
}

// The drives' own icons; the program's icon when none could be made, so that a window hidden
// in the tray can always be reached.
void TMainForm::CreateTrayIcons() {
    trayIcon_.reset();
    driveIcons_.Create(Handle(), UM_TRAY_NOTIFY, Settings().TrayDisks, driveList_->Drives());
    driveList_->onRowUpdated = [this](const DriveRecord& drive) {
        if (trend_) trend_->Measured(drive, *volumes_);
        UpdateDriveIcon(drive);
        // The sticker paints the rows itself.
        if (Look() == ViewMode::Sticker) InvalidateRect(Handle(), nullptr, FALSE);
    };
    // Every icon gets its picture now, a drive that is not monitored too: it has no row updates.
    for (const auto& drive : driveList_->Drives()) UpdateDriveIcon(drive);
    if (driveIcons_.Empty()) ShowMainTrayIcon();
}

void TMainForm::UpdateDriveIcon(const DriveRecord& drive) {
    if (driveIcons_.Empty()) return;
    driveIcons_.Update(drive, GetDisplayName(*volumes_, drive.Name, static_cast<int>(drive.kind)), Settings(),
                       numberFormat_, TimeUntilFullText(drive.Name));
}

void TMainForm::SwitchDriveIcon(UINT id) {
    const std::string name = driveIcons_.SwitchMode(id);
    Settings().TrayDisks = driveIcons_.Entries();
    for (const auto& drive : driveList_->Drives()) {
        if (drive.Name == name) UpdateDriveIcon(drive);
    }
}

void TMainForm::ShowMainTrayIcon() {
    trayIcon_ = std::make_unique<TrayIcon>(Handle(), kMainTrayIcon, UM_TRAY_NOTIFY);
    HICON icon =
        static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                      GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    trayIcon_->Show(icon, WindowTextOf(Handle()));
}

// The tray's menu: copies of the pop-up menu's items, with their states of the moment.
void TMainForm::ShowTrayMenu() {
    controller_.RefreshMenus();
    HMENU tray = form_->PopupMenu("pmTray");
    HMENU main = form_->PopupMenu("pmMain");
    while (GetMenuItemCount(tray) > 0) {
        // Submenus of the copies are the tray's own.
        HMENU sub = GetSubMenu(tray, 0);
        RemoveMenu(tray, 0, MF_BYPOSITION);
        if (sub) DestroyMenu(sub);
    }
    for (const auto& name : TrayMenuItems()) {
        if (name == "-") {
            AppendMenuW(tray, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        MenuItem* item = form_->FindMenuItem(name);
        const int position = item ? PositionOf(main, item->Id()) : -1;
        if (position >= 0) MenuSet::CopyItem(main, static_cast<UINT>(position), tray);
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    currentDrive_.clear();
    SetForegroundWindow(Handle());
    TrackPopupMenu(tray, PopupMenuFlags(TPM_RIGHTBUTTON), cursor.x, cursor.y, 0, Handle(), nullptr);
    PostMessageW(Handle(), WM_NULL, 0, 0);
}

}  // namespace vx
