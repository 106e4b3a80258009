#include "options/options_dialog_win.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <functional>

#include "core/text.h"
#include "core/utf.h"
#include "disks/drive_list.h"
#include "intl/catalogue.h"
#include "intl/language_lists_win.h"
#include "notify/way_icons_win.h"
#include "options/click_through_confirm_win.h"
#include "options/options_form_win.h"
#include "options/tool_file_win.h"
#include "options/tools_menu_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/startup_shortcut_win.h"
#include "ui/combo_win.h"
#include "ui/dialogs_win.h"
#include "ui/font_win.h"
#include "ui/help_win.h"
#include "ui/shortcut_win.h"

namespace vx {

namespace {

struct ImageListTraits {
    static HIMAGELIST Invalid() { return nullptr; }
    static void Close(HIMAGELIST list) { ImageList_Destroy(list); }
};
using UniqueImageList = UniqueWin<HIMAGELIST, ImageListTraits>;

// The Tray icon column's pictures in the small image list; drive icons follow them.
constexpr int kTrayUnchecked = 0;
constexpr int kTrayChecked = 1;
constexpr int kTrayGreyed = 2;  // added to the two above
constexpr int kFirstDriveIcon = 4;

constexpr const char* kSwatches[] = {"pnlNormal", "pnlBarTextColor", "pnlMedium", "pnlLow",
                                     "pnlSticker", "pnlFont",         "pnlSample"};

// A picture of `size` pixels drawn by `draw` on the window colour, added to an image list.
void AddDrawnImage(HIMAGELIST list, int size, const std::function<void(HDC dc, RECT area)>& draw) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    UniqueBitmap image(CreateCompatibleBitmap(screen, size, size));
    UniqueBitmap mask(CreateBitmap(size, size, 1, 1, nullptr));
    HGDIOBJ previous = SelectObject(dc, image.get());
    RECT all{0, 0, size, size};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    draw(dc, all);
    SelectObject(dc, mask.get());
    PatBlt(dc, 0, 0, size, size, BLACKNESS);  // every pixel drawn
    SelectObject(dc, previous);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    ImageList_Add(list, image.get(), mask.get());
}

// A check box picture, drawn by the system.
void AddCheckImage(HIMAGELIST list, int size, bool checked, bool greyed) {
    AddDrawnImage(list, size, [&](HDC dc, RECT area) {
        RECT box{size / 8, size / 8, size - size / 8, size - size / 8};
        (void)area;
        DrawFrameControl(dc, &box, DFC_BUTTON,
                         DFCS_BUTTONCHECK | DFCS_FLAT | (checked ? DFCS_CHECKED : 0) | (greyed ? DFCS_INACTIVE : 0));
    });
}

// The edit mark of a condition row: a small button with an ellipsis.
void AddEditMark(HIMAGELIST list, int size) {
    AddDrawnImage(list, size, [&](HDC dc, RECT area) {
        DrawFrameControl(dc, &area, DFC_BUTTON, DFCS_BUTTONPUSH);
        const int dot = std::max(1, size / 8);
        for (int i = 0; i < 3; ++i) {
            const int x = size / 2 - 2 * dot * 2 / 2 + (i - 1) * 2 * dot + dot;
            RECT spot{x - dot / 2 - 1, size / 2, x - dot / 2 - 1 + dot, size / 2 + dot};
            FillRect(dc, &spot, GetSysColorBrush(COLOR_BTNTEXT));
        }
    });
}

// The small icon of a drive's root or a folder; network roots are not touched (they may hang).
HICON SmallIconOf(const DriveRecord& drive) {
    std::wstring path = Widen(drive.Name);
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    SHFILEINFOW info{};
    UINT flags = SHGFI_ICON | SHGFI_SMALLICON;
    if (drive.kind == DriveKind::Network || drive.kind == DriveKind::NetworkFolder) flags |= SHGFI_USEFILEATTRIBUTES;
    if (!SHGetFileInfoW(path.c_str(), FILE_ATTRIBUTE_DIRECTORY, &info, sizeof(info), flags)) return nullptr;
    return info.hIcon;
}

class OptionsDialog {
public:
    OptionsDialog(HWND owner, OptionsPage page, ConditionList& conditions, const OptionsDialogContext& context)
        : owner_(owner), page_(page), callerConditions_(conditions), conditions_(conditions), context_(context) {}

    bool Run() {
        form_ = CreateOptionsForm(owner_);
        if (!form_) return false;
        form_->onCommand = [this](const std::string& name) { OnCommand(name); };
        form_->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
            return OnMessage(message, wParam, lParam);
        };
        form_->onNotify = [this](const std::string& control, NMHDR* header) { return OnNotify(control, header); };
        Create();
        Show();
        CentreOnOwnersMonitor();
        const int result = form_->ShowModal();
        if (result == IDOK) {
            callerConditions_ = conditions_;
        } else {
            // Cancel: the mode as stored, the hot keys as they were.
            if (context_.setClickThrough) context_.setClickThrough(context_.options->ClickThrough);
            if (context_.registerHotKeys) context_.registerHotKeys();
        }
        for (const char* swatch : kSwatches) RemoveWindowSubclass(Item(swatch), SwatchProc, 0);
        RemoveWindowSubclass(Item("lvDrives"), DrivesProc, 0);
        const bool reset = resetRequested_;
        form_.reset();
        if (reset && context_.resetAllOptions) context_.resetAllOptions();
        return result == IDOK;
    }

private:
    HWND Item(const char* name) const { return form_->ControlHandle(name); }
    Options& Current() const { return *context_.options; }

