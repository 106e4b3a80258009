/*
 * Keeps the drive records behind the classic list control and turns them into rows, columns, texts
 * and drawn percent cells. Attach must come first, since every list call and text measure uses the
 * list it stores. FillDisks inserts one row per monitored drive and measures local drives at once;
 * network drives are handed to a measuring thread, whose results come back through the window as
 * UM_REMOTE_MEASURED and then UM_UPDATE_ROW. RebuildColumns lays out the columns from the stored
 * widths and sizes the window, while Refresh re-measures on each UM_REFRESH. Row n always stands
 * for drives_[monitored_[n]], which ties hit tests, custom drawing and row updates together.
 */
#include "mainwindow/drive_list_view_win.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>

#include "core/log.h"
#include "core/utf.h"
#include "disks/number_format_win.h"
#include "mainwindow/bar_drawing_win.h"
#include "mainwindow/main_messages.h"
#include "mainwindow/percent_bar.h"
#include "platform/win/version_win.h"
#include "ui/font_win.h"
#include "ui/mirroring_win.h"

namespace vx {


// The number format is read once here, and the frame allowance comes from the real Windows
// version, so later resizing needs no version query.
DriveListView::DriveListView(Options& options, std::shared_ptr<Volumes> volumes)
    : options_(options), volumes_(std::move(volumes)), format_(UserNumberFormat()) {
    const WindowsVersion version = RealWindowsVersion();
    frame_ = FrameAllowanceFor(version.major, version.minor);
}

void DriveListView::Attach(HWND window, HWND list) {
    window_ = window;
    // The thread reads this shared slot on each delivery, so a thread started for an earlier
    // window now sends to this one.
    deliverTo_->store(window);
    list_ = list;
    // LVS_SHAREIMAGELISTS keeps the control from destroying the system image list set below, and
    // clearing LVS_NOSORTHEADER makes the headers clickable.
    SetWindowLongPtrW(list_, GWL_STYLE,
                      (GetWindowLongPtrW(list_, GWL_STYLE) | LVS_SHAREIMAGELISTS) & ~LVS_NOSORTHEADER);
    ListView_SetExtendedListViewStyle(list_,
                                      LVS_EX_GRIDLINES | ListViewDoubleBuffer(list_) | LVS_EX_FULLROWSELECT);
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the call returns the system small image list itself, so any existing
    // path does; the drive icons of AddDisks are indexes into this list.
    auto images = reinterpret_cast<HIMAGELIST>(
        SHGetFileInfoW(L"C:\\", 0, &info, sizeof(info), SHGFI_SYSICONINDEX | SHGFI_SMALLICON));
    if (images) ListView_SetImageList(list_, images, LVSIL_SMALL);
    // The arrow glyph: U+25B2 in Times New Roman one point below the list's font, made once per
    // window.
    const UINT dpi = GetDpiForWindow(list_) ? GetDpiForWindow(list_) : 96;
    // 8 points is used when the list's font cannot be read or has no height.
    int listPoints = 8;
    LOGFONTW listFont{};
    if (GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)), sizeof(listFont),
                   &listFont) &&
        listFont.lfHeight != 0) {
        // Pixel height to points, e.g. lfHeight -11 at 96 dpi gives MulDiv(11, 72, 96) = 8.
        listPoints = MulDiv(std::abs(listFont.lfHeight), 72, static_cast<int>(dpi));
    }
    arrowFont_ = CreatePointFont("Times New Roman", TrendArrowPointSize(listPoints), DEFAULT_CHARSET, dpi);
    HDC dc = GetDC(list_);
    HGDIOBJ previous = SelectObject(dc, arrowFont_.get());
    // Measured once; DrawPercentCell reserves this width for the arrow and sizes its box from it.
    GetTextExtentPoint32W(dc, L"\u25B2", 1, &arrowSize_);
    SelectObject(dc, previous);
    ReleaseDC(list_, dc);
}

// Keeps the drives' order, so rows follow the order of drives_.
void DriveListView::UpdateMonitored() {
    monitored_.clear();
    for (size_t i = 0; i < drives_.size(); ++i) {
        if (IsMonitored(options_, drives_[i].Name)) monitored_.push_back(i);
    }
}

std::string DriveListView::NameOf(const DriveRecord& drive) const {
    // Only user folders get a display name; every other kind shows its raw name.
    return IsUserFolder(drive.kind) ? GetDisplayName(*volumes_, drive.Name, 9) : drive.Name;
}

