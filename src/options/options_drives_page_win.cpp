/*
 * Runs the Disks page: a list view of the drives and folders, with a monitored check box (a state
 * image) and a Tray column picture for each row. rows_ holds each row's DriveRow at the same index
 * as its list item, and every change to one is made to the other. Clicks and the Space key reach
 * the list through the DrivesProc subclass and go to Switch, which changes the row, redraws its
 * pictures and tells the host that something changed. Adding a folder adds a row; removing one
 * records its name in removedFolders_ for Apply. Fill installs the subclass, with this page as its
 * data, and Detach removes it.
 */
#include "options/options_drives_page_win.h"

#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>

#include "core/log.h"
#include "core/text.h"
#include "core/utf.h"
#include "disks/drive_list.h"
#include "intl/catalogue.h"
#include "ui/dialogs_win.h"
#include "ui/mirroring_win.h"

namespace vx {

namespace {

constexpr const char* kList = "lvDrives";
constexpr const char* kAddFolder = "btnAddFolder";
constexpr const char* kRemoveFolder = "btnRemoveFolder";

// The Tray icon column's pictures in the small image list; drive icons follow them.
constexpr int kTrayUnchecked = 0;
// The three values give small image indices 0 to 3: unchecked, checked, greyed unchecked and
// greyed checked, in the order Fill adds them.
constexpr int kTrayChecked = 1;
constexpr int kTrayGreyed = 2;  // added to the two above

// A check box picture, drawn by the system.
void AddCheckImage(HIMAGELIST list, int size, bool checked, bool greyed) {
    AddDrawnImage(list, size, [&](HDC dc, RECT area) {
        // The box is inset by an eighth of the size on each side: a size of 16 gives a box from 2
        // to 14.
        RECT box{size / 8, size / 8, size - size / 8, size - size / 8};
        (void)area;
        DrawFrameControl(
            dc, &box, DFC_BUTTON,
            DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0) | (greyed ? DFCS_INACTIVE : 0));
    });
}

// The small icon of a drive's root or a folder; network roots are not touched (they may hang).
HICON SmallIconOf(const DriveRecord& drive) {
    std::wstring path = Widen(drive.Name);
    // A bare drive such as "C:" becomes "C:\", so its root is what gets queried.
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    SHFILEINFOW info{};
    UINT flags = SHGFI_ICON | SHGFI_SMALLICON;
    if (drive.kind == DriveKind::Network || drive.kind == DriveKind::NetworkFolder)
        flags |= SHGFI_USEFILEATTRIBUTES;
    if (!SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info), flags)) return nullptr;
    // The caller owns the returned icon and must destroy it; null means no icon.
    return info.hIcon;
}

}  // namespace

HWND OptionsDrivesPage::List() const {
    return host_.Item(kList);
}

void OptionsDrivesPage::Show() {
    Fill();
    // The list takes focus with its first row focused, and Remove stays disabled until a user
    // folder is selected.
    SetFocus(List());
    if (ListView_GetItemCount(List()) > 0) ListView_SetItemState(List(), 0, LVIS_FOCUSED, LVIS_FOCUSED);
    EnableWindow(host_.Item(kRemoveFolder), FALSE);
}

void OptionsDrivesPage::Detach() {
    RemoveWindowSubclass(List(), DrivesProc, 0);
}

bool OptionsDrivesPage::OnCommand(const std::string& name) {
    if (name == kAddFolder) {
        AddFolder();
    } else if (name == kRemoveFolder) {
        RemoveFolder();
    } else {
        return false;
    }
    return true;
}

std::optional<LRESULT> OptionsDrivesPage::OnNotify(const std::string& control, NMHDR* header) {
    if (control == kList && header->code == LVN_ITEMCHANGED) SelectionChanged();
    return std::nullopt;
}