    void CentreOnOwnersMonitor() {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof(monitor);
        GetMonitorInfoW(MonitorFromWindow(owner_ ? owner_ : form_->Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
        RECT rect{};
        GetWindowRect(form_->Handle(), &rect);
        const RECT& work = monitor.rcWork;
        const int left = work.left + ((work.right - work.left) - (rect.right - rect.left)) / 2;
        const int top = work.top + ((work.bottom - work.top) - (rect.bottom - rect.top)) / 2;
        SetWindowPos(form_->Handle(), nullptr, std::max(left, static_cast<int>(work.left)),
                     std::max(top, static_cast<int>(work.top)), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // Opening, at creation.
    void Create() {
        form_->ShowPage("pcOptions", static_cast<size_t>(page_));
        FillUnitLists();
        if (context_.unregisterHotKeys) context_.unregisterHotKeys();
        for (const char* swatch : kSwatches)
            SetWindowSubclass(Item(swatch), SwatchProc, 0, reinterpret_cast<DWORD_PTR>(this));
        SendMessageW(Item("tbTransparency"), TBM_SETPAGESIZE, 0, 10);
        for (const char* edit : {"edtUpdate", "edtMedium", "edtLow", "edtStickerFont"}) {
            SetWindowLongPtrW(Item(edit), GWL_STYLE, GetWindowLongPtrW(Item(edit), GWL_STYLE) | ES_NUMBER);
        }
    }

    void FillUnitLists() {
        const auto keep = [](HWND combo, const std::vector<std::string>& items) {
            const int selected = ComboSelection(combo);
            SetComboItems(combo, items);
            if (selected >= 0) SelectComboItem(combo, selected);
        };
        keep(Item("cbShowIn"),
             {CatalogueText(kEntryUnitBytes), CatalogueText(kEntryUnitKilobytes), CatalogueText(kEntryUnitMegabytes), CatalogueText(kEntryUnitGigabytes), CatalogueText(kEntryUnitTerabytes)});
        keep(Item("cbMedium"), {CatalogueText(kEntryPercent), CatalogueText(kEntryUnitMegabytes)});
        keep(Item("cbLow"), {CatalogueText(kEntryPercent), CatalogueText(kEntryUnitMegabytes)});
    }

    // At showing: every control from its setting, then the lists of the first showing.
    void Show() {
        loading_ = true;
        Options& o = Current();
        o.LoadAtStartup = StartupShortcutExists();
        SetChecked(Item("cbStartUp"), o.LoadAtStartup);
        SetChecked(Item("cbDisplaySplash"), o.DisplaySplash);
        SetChecked(Item("cbStayOnTop"), o.StayOnTop);
        SendMessageW(Item("edtHotKey"), HKM_SETHOTKEY, HotKeyOfShortCut(o.StayOnTopShortCut), 0);
        SendMessageW(Item("edtHKTray"), HKM_SETHOTKEY, HotKeyOfShortCut(o.HideToTrayShortCut), 0);
        SendMessageW(Item("tbTransparency"), TBM_SETPOS, TRUE, std::clamp(100 - o.Transparency, 0, 90));
        SetChecked(Item("cbSystem"), o.ExcludeSystemFiles);
        SetChecked(Item("cbClickThrough"), o.ClickThrough);

        SetWindowTextOf(Item("edtUpdate"), std::to_string(o.UpdateInterval));
        SendMessageW(Item("udUpdate"), UDM_SETPOS32, 0, std::clamp<int>(o.UpdateInterval, 1, 300));
        SelectComboItem(Item("cbShowIn"), o.ShowIn >= 0 && o.ShowIn <= 4 ? o.ShowIn : -1);

        barColor_ = o.BarColor;
        barTextColor_ = o.BarTextColor;
        barColor1_ = o.BarColor1;
        barColor2_ = o.BarColor2;
        SetChecked(Item("cbUseColors"), o.UseColors);
        LoadWarningRow("Medium", o.BarLimit1, o.BarUnits1);
        LoadWarningRow("Low", o.BarLimit2, o.BarUnits2);
        EnableWarningRows();
        SetChecked(Item("cbTrendArrows"), o.DrawArrow);

        stickerColor_ = o.StickerColor;
        stickerFontColor_ = o.StickerFontColor;
        SetWindowTextOf(Item("edtStickerFont"), std::to_string(o.StickerFontSize));
        SendMessageW(Item("udStickerFont"), UDM_SETPOS32, 0, std::clamp<int>(o.StickerFontSize, 3, 14));
        SetChecked(Item("cbHeaders"), o.StickerShowCols);
        SetChecked(Item("cbShowPercents"), o.StickerShowPercents);
        pieFont_ = o.PieLabelFont;
        SetChecked(Item("cbCloseVX"), o.CloseVX);

        toolRows_ = ToolRowsOf(o.ToolsString);
        FillTools();
        FillLanguages();
        FillDrives();
        SetFocus(Item("lvDrives"));
        if (ListView_GetItemCount(Item("lvDrives")) > 0)
            ListView_SetItemState(Item("lvDrives"), 0, LVIS_FOCUSED, LVIS_FOCUSED);
        FillConditions();
        EnableWindow(Item("btnNTFRemove"), FALSE);
        EnableWindow(Item("btnNtfEdit"), FALSE);
        EnableWindow(Item("btnRemove"), FALSE);
        EnableWindow(Item("btnRemoveFolder"), FALSE);
        EnableWindow(Item("btnApply"), FALSE);
        for (const char* swatch : kSwatches) InvalidateRect(Item(swatch), nullptr, TRUE);
        loading_ = false;
    }

    void LoadWarningRow(const std::string& row, int limit, int units) {
        const std::string upDown = "ud" + row;
        SelectComboItem(form_->ControlHandle("cb" + row), units == 1 ? 1 : 0);
        SendMessageW(form_->ControlHandle(upDown), UDM_SETRANGE32, 0, LimitMaximumOf(units == 1 ? 1 : 0));
        SetWindowTextOf(form_->ControlHandle("edt" + row), std::to_string(limit));
        SendMessageW(form_->ControlHandle(upDown), UDM_SETPOS32, 0, limit);
    }

    void EnableWarningRows() {
        const bool on = IsChecked(Item("cbUseColors"));
        for (const char* name : {"edtMedium", "udMedium", "cbMedium", "pnlMedium", "sbMedium", "edtLow", "udLow",
                                 "cbLow", "pnlLow", "sbLow"}) {
            EnableWindow(Item(name), on);
            InvalidateRect(Item(name), nullptr, TRUE);
        }
    }

    // ---- lists

    void FillLanguages() {
        int selected = -1;
        languages_ = OptionsLanguageItems(ExeDirectoryWithSlash(), Current().CurrentLanguage, selected);
        std::vector<std::string> names;
        for (const auto& item : languages_) names.push_back(item.displayName);
        SetComboItems(Item("cbLanguage"), names);
        SelectComboItem(Item("cbLanguage"), selected);
    }

    void FillDrives() {
        HWND list = Item("lvDrives");
        const int size = form_->Scale(16);
        ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_SUBITEMIMAGES);
        driveImages_.reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 8));
        checkImages_.reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 2, 0));
        for (const bool greyed : {false, true}) {
            AddCheckImage(driveImages_.get(), size, false, greyed);
            AddCheckImage(driveImages_.get(), size, true, greyed);
        }
        AddCheckImage(checkImages_.get(), size, false, false);
        AddCheckImage(checkImages_.get(), size, true, false);
        ListView_SetImageList(list, driveImages_.get(), LVSIL_SMALL);
        ListView_SetImageList(list, checkImages_.get(), LVSIL_STATE);
        SetWindowSubclass(list, DrivesProc, 0, reinterpret_cast<DWORD_PTR>(this));