std::string DriveListView::RowCaption(const DriveRecord& drive) const {
    return RowCaptionFor(NameOf(drive));
}

// Only monitored drives are measured, as only they have rows.
ColumnTexts DriveListView::MeasuredTexts() const {
    return MonitoredColumnTexts(drives_, labels_, monitored_,
                                [this](const DriveRecord& d) { return NameOf(d); });
}

int DriveListView::LabelWidthNeeded() const {
    return LabelColumnWidth(
        MeasuredTexts().labels, [this](const std::string& t) { return TextWidth(t); }, false);
}

// Measures in the list's current font and returns the width in pixels; needs Attach to have run.
int DriveListView::TextWidth(const std::string& text) const {
    HDC dc = GetDC(list_);
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)));
    const std::wstring wide = Widen(text);
    SIZE size{};
    GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(list_, dc);
    return size.cx;
}

void DriveListView::FillDisks() {
    // Old rows go first, as AddDisks inserts from row 0.
    ListView_DeleteAllItems(list_);
    bool added = false;
    // The callback may not run at all; `added` tells whether new records arrived.
    vx::FillDisks(*volumes_, options_, [this, &added](FilledDrives& found) {
        added = true;
        drives_ = std::move(found.drives);
        labels_ = std::move(found.labels);
        UpdateMonitored();
        AddDisks();
    });
    if (!added) {
        // No drive at all: the fill creates no rows, and the old records must go as well.
        drives_.clear();
        labels_.clear();
        monitored_.clear();
        remote_.reset();
    }
    RebuildColumns();
}

// Inserts rows in monitored_ order, so a row's index is its position there.
void DriveListView::AddDisks() {
    LogLine("AddDisks");
    bool networkDrive = false;
    int row = 0;
    for (size_t index : monitored_) {
        DriveRecord& drive = drives_[index];
        LogLine("Adding disk " + drive.Name + "...");
        SHFILEINFOW info{};
        // If the lookup fails, the zeroed info leaves icon index 0.
        SHGetFileInfoW(Widen(drive.Name + "\\").c_str(), 0, &info, sizeof(info),
                       SHGFI_SYSICONINDEX | SHGFI_SMALLICON);
        std::wstring caption = Widen(RowCaption(drive));
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = row++;
        item.pszText = caption.data();
        item.iImage = info.iIcon;
        ListView_InsertItem(list_, &item);
        if (drive.kind == DriveKind::Network) {
            networkDrive = true;
            // Network figures are set to -1 here; their real ones arrive later through
            // TakeRemoteResult.
            drive.Capacity = drive.Free = drive.Available = -1;
        } else {
            // Local drives are measured synchronously and the whole record is replaced.
            drive = MeasureDrive(*volumes_, drive.Name, drive);
        }
        LogLine("Added.");
    }
    if (networkDrive && !remote_) {
        // The thread outlives windows: a change of look makes the window again and keeps it.
        remote_ =
            std::make_unique<RemoteMeasurer>(volumes_, [target = deliverTo_](const RemoteResult& result) {
                // Synchronous: the figures are taken over before the thread goes on.
                SendMessageW(target->load(), UM_REMOTE_MEASURED, 0, reinterpret_cast<LPARAM>(&result));
            });
    } else if (!networkDrive && remote_) {
        // With no network drive left, the measuring thread is no longer kept.
        remote_.reset();
    }
    // Asks for a refresh at once; Refresh is where the network job is handed to the thread.
    if (networkDrive) PostMessageW(window_, UM_REFRESH, 0, 0);
    LogLine("/AddDisks");
}

