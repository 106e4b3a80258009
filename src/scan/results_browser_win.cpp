/*
 * Runs the results browser window and serves as the view its ResultsController drives. The
 * constructor builds the form and routes its messages, commands and list-view notifications to the
 * controller. The controller calls back to show pages, row counts, selection, sort marks, status
 * panels and enabled commands, and to ask the user questions. The three list views keep no rows of
 * their own: cell text, icons and row colours come from the controller's ResultLists. Selection
 * changes flow both ways, and applyingSelection_ keeps the view's own writes from echoing back. A
 * loader posts section messages to the window, and each one hands its batches to the controller on
 * the window's thread.
 */
#include "scan/results_browser_win.h"

#include <windowsx.h>

#include <algorithm>

#include "core/utf.h"
#include "scan/report.h"
#include "scan/results_form.h"
#include "scan/results_messages.h"
#include "scan/results_place.h"
#include "ui/dialogs_win.h"
#include "ui/help_win.h"
#include "ui/input_query_win.h"
#include "ui/mirroring_win.h"
#include "ui/theme_win.h"

namespace vx {

namespace {

// Id of a one-shot timer: StartSelectionTimer arms it for 100 ms, and WM_TIMER kills it before
// calling the controller. Arming it again before it fires replaces the pending one, so a burst of
// selection changes ends in a single SelectionTimer call.
constexpr UINT_PTR kSelectionTimer = 1;
constexpr int kStatusTextAllowance = 250;  // the text panel: the bar's width minus this
constexpr int kGaugeWidth = 100;
// 100-ns FILETIME steps in one day: 86,400 seconds times 10,000,000.
constexpr double kFileTimePerDay = 864000000000.0;
// Added to a ResultDate so that day 0 (30 December 1899) lands on its FILETIME day count. For
// example, 1.5 gives (109206.5 × kFileTimePerDay) steps, which is 31 December 1899 at noon.
constexpr double kDaysFrom1601To1899 = 109205.0;

// A browser date (days since 30 December 1899) as the calendar's, without a time-zone change.
std::optional<SYSTEMTIME> SystemTimeOf(ResultDate date) {
    const double steps = (date + kDaysFrom1601To1899) * kFileTimePerDay;
    // The negated test also rejects NaN. Dates before 1601 give negative steps and no time. The
    // upper cap keeps the value within uint64_t range before the cast.
    if (!(steps >= 0) || steps > 9.0e18) return std::nullopt;
    // Adds half a step so the double rounds to the nearest step instead of being truncated, which
    // could otherwise land one step early.
    const auto value = static_cast<uint64_t>(steps + 0.5);
    // FILETIME stores the 64-bit count as low and high 32-bit halves.
    FILETIME fileTime{static_cast<DWORD>(value & 0xFFFFFFFF), static_cast<DWORD>(value >> 32)};
    SYSTEMTIME time{};
    if (!FileTimeToSystemTime(&fileTime, &time)) return std::nullopt;
    return time;
}

// Locale short date only, used where the controller wants no time of day. A date with no calendar
// form gives an empty string.
std::string ShortDateText(ResultDate date) {
    const auto time = SystemTimeOf(date);
    if (!time) return {};
    wchar_t text[128] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &*time, nullptr, text, 128, nullptr);
    return Narrow(text);
}

// Formats date and time separately in the user's locale and joins them with ComposeDateTimeText.
// Returns empty when SystemTimeOf gives nothing.
std::string DateTimeText(ResultDate date) {
    const auto time = SystemTimeOf(date);
    if (!time) return {};
    wchar_t day[128] = {};
    wchar_t clock[128] = {};
    GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &*time, nullptr, day, 128, nullptr);
    GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &*time, nullptr, clock, 128);
    return ComposeDateTimeText(Narrow(day), Narrow(clock));
}

// Hands the controller the settings-dependent number and display options plus the two Windows date
// formatters above. This lets the controller build cell text without calling the platform itself.
ResultsFormat FormatOf(const ResultsBrowserContext& context) {
    ResultsFormat format;
    format.showIn = context.showIn;
    format.number = context.number;
    format.shortDate = ShortDateText;
    format.dateTime = DateTimeText;
    return format;
}

// Alignment for the columns DrawRow paints in list 0. It matches the LVCFMT_RIGHT that FormCreate
// gives positions 2 to the second-to-last in the other lists.
bool RightAligned(ResultColumn column) {
    return column == ResultColumn::Size || column == ResultColumn::Change ||
           column == ResultColumn::Modified || column == ResultColumn::LastAccessed;
}

// Captions carry '&' accelerator marks, which would show literally in a dialog title. For example,
// "&Find" becomes "Find".
std::string WithoutAmpersands(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

// Counts columns through the header, so it reflects any columns RemoveColumn has already deleted.
int ColumnCount(HWND list) {
    return static_cast<int>(SendMessageW(ListView_GetHeader(list), HDM_GETITEMCOUNT, 0, 0));
}

}  // namespace