        const auto drives = context_.drives ? context_.drives() : std::vector<DriveRecord>{};
        std::vector<std::string> names;
        for (const auto& drive : drives) names.push_back(context_.displayName ? context_.displayName(drive) : drive.Name);
        rows_ = DriveRowsOf(drives, names, Current());
        ListView_DeleteAllItems(list);
        for (size_t i = 0; i < rows_.size(); ++i) InsertDriveRow(static_cast<int>(i), drives[i]);
    }

    void InsertDriveRow(int index, const DriveRecord& drive) {
        HWND list = Item("lvDrives");
        int image = -1;
        if (HICON icon = SmallIconOf(drive)) {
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
        ListView_InsertItem(list, &item);
        ShowDriveRowState(index);
    }

    void ShowDriveRowState(int index) {
        HWND list = Item("lvDrives");
        const DriveRow& row = rows_[static_cast<size_t>(index)];
        ListView_SetItemState(list, index, INDEXTOSTATEIMAGEMASK(row.monitored ? 2 : 1), LVIS_STATEIMAGEMASK);
        LVITEMW cell{};
        cell.mask = LVIF_IMAGE | LVIF_TEXT;
        cell.iItem = index;
        cell.iSubItem = 1;
        wchar_t empty[] = L"";
        cell.pszText = empty;
        cell.iImage = TakesTrayIcon(row)
                          ? (row.tray ? kTrayChecked : kTrayUnchecked) + (row.monitored ? 0 : kTrayGreyed)
                          : I_IMAGENONE;
        ListView_SetItem(list, &cell);
    }

    static LRESULT CALLBACK DrivesProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self) {
        auto* dialog = reinterpret_cast<OptionsDialog*>(self);
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
            dialog->DriveClicked(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        } else if (message == WM_KEYDOWN && wParam == VK_SPACE) {
            const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
            if (focused >= 0) dialog->SwitchDrive(focused, DriveClick::Monitor);
            return 0;
        } else if (message == WM_CHAR && wParam == L' ') {
            return 0;
        }
        return DefSubclassProc(list, message, wParam, lParam);
    }

    void DriveClicked(int x, int y) {
        HWND list = Item("lvDrives");
        LVHITTESTINFO hit{};
        hit.pt = {x, y};
        const int index = ListView_SubItemHitTest(list, &hit);
        if (index < 0 || index >= static_cast<int>(rows_.size())) return;
        RECT bounds{};
        ListView_GetItemRect(list, index, &bounds, LVIR_BOUNDS);
        const int first = ListView_GetColumnWidth(list, 0);
        const int second = first + ListView_GetColumnWidth(list, 1);
        const bool selected = ListView_GetItemState(list, index, LVIS_SELECTED) != 0;
        const DriveClick click = HitDriveRow(x - bounds.left, form_->Scale(16), first, second, selected);
        if (click != DriveClick::None) SwitchDrive(index, click);
    }

    void SwitchDrive(int index, DriveClick click) {
        if (!ApplyDriveClick(rows_[static_cast<size_t>(index)], click)) return;
        ShowDriveRowState(index);
        HWND list = Item("lvDrives");
        ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        SetFocus(list);
        Changed();
    }

    void SelectedDriveChanged() {
        const int selected = ListView_GetNextItem(Item("lvDrives"), -1, LVNI_SELECTED);
        EnableWindow(Item("btnRemoveFolder"),
                     selected >= 0 && selected < static_cast<int>(rows_.size()) &&
                         IsUserFolder(rows_[static_cast<size_t>(selected)].kind));
    }

    void AddFolder() {
        const auto chosen = BrowseForFolder(form_->Handle(), CatalogueText(kEntryNetworkFolderPrompt), true);
        if (!chosen) return;
        std::string path = *chosen;
        // A folder keeps its trailing backslash, as the browser gives it; a drive root is a drive.
        HWND list = Item("lvDrives");
        for (size_t i = 0; i < rows_.size(); ++i) {
            const auto same = [&](const std::string& name) {
                return EqualsIgnoreCase(name, path) ||
                       (path.size() > 1 && path.back() == '\\' && EqualsIgnoreCase(name, path.substr(0, path.size() - 1)));
            };
            if (same(rows_[i].name) || same(rows_[i].displayName)) {
                const int index = static_cast<int>(i);
                ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
                ListView_EnsureVisible(list, index, FALSE);
                ShowMessage(form_->Handle(), CatalogueText(kEntryNetworkFolderInList), MB_ICONINFORMATION | MB_OK);
                return;
            }
        }
        if (context_.addFolder) context_.addFolder(path);
        DriveRecord record;
        record.kind = FolderKindOf(path);
        record.Name = path;
        DriveRow row;
        row.kind = record.kind;
        row.name = path;
        row.displayName = path;
        row.monitored = std::find(Current().EnabledDisks.begin(), Current().EnabledDisks.end(), path) !=
                        Current().EnabledDisks.end();
        rows_.push_back(row);
        const int index = static_cast<int>(rows_.size() - 1);
        InsertDriveRow(index, record);
        ListView_SetItemState(list, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        ListView_EnsureVisible(list, index, FALSE);
        SetFocus(list);
    }

    void RemoveFolder() {
        HWND list = Item("lvDrives");
        const int selected = ListView_GetNextItem(list, -1, LVNI_SELECTED);
        if (selected < 0 || selected >= static_cast<int>(rows_.size()) ||
            !IsUserFolder(rows_[static_cast<size_t>(selected)].kind))
            return;
        if (ShowMessage(form_->Handle(), CatalogueText(kEntryConfirmRemoveItem), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
        removedFolders_.push_back(rows_[static_cast<size_t>(selected)].name);
        rows_.erase(rows_.begin() + selected);
        ListView_DeleteItem(list, selected);
        SelectedDriveChanged();
        Changed();
    }

    void FillTools() {
        HWND list = Item("lvTools");
        const int size = form_->Scale(16);
        toolImages_.reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 4, 4));
        ListView_SetImageList(list, toolImages_.get(), LVSIL_SMALL);
        SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | LVS_EDITLABELS | LVS_SINGLESEL);
        ListView_DeleteAllItems(list);
        for (size_t i = 0; i < toolRows_.size(); ++i) {
            const ToolRow& row = toolRows_[i];
            int image = I_IMAGENONE;
            const std::wstring iconSource =
                Widen(row.iconFile.empty() || row.iconFile == " " ? row.path : row.iconFile);
            SHFILEINFOW info{};
            if (SHGetFileInfoW(iconSource.c_str(), 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON) &&
                info.hIcon) {
                image = ImageList_AddIcon(toolImages_.get(), info.hIcon);
                DestroyIcon(info.hIcon);
            }
            std::wstring name = Widen(row.name);
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = static_cast<int>(i);
            item.pszText = name.data();
            item.iImage = image;
            ListView_InsertItem(list, &item);
            std::wstring path = Widen(row.path);
            ListView_SetItemText(list, static_cast<int>(i), 1, path.data());
        }
        EnableWindow(Item("btnRemove"), FALSE);
    }

    int SelectedTool() const { return ListView_GetNextItem(form_->ControlHandle("lvTools"), -1, LVNI_SELECTED); }

    void AddTool() {
        const auto file = OpenFileDialog(form_->Handle(), "Please select the program file",
                                         "Programs (*.exe; *.com)|*.exe;*.com|All files|*.*", "");
        if (!file) return;
        ToolRow row;
        row.path = *file;
        row.name = ToolNameOf(*file);
        toolRows_.push_back(row);
        FillTools();
        Changed();
    }

    void RemoveTool() {
        const int selected = SelectedTool();
        if (selected < 0 || selected >= static_cast<int>(toolRows_.size())) return;
        if (ShowMessage(form_->Handle(), CatalogueText(kEntryConfirmRemoveItem), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
        toolRows_.erase(toolRows_.begin() + selected);
        FillTools();
        Changed();
    }

    void EditTool() {
        const int selected = SelectedTool();
        if (selected < 0) return;
        SetFocus(Item("lvTools"));
        ListView_EditLabel(Item("lvTools"), selected);
    }

    void DefaultTools() {
        if (ShowMessage(form_->Handle(), CatalogueText(kEntryConfirmRestoreTools), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
        toolRows_ = ToolRowsOf(ToolsMenu::DefaultTools());
        FillTools();
        Changed();
    }

    // The in-place edit of a tool's name: a name with "|" is refused and the edit goes on.
    LRESULT ToolNameEdited(const NMLVDISPINFOW& info) {
        if (!info.item.pszText) return FALSE;  // cancelled
        const std::string name = Narrow(info.item.pszText);
        const int index = info.item.iItem;
        if (index < 0 || index >= static_cast<int>(toolRows_.size())) return FALSE;
        if (!IsStorableToolName(name)) {
            ShowMessage(form_->Handle(), "The name of a tool cannot contain \"|\".", MB_ICONERROR | MB_OK);
            PostMessageW(Item("lvTools"), LVM_EDITLABELW, static_cast<WPARAM>(index), 0);
            return FALSE;
        }
        toolRows_[static_cast<size_t>(index)].name = name;
        Changed();
        return TRUE;
    }

    void FillConditions() {
        HWND list = Item("lvConditions");
        const int size = form_->Scale(16);
        if (!conditionImages_) {
            conditionImages_.reset(ImageList_Create(size, size, ILC_COLOR32 | ILC_MASK, 8, 0));
            AddEditMark(conditionImages_.get(), size);
            for (int way = 0; way <= 6; ++way) {
                HICON icon = WayIcon(way);
                ImageList_AddIcon(conditionImages_.get(), icon ? icon : LoadIconW(nullptr, MAKEINTRESOURCEW(32516)));
            }
            ListView_SetImageList(list, conditionImages_.get(), LVSIL_SMALL);
            ListView_SetExtendedListViewStyle(list, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
            SetWindowLongPtrW(list, GWL_STYLE, GetWindowLongPtrW(list, GWL_STYLE) | LVS_SINGLESEL);
        }
        // The caption ends before the edit mark at the row's right end.
        RECT client{};
        GetClientRect(list, &client);
        ListView_SetColumnWidth(list, 0, client.right - form_->Scale(36));
        ListView_DeleteAllItems(list);
        for (size_t i = 0; i < conditions_.size(); ++i) {
            std::wstring text = Widen(ConditionCaption(conditions_[i], Current().ShowIn, context_.format));
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = static_cast<int>(i);
            item.pszText = text.data();
            item.iImage = std::clamp<int>(conditions_[i].NtfWay, 0, 6) + 1;
            ListView_InsertItem(list, &item);
        }
        ConditionSelectionChanged();
    }

    int SelectedCondition() const {
        return ListView_GetNextItem(form_->ControlHandle("lvConditions"), -1, LVNI_SELECTED);
    }

    void ConditionSelectionChanged() {
        const bool selected = SelectedCondition() >= 0;
        EnableWindow(Item("btnNtfEdit"), selected);
        EnableWindow(Item("btnNTFRemove"), selected);
    }

    void AddCondition() {
        TCondition condition;
        if (!EditCondition(form_->Handle(), condition, context_.conditionEditor)) return;
        conditions_.push_back(condition);
        FillConditions();
        Changed();
    }

    void EditSelectedCondition() {
        const int selected = SelectedCondition();
        if (selected < 0 || selected >= static_cast<int>(conditions_.size())) return;
        TCondition& original = conditions_[static_cast<size_t>(selected)];
        TCondition edited = original;
        if (!EditCondition(form_->Handle(), edited, context_.conditionEditor)) return;
        if (ConditionEdited(original, edited)) edited.Armed = true;
        original.Assign(edited);
        FillConditions();
        ListView_SetItemState(Item("lvConditions"), selected, LVIS_SELECTED | LVIS_FOCUSED,
                              LVIS_SELECTED | LVIS_FOCUSED);
        Changed();
    }

    void RemoveCondition() {
        const int selected = SelectedCondition();
        if (selected < 0 || selected >= static_cast<int>(conditions_.size())) return;
        if (ShowMessage(form_->Handle(), CatalogueText(kEntryConfirmRemoveItem), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
        conditions_.erase(conditions_.begin() + selected);
        FillConditions();
        Changed();
    }

    // The edit mark at the right end of every condition row.
    RECT EditMarkOf(int index) const {
        RECT row{};
        ListView_GetItemRect(form_->ControlHandle("lvConditions"), index, &row, LVIR_BOUNDS);
        RECT client{};
        GetClientRect(form_->ControlHandle("lvConditions"), &client);
        // The row reaches the list's right edge; the caption's column ends before the mark.
        const int right = client.right;
        return {right - form_->Scale(33), row.top, right - form_->Scale(17), row.bottom};
    }

    // ---- swatches

    static LRESULT CALLBACK SwatchProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self) {
        auto* dialog = reinterpret_cast<OptionsDialog*>(self);
        switch (message) {
            case WM_ERASEBKGND:
                return 1;
            case WM_PAINT: {
                PAINTSTRUCT paint;
                HDC dc = BeginPaint(panel, &paint);
                dialog->PaintSwatch(panel, dc);
                EndPaint(panel, &paint);
                return 0;
            }
            case WM_LBUTTONUP:
                if (IsWindowEnabled(panel)) dialog->SwatchClicked(panel);
                return 0;
            default:
                return DefSubclassProc(panel, message, wParam, lParam);
        }
    }

    std::string NameOf(HWND control) const {
        for (const char* name : kSwatches) {
            if (form_->ControlHandle(name) == control) return name;
        }
        return {};
    }

    void PaintSwatch(HWND panel, HDC dc) {
        const std::string name = NameOf(panel);
        RECT rect{};
        GetClientRect(panel, &rect);
        COLORREF back = barColor_;
        COLORREF text = barTextColor_;
        int points = 8;
        std::string face = "TAHOMA";
        std::string sample = CatalogueText(kEntryIcqExample);
        if (name == "pnlMedium" || name == "pnlLow") {
            if (IsChecked(Item("cbUseColors"))) {
                back = name == "pnlMedium" ? barColor1_ : barColor2_;
            } else {
                back = GetSysColor(COLOR_BTNFACE);
                text = GetSysColor(COLOR_GRAYTEXT);
            }
        } else if (name == "pnlSticker" || name == "pnlFont") {
            back = stickerColor_;
            text = stickerFontColor_;
            points = NumberOrPosition(WindowTextOf(Item("edtStickerFont")),
                                      static_cast<int>(SendMessageW(Item("udStickerFont"), UDM_GETPOS32, 0, 0)), 1, 14);
            face = StickerFontNameFor(static_cast<int16_t>(points));
        } else if (name == "pnlSample") {
            back = GetSysColor(COLOR_WINDOW);
            text = pieFont_.Color;
            points = pieFont_.Size;
            face = pieFont_.FontName;
            sample = "CDEF012345";
        }
        UniqueBrush brush(CreateSolidBrush(back));
        FillRect(dc, &rect, brush.get());
        DrawEdge(dc, &rect, BDR_SUNKENOUTER, BF_RECT);
        UniqueFont font = CreatePointFont(face, points, name == "pnlSample" ? pieFont_.CharSet : 1, form_->Dpi());
        HGDIOBJ previous = SelectObject(dc, font.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, text);
        std::wstring wide = Widen(sample);
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &rect,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        SelectObject(dc, previous);
    }

    void SwatchClicked(HWND panel) {
        const std::string name = NameOf(panel);
        if (name == "pnlNormal") OnCommand("sbNormal");
        if (name == "pnlBarTextColor") OnCommand("btnBarTextColor");
        if (name == "pnlMedium") OnCommand("sbMedium");
        if (name == "pnlLow") OnCommand("sbLow");
        if (name == "pnlSticker") OnCommand("btnSticker");
        if (name == "pnlFont") OnCommand("btnFont");
        if (name == "pnlSample") OnCommand("btnSelectFont");
    }

    bool ChooseInto(uint32_t& colour) {
        const auto chosen = ChooseColour(form_->Handle(), colour);
        if (!chosen) return false;
        colour = *chosen;
        for (const char* swatch : kSwatches) InvalidateRect(Item(swatch), nullptr, TRUE);
        Changed();
        return true;
    }

    // ---- changes

    void Changed() {
        if (!loading_) EnableWindow(Item("btnApply"), TRUE);
    }

    // Number edits and hot keys enable Apply only when they differ from the setting.
    void ChangedFrom(bool differs) {
        if (differs) Changed();
    }

    void SystemFilesClicked() {
        HWND box = Item("cbSystem");
        if (!IsChecked(box)) {
            if (ShowMessage(form_->Handle(), CatalogueText(kEntryExcludeSystemFilesHint), MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES)
                SetChecked(box, true);
        }
        ChangedFrom(IsChecked(box) != Current().ExcludeSystemFiles);
    }

    void ClickThroughClicked() {
        HWND box = Item("cbClickThrough");
        if (IsChecked(box)) {
            if (context_.setClickThrough) context_.setClickThrough(true);
            const bool accepted =
                ConfirmClickThrough(*context_.settings, owner_, context_.confirmationShown);
            SetChecked(box, accepted);
            if (!accepted && context_.setClickThrough) context_.setClickThrough(false);
        }
        ChangedFrom(IsChecked(box) != Current().ClickThrough);
    }

    OptionsDialogValues Values() const {
        OptionsDialogValues v;
        const auto checked = [this](const char* name) { return IsChecked(form_->ControlHandle(name)); };
        const auto position = [this](const char* name) {
            return static_cast<int>(SendMessageW(form_->ControlHandle(name), UDM_GETPOS32, 0, 0));
        };
        v.tools = toolRows_;
        v.stayOnTop = checked("cbStayOnTop");
        v.barTextColor = barTextColor_;
        v.barColor = barColor_;
        v.displaySplash = checked("cbDisplaySplash");
        v.excludeSystemFiles = checked("cbSystem");
        v.useColors = checked("cbUseColors");
        v.barColor1 = barColor1_;
        v.barColor2 = barColor2_;
        v.limit1Text = WindowTextOf(Item("edtMedium"));
        v.limit1Position = position("udMedium");
        v.units1 = std::max(ComboSelection(Item("cbMedium")), 0);
        v.limit2Text = WindowTextOf(Item("edtLow"));
        v.limit2Position = position("udLow");
        v.units2 = std::max(ComboSelection(Item("cbLow")), 0);
        const int showIn = ComboSelection(Item("cbShowIn"));
        v.showIn = showIn >= 0 ? showIn : Current().ShowIn;
        v.updateText = WindowTextOf(Item("edtUpdate"));
        v.updatePosition = position("udUpdate");
        const int language = ComboSelection(Item("cbLanguage"));
        if (language >= 0 && language < static_cast<int>(languages_.size()))
            v.language = languages_[static_cast<size_t>(language)].fileName;
        v.closeVX = checked("cbCloseVX");
        v.drives = rows_;
        v.removedFolders = removedFolders_;
        v.looksChanged = looksChanged_;
        v.stickerColor = stickerColor_;
        v.stickerFontColor = stickerFontColor_;
        v.stickerFontSizeText = WindowTextOf(Item("edtStickerFont"));
        v.stickerFontSizePosition = position("udStickerFont");
        v.stickerShowCols = checked("cbHeaders");
        v.stickerShowPercents = checked("cbShowPercents");
        v.pieLabelFont = pieFont_;
        v.loadAtStartup = checked("cbStartUp");
        v.stayOnTopShortCut =
            ShortCutOfHotKey(static_cast<WORD>(SendMessageW(Item("edtHotKey"), HKM_GETHOTKEY, 0, 0)));
        v.hideToTrayShortCut =
            ShortCutOfHotKey(static_cast<WORD>(SendMessageW(Item("edtHKTray"), HKM_GETHOTKEY, 0, 0)));
        v.transparencyPosition = static_cast<int>(SendMessageW(Item("tbTransparency"), TBM_GETPOS, 0, 0));
        v.clickThrough = checked("cbClickThrough");
        v.drawArrow = checked("cbTrendArrows");
        return v;
    }

    void Apply() {
        const auto effects = ApplyDialogValues(Current(), Values());
        removedFolders_.clear();
        looksChanged_ = false;
        if (context_.applied) context_.applied(effects);
        // The language may have changed: the dialog was translated with the main window.
        if (effects.languageChanged) {
            FillUnitLists();
            FillConditions();
        }
        SetChecked(Item("cbStartUp"), Current().LoadAtStartup);
        EnableWindow(Item("btnApply"), FALSE);
    }

    void ResetAllOptions() {
        if (ShowMessage(form_->Handle(), CatalogueText(kEntryConfirmResetAllSettings), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
        context_.settings->DeleteKeyTree(kSettingsKey);
        resetRequested_ = true;
        form_->EndModal(IDCANCEL);
    }

    void OnCommand(const std::string& name) {
        if (name == "btnOK") {
            Apply();
            form_->EndModal(IDOK);
        } else if (name == "btnCancel") {
            form_->EndModal(IDCANCEL);
        } else if (name == "btnApply") {
            Apply();
        } else if (name == "btnHelp") {
            OpenHelpTopic(form_->Handle(), "options");
        } else if (name == "btnAddFolder") {
            AddFolder();
        } else if (name == "btnRemoveFolder") {
            RemoveFolder();
        } else if (name == "sbNormal") {
            ChooseInto(barColor_);
        } else if (name == "btnBarTextColor") {
            ChooseInto(barTextColor_);
        } else if (name == "sbMedium") {
            ChooseInto(barColor1_);
        } else if (name == "sbLow") {
            ChooseInto(barColor2_);
        } else if (name == "btnSticker") {
            if (ChooseInto(stickerColor_)) looksChanged_ = true;
        } else if (name == "btnFont") {
            if (ChooseInto(stickerFontColor_)) looksChanged_ = true;
        } else if (name == "btnSelectFont") {
            ChoosePieFont();
        } else if (name == "btnAdd" || name == "pmiToolAdd") {
            AddTool();
        } else if (name == "btnRemove" || name == "pmiToolRemove") {
            RemoveTool();
        } else if (name == "pmiToolEdit") {
            EditTool();
        } else if (name == "btnDefault") {
            DefaultTools();
        } else if (name == "btnNTFAdd" || name == "pmiNtfAdd") {
            AddCondition();
        } else if (name == "btnNtfEdit" || name == "pmiNtfEdit") {
            EditSelectedCondition();
        } else if (name == "btnNTFRemove" || name == "pmiNtfRemove") {
            RemoveCondition();
        } else if (name == "btnAdvanced") {
            if (context_.openSmtpSettings) context_.openSmtpSettings();
        }
    }

    void ChoosePieFont() {
        FontChoice initial{pieFont_.FontName, pieFont_.Size, pieFont_.CharSet, pieFont_.Color, pieFont_.Style};
        const auto chosen = ChooseFontDialog(form_->Handle(), initial);
        if (!chosen) return;
        pieFont_.FontName = chosen->face;
        pieFont_.Size = chosen->points;
        pieFont_.CharSet = chosen->charset;
        pieFont_.Color = chosen->colour;
        pieFont_.Style = static_cast<uint8_t>(chosen->style);
        looksChanged_ = true;
        InvalidateRect(Item("pnlSample"), nullptr, TRUE);
        Changed();
    }

    // Changes of controls that the toolkit does not name as commands.
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND && lParam == 0 && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            // While a tool's name is edited, Enter and Escape belong to that edit.
            if (ListView_GetEditControl(Item("lvTools"))) {
                if (LOWORD(wParam) == IDCANCEL) {
                    ListView_CancelEditLabel(Item("lvTools"));
                } else {
                    SetFocus(Item("lvTools"));  // the edit ends, keeping what was typed
                }
                return 0;
            }
            OnCommand(LOWORD(wParam) == IDOK ? "btnOK" : "btnCancel");
            return 0;
        }
        if (message == WM_HELP) {
            OpenHelpTopic(form_->Handle(), "options");
            return TRUE;
        }
        if (message == WM_HSCROLL && reinterpret_cast<HWND>(lParam) == Item("tbTransparency")) {
            ChangedFrom(100 - static_cast<int>(SendMessageW(Item("tbTransparency"), TBM_GETPOS, 0, 0)) !=
                        Current().Transparency);
            return std::nullopt;
        }
        if (message != WM_COMMAND || loading_) return std::nullopt;
        const HWND from = reinterpret_cast<HWND>(lParam);
        const WORD code = HIWORD(wParam);
        if (code == BN_CLICKED) {
            if (from == Item("cbSystem")) {
                SystemFilesClicked();
            } else if (from == Item("cbClickThrough")) {
                ClickThroughClicked();
            } else if (from == Item("cbUseColors")) {
                EnableWarningRows();
                Changed();
            } else if (from == Item("cbHeaders") || from == Item("cbShowPercents")) {
                looksChanged_ = true;
                Changed();
            } else if (from == Item("cbStartUp") || from == Item("cbDisplaySplash") || from == Item("cbStayOnTop") ||
                       from == Item("cbTrendArrows") || from == Item("cbCloseVX")) {
                Changed();
            }
        } else if (code == CBN_SELCHANGE) {
            if (from == Item("cbMedium") || from == Item("cbLow")) {
                const bool medium = from == Item("cbMedium");
                const int unit = std::max(ComboSelection(from), 0);
                SendMessageW(Item(medium ? "udMedium" : "udLow"), UDM_SETRANGE32, 0, LimitMaximumOf(unit));
            }
            Changed();
        } else if (code == EN_CHANGE) {
            const int current = NumberOrPosition(WindowTextOf(from), -1, -1, 1 << 30);
            if (from == Item("edtUpdate")) {
                ChangedFrom(current != Current().UpdateInterval);
            } else if (from == Item("edtMedium")) {
                ChangedFrom(current != Current().BarLimit1);
            } else if (from == Item("edtLow")) {
                ChangedFrom(current != Current().BarLimit2);
            } else if (from == Item("edtStickerFont")) {
                if (current != Current().StickerFontSize) {
                    looksChanged_ = true;
                    Changed();
                }
                InvalidateRect(Item("pnlSticker"), nullptr, TRUE);
                InvalidateRect(Item("pnlFont"), nullptr, TRUE);
            } else if (from == Item("edtHotKey")) {
                ChangedFrom(ShortCutOfHotKey(static_cast<WORD>(SendMessageW(from, HKM_GETHOTKEY, 0, 0))) !=
                            Current().StayOnTopShortCut);
            } else if (from == Item("edtHKTray")) {
                ChangedFrom(ShortCutOfHotKey(static_cast<WORD>(SendMessageW(from, HKM_GETHOTKEY, 0, 0))) !=
                            Current().HideToTrayShortCut);
            }
        }
        return std::nullopt;
    }

    std::optional<LRESULT> OnNotify(const std::string& control, NMHDR* header) {
        if (control == "lblResetOptions" && (header->code == NM_CLICK || header->code == NM_RETURN)) {
            ResetAllOptions();
            return 0;
        }
        if (control == "lvDrives" && header->code == LVN_ITEMCHANGED) {
            SelectedDriveChanged();
            return std::nullopt;
        }
        if (control == "lvTools") {
            switch (header->code) {
                case LVN_ITEMCHANGED:
                    EnableWindow(Item("btnRemove"), SelectedTool() >= 0);
                    return std::nullopt;
                case LVN_ENDLABELEDITW:
                    return ToolNameEdited(*reinterpret_cast<NMLVDISPINFOW*>(header));
                case LVN_KEYDOWN: {
                    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
                    if (key == VK_F2) EditTool();
                    if (key == VK_DELETE) RemoveTool();
                    if (key == VK_INSERT) AddTool();
                    return 0;
                }
                case NM_RCLICK:
                    TrackMenu("pmTools");
                    return 0;
                default:
                    return std::nullopt;
            }
        }
        if (control == "lvConditions") {
            switch (header->code) {
                case LVN_ITEMCHANGED:
                    ConditionSelectionChanged();
                    return std::nullopt;
                case NM_CLICK: {
                    const auto* activate = reinterpret_cast<NMITEMACTIVATE*>(header);
                    // The mark lies right of the caption's column, where no item is hit: the row
                    // is the one at the click's height.
                    LVHITTESTINFO hit{};
                    hit.pt = {form_->Scale(4), activate->ptAction.y};
                    const int row = ListView_HitTest(Item("lvConditions"), &hit);
                    if (row < 0) return std::nullopt;
                    const RECT mark = EditMarkOf(row);
                    if (activate->ptAction.x >= mark.left && activate->ptAction.x < mark.right) {
                        ListView_SetItemState(Item("lvConditions"), row, LVIS_SELECTED | LVIS_FOCUSED,
                                              LVIS_SELECTED | LVIS_FOCUSED);
                        EditSelectedCondition();
                    }
                    return 0;
                }
                case NM_DBLCLK:
                    EditSelectedCondition();
                    return 0;
                case LVN_KEYDOWN: {
                    const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
                    if (key == VK_F2) EditSelectedCondition();
                    if (key == VK_DELETE) RemoveCondition();
                    if (key == VK_INSERT) AddCondition();
                    return 0;
                }
                case NM_RCLICK:
                    TrackMenu("pmConditions");
                    return 0;
                case NM_CUSTOMDRAW: {
                    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
                    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
                    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) return CDRF_NOTIFYPOSTPAINT;
                    if (draw->nmcd.dwDrawStage == CDDS_ITEMPOSTPAINT) {
                        const RECT mark = EditMarkOf(static_cast<int>(draw->nmcd.dwItemSpec));
                        const int size = form_->Scale(16);
                        ImageList_Draw(conditionImages_.get(), 0, draw->nmcd.hdc, mark.left,
                                       mark.top + (mark.bottom - mark.top - size) / 2, ILD_TRANSPARENT);
                        return CDRF_DODEFAULT;
                    }
                    return CDRF_DODEFAULT;
                }
                default:
                    return std::nullopt;
            }
        }
        return std::nullopt;
    }

    void TrackMenu(const char* menu) {
        POINT cursor{};
        GetCursorPos(&cursor);
        TrackPopupMenu(form_->PopupMenu(menu), TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, form_->Handle(), nullptr);
    }

    HWND owner_;
    OptionsPage page_;
    ConditionList& callerConditions_;
    ConditionList conditions_;
    const OptionsDialogContext& context_;
    std::unique_ptr<Form> form_;
    std::vector<DriveRow> rows_;
    std::vector<ToolRow> toolRows_;
    std::vector<std::string> removedFolders_;
    std::vector<LanguageItem> languages_;
    uint32_t barColor_ = 0, barTextColor_ = 0, barColor1_ = 0, barColor2_ = 0;
    uint32_t stickerColor_ = 0, stickerFontColor_ = 0;
    FontSetting pieFont_;
    bool looksChanged_ = false;
    bool loading_ = false;
    bool resetRequested_ = false;
    UniqueImageList driveImages_;
    UniqueImageList checkImages_;
    UniqueImageList toolImages_;
    UniqueImageList conditionImages_;
};

}  // namespace

std::unique_ptr<Form> CreateOptionsForm(HWND owner, UINT dpi) {
    return Form::Create(OptionsFormSpec(), owner, dpi);
}

bool ShowOptionsDialog(HWND owner, OptionsPage page, ConditionList& conditions, const OptionsDialogContext& context) {
    if (!context.options || !context.settings) return false;
    OptionsDialog dialog(owner, page, conditions, context);
    return dialog.Run();
}

}  // namespace vx