void DriveListView::RebuildColumns() {
    int valueCount = 0;
    // A single value width is computed for all value columns from the drives' figures.
    const int valueWidth = ValueColumnWidth(
        drives_, options_, format_, [this](const std::string& t) { return TextWidth(t); }, valueCount);
    const ColumnTexts texts = MeasuredTexts();
    const auto width = [this](const std::string& t) { return TextWidth(t); };
    auto& widths = options_.ColumnWidths;
    // A width once computed stays, until the user drags a column border or a label changes.
    if (widths[0] == -1) widths[0] = static_cast<int16_t>(NameColumnWidth(texts.names, width, false));
    // Recorded even when labels are hidden, so Refresh can compare later label needs against it.
    labelWidthAtLayout_ = LabelColumnWidth(texts.labels, width, false);
    if (options_.ShowLabels && widths[1] == -1) widths[1] = static_cast<int16_t>(labelWidthAtLayout_);
    for (const auto& info : ShownColumns(options_)) {
        // Only ids at or above kColumnCapacity get the shared value width.
        if (info.id >= kColumnCapacity && widths[info.id + 2] == -1)
            widths[info.id + 2] = static_cast<int16_t>(valueWidth);
    }
    // Deletes column 0 until none is left, when the call fails.
    while (ListView_DeleteColumn(list_, 0)) {
    }
    shownIds_.clear();
    columnWidths_.clear();
    int column = 0;
    for (const auto& info : ShownColumns(options_)) {
        std::wstring caption = Widen(info.caption);
        LVCOLUMNW lv{};
        lv.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
        lv.fmt = info.alignment == ColumnAlignment::Left    ? LVCFMT_LEFT
                 : info.alignment == ColumnAlignment::Right ? LVCFMT_RIGHT
                                                            : LVCFMT_CENTER;
        // A negative stored width becomes 0.
        lv.cx = std::max<int>(widths[info.id + 2], 0);
        lv.pszText = caption.data();
        ListView_InsertColumn(list_, column++, &lv);
        // shownIds_ and columnWidths_ stay parallel, indexed by list column.
        shownIds_.push_back(info.id);
        columnWidths_.push_back(lv.cx);
    }
    UpdateRowTexts();
    // Passes true so the fitting knows the columns are new.
    FitWindow(true);
}

// Starts at 1 because column 0 holds the caption set at insertion; texts[i] belongs to sub-item i
// + 1. The percent column gets an empty text, as CustomDraw paints it.
std::vector<std::string> DriveListView::RowTexts(const DriveRecord& drive, size_t index) const {
    std::vector<std::string> texts;
    for (size_t i = 1; i < shownIds_.size(); ++i) {
        const int id = shownIds_[i];
        if (id == kColumnLabel) {
            // A label is looked up by drive index; a missing one gives an empty text.
            texts.push_back(index < labels_.size() ? labels_[index] : std::string());
        } else if (id == kColumnPercent) {
            texts.emplace_back();
        } else {
            texts.push_back(FormatSize(ColumnValue(drive, id), options_.ShowIn, format_));
        }
    }
    return texts;
}

void DriveListView::UpdateRowTexts() {
    int row = 0;
    for (size_t index : monitored_) {
        if (onRowUpdated) onRowUpdated(drives_[index]);
        const auto texts = RowTexts(drives_[index], index);
        for (size_t i = 0; i < texts.size(); ++i) {
            wchar_t current[128] = {};
            // A text of 128 or more characters never equals the truncated read-back, so it is set
            // each time.
            ListView_GetItemText(list_, row, static_cast<int>(i + 1), current, 128);
            std::wstring wide = Widen(texts[i]);
            // Unchanged texts are left alone.
            if (wide != current) ListView_SetItemText(list_, row, static_cast<int>(i + 1), wide.data());
        }
        ++row;
    }
    // Repaints without erasing, so the percent cells are drawn again as well.
    InvalidateRect(list_, nullptr, FALSE);
}

// Ignores indexes out of range and drives without a row; texts are set without comparing, and only
// this row is redrawn.
void DriveListView::UpdateRow(size_t driveIndex) {
    if (driveIndex >= drives_.size()) return;
    // Row n is the n-th monitored drive.
    const auto& monitored = monitored_;
    const auto position = std::find(monitored.begin(), monitored.end(), driveIndex);
    if (position == monitored.end()) return;
    const int row = static_cast<int>(position - monitored.begin());
    if (onRowUpdated) onRowUpdated(drives_[driveIndex]);
    const auto texts = RowTexts(drives_[driveIndex], driveIndex);
    for (size_t i = 0; i < texts.size(); ++i) {
        std::wstring wide = Widen(texts[i]);
        ListView_SetItemText(list_, row, static_cast<int>(i + 1), wide.data());
    }
    ListView_RedrawItems(list_, row, row);
}

// Runs on the window's thread while the measuring thread waits in SendMessageW; the index comes
// back only when a record was updated.
void DriveListView::TakeRemoteResult(const RemoteResult& result) {
    if (auto index = ApplyRemoteResult(drives_, result)) {
        if (*index < labels_.size())
            labels_[*index] = GetDriveLabel(*volumes_, result.name, DriveKind::Network);
        // Posted, so the row is redrawn after the send has returned and the thread has gone on.
        PostMessageW(window_, UM_UPDATE_ROW, 0, static_cast<LPARAM>(*index));
    }
}