// The controller receives this object as its view, shell_ as its shell and ShellFileType as its
// type resolver. It is built before the form exists, so it must not call back into the view until
// Create.
TdlgResults::TdlgResults(HWND owner, ScanKind kind, ResultsBrowserContext context)
    : kind_(kind),
      context_(std::move(context)),
      shell_(owner),
      controller_(kind, *this, shell_, FormatOf(context_), ShellFileType) {
    form_ = Form::Create(ResultsFormSpec(), owner, context_.dpi);
    // If the form cannot be created, form_ stays null and nothing is wired. ShowModal and
    // ShowModeless then do nothing.
    if (!form_) return;
    // The shell helper is re-owned to the browser window, so its dialogs and progress belong to it
    // rather than to the original owner.
    shell_.SetOwner(form_->Handle());
    shell_.SetProgress([this](int percent) { SetGauge(percent); });
    form_->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return Message(message, wParam, lParam);
    };
    form_->onCommand = [this](const std::string& name) { Command(name); };
    form_->onNotify = [this](const std::string& control, NMHDR* header) { return Notify(control, header); };
    form_->onCloseQuery = [this] { return controller_.CloseQuery(); };
    // Runs only after every callback is set, because FormCreate ends by calling
    // controller_.Create, which may already drive the view.
    FormCreate();
}

TdlgResults::~TdlgResults() {
    // Set first, so any section, load or progress message handled while the loader is torn down
    // below is answered without reaching the controller.
    closing_ = true;
    // Killing the timer keeps SelectionTimer from reaching a controller that is being destroyed.
    if (form_) KillTimer(form_->Handle(), kSelectionTimer);
    // Waits for the loader, answering its last section message without taking its entries.
    loader_.reset();
}

void TdlgResults::FormCreate() {
    for (int list = 0; list < kResultsLists; ++list) {
        HWND view = List(list);
        // With shared image lists, a list view never destroys its image list. This is needed
        // because StartLoader gives all three lists the system's small-icon list.
        SetWindowLongPtrW(view, GWL_STYLE, GetWindowLongPtrW(view, GWL_STYLE) | LVS_SHAREIMAGELISTS);
        ListView_SetExtendedListViewStyle(view, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES | LVS_EX_INFOTIP |
                                                    ListViewDoubleBuffer(view) | LVS_EX_LABELTIP);
        // The table's columns, before a kind removes or renames one: Size and the dates on the right.
        const int columns = ColumnCount(view);
        // Positions 2 up to the second-to-last become right-aligned. With seven columns (name,
        // folder, size, change, modified, accessed, type) that is positions 2 through 5. Name,
        // folder and type stay on the left.
        for (int position = 2; position < columns - 1; ++position) {
            LVCOLUMNW column{};
            column.mask = LVCF_FMT;
            column.fmt = LVCFMT_RIGHT;
            SendMessageW(view, LVM_SETCOLUMNW, position, reinterpret_cast<LPARAM>(&column));
        }
        // Saved widths are read per list by its control name. A position with no stored value
        // keeps the width the form gave it.
        if (context_.settings) {
            const auto widths =
                ReadColumnWidths(*context_.settings, ResultsListName(list), static_cast<size_t>(columns));
            for (size_t position = 0; position < widths.size(); ++position) {
                if (widths[position])
                    SendMessageW(view, LVM_SETCOLUMNWIDTH, position, MAKELPARAM(*widths[position], 0));
            }
        }
        // Only the first category's list is visible at start; ShowPage switches between them
        // later.
        ShowWindow(view, list == 0 ? SW_SHOW : SW_HIDE);
    }
    // The progress bar becomes a child of the status bar so LayoutStatusBar can place it inside
    // panel 1.
    SetParent(form_->ControlHandle("pbLoad"), form_->ControlHandle("sbStatus"));
    SendMessageW(form_->ControlHandle("pbLoad"), PBM_SETRANGE32, 0, 100);
    RECT client{};
    GetClientRect(form_->Handle(), &client);
    // Lays out for the initial client width; later sizes arrive through WM_SIZE.
    LayoutStatusBar(client.right);
    // The controller sets up pages, columns and state before the stored window place is applied.
    controller_.Create();
    PlaceWindow();
}

// The current window size is passed as the default box and the screen size as the bounds that
// ReadBrowserPlace works within.
void TdlgResults::PlaceWindow() {
    RECT window{};
    GetWindowRect(form_->Handle(), &window);
    if (!context_.settings) return;
    const BrowserPlace place =
        ReadBrowserPlace(*context_.settings, window.right - window.left, window.bottom - window.top,
                         GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    SetWindowPos(form_->Handle(), nullptr, place.box.left, place.box.top, place.box.right - place.box.left,
                 place.box.bottom - place.box.top, SWP_NOZORDER | SWP_NOACTIVATE);
    // A maximized place sets the placement's show state to hidden so the window stays invisible.
    // The restored box above becomes its normal position, and adding WS_MAXIMIZE makes IsZoomed
    // true, which tells ShowModal and ShowModeless to show it maximized.
    if (place.maximized) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(form_->Handle(), &placement);
        placement.showCmd = SW_HIDE;
        placement.flags = 0;
        SetWindowPlacement(form_->Handle(), &placement);
        SetWindowLongPtrW(form_->Handle(), GWL_STYLE,
                          GetWindowLongPtrW(form_->Handle(), GWL_STYLE) | WS_MAXIMIZE);
    }
}