void OptionsDrivesPage::Fill() {
    HWND list = List();
    const int size = host_.form.Scale(16);
    const DWORD extended = LVS_EX_FULLROWSELECT | ListViewDoubleBuffer(list) | LVS_EX_SUBITEMIMAGES;
    ListView_SetExtendedListViewStyle(list, extended);
    driveImages_.reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8));
    checkImages_.reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 2, 0));
    // The greyed pair is added after the plain pair, so a picture's index is the check value plus
    // 2 when greyed, and drive icons follow from index 4.
    for (const bool greyed : {false, true}) {
        AddCheckImage(driveImages_.get(), size, false, greyed);
        AddCheckImage(driveImages_.get(), size, true, greyed);
    }
    AddCheckImage(checkImages_.get(), size, false, false);
    AddCheckImage(checkImages_.get(), size, true, false);
    ListView_SetImageList(list, driveImages_.get(), LVSIL_SMALL);
    // State images are 1-based: state 1 shows image 0 (unchecked), and state 2 shows image 1
    // (checked).
    ListView_SetImageList(list, checkImages_.get(), LVSIL_STATE);
    // The page's address is passed as the subclass data, so the page must stay alive until Detach.
    SetWindowSubclass(list, DrivesProc, 0, reinterpret_cast<DWORD_PTR>(this));

    const auto& context = host_.context;
    const auto drives = context.drives ? context.drives() : std::vector<DriveRecord>{};
    std::vector<std::string> names;
    for (const auto& drive : drives)
        names.push_back(context.displayName ? context.displayName(drive) : drive.Name);
    // There must be one row per drive, in the same order, because drives[i] is read for the row at
    // index i.
    rows_ = DriveRowsOf(drives, names, host_.Current());
    ListView_DeleteAllItems(list);
    for (size_t i = 0; i < rows_.size(); ++i) InsertRow(static_cast<int>(i), drives[i]);
}

void OptionsDrivesPage::InsertRow(int index, const DriveRecord& drive) {
    int image = -1;
    if (HICON icon = SmallIconOf(drive)) {
        // The list copies the icon, so the icon is destroyed at once; a row without one gets
        // I_IMAGENONE.
        image = ImageList_AddIcon(driveImages_.get(), icon);
        DestroyIcon(icon);
    }
    std::wstring text = Widen(rows_[static_cast<size_t>(index)].displayName);
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_STATE;
    item.iItem = index;
    item.pszText = text.data();
    item.iImage = image >= 0 ? image : I_IMAGENONE;
    item.stateMask = LVIS_STATEIMAGEMASK;
    ListView_InsertItem(List(), &item);
    ShowRowState(index);
}

void OptionsDrivesPage::ShowRowState(int index) {
    HWND list = List();
    const DriveRow& row = rows_[static_cast<size_t>(index)];
    ListView_SetItemState(list, index, INDEXTOSTATEIMAGEMASK(row.monitored ? 2 : 1), LVIS_STATEIMAGEMASK);
    LVITEMW cell{};
    cell.mask = LVIF_IMAGE | LVIF_TEXT;
    cell.iItem = index;
    cell.iSubItem = 1;
    // The Tray column shows only its picture, so its text is empty.
    wchar_t empty[] = L"";
    cell.pszText = empty;
    // For example, a row that has the tray on but is not monitored shows 1 + 2 = 3, a greyed
    // check. A row that cannot take a tray icon shows no picture.
    cell.iImage = TakesTrayIcon(row)
                      ? (row.tray ? kTrayChecked : kTrayUnchecked) + (row.monitored ? 0 : kTrayGreyed)
                      : I_IMAGENONE;
    ListView_SetItem(list, &cell);
}