void DriveListView::Refresh(const std::vector<std::string>& conditionDrives) {
    const RefreshOutcome outcome = RefreshDrives(*volumes_, drives_, labels_, options_, conditionDrives);
    if (outcome.measuredAny) {
        // Another look sizes the window itself (fitWindow): it only fits it again.
        switch (FollowLabels(options_, !fitWindow, LabelWidthNeeded(), labelWidthAtLayout_)) {
            case LabelFollow::RebuildColumns:
                RebuildColumns();
                break;
            case LabelFollow::FitWindow:
                FitWindow();
                break;
            case LabelFollow::Nothing:
                break;
        }
        UpdateRowTexts();
    }
    // The network job goes to the thread only when one exists.
    if (!outcome.networkJob.empty() && remote_) remote_->TryHandOver(outcome.networkJob);
}

// Returns the drive index, not the row; a point outside any row gives nothing.
std::optional<size_t> DriveListView::DriveAt(POINT point) const {
    LVHITTESTINFO hit{};
    hit.pt = point;
    const int row = ListView_HitTest(list_, &hit);
    if (row < 0 || static_cast<size_t>(row) >= monitored_.size()) return std::nullopt;
    return monitored_[static_cast<size_t>(row)];
}

int DriveListView::ColumnIdAt(int subItem) const {
    // Out-of-range sub-items map to the Name column.
    if (subItem < 0 || static_cast<size_t>(subItem) >= shownIds_.size()) return kColumnName;
    return shownIds_[static_cast<size_t>(subItem)];
}

// Compares against the last known widths, so only dragged columns are stored.
bool DriveListView::TakeColumnWidths() {
    bool changed = false;
    for (size_t i = 0; i < shownIds_.size(); ++i) {
        const int width = ListView_GetColumnWidth(list_, static_cast<int>(i));
        if (width == columnWidths_[i]) continue;
        columnWidths_[i] = width;
        // Stored widths fit int16, e.g. 40000 is kept as 32767.
        options_.ColumnWidths[shownIds_[i] + 2] = static_cast<int16_t>(std::clamp(width, 0, 32767));
        changed = true;
    }
    if (changed) FitWindow();
    return changed;
}