void TdlgResults::StorePlace() {
    if (!context_.settings || !form_) return;
    Registry& settings = *context_.settings;
    HWND window = form_->Handle();
    // Records one of three states for the next ReadBrowserPlace.
    const int state = IsZoomed(window)   ? kWindowStateMaximized
                      : IsIconic(window) ? kWindowStateMinimized
                                         : kWindowStateNormal;
    RECT rect{};
    // A minimized window's rectangle is its icon position, so the normal-position rectangle from
    // the placement is stored instead.
    if (state == kWindowStateMinimized) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof(placement);
        GetWindowPlacement(window, &placement);
        rect = placement.rcNormalPosition;
    } else {
        GetWindowRect(window, &rect);
    }
    WriteBrowserPlace(settings, state, {rect.left, rect.top, rect.right, rect.bottom});
    // Column widths are stored per list, by position, for every column the header still has.
    for (int list = 0; list < kResultsLists; ++list) {
        HWND view = List(list);
        std::vector<int> widths;
        for (int position = 0; position < ColumnCount(view); ++position)
            widths.push_back(static_cast<int>(SendMessageW(view, LVM_GETCOLUMNWIDTH, position, 0)));
        WriteColumnWidths(settings, ResultsListName(list), widths);
    }
}

void TdlgResults::ShowModal() {
    if (!form_) return;
    shown_ = true;
    // A window placed maximized is shown maximized before the modal loop starts, so the
    // controller's Show sees the final size.
    if (IsZoomed(form_->Handle())) ShowWindow(form_->Handle(), SW_SHOWMAXIMIZED);
    controller_.Show();
    form_->ShowModal();
    // Runs after the modal loop ends, recording the place and widths the user left.
    StorePlace();
}

// Unlike ShowModal, this returns at once and stores no place or widths.
void TdlgResults::ShowModeless() {
    if (!form_) return;
    shown_ = true;
    ShowWindow(form_->Handle(), IsZoomed(form_->Handle()) ? SW_SHOWMAXIMIZED : SW_SHOW);
    controller_.Show();
}

// Lists are found by control name; without a form this returns null.
HWND TdlgResults::List(int list) const {
    return form_ ? form_->ControlHandle(ResultsListName(list)) : nullptr;
}

// Maps a control name to a list index, or -1. Notify uses -1 to pass notifications from other
// controls through untouched.
int TdlgResults::ListOf(const std::string& control) const {
    for (int list = 0; list < kResultsLists; ++list) {
        if (control == ResultsListName(list)) return list;
    }
    return -1;
}

// Commands -------------------------------------------------------------------------------------------

void TdlgResults::Command(const std::string& name) {
    // A toolbar button and a popup item share the same command after their prefix. For example,
    // "bbFind" and "pmiFind" both run Find.
    const auto is = [&name](const char* command) {
        return name == std::string("bb") + command || name == std::string("pmi") + command;
    };
    if (name == "bbClose") {
        // Posting WM_CLOSE lets the form's close query (the controller's CloseQuery) decide,
        // instead of closing directly.
        PostMessageW(form_->Handle(), WM_CLOSE, 0, 0);
    } else if (name == "nbMain") {
        const int category = form_->SelectedIndex("nbMain");
        // A click on the current category does nothing. A negative index (no selection) is
        // ignored.
        if (category >= 0 && category != controller_.Category()) controller_.ApplyCategory(category);
    } else if (name == "bbSelect") {
        // The button itself drops its menu down as its arrow does.
        ToolButton* button = form_->FindToolButton("bbSelect");
        // The popup is anchored at the button's bottom edge, converted from toolbar to screen
        // coordinates.
        if (button && button->dropDown) {
            RECT rect{};
            SendMessageW(button->Bar(), TB_GETRECT, button->Id(), reinterpret_cast<LPARAM>(&rect));
            MapWindowPoints(button->Bar(), nullptr, reinterpret_cast<POINT*>(&rect), 2);
            TrackPopupMenu(button->dropDown, PopupMenuFlags(TPM_LEFTALIGN | TPM_TOPALIGN),
                           DropDownMenuX(rect), rect.bottom, 0, form_->Handle(), nullptr);
        }
    } else if (is("Delete")) {
        controller_.Delete();
    } else if (is("Find")) {
        controller_.Find();
    } else if (is("SelectAll")) {
        controller_.SelectAll();
    } else if (is("SelectNone")) {
        controller_.SelectNone();
    } else if (is("SelectInvert")) {
        controller_.SelectInvert();
    } else if (is("SelectByMask")) {
        controller_.SelectByMask();
    } else if (is("KeepOldest")) {
        controller_.SelectAllButOne(KeepInGroup::Oldest);
    } else if (is("KeepNewest")) {
        controller_.SelectAllButOne(KeepInGroup::Newest);
    } else if (is("KeepShortest")) {
        controller_.SelectAllButOne(KeepInGroup::ShortestPath);
    } else if (is("Explore")) {
        controller_.Explore();
    } else if (is("Export")) {
        controller_.Export();
    } else if (name == "pmiOpen") {
        controller_.Open();
    }
}