LRESULT CALLBACK OptionsDrivesPage::DrivesProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                               UINT_PTR, DWORD_PTR self) {
    auto* page = reinterpret_cast<OptionsDrivesPage*>(self);
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        // The click is handled first, and the default proc still runs, so the list selects the row
        // as usual.
        page->Clicked(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    } else if (message == WM_KEYDOWN && wParam == VK_SPACE) {
        const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
        if (focused >= 0) page->Switch(focused, DriveClick::Monitor);
        // Space toggles monitoring of the focused row. The key and its character are both
        // swallowed, so the list view does not act on them as well.
        return 0;
    } else if (message == WM_CHAR && wParam == L' ') {
        return 0;
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

void OptionsDrivesPage::Clicked(int x, int y) {
    HWND list = List();
    LVHITTESTINFO hit{};
    hit.pt = {x, y};
    const int index = ListView_SubItemHitTest(list, &hit);
    // A click outside every row is ignored.
    if (index < 0 || index >= static_cast<int>(rows_.size())) return;
    RECT bounds{};
    ListView_GetItemRect(list, index, &bounds, LVIR_BOUNDS);
    // These are the right edges of columns 0 and 1. HitDriveRow compares them with x measured from
    // the row's left, so horizontal scrolling is taken into account.
    const int first = ListView_GetColumnWidth(list, 0);
    const int second = first + ListView_GetColumnWidth(list, 1);
    const bool selected = ListView_GetItemState(list, index, LVIS_SELECTED) != 0;
    const DriveClick click = HitDriveRow(x - bounds.left, host_.form.Scale(16), first, second, selected);
    if (click != DriveClick::None) Switch(index, click);
}

void OptionsDrivesPage::Switch(int index, DriveClick click) {
    // ApplyDriveClick returns false when nothing changed, and then the row is neither redrawn nor
    // reported.
    if (!ApplyDriveClick(rows_[static_cast<size_t>(index)], click)) return;
    ShowRowState(index);
    HWND list = List();
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    SetFocus(list);
    host_.changed();
}

void OptionsDrivesPage::SelectionChanged() {
    const int selected = ListView_GetNextItem(List(), -1, LVNI_SELECTED);
    // Remove is enabled only when the selected row is a user folder.
    EnableWindow(host_.Item(kRemoveFolder), selected >= 0 && selected < static_cast<int>(rows_.size()) &&
                                                IsUserFolder(rows_[static_cast<size_t>(selected)].kind));
}

void OptionsDrivesPage::AddFolder() {
    HWND dialog = host_.form.Handle();
    const auto chosen = BrowseForFolder(dialog, CatalogueText(kEntryNetworkFolderPrompt), true);
    if (!chosen) return;
    std::string path = *chosen;
    // A folder keeps its trailing backslash, as the browser gives it; a drive root is a drive.
    HWND list = List();
    for (size_t i = 0; i < rows_.size(); ++i) {
        const auto same = [&](const std::string& name) {
            // Names match ignoring case, and also without the path's trailing backslash:
            // "D:\Data\" matches a row named "D:\Data".
            return EqualsIgnoreCase(name, path) || (path.size() > 1 && path.back() == '\\' &&
                                                    EqualsIgnoreCase(name, path.substr(0, path.size() - 1)));
        };
        if (same(rows_[i].name) || same(rows_[i].displayName)) {
            const int index = static_cast<int>(i);
            ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
            ListView_EnsureVisible(list, index, FALSE);
            // A folder that is already listed is selected and reported, and nothing is added.
            ShowMessage(dialog, CatalogueText(kEntryNetworkFolderInList), MB_ICONINFORMATION | MB_OK);
            return;
        }
    }
    // The main window's drive list takes the folder at once. The page then builds its own row,
    // which is monitored only if the path is already in EnabledDisks.
    if (host_.context.addFolder) host_.context.addFolder(path);
    DriveRecord record;
    record.kind = FolderKindOf(path);
    record.Name = path;
    DriveRow row;
    row.kind = record.kind;
    row.name = path;
    row.displayName = path;
    const auto& enabled = host_.Current().EnabledDisks;
    row.monitored = std::find(enabled.begin(), enabled.end(), path) != enabled.end();
    rows_.push_back(row);
    const int index = static_cast<int>(rows_.size() - 1);
    InsertRow(index, record);
    LogLine("TdlgOptions.AddDisk - " + row.displayName);
    ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ListView_EnsureVisible(list, index, FALSE);
    SetFocus(list);
}

void OptionsDrivesPage::RemoveFolder() {
    HWND list = List();
    const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    if (selected < 0 || selected >= static_cast<int>(rows_.size()) ||
        !IsUserFolder(rows_[static_cast<size_t>(selected)].kind))
        return;
    if (ShowMessage(host_.form.Handle(), CatalogueText(kEntryConfirmRemoveItem),
                    MB_ICONQUESTION | MB_YESNO) != IDYES)
        return;
    // The removed name is kept for Apply. The row and the list item are erased at the same index,
    // so rows_ stays aligned with the list.
    removedFolders_.push_back(rows_[static_cast<size_t>(selected)].name);
    rows_.erase(rows_.begin() + selected);
    ListView_DeleteItem(list, selected);
    // The selection has gone, so the Remove button is updated again.
    SelectionChanged();
    host_.changed();
}

}  // namespace vx