// When another look supplies fitWindow, that decides the size alone.
void DriveListView::FitWindow(bool columnsRebuilt) {
    if (fitWindow) {
        fitWindow(columnsRebuilt);
        return;
    }
    int total = 0;
    // The sum of stored widths of the shown columns, negatives counted as 0.
    for (int id : shownIds_) total += std::max<int>(options_.ColumnWidths[id + 2], 0);
    const int rows = ListView_GetItemCount(list_);
    // 17 pixels is the row pitch when fewer than two rows can be measured.
    int pitch = 17;
    RECT first{}, second{};
    if (rows >= 2 && ListView_GetItemRect(list_, 0, &first, LVIR_BOUNDS) &&
        ListView_GetItemRect(list_, 1, &second, LVIR_BOUNDS)) {
        // The pitch is the distance between the bottoms of rows 0 and 1.
        pitch = second.bottom - first.bottom;
    }
    RECT frameRect{0, 0, 0, 0};
    // Growing an empty rectangle gives the non-client width and height for this window's styles
    // and menu.
    AdjustWindowRectEx(&frameRect, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)),
                       GetMenu(window_) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
    RECT header{};
    GetWindowRect(ListView_GetHeader(list_), &header);
    ClassicSizeInput input;
    input.columnWidthSum = total;
    input.columnsRebuilt = columnsRebuilt;
    input.clickThrough = options_.ClickThrough;
    input.menuBarWidth = menuBarWidth_;
    input.rows = rows;
    input.rowPitch = pitch;
    input.headerHeight = header.bottom - header.top;
    input.smallCaptionHeight = GetSystemMetrics(SM_CYSMCAPTION);
    input.menuHeight = GetMenu(window_) ? GetSystemMetrics(SM_CYMENU) : 0;
    input.frame = frame_;
    input.nonClientWidth = frameRect.right - frameRect.left;
    input.nonClientHeight = frameRect.bottom - frameRect.top;
    // The size rules themselves live in ClassicWindowSize; here only the inputs are gathered.
    const WindowExtent size = ClassicWindowSize(input);
    const int outerWidth = size.width;
    const int outerHeight = size.height;
    // Setting the restored rectangle leaves the maximised window as it is and applies the size
    // once it is restored.
    if (IsZoomed(window_)) {
        // A maximised window keeps its size; the new one is its restored size.
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(window_, &placement);
        placement.rcNormalPosition.right = placement.rcNormalPosition.left + outerWidth;
        placement.rcNormalPosition.bottom = placement.rcNormalPosition.top + outerHeight;
        SetWindowPlacement(window_, &placement);
    } else {
        SetWindowPos(window_, nullptr, 0, 0, outerWidth, outerHeight,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    RECT client;
    GetClientRect(window_, &client);
    // The list then fills the new client area.
    SetWindowPos(list_, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
}

void DriveListView::DrawPercentCell(HDC dc, RECT cell, const DriveRecord& drive) const {
    // Insets the cell by one pixel on each side.
    RECT r{cell.left + 1, cell.top + 1, cell.right - 1, cell.bottom - 1};
    const SIZE arrowSize = arrowSize_;
    // Room for the arrow is taken from the right, or 1 pixel without arrow; e.g. a 100-pixel cell
    // gives 98, and a 10-pixel arrow leaves 88 for the bar.
    r.right -= options_.DrawArrow ? arrowSize.cx : 1;
    const int arrowLeft = r.right;
    const PercentCell percent = PercentCellFor(drive, options_.ShowUsedPercents);
    // The bar's filled length comes from the bar area's width and the drive's share.
    const int length = BarLength(r.right - r.left, percent.barShare);
    DrawPercentBar(dc, r, ResolveColour(BarColorFor(drive, options_)), length);
    if (!percent.text.empty()) {
        const std::wstring text = Widen(percent.text);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ResolveColour(options_.BarTextColor));
        RECT textRect{r.left, r.top + 1, r.right, r.bottom};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textRect,
                  DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const TrendArrow arrow = TrendArrowFor(drive.FreeDelta, options_.ShowUsedPercents);
    if (options_.DrawArrow && arrow != TrendArrow::None) {
        // The box starts 1 pixel right of the bar area and has the arrow glyph's measured size.
        RECT box{arrowLeft + 1, r.top + 1, arrowLeft + 1 + arrowSize.cx, r.top + 1 + arrowSize.cy};
        // The box is filled with the list's background colour; the brush is made and deleted on
        // each draw, while the stock pen is not deleted.
        HBRUSH background = CreateSolidBrush(ListView_GetBkColor(list_));
        HGDIOBJ oldBrush = SelectObject(dc, background);
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(background);
        HGDIOBJ previous = SelectObject(dc, arrowFont_.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(
            dc, ResolveColour(arrow == TrendArrow::Up ? options_.UpArrowColor : options_.DownArrowColor));
        DrawTextW(dc, arrow == TrendArrow::Up ? L"\u25B2" : L"\u25BC", 1, &box,
                  DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, previous);
    }
}

// Prepaint asks for item notifications and each item for sub-item ones; only the percent column,
// while ShowPercents is set, is painted here and skips default drawing.
LRESULT DriveListView::CustomDraw(NMLVCUSTOMDRAW* draw) {
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            return CDRF_NOTIFYSUBITEMDRAW;
        case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
            const int column = draw->iSubItem;
            if (!options_.ShowPercents || column < 0 || static_cast<size_t>(column) >= shownIds_.size() ||
                shownIds_[column] != kColumnPercent) {
                return CDRF_DODEFAULT;
            }
            const auto& monitored = monitored_;
            // dwItemSpec is the row, which maps to a drive through monitored_.
            const size_t row = draw->nmcd.dwItemSpec;
            if (row >= monitored.size()) return CDRF_DODEFAULT;
            RECT cell{};
            ListView_GetSubItemRect(list_, static_cast<int>(row), column, LVIR_BOUNDS, &cell);
            DrawPercentCell(draw->nmcd.hdc, cell, drives_[monitored[row]]);
            return CDRF_SKIPDEFAULT;
        }
        default:
            return CDRF_DODEFAULT;
    }
}

// Releases the measurer; AddDisks makes a new one when it finds a network drive again.
void DriveListView::Stop() {
    remote_.reset();
}

}  // namespace vx