// A value means the message is handled and that is the result; nullopt leaves it to the form's
// default handling.
std::optional<LRESULT> TdlgResults::Message(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case UM_RESULTS_SECTION:
            if (closing_) return 0;
            if (loader_) {
                // The loader's pending batches go to the controller first, so Section sees them.
                // lParam tells whether the section is still partial or final.
                loader_->TakeHandOver(
                    [this](int section, ResultList& batch) { controller_.TakeBatch(section, batch); });
            }
            // PostFinalSections posts final-section messages with no loader involved; those reach
            // only this call.
            controller_.Section(static_cast<uint32_t>(lParam) == kResultsSectionPartial);
            return 0;
        case UM_RESULTS_LOAD:
            if (!closing_) controller_.Load();
            return 0;
        case UM_RESULTS_PROGRESS:
            if (!closing_) controller_.Progress(static_cast<int>(lParam));
            return 0;
        case WM_TIMER:
            // Other timers belong to the form and are passed on.
            if (wParam != kSelectionTimer) return std::nullopt;
            KillTimer(form_->Handle(), kSelectionTimer);
            controller_.SelectionTimer();
            return 0;
        case WM_COMMAND:
            // Escape, through the dialog keys: it stops a load and never closes the window.
            if (LOWORD(wParam) == IDCANCEL && lParam == 0) {
                controller_.Escape();
                return 0;
            }
            return std::nullopt;
        case WM_HELP:
            OpenHelpTopic(form_->Handle(), "ResBrowser");
            // Handled so the default help processing does not run as well.
            return TRUE;
        case WM_SIZE:
            // Re-fits the status bar panels and gauge to the new client width.
            LayoutStatusBar(LOWORD(lParam));
            return std::nullopt;  // the form lays its controls out
        case WM_CONTEXTMENU: {
            HWND from = reinterpret_cast<HWND>(wParam);
            // Context menus from controls other than the three lists keep their default handling.
            if (from != List(0) && from != List(1) && from != List(2)) return std::nullopt;
            ShowContextMenu(from, lParam);
            return 0;
        }
        default:
            return std::nullopt;
    }
}

std::optional<LRESULT> TdlgResults::Notify(const std::string& control, NMHDR* header) {
    const int list = ListOf(control);
    if (list < 0) return std::nullopt;
    switch (header->code) {
        case LVN_GETDISPINFOW: {
            LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(header)->item;
            // A negative item index names no row, so nothing is filled in.
            if (item.iItem < 0) return 0;
            const auto row = static_cast<size_t>(item.iItem);
            if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
                // lstrcpynW truncates to the view's buffer and always terminates it. Rows past the
                // end read as empty entries in ResultList.
                const std::wstring text = Widen(controller_.CellText(list, row, item.iSubItem));
                lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
            }
            // Only the first column shows an icon. The row check keeps Icon from being asked about
            // a row the list no longer holds.
            if ((item.mask & LVIF_IMAGE) && item.iSubItem == 0 && row < controller_.List(list).Size())
                item.iImage = controller_.List(list).Icon(row);
            return 0;
        }
        case LVN_GETINFOTIPW: {
            // The whole file name over the first column, the whole folder over the second.
            auto* tip = reinterpret_cast<NMLVGETINFOTIPW*>(header);
            // Tips are given only for columns 0 and 1; other columns get none.
            if (tip->iItem < 0 || tip->iSubItem > 1 || !tip->pszText || tip->cchTextMax <= 0) return 0;
            const std::wstring text =
                Widen(controller_.CellText(list, static_cast<size_t>(tip->iItem), tip->iSubItem));
            lstrcpynW(tip->pszText, text.c_str(), tip->cchTextMax);
            return 0;
        }
        case NM_CUSTOMDRAW:
            // Only list 0 is owner-drawn. The other lists use default drawing with the column
            // alignment set in FormCreate.
            if (list != 0) return std::nullopt;
            return CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
        case LVN_ITEMCHANGED: {
            const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
            // Ignores changes made by ShowSelection or FocusRow while applyingSelection_ is set,
            // as well as changes that leave the selected bit unchanged (such as focus alone).
            if (applyingSelection_ || !(change->uChanged & LVIF_STATE) ||
                !((change->uNewState ^ change->uOldState) & LVIS_SELECTED))
                return 0;
            controller_.RowsSelected(list, change->iItem, change->iItem,
                                     (change->uNewState & LVIS_SELECTED) != 0);
            return 0;
        }
        case LVN_ODSTATECHANGED: {
            const auto* change = reinterpret_cast<NMLVODSTATECHANGE*>(header);
            // Owner-data lists report range selections, such as Shift+click, as one from-to range
            // instead of one notification per row.
            if (applyingSelection_ || !((change->uNewState ^ change->uOldState) & LVIS_SELECTED)) return 0;
            controller_.RowsSelected(list, change->iFrom, change->iTo,
                                     (change->uNewState & LVIS_SELECTED) != 0);
            return 0;
        }
        case NM_CLICK:
        case NM_RCLICK:
            // Clicks refresh the status text describing the selection.
            controller_.ShowSelectionText();
            return 0;
        case NM_DBLCLK:
            if (list == 0) controller_.Open();
            return 0;
        case LVN_COLUMNCLICK:
            controller_.ColumnClick(list, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
            return 0;
        case LVN_ODFINDITEMW:
            // Returning -1 reports no match, so typing in a list never moves the focus.
            return -1;  // no type-ahead search: Find does that
        default:
            return std::nullopt;
    }
}

void TdlgResults::ShowContextMenu(HWND list, LPARAM position) {
    // States are fetched fresh every time the menu opens, because they depend on the current list
    // and selection.
    const ResultsMenuStates states = controller_.MenuStates();
    SetMenuEnabled("pmiOpen", states.open);
    SetMenuEnabled("pmiFind", states.find);
    SetMenuEnabled("pmiSelect", states.select);
    for (const char* item : {"pmiSelectAll", "pmiSelectNone", "pmiSelectByMask", "pmiSelectInvert"})
        SetMenuEnabled(item, states.select);
    SetMenuEnabled("pmiAllButOne", states.allButOne);
    SetMenuEnabled("pmiExplore", states.explore);
    SetMenuEnabled("pmiExport", states.exportList);
    SetMenuEnabled("pmiDelete", states.remove);
    POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    // A position of -1 means the menu was opened from the keyboard rather than by a mouse click.
    if (position == -1) {
        // From the keyboard: at the focused row, or the list's corner.
        at = {0, 0};
        const int focused = ListView_GetNextItem(list, -1, LVNI_FOCUSED);
        RECT row{};
        // Places the menu at the bottom-left of the focused row's label. Without a focused row it
        // opens at the list's top-left corner.
        if (focused >= 0 && ListView_GetItemRect(list, focused, &row, LVIR_LABEL))
            at = {row.left, row.bottom};
        ClientToScreen(list, &at);
    }
    HMENU menu = form_->PopupMenu("pmResults");
    // Open is made the default item, so it is drawn bold.
    if (MenuItem* open = form_->FindMenuItem("pmiOpen")) SetMenuDefaultItem(menu, open->Id(), FALSE);
    TrackPopupMenu(menu, PopupMenuFlags(TPM_RIGHTBUTTON), at.x, at.y, 0, form_->Handle(), nullptr);
}

// Drawing lvBiggest --------------------------------------------------------------------------------

LRESULT TdlgResults::CustomDraw(NMLVCUSTOMDRAW* draw) {
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            // Asks for a notification per item so each row can be drawn in full below.
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            DrawRow(draw->nmcd.hdc, static_cast<size_t>(draw->nmcd.dwItemSpec));
            // Skipping the default drawing means list 0 looks exactly as DrawRow paints it:
            // background, icon, text and focus rectangle.
            return CDRF_SKIPDEFAULT;
        default:
            return CDRF_DODEFAULT;
    }
}

void TdlgResults::DrawRow(HDC dc, size_t row) {
    HWND list = List(0);
    const ResultList& entries = controller_.List(0);
    // Guards against rows the view still counts but the ResultList no longer holds.
    if (row >= entries.Size()) return;
    RECT bounds{};
    if (!ListView_GetItemRect(list, static_cast<int>(row), &bounds, LVIR_BOUNDS)) return;
    // The selection comes from the ResultList, not the view's item state, so rows are painted as
    // the controller sees them.
    const bool selected = entries.Selected(row);
    const Palette& palette = AppTheme::Get().Colours();
    const COLORREF window = AppTheme::Get().WindowColour();
    COLORREF back = window;
    if (selected) {
        back = palette.custom ? palette.highlight : GetSysColor(COLOR_HIGHLIGHT);
    } else if (controller_.RowShaded(0, row)) {
        back = palette.custom ? palette.shaded
                              : RGB(ShadedComponent(GetRValue(window)), ShadedComponent(GetGValue(window)),
                                    ShadedComponent(GetBValue(window)));
    }
    const COLORREF fore = selected
                              ? (palette.custom ? palette.highlightText : GetSysColor(COLOR_HIGHLIGHTTEXT))
                              : AppTheme::Get().WindowTextColour();
    SetDCBrushColor(dc, back);
    // The stock DC brush takes the colour set just before, so no brush object has to be created
    // and freed per row.
    FillRect(dc, &bounds, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));

    HGDIOBJ previousFont = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    const int pad = form_->Scale(4);
    const auto columns = controller_.Columns(0);
    // Draws only positions both the header and the controller know, so a list whose columns were
    // removed is never indexed past either.
    const int shown = std::min(ColumnCount(list), static_cast<int>(columns.size()));
    for (int position = 0; position < shown; ++position) {
        RECT cell{};
        // The first column splits into an icon rectangle and a label rectangle, so the text starts
        // to the right of the icon.
        if (position == 0) {
            RECT icon{};
            ListView_GetItemRect(list, static_cast<int>(row), &icon, LVIR_ICON);
            ListView_GetItemRect(list, static_cast<int>(row), &cell, LVIR_LABEL);
            // An icon index of -1 means the type has no icon; the cell then shows text only.
            if (icons_ && entries.Icon(row) >= 0) {
                int width = 16, height = 16;
                // The image list's icon height centres the icon vertically in the row. 16×16 is
                // used if the query fails.
                ImageList_GetIconSize(icons_, &width, &height);
                ImageList_Draw(icons_, entries.Icon(row), dc, icon.left,
                               icon.top + (icon.bottom - icon.top - height) / 2, ILD_TRANSPARENT);
            }
        } else {
            ListView_GetSubItemRect(list, static_cast<int>(row), position, LVIR_BOUNDS, &cell);
        }
        COLORREF colour = fore;
        switch (controller_.CellColourOf(0, row, position)) {
            case ResultsController::CellColour::Growth:
                // Growth and shrink colours apply only to unselected rows; selected rows keep the
                // highlight text colour on the highlight background.
                if (!selected) colour = palette.growth;
                break;
            case ResultsController::CellColour::Shrink:
                if (!selected) colour = palette.shrink;
                break;
            default:
                break;
        }
        SetTextColor(dc, colour);
        const std::wstring text = Widen(controller_.CellText(0, row, position));
        // Leaves a scaled 4-pixel margin on both sides of each cell's text.
        InflateRect(&cell, -pad, 0);
        const UINT align = RightAligned(columns[static_cast<size_t>(position)]) ? DT_RIGHT : DT_LEFT;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &cell,
                  align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    SelectObject(dc, previousFont);
    // The focus rectangle is drawn here because default drawing is skipped. It appears only when
    // list 0 has the keyboard focus.
    if (GetFocus() == list && ListView_GetNextItem(list, -1, LVNI_FOCUSED) == static_cast<int>(row))
        DrawFocusRect(dc, &bounds);
}

// ResultsView -------------------------------------------------------------------------------------

void TdlgResults::ShowPage(int category) {
    for (int list = 0; list < kResultsLists; ++list)
        ShowWindow(List(list), list == category ? SW_SHOW : SW_HIDE);
    // The category control is driven as a list box, so its current item follows the page shown.
    SendMessageW(form_->ControlHandle("nbMain"), LB_SETCURSEL, static_cast<WPARAM>(category), 0);
}

void TdlgResults::SetCaptionPanel(const std::string& text) {
    if (Control* panel = form_->FindControl("pnlContainer")) panel->SetText(TextProperty::Caption, text);
}

void TdlgResults::SetCategoryGroupCaption(const std::string& text) {
    if (Control* group = form_->FindControl("nbgCategory")) group->SetText(TextProperty::Caption, text);
}

// Returns an empty string when the column does not exist.
std::string TdlgResults::ColumnCaption(int list, int position) const {
    wchar_t text[260] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = text;
    column.cchTextMax = 260;
    if (!SendMessageW(List(list), LVM_GETCOLUMNW, position, reinterpret_cast<LPARAM>(&column))) return {};
    return Narrow(text);
}

void TdlgResults::SetColumnCaption(int list, int position, const std::string& caption) {
    std::wstring text = Widen(caption);
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = text.data();
    SendMessageW(List(list), LVM_SETCOLUMNW, position, reinterpret_cast<LPARAM>(&column));
}

// The columns after the removed one move down one position, so callers removing several columns
// depend on the order they remove them in.
void TdlgResults::RemoveColumn(int list, int position) {
    SendMessageW(List(list), LVM_DELETECOLUMN, position, 0);
}

// Rows added below the visible ones leave the visible rows as they are: only the scroll bar
// changes, so a list that grows while it loads is not drawn again at every hand-over.
void TdlgResults::SetRowCount(int list, size_t rows) {
    HWND view = List(list);
    const auto before = static_cast<size_t>(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0));
    // An unchanged count sends no message and causes no redraw.
    if (before == rows) return;
    SendMessageW(view, LVM_SETITEMCOUNT, rows, LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
    const auto top = static_cast<size_t>(std::max<LRESULT>(SendMessageW(view, LVM_GETTOPINDEX, 0, 0), 0));
    const auto page =
        static_cast<size_t>(std::max<LRESULT>(SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0), 0));
    // Redraws when the list shrank, or when its old end lay within one row of the visible page so
    // the new rows appear on screen. For example, with top 0, 30 rows per page and 20 rows before,
    // growing to 500 redraws, because 20 ≤ 31.
    if (rows < before || before <= top + page + 1) InvalidateRect(view, nullptr, FALSE);
}

void TdlgResults::SetSortMark(int list, std::optional<int> position, bool ascending) {
    HWND header = ListView_GetHeader(List(list));
    const int count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
    // Clears the sort arrow on every header item and sets it on one at most. A position of none
    // leaves the header with no mark.
    for (int i = 0; i < count; ++i) {
        HDITEMW item{};
        item.mask = HDI_FORMAT;
        SendMessageW(header, HDM_GETITEMW, i, reinterpret_cast<LPARAM>(&item));
        item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
        if (position && *position == i) item.fmt |= ascending ? HDF_SORTUP : HDF_SORTDOWN;
        SendMessageW(header, HDM_SETITEMW, i, reinterpret_cast<LPARAM>(&item));
    }
}

void TdlgResults::ShowSelection(int list) {
    HWND view = List(list);
    const ResultList& entries = controller_.List(list);
    // Suppresses the LVN_ITEMCHANGED and LVN_ODSTATECHANGED echoes of the writes below, which
    // would otherwise flow back to the controller as user selections.
    applyingSelection_ = true;
    LVITEMW item{};
    item.stateMask = LVIS_SELECTED;
    item.state = 0;
    // Item index -1 applies the state to every row in one message.
    SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
    item.state = LVIS_SELECTED;
    // With 10 rows and 6 selected (6 > 5), all rows are selected at once and the 4 unselected ones
    // cleared. This keeps the message count at the smaller side.
    if (entries.SelectedCount() > entries.Size() / 2) {
        // Most rows selected (All, Invert): every row at once, then the few that are not.
        SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
        item.state = 0;
        for (size_t row = 0; row < entries.Size(); ++row) {
            if (!entries.Selected(row))
                SendMessageW(view, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
        }
    } else if (entries.SelectedCount() > 0) {
        for (size_t row : entries.SelectedRows())
            SendMessageW(view, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
    applyingSelection_ = false;
    // List 0 paints its selection from the ResultList, so the whole view is redrawn after the
    // states change.
    InvalidateRect(view, nullptr, FALSE);
}

void TdlgResults::FocusRow(int list, size_t row) {
    HWND view = List(list);
    applyingSelection_ = true;
    // Only the focus state changes; the selection is left as it is. The flag keeps the change from
    // being reported to the controller.
    ListView_SetItemState(view, static_cast<int>(row), LVIS_FOCUSED, LVIS_FOCUSED);
    applyingSelection_ = false;
    // FALSE asks for the row to be made fully visible, not partly.
    ListView_EnsureVisible(view, static_cast<int>(row), FALSE);
    InvalidateRect(view, nullptr, FALSE);
}

std::optional<size_t> TdlgResults::FocusedRow(int list) const {
    // -1 from the view means no row has the focus.
    const int row = ListView_GetNextItem(List(list), -1, LVNI_FOCUSED);
    if (row < 0) return std::nullopt;
    return static_cast<size_t>(row);
}

void TdlgResults::SetStatusText(const std::string& text) {
    // Panel 0 is the wide text panel laid out by LayoutStatusBar.
    SendMessageW(form_->ControlHandle("sbStatus"), SB_SETTEXTW, 0,
                 reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void TdlgResults::SetGauge(int percent) {
    // Clamped to the 0 to 100 range set with PBM_SETRANGE32 in FormCreate.
    SendMessageW(form_->ControlHandle("pbLoad"), PBM_SETPOS, static_cast<WPARAM>(std::clamp(percent, 0, 100)),
                 0);
}

void TdlgResults::SetThirdPanel(const std::string& text) {
    // Panel 2 is the part to the right of the gauge.
    SendMessageW(form_->ControlHandle("sbStatus"), SB_SETTEXTW, 2,
                 reinterpret_cast<LPARAM>(Widen(text).c_str()));
}

void TdlgResults::LayoutStatusBar(int width) {
    HWND bar = form_->ControlHandle("sbStatus");
    // At 100% scale and a width of 1000, the text panel ends at 750, the gauge panel at 850, and
    // panel 2 takes the rest. The text panel never gets narrower than a scaled 60 pixels.
    const int text = std::max(width - form_->Scale(kStatusTextAllowance), form_->Scale(60));
    int parts[] = {text, text + form_->Scale(kGaugeWidth), -1};
    SendMessageW(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(parts));
    RECT gauge{};
    SendMessageW(bar, SB_GETRECT, 1, reinterpret_cast<LPARAM>(&gauge));
    // Insets the gauge by 2 pixels so the panel border stays visible around it.
    InflateRect(&gauge, -2, -2);
    SetWindowPos(form_->ControlHandle("pbLoad"), nullptr, gauge.left, gauge.top, gauge.right - gauge.left,
                 gauge.bottom - gauge.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void TdlgResults::SetToolEnabled(const char* button, bool enabled) {
    if (ToolButton* tool = form_->FindToolButton(button))
        SendMessageW(tool->Bar(), TB_ENABLEBUTTON, tool->Id(), MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void TdlgResults::SetMenuEnabled(const char* item, bool enabled) {
    if (MenuItem* menuItem = form_->FindMenuItem(item)) menuItem->SetEnabled(enabled);
}

void TdlgResults::EnableCommand(ResultsCommand command, bool enabled) {
    // Told at every hand-over of a load: the controls change only when the state does.
    const auto known = enabled_.find(command);
    // The first report of a command always applies. After that, only a change of state touches the
    // controls.
    if (known != enabled_.end() && known->second == enabled) return;
    enabled_[command] = enabled;
    switch (command) {
        case ResultsCommand::Delete:
            SetToolEnabled("bbDelete", enabled);
            SetMenuEnabled("pmiDelete", enabled);
            break;
        case ResultsCommand::Explore:
            SetToolEnabled("bbExplore", enabled);
            SetMenuEnabled("pmiExplore", enabled);
            break;
        case ResultsCommand::Find:
            SetToolEnabled("bbFind", enabled);
            SetMenuEnabled("pmiFind", enabled);
            break;
        case ResultsCommand::Select:
            SetToolEnabled("bbSelect", enabled);
            SetMenuEnabled("pmiSelect", enabled);
            for (const char* item : {"SelectAll", "SelectNone", "SelectByMask", "SelectInvert"}) {
                // The "bb"-prefixed Select items are looked up as menu items here, as are the
                // "pmi" ones, so both sets follow the Select state.
                SetMenuEnabled((std::string("bb") + item).c_str(), enabled);
                SetMenuEnabled((std::string("pmi") + item).c_str(), enabled);
            }
            break;
        case ResultsCommand::AllButOne:
            SetMenuEnabled("bbAllButOne", enabled);
            SetMenuEnabled("pmiAllButOne", enabled);
            break;
        case ResultsCommand::Export:
            SetToolEnabled("bbExport", enabled);
            SetMenuEnabled("pmiExport", enabled);
            break;
        case ResultsCommand::Open:
            SetMenuEnabled("pmiOpen", enabled);
            break;
    }
}

void TdlgResults::StartSelectionTimer() {
    // With the same id, a new call restarts the pending 100 ms wait instead of adding a second
    // timer.
    SetTimer(form_->Handle(), kSelectionTimer, 100, nullptr);
}

void TdlgResults::PostLoad() {
    // Posted so the controller's Load runs after the current message finishes, not inside it.
    PostMessageW(form_->Handle(), UM_RESULTS_LOAD, 0, 0);
}

void TdlgResults::StartLoader() {
    // The lists show the shell's small icons; the list is the system's, shared.
    icons_ = SystemSmallIcons();
    for (int list = 0; list < kResultsLists; ++list)
        SendMessageW(List(list), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons_));
    // The loader posts its messages to this window and interns types into the controller's shared
    // table. It reads the report given in the context, or the kind's default report path when none
    // is given.
    loader_ = std::make_unique<TLoadRes>(form_->Handle(), kind_, controller_.Types(),
                                         context_.report.empty() ? ReportPath(kind_) : context_.report);
    loader_->Start();
}

void TdlgResults::CancelLoader() {
    // Cancel only asks the loader to stop; FreeLoader, or the destructor, then releases it.
    if (loader_) loader_->Cancel();
}

void TdlgResults::FreeLoader() {
    loader_.reset();
}

void TdlgResults::PostFinalSections(int count) {
    // Each message goes through Message as a final section, so the controller advances as if the
    // loader had finished those sections.
    for (int i = 0; i < count; ++i)
        PostMessageW(form_->Handle(), UM_RESULTS_SECTION, 0, kResultsSectionFinal);
}

void TdlgResults::CloseWindow() {
    PostMessageW(form_->Handle(), WM_CLOSE, 0, 0);
}

std::optional<std::string> TdlgResults::AskSearchText(const std::string& prompt, const std::string& initial) {
    ToolButton* find = form_->FindToolButton("bbFind");
    // The dialog title is the Find button's caption, or "Find" if the button is missing.
    const std::string caption = WithoutAmpersands(find ? find->GetText(TextProperty::Caption) : "Find");
    return InputQuery(form_->Handle(), caption, prompt, initial);
}

bool TdlgResults::AskYesNo(const std::string& question) {
    return ShowMessage(form_->Handle(), question, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

void TdlgResults::ShowInformation(const std::string& text) {
    ShowMessage(form_->Handle(), text, MB_ICONINFORMATION | MB_OK);
}

std::string TdlgResults::Text(ResultsText text) const {
    // Starts from the space-given-back label so an unmatched value still names a control. Texts
    // are read from form control captions, so they follow the form's language.
    const char* label = kSpaceGivenBackLabel;
    switch (text) {
        case ResultsText::EmptyGroupQuestion:
            label = kEmptyGroupQuestionLabel;
            break;
        case ResultsText::SpaceGivenBack:
            label = kSpaceGivenBackLabel;
            break;
        case ResultsText::NotOnDisk:
            label = kNotOnDiskLabel;
            break;
        case ResultsText::KeptFiles:
            label = kKeptFilesLabel;
            break;
        case ResultsText::KeptChanged:
            label = kKeptChangedLabel;
            break;
        case ResultsText::KeptNoEqualCopy:
            label = kKeptNoEqualCopyLabel;
            break;
        case ResultsText::ReportCutShort:
            label = kReportCutShortLabel;
            break;
    }
    // A missing control gives an empty string rather than a failure.
    Control* control = form_->FindControl(label);
    return control ? control->GetText(TextProperty::Caption) : std::string();
}

std::optional<std::string> TdlgResults::AskExportFile() {
    ToolButton* button = form_->FindToolButton("bbExport");
    Control* filter = form_->FindControl(kExportFilterLabel);
    std::string name = ReportFileName(kind_);
    // Takes the report's file name without its extension and appends the one-based category and
    // ".csv". For example, category 0 of "scan.rep" gives "scan-1.csv". A name without a dot is
    // kept whole, because rfind returns npos.
    name = name.substr(0, name.rfind('.')) + "-" + std::to_string(controller_.Category() + 1) + ".csv";
    return SaveFileDialog(form_->Handle(),
                          WithoutAmpersands(button ? button->GetText(TextProperty::Caption) : ""),
                          filter ? filter->GetText(TextProperty::Caption) : "", name, "csv");
}

void TdlgResults::ReportExportFailed(const std::string& path) {
    Control* label = form_->FindControl(kExportFailedLabel);
    // The label text is followed by a space and the path, even when the label is missing.
    ShowMessage(form_->Handle(), (label ? label->GetText(TextProperty::Caption) : std::string()) + " " + path,
                MB_ICONERROR | MB_OK);
}

// ------------------------------------------------------------------------------------------------

void ShowResultsBrowser(HWND owner, ScanKind kind, const ResultsBrowserContext& context) {
    // The browser lives on the stack only while the modal loop runs and is destroyed, loader
    // included, when this returns.
    TdlgResults browser(owner, kind, context);
    if (browser.Created()) browser.ShowModal();
}

std::unique_ptr<TdlgResults> CreateResultsBrowserForm(HWND owner) {
    // Built for the free-space kind with an empty context. The caller gets null when the form
    // cannot be created.
    auto browser = std::make_unique<TdlgResults>(owner, ScanKind::FreeSpace, ResultsBrowserContext{});
    if (!browser->Created()) return nullptr;
    return browser;
}

}  // namespace vx
