#include "mainwindow/main_form_win.h"

#include "core/log.h"
#include "core/shortcut.h"
#include "core/text.h"
#include "core/utf.h"
#include "disks/number_format_win.h"
#include "intl/application_components.h"
#include "intl/catalogue.h"
#include "intl/language_lists_win.h"
#include "intl/language_win.h"
#include "intl/language_writer.h"
#include "mainwindow/control_square_win.h"
#include "mainwindow/drive_info_win.h"
#include "mainwindow/drive_tray_icons_win.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/main_messages.h"
#include "mainwindow/opacity.h"
#include "mainwindow/window_motion.h"
#include "mainwindow/window_placement_win.h"
#include "notify/condition_editor_win.h"
#include "notify/evaluation.h"
#include "notify/smtp_settings_win.h"
#include "options/click_through_confirm_win.h"
#include "options/options_model.h"
#include "options/tools_menu_win.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/registry_win.h"
#include "platform/win/startup_shortcut_win.h"
#include "platform/win/volumes_win.h"
#include "ui/combo_win.h"
#include "ui/help_win.h"
#include "ui/shortcut_win.h"

#include <algorithm>

#include <dbt.h>
#include <shellapi.h>
#include <windowsx.h>

namespace vx {

namespace {

constexpr char kAppPathsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VX.exe";
constexpr UINT UM_FREE_RETIRED = UM_DESTROY_NOW + 10;
constexpr UINT UM_TRAY_NOTIFY = UM_DESTROY_NOW + 11;
constexpr UINT UM_PLACE_SQUARE = UM_DESTROY_NOW + 12;
constexpr UINT UM_NOTIFICATION_DONE = UM_DESTROY_NOW + 13;
constexpr UINT kMainTrayIcon = 1;
constexpr int kStayOnTopHotKey = 0;
constexpr int kHideToTrayHotKey = 1;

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

// The main window as a table; its drive list and menus join it with the parts that own them.
// The sticker and the pies are borderless popups without a menu bar.
FormSpec MainFormSpec(bool topmost, bool popup) {
    FormSpec design;
    design.name = "MainForm";
    design.className = "TMainForm";
    design.caption = "Vantorix";
    design.dialog = false;
    design.popup = popup;
    design.clientWidth = 344;  // the drive list sizes the window once it exists
    design.clientHeight = 120;
    // Layered in every look, so that the opacity can be set; topmost straight from the stored value.
    // The classic frame is a modal one: no icon in the caption.
    design.extraExStyle = WS_EX_LAYERED | (topmost ? WS_EX_TOPMOST : 0) | (popup ? 0 : WS_EX_DLGMODALFRAME);
    design.classStyle = CS_DROPSHADOW;
    design.controls = {{.kind = ControlKind::ListView,
                        .name = "lvDisks",
                        .bounds = {0, 0, 344, 120},
                        .hint = "Right-click to access menu, double-click to display drive info",
                        .anchors = kAnchorLeft | kAnchorTop | kAnchorRight | kAnchorBottom}};
    design.mainMenu = MainMenuDesign();
    design.popupMenus = {PopupMenuDesign(), {.name = "pmTray", .items = {}}};
    return design;
}

}  // namespace

constexpr UINT_PTR kUpdateTimer = 1;
constexpr UINT_PTR kFadeTimer = 2;

TMainForm::TMainForm(Registry& settings, bool writeLanguageFile)
    : settings_(settings),
      writeLanguageFile_(writeLanguageFile),
      volumes_(std::make_shared<WinVolumes>()),
      driveList_(std::make_unique<DriveListView>(options_, volumes_)),
      sticker_(options_, *driveList_),
      notifications_(UM_NOTIFICATION_DONE, UM_WRITE_EVENT_LOG) {}

TMainForm::~TMainForm() = default;

std::unique_ptr<Form> TMainForm::CreateForm() {
    const int look = Look();
    auto form = Form::Create(MainFormSpec(ReadInteger(settings_, kSettingsKey, "StayOnTop") == 1, look != 0));
    if (!form) return nullptr;
    form->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return HandleMessage(message, wParam, lParam);
    };
    form->onCommand = [this](const std::string& name) { Command(name); };
    form->onNotify = [this](const std::string& control, NMHDR* header) -> std::optional<LRESULT> {
        if (control != "lvDisks") return std::nullopt;
        switch (header->code) {
            case NM_CUSTOMDRAW:
                return driveList_->CustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(header));
            case LVN_ITEMCHANGING:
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
    };
    driveList_->Attach(form->Handle(), form->ControlHandle("lvDisks"));
    notifications_.SetWindow(form->Handle());
    if (look != 0) {
        // The list keeps its columns and rows for the other looks, out of sight.
        ShowWindow(form->ControlHandle("lvDisks"), SW_HIDE);
        driveList_->fitWindow = [this](bool columnsRebuilt) { FitLook(columnsRebuilt); };
    } else {
        driveList_->fitWindow = nullptr;
    }
    // Measured with the sticker font whenever the sticker is entered, from whichever look.
    if (look == 1) sticker_.Enter(form->Handle());
    if (MenuItem* tools = form->FindMenuItem("pmiTools")) tools_.Recreate(tools->submenu, options_.ToolsString);
    SetTimer(form->Handle(), kUpdateTimer, 1000, nullptr);
    SetWindowPos(form->Handle(), nullptr, options_.Left, options_.Top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A layered window stays invisible until it has its attributes; the pies start opaque.
    SetLayeredWindowAttributes(form->Handle(), 0, look == 2 ? 255 : OpacityToAlpha(opacity_), LWA_ALPHA);
    // A fade of the old window ended with its timer.
    fade_.running = false;
    fade_.timerOn = false;
    dragging_ = false;
    return form;
}

bool TMainForm::FormCreate() {
    LogLine("FormCreate");

    // Lets "VX.exe" be started by name; ignored when the machine key is not writable.
    WinRegistry machine(Hive::LocalMachine);
    machine.WriteString(kAppPathsKey, "", Narrow(ExePath()));
    machine.WriteString(kAppPathsKey, "Path", Narrow(ExeDirectoryWithSlash()));

    SetErrorMode(GetErrorMode() | SEM_NOOPENFILEERRORBOX | SEM_FAILCRITICALERRORS);

    FillDefaultCatalogueIfEmpty();

    try {
        LoadContext context;
        context.screenWidth = GetSystemMetrics(SM_CXSCREEN);
        context.defaultTools = [] { return ToolsMenu::DefaultTools(); };
        LoadOptions(settings_, options_, context);
    } catch (...) {
        ApplyDefaults(options_, GetSystemMetrics(SM_CXSCREEN));
    }

    // First start: the initial-view choice belongs here; the start is then remembered.
    if (ReadInteger(settings_, kSettingsKey, "OnceStarted") < 0)
        settings_.WriteInteger(kSettingsKey, "OnceStarted", 1);

    options_.LoadAtStartup = StartupShortcutExists();

    if (!eventSource_.Register())
        MessageBoxW(nullptr, L"Unable to register event source.", L"Vantorix", MB_ICONERROR | MB_OK);

    opacity_ = ReadTransparency(settings_);
    options_.Transparency = opacity_;
    // The form is translated as soon as it exists.
    form_ = CreateForm();
    if (!form_) {
        LogLine("/FormCreate");
        return false;
    }
    driveList_->FillDisks();
    if (!options_.StayOnTop) {
        SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    RegisterHotKeys(true);
    PostMessageW(Handle(), UM_INVALIDATE, 0, 0);
    if (Look() != 2) ApplyOpacity(opacity_);
    CreateTrayIcons();
    noSaveOnClose_ = false;
    LogLine("/FormCreate");
    return true;
}

void TMainForm::ShowAtStart() {
    if (options_.Visible) ShowMainWindow();
}

void TMainForm::ShowMainWindow() {
    FormShow();
    ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
}

void TMainForm::FormShow() {
    LogLine("FormShow");
    driveList_->SetMenuBarWidth(MenuBarWidth());
    driveList_->RebuildColumns();
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int left = options_.Left;
    int top = options_.Top;
    if (left == -1 && top == -1) {
        left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - height) / 4;
    }
    // Partly off the screen, or on a monitor that is gone: moved inside the nearest work area.
    const RECT placed = KeptOnScreen({left, top, left + width, top + height});
    SetWindowPos(Handle(), nullptr, placed.left, placed.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (!firstShowDone_) {
        firstShowDone_ = true;
        PostMessageW(Handle(), UM_SHOW_TIP, 0, 0);
    }
    PostMessageW(Handle(), UM_INVALIDATE, 0, 0);
    if (writeLanguageFile_) {
        writeLanguageFile_ = false;
        WriteReferenceLanguageFile();
    }
    if (options_.ClickThrough) ApplyClickThrough();
    RefreshMenuStates();
    PostMessageW(Handle(), UM_APPLY_TOPMOST, 0, 0);
    LogLine("/FormShow");
}

// The translator's aid: the texts of every window as the reference language file.
void TMainForm::WriteReferenceLanguageFile() {
    const std::wstring path = DataFolder() + L"\\vx_en.int";
    // Every window is written, so the other windows exist, hidden, while the file is made.
    const auto driveInfo = CreateDriveInfoForm(Handle());
    const auto clickThroughConfirm = CreateClickThroughConfirmForm(Handle());
    const auto conditionEditor = CreateConditionEditorForm(Handle());
    const auto smtpSettings = CreateSmtpSettingsForm(Handle());
    const auto options = CreateOptionsForm(Handle());
    const std::string text =
        WriteLanguageFile(AllApplicationComponents(), MainWindowExclusions(), *CurrentCatalogue());
    if (!WriteWholeFile(path, text)) {
        const std::wstring message = L"Cannot write " + path;
        MessageBoxW(Handle(), message.c_str(), L"Vantorix", MB_ICONERROR | MB_OK);
        return;
    }
    MessageBoxW(Handle(), L"Don't forget to add Tutorial.txt to vx_en.int file", L"Vantorix",
                MB_ICONINFORMATION | MB_OK);
}

void TMainForm::RememberPosition() {
    RECT rect{};
    if (Handle() && IsWindowVisible(Handle()) && !IsIconic(Handle()) && GetWindowRect(Handle(), &rect)) {
        options_.Left = rect.left;
        options_.Top = rect.top;
    }
}

void TMainForm::SaveSettings() {
    RememberPosition();
    options_.Visible = Handle() && IsWindowVisible(Handle());
    SaveOptions(settings_, options_);
}

void TMainForm::FormClose() {
    if (closing_) return;
    closing_ = true;
    if (!noSaveOnClose_) SaveSettings();
    driveList_->Stop();
    // Destroyed once the message that asked for the close has returned.
    PostMessageW(Handle(), UM_DESTROY_NOW, 0, 0);
}

void TMainForm::ApplyOpacity(int percent) {
    opacity_ = percent;
    options_.Transparency = percent;
    SetLayeredWindowAttributes(Handle(), 0, OpacityToAlpha(percent), LWA_ALPHA);
}

void TMainForm::ApplyTopmost() {
    SetWindowPos(Handle(), options_.StayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Topmost for a moment: in front of every window, without staying there.
void TMainForm::BringToFrontNotTopmost() {
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TMainForm::ActivateInstance() {
    if (IsWindowVisible(Handle()) && !IsIconic(Handle())) return;
    if (IsIconic(Handle())) ShowWindow(Handle(), SW_RESTORE);
    if (!IsWindowVisible(Handle())) ShowMainWindow();
    if (!options_.StayOnTop) BringToFrontNotTopmost();
}

void TMainForm::RecreateHandle() {
    const bool wasVisible = IsWindowVisible(Handle()) != FALSE;
    RememberPosition();
    ShowWindow(Handle(), SW_HIDE);
    auto fresh = CreateForm();
    if (!fresh) {
        if (wasVisible) ShowWindow(Handle(), SW_SHOW);
        return;
    }
    // The old form is handling this very message: it is freed once the message has returned.
    form_->onMessage = nullptr;
    UnregisterHotKeys();
    trayIcon_.reset();
    driveIcons_.Clear();
    square_.reset();
    retired_ = std::move(form_);
    form_ = std::move(fresh);
    RegisterHotKeys(false);
    driveList_->FillDisks();
    CreateTrayIcons();
    PostMessageW(Handle(), UM_FREE_RETIRED, 0, 0);
    if (Look() != 2) ApplyOpacity(opacity_);
    if (wasVisible) ShowMainWindow();
}

void TMainForm::Command(const std::string& name) {
    const std::string command = CommandOf(name);
    if (command == "Exit") {
        FormClose();
    } else if (command == "StayOnTop") {
        options_.StayOnTop = !options_.StayOnTop;
        ApplyTopmost();
        if (square_) square_->SetTopmost(options_.StayOnTop);
        RefreshMenuStates();
    } else if (command == "ClickThrough") {
        ClickThroughCommand();
    } else if (command == "HideToTray") {
        HideToTray();
    } else if (command.rfind("Transparency", 0) == 0 && command.size() == 13) {
        ApplyOpacity(OpacityOfTransparencyTag(command[12] - '0'));
        RefreshMenuStates();
    } else if (command == "Help") {
        OpenHelp();
    } else if (command == "ShowTutorial") {
        ShellExecuteW(Handle(), L"open", TutorialPath().c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    } else if (command == "NTFAdd") {
        AddCondition();
    } else if (command == "NTFEdit") {
        OpenOptions(OptionsPage::Notifications);
    } else if (command == "Options") {
        OpenOptions(OptionsPage::General);
    } else if (command == "ViewClassic") {
        ChangeViewMode(0);
    } else if (command == "ViewSticker") {
        ChangeViewMode(1);
    }
    for (const auto& column : ColumnCommands()) {
        if (command == column.command) {
            ChangeColumns([this, id = column.id] {
                bool* shown = ColumnShownSetting(options_, id);
                *shown = !*shown;
            });
        }
    }
}

void TMainForm::RefreshColumnChecks() {
    for (const auto& column : ColumnCommands()) {
        const bool shown = *ColumnShownSetting(options_, column.id);
        for (const char* prefix : {"mi", "pmi"}) {
            if (MenuItem* item = form_->FindMenuItem(prefix + std::string(column.command))) item->SetChecked(shown);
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
            if (*c != L'&') captions += *c;
        }
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    const UINT dpi = GetDpiForWindow(Handle());
    if (!SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi ? dpi : 96))
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    UniqueFont font(CreateFontIndirectW(&metrics.lfMenuFont));
    HDC dc = GetDC(Handle());
    HGDIOBJ previous = SelectObject(dc, font.get());
    SIZE size{};
    GetTextExtentPoint32W(dc, captions.c_str(), static_cast<int>(captions.size()), &size);
    SelectObject(dc, previous);
    ReleaseDC(Handle(), dc);
    return size.cx + MulDiv(50, static_cast<int>(dpi ? dpi : 96), 96);
}

void TMainForm::ChangeColumns(const std::function<void()>& change) {
    RECT before{};
    GetWindowRect(Handle(), &before);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &monitor);
    const bool docked = before.right == monitor.rcMonitor.right;

    change();
    RefreshColumnChecks();
    driveList_->SetMenuBarWidth(MenuBarWidth());
    driveList_->RebuildColumns();

    if (IsZoomed(Handle())) return;
    RECT after{};
    GetWindowRect(Handle(), &after);
    const int left = LeftKeptOnMonitor(docked, after.left, after.right - after.left, monitor.rcMonitor.right);
    if (left != after.left)
        SetWindowPos(Handle(), nullptr, left, after.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMainForm::HeaderClicked(int subItem) {
    Options changed = options_;
    if (!HeaderClick(changed, driveList_->ColumnIdAt(subItem))) return;
    ChangeColumns([this, &changed] { options_ = changed; });
}

std::optional<size_t> TMainForm::DriveUnderCursor() const {
    POINT cursor{};
    GetCursorPos(&cursor);
    switch (Look()) {
        case 1:
            ScreenToClient(Handle(), &cursor);
            return sticker_.DriveAt(cursor);
        case 2:
            return std::nullopt;  // the pies show no drive
        default:
            ScreenToClient(driveList_->List(), &cursor);
            return driveList_->DriveAt(cursor);
    }
}

// The settings are saved first, so that the new look is the stored one; the window is made
// again with the look's styles, then shown as at start.
void TMainForm::ChangeViewMode(int mode) {
    if (mode == Look()) {
        RefreshMenuStates();
        return;
    }
    options_.ViewMode = mode;
    SaveSettings();
    LogLine("View mode " + std::to_string(mode));
    RecreateHandle();
    RefreshMenuStates();
}

void TMainForm::FitLook(bool columnsRebuilt) {
    int width = 0, height = 0;
    if (Look() == 1) {
        const SIZE size = sticker_.WindowSize();
        width = size.cx;
        height = size.cy;
    } else {
        // The pies draw nothing: 90 pixels a drive (one at least, so that the window can be
        // reached), 20 more after a column rebuild.
        const int rows = std::max<int>(static_cast<int>(driveList_->Monitored().size()), 1);
        width = form_->Scale(90 * rows + (columnsRebuilt ? 20 : 0));
        height = form_->Scale(50);
    }
    SetWindowPos(Handle(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TMainForm::BeginDrag() {
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    dragOffset_ = {cursor.x - rect.left, cursor.y - rect.top};
    pressedAt_ = cursor;
    dragging_ = true;
    draggedAway_ = false;
    SetCapture(Handle());
}

void TMainForm::DragTo() {
    POINT cursor{};
    GetCursorPos(&cursor);
    if (cursor.x == pressedAt_.x && cursor.y == pressedAt_.y && !draggedAway_) return;
    draggedAway_ = true;
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    const LONG left = cursor.x - dragOffset_.x;
    const LONG top = cursor.y - dragOffset_.y;
    const RECT snapped = SnappedToWorkArea({left, top, left + rect.right - rect.left, top + rect.bottom - rect.top});
    SetWindowPos(Handle(), nullptr, snapped.left, snapped.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMainForm::EndDrag() {
    dragging_ = false;
    if (GetCapture() == Handle()) ReleaseCapture();
}

// A click on the percent column (on the header line, when there is one) switches the share.
void TMainForm::StickerClicked() {
    POINT cursor{};
    GetCursorPos(&cursor);
    ScreenToClient(Handle(), &cursor);
    RECT client{};
    GetClientRect(Handle(), &client);
    if (!sticker_.IsPercentClick(cursor, client.right)) return;
    ChangeColumns([this] { HeaderClick(options_, kColumnPercent); });
    InvalidateRect(Handle(), nullptr, FALSE);
}

void TMainForm::DriveDoubleClicked() {
    if (const auto index = DriveUnderCursor()) {
        const DriveRecord& drive = driveList_->Drives()[*index];
        OpenDriveInformation(drive.Name, &drive);
    }
    PostMessageW(Handle(), UM_END_DRAG, 0, 0);
}

// One dialog at a time. The record is a copy: a device change during the dialog rebuilds the list.
void TMainForm::OpenDriveInformation(const std::string& name, const DriveRecord* record) {
    if (driveInfoOpen_) return;
    LogLine("Drive information: " + name + (record ? "" : " (no record)"));
    driveInfoOpen_ = true;
    ShowDriveInformation(Handle(), name, record ? std::optional<DriveRecord>(*record) : std::nullopt,
                         options_.ShowIn);
    driveInfoOpen_ = false;
}

void TMainForm::ShowPopupMenu(LPARAM position) {
    POINT at{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
    if (position == -1) {
        // From the keyboard: at the list's top-left corner, or the sticker's.
        at = {0, 0};
        ClientToScreen(Look() == 0 ? driveList_->List() : Handle(), &at);
        currentDrive_.clear();
    } else {
        const auto index = DriveUnderCursor();
        currentDrive_ = index ? driveList_->Drives()[*index].Name : std::string();
    }
    RefreshColumnChecks();
    TrackPopupMenu(form_->PopupMenu("pmMain"), TPM_RIGHTBUTTON, at.x, at.y, 0, Handle(), nullptr);
}

// The states of both menus: check marks, shortcuts, captions, and what can be used now.
void TMainForm::RefreshMenuStates() {
    RefreshColumnChecks();
    const bool visible = IsWindowVisible(Handle()) != FALSE;
    const bool helpExists = FileExists(HelpFilePath());
    const bool tutorialExists = FileExists(TutorialPath());
    for (const std::string prefix : {"mi", "pmi"}) {
        const auto item = [&](const std::string& command) { return form_->FindMenuItem(prefix + command); };
        if (MenuItem* stay = item("StayOnTop")) {
            stay->SetChecked(options_.StayOnTop);
            stay->SetShortcutText(ShortCutToText(options_.StayOnTopShortCut));
        }
        if (MenuItem* hide = item("HideToTray")) {
            hide->SetText(TextProperty::Caption, CatalogueText(visible ? kEntryHideToTray : kEntryShowFromTray));
            hide->SetShortcutText(ShortCutToText(options_.HideToTrayShortCut));
        }
        for (int tag = 0; tag <= 9; ++tag) {
            if (MenuItem* level = item("Transparency" + std::to_string(tag)))
                level->SetChecked(tag == TransparencyTagOf(opacity_));
        }
        if (MenuItem* clickThrough = item("ClickThrough")) clickThrough->SetChecked(options_.ClickThrough);
        if (MenuItem* classic = item("ViewClassic")) classic->SetChecked(options_.ViewMode == 0);
        if (MenuItem* sticker = item("ViewSticker")) sticker->SetChecked(options_.ViewMode == 1);
        if (MenuItem* help = item("Help")) help->SetEnabled(helpExists);
        if (MenuItem* tutorial = item("ShowTutorial")) tutorial->SetEnabled(tutorialExists);
    }
    DrawMenuBar(Handle());
}

std::wstring TMainForm::TutorialPath() const {
    return ExeDirectoryWithSlash() + L"Tutorial\\Welcome.htm";
}

void TMainForm::OpenHelp() {
    OpenHelpTopic(Handle(), "contents");
}

// Hides the window to the tray, or shows it again; a modal dialog of ours is brought forward
// instead, since the window cannot go while it waits for it.
void TMainForm::HideToTray() {
    if (IsWindowVisible(Handle())) {
        if (!IsWindowEnabled(Handle())) {
            HWND dialog = GetLastActivePopup(Handle());
            if (dialog && dialog != Handle()) SetForegroundWindow(dialog);
            return;
        }
        RememberPosition();
        ShowWindow(Handle(), SW_HIDE);
    } else {
        ShowMainWindow();
        if (!options_.StayOnTop) BringToFrontNotTopmost();
    }
    RefreshMenuStates();
}

// The drives' own icons; the program's icon when none could be made, so that a window hidden
// in the tray can always be reached.
void TMainForm::CreateTrayIcons() {
    trayIcon_.reset();
    driveIcons_.Create(Handle(), UM_TRAY_NOTIFY, options_.TrayDisks, driveList_->Drives());
    driveList_->onRowUpdated = [this](const DriveRecord& drive) {
        UpdateDriveIcon(drive);
        // The sticker paints the rows itself.
        if (Look() == 1) InvalidateRect(Handle(), nullptr, FALSE);
    };
    // Every icon gets its picture now, a drive that is not monitored too: it has no row updates.
    for (const auto& drive : driveList_->Drives()) UpdateDriveIcon(drive);
    if (driveIcons_.Empty()) ShowMainTrayIcon();
}

void TMainForm::UpdateDriveIcon(const DriveRecord& drive) {
    if (driveIcons_.Empty()) return;
    driveIcons_.Update(drive, GetDisplayName(*volumes_, drive.Name, static_cast<int>(drive.kind)), options_,
                       numberFormat_);
}

void TMainForm::SwitchDriveIcon(UINT id) {
    const std::string name = driveIcons_.SwitchMode(id);
    options_.TrayDisks = driveIcons_.Entries();
    for (const auto& drive : driveList_->Drives()) {
        if (drive.Name == name) UpdateDriveIcon(drive);
    }
}

void TMainForm::ShowMainTrayIcon() {
    trayIcon_ = std::make_unique<TrayIcon>(Handle(), kMainTrayIcon, UM_TRAY_NOTIFY);
    HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    trayIcon_->Show(icon, WindowTextOf(Handle()));
}

// The tray's menu: copies of the pop-up menu's items, with their states of the moment.
void TMainForm::ShowTrayMenu() {
    RefreshMenuStates();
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
    TrackPopupMenu(tray, TPM_RIGHTBUTTON, cursor.x, cursor.y, 0, Handle(), nullptr);
    PostMessageW(Handle(), WM_NULL, 0, 0);
}

void TMainForm::RegisterHotKeys(bool report, bool keepRejected) {
    const struct {
        int id;
        ShortCut* shortCut;
    } keys[] = {{kStayOnTopHotKey, &options_.StayOnTopShortCut}, {kHideToTrayHotKey, &options_.HideToTrayShortCut}};
    for (const auto& key : keys) {
        if (*key.shortCut == kNoShortCut) continue;
        if (RegisterHotKey(Handle(), key.id, HotKeyModifiers(*key.shortCut), ShortCutKey(*key.shortCut))) continue;
        if (report) {
            const std::wstring text = Widen(CatalogueText(kEntryCannotRegisterHotKey) + " " + ShortCutToText(*key.shortCut));
            MessageBoxW(Handle(), text.c_str(), L"Vantorix", MB_ICONINFORMATION | MB_OK);
        }
        // Switched off, so that it is saved as none.
        if (!keepRejected) *key.shortCut = kNoShortCut;
    }
}

void TMainForm::UnregisterHotKeys() {
    UnregisterHotKey(Handle(), kStayOnTopHotKey);
    UnregisterHotKey(Handle(), kHideToTrayHotKey);
}

// On: asked first (the mode is on while the question shows, and the square blinks); the answer
// is the mode. Off needs no question.
void TMainForm::ClickThroughCommand() {
    if (!options_.ClickThrough) {
        options_.ClickThrough = true;
        ApplyClickThrough();
        const bool accepted = ConfirmClickThrough(settings_, Handle(), [this](bool open) {
            if (square_) square_->SetBlinking(open);
        });
        options_.ClickThrough = accepted;
    } else {
        options_.ClickThrough = false;
    }
    ApplyClickThrough();
    RefreshMenuStates();
}

int TMainForm::ClickThroughMargin() const {
    if (Look() == 1) return 2;
    RECT window{}, list{};
    GetWindowRect(Handle(), &window);
    GetWindowRect(driveList_->List(), &list);
    return ((window.right - window.left) - (list.right - list.left)) / 2;
}

void TMainForm::ApplyClickThrough() {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT before{};
    GetWindowRect(Handle(), &before);
    driveList_->FitWindow();
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    const LONG_PTR exStyle = GetWindowLongPtrW(Handle(), GWL_EXSTYLE);
    if (options_.ClickThrough) {
        int dx = 0, dy = 0;
        if (rect.right > work.right) dx = work.right - rect.right;
        if (rect.bottom > work.bottom) dy = work.bottom - rect.bottom;
        if (dx || dy)
            SetWindowPos(Handle(), nullptr, rect.left + dx, rect.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE, exStyle | WS_EX_LAYERED | WS_EX_TRANSPARENT);
        ApplyOpacity(opacity_);
        if (!square_) {
            square_ = std::make_unique<ControlSquare>(Handle(), options_.StickerColor, options_.StayOnTop,
                                                      ClickThroughMargin(),
                                                      [this](RECT proposed) { return SnappedToWorkArea(proposed); });
        }
        square_->Place();
    } else {
        // The width went back by the square's allowance: a window that was moved in to make room
        // goes back out by the same amount, so a refused confirmation leaves it where it was.
        const int shrunk = (before.right - before.left) - (rect.right - rect.left);
        if (shrunk > 0 && work.right - rect.right == shrunk)
            SetWindowPos(Handle(), nullptr, rect.left + shrunk, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        square_.reset();
        SetWindowLongPtrW(Handle(), GWL_EXSTYLE, exStyle & ~WS_EX_TRANSPARENT);
    }
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TMainForm::FadeTimerTick() {
    POINT cursor{};
    GetCursorPos(&cursor);
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    const int shown = FadeTick(fade_, opacity_, PtInRect(&rect, cursor) != FALSE);
    SetLayeredWindowAttributes(Handle(), 0, OpacityToAlpha(shown), LWA_ALPHA);
    if (!fade_.timerOn) KillTimer(Handle(), kFadeTimer);
}

// The system's move loop proposes a place; the window goes where the cursor puts it, snapped.
void TMainForm::SnapMovingWindow(RECT& proposed) {
    POINT cursor{};
    GetCursorPos(&cursor);
    const int width = proposed.right - proposed.left;
    const int height = proposed.bottom - proposed.top;
    const LONG left = cursor.x - dragOffset_.x;
    const LONG top = cursor.y - dragOffset_.y;
    proposed = SnappedToWorkArea({left, top, left + width, top + height});
}

// With click-through on, the frame around the list may go past the edge.
RECT TMainForm::SnappedToWorkArea(const RECT& proposed) const {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int margin = options_.ClickThrough ? ClickThroughMargin() : 0;
    const Box snapped = SnapToWorkArea({proposed.left, proposed.top, proposed.right, proposed.bottom},
                                       {work.left, work.top, work.right, work.bottom}, margin);
    return {snapped.left, snapped.top, snapped.right, snapped.bottom};
}

void TMainForm::CheckConditionsNow() {
    const std::string now = LocalDateTimeText();
    CheckConditions(options_.Conditions, driveList_->Drives(), [&](size_t index, int64_t value) {
        const TCondition& condition = options_.Conditions[index];
        fired_.emplace_back(condition.Identity,
                            NotificationText(condition, value, now, options_.ShowIn, numberFormat_));
        PostMessageW(Handle(), UM_EXEC_NOTIFICATION, 0, 0);
    });
}

// One thread per firing; a firing while the condition's previous notification runs is dropped.
void TMainForm::StartFiredNotifications() {
    while (!fired_.empty()) {
        auto [identity, text] = std::move(fired_.front());
        fired_.pop_front();
        const auto condition = std::find_if(options_.Conditions.begin(), options_.Conditions.end(),
                                            [&](const TCondition& c) { return c.Identity == identity; });
        if (condition == options_.Conditions.end() || condition->RunningNtf != 0) continue;
        LogLine("Notification: " + text);
        if (condition->NtfWay == kWayMessageBox && !options_.StayOnTop) BringToFrontNotTopmost();
        NotificationJob job;
        job.way = condition->NtfWay;
        job.text = std::move(text);
        job.param = condition->NtfParam;
        job.owner = Handle();
        job.serial = ++lastNotificationSerial_;
        job.smtp = SmtpSettingsOf(options_);
        condition->RunningNtf = job.serial;
        notifications_.Start(std::move(job));
    }
}

ConditionEditorContext TMainForm::EditorContext() {
    ConditionEditorContext context;
    context.settings = &settings_;
    context.drives = driveList_->Drives();
    context.displayName = [this](const DriveRecord& drive) {
        return GetDisplayName(*volumes_, drive.Name, static_cast<int>(drive.kind));
    };
    context.format = numberFormat_;
    context.smtpServerSet = [this] { return !options_.SMTPSrv.empty(); };
    context.openSmtpSettings = [this] { OpenSmtpSettings(); };
    return context;
}

// A new condition, from the editor; armed, it is checked with the next refresh.
void TMainForm::AddCondition() {
    if (conditionEditorOpen_ || optionsOpen_) return;
    conditionEditorOpen_ = true;
    ConditionEditorContext context;
    context = EditorContext();
    TCondition condition;
    if (EditCondition(Handle(), condition, context)) {
        options_.Conditions.push_back(condition);
        LogLine("Condition added: " + ConditionCaption(condition, options_.ShowIn, numberFormat_));
    }
    conditionEditorOpen_ = false;
    RefreshMenuStates();
    PostMessageW(Handle(), UM_END_DRAG, 0, 0);
}

void TMainForm::OpenOptions(OptionsPage page) {
    if (optionsOpen_ || conditionEditorOpen_) return;
    optionsOpen_ = true;
    LogLine("dlgOptions");
    OptionsDialogContext context;
    context.options = &options_;
    context.settings = &settings_;
    context.drives = [this] { return driveList_->Drives(); };
    context.displayName = [this](const DriveRecord& drive) {
        return GetDisplayName(*volumes_, drive.Name, static_cast<int>(drive.kind));
    };
    context.addFolder = [this](const std::string& path) { AddFolder(path); };
    context.applied = [this](const ApplyEffects& effects) { OptionsApplied(effects); };
    context.setClickThrough = [this](bool on) { ShowClickThrough(on); };
    context.confirmationShown = [this](bool open) {
        if (square_) square_->SetBlinking(open);
    };
    context.unregisterHotKeys = [this] { UnregisterHotKeys(); };
    context.registerHotKeys = [this] {
        UnregisterHotKeys();
        RegisterHotKeys(false, true);
    };
    context.openSmtpSettings = [this] { OpenSmtpSettings(); };
    context.resetAllOptions = [this] { PostMessageW(Handle(), UM_RESTART, 0, 0); };
    context.conditionEditor = EditorContext();
    context.format = numberFormat_;
    ConditionList conditions = options_.Conditions;
    if (ShowOptionsDialog(Handle(), page, conditions, context)) {
        // The dialog's copies keep their identities: a notification that runs ends on its condition.
        options_.Conditions = std::move(conditions);
        SaveSettings();
        InvalidateRect(Handle(), nullptr, TRUE);
        if (Look() == 0) InvalidateRect(driveList_->List(), nullptr, TRUE);
    }
    optionsOpen_ = false;
    RefreshMenuStates();
    PostMessageW(Handle(), UM_END_DRAG, 0, 0);
}

void TMainForm::AddFolder(const std::string& path) {
    std::vector<std::string> folders = SplitLines(options_.FoldersList);
    folders.push_back(path);
    options_.FoldersList = JoinLinesTerminated(folders);
    driveList_->FillDisks();
    options_.FoldersList = FoldersListText(driveList_->Drives());
    settings_.WriteString(kSettingsKey, "FoldersList", options_.FoldersList);
    LogLine("Folder added: " + path);
}

void TMainForm::ShowClickThrough(bool on) {
    const bool stored = options_.ClickThrough;
    options_.ClickThrough = on;
    ApplyClickThrough();
    options_.ClickThrough = stored;
}

void TMainForm::OptionsApplied(const ApplyEffects& effects) {
    if (effects.stayOnTopChanged) {
        ApplyTopmost();
        if (square_) square_->SetTopmost(options_.StayOnTop);
    }
    // A new unit shows with the row texts redrawn at the end.
    if (effects.toolsChanged) {
        if (MenuItem* tools = form_->FindMenuItem("pmiTools")) tools_.Recreate(tools->submenu, options_.ToolsString);
    }
    if (effects.languageChanged) {
        settings_.WriteString(kSettingsKey, "CurrentLanguage", options_.CurrentLanguage);
        LoadLanguageFile(Widen(options_.CurrentLanguage));
        BuildTutorialPages(ExeDirectoryWithSlash(), options_.CurrentLanguage);
        driveList_->RebuildColumns();
    }
    LogLine("dlgOptions: Enabled disks - \r\n" + JoinLinesTerminated(effects.enabledDisks));
    LogLine("dlgOptions: Disabled disks - \r\n" + JoinLinesTerminated(effects.disabledDisks));
    if (effects.foldersRemoved) {
        std::vector<std::string> kept;
        for (const auto& folder : SplitLines(options_.FoldersList)) {
            const bool removed = std::any_of(effects.removedFolders.begin(), effects.removedFolders.end(),
                                             [&](const std::string& gone) { return EqualsIgnoreCase(gone, folder); });
            if (!removed) kept.push_back(folder);
        }
        options_.FoldersList = JoinLinesTerminated(kept);
    }
    if (effects.foldersRemoved || effects.monitoredChanged) driveList_->FillDisks();
    if (effects.trayChanged) {
        driveIcons_.Clear();
        CreateTrayIcons();
    }
    if (effects.looksChanged) {
        if (Look() == 1) sticker_.Enter(Handle());
        if (IsWindowVisible(Handle())) {
            RememberPosition();
            ShowWindow(Handle(), SW_HIDE);
            ShowMainWindow();
        }
    }
    if (effects.startupChanged) {
        if (effects.startupWanted) {
            CreateStartupShortcut(CatalogueText(kEntryTrayTitle));
        } else {
            DeleteStartupShortcut();
        }
    }
    options_.LoadAtStartup = StartupShortcutExists();
    UnregisterHotKeys();
    RegisterHotKeys(true, true);
    ApplyOpacity(options_.Transparency);
    if (effects.clickThroughChanged) ApplyClickThrough();
    driveList_->UpdateRowTexts();
    for (const auto& drive : driveList_->Drives()) UpdateDriveIcon(drive);
    InvalidateRect(Handle(), nullptr, TRUE);
    RefreshMenuStates();
}

void TMainForm::OpenSmtpSettings() {
    SmtpSettings smtp = SmtpSettingsOf(options_);
    if (!EditSmtpSettings(Handle(), smtp)) return;
    options_.SMTPSrv = smtp.server;
    options_.SMTPLogin = smtp.login;
    options_.SMTPPassword = smtp.storedPassword;
    options_.SMTPAuth = smtp.authenticate;
    options_.SMTPAllowUntrusted = smtp.allowUntrusted;
}

// Only a condition that still exists hears that its notification has ended.
void TMainForm::NotificationEnded(uint64_t serial) {
    notifications_.Finished(serial);
    for (auto& condition : options_.Conditions) {
        if (condition.RunningNtf == serial) condition.RunningNtf = 0;
    }
}

void TMainForm::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    switch (Look()) {
        case 1: {
            RECT client{};
            GetClientRect(Handle(), &client);
            sticker_.Paint(dc, client);
            break;
        }
        case 2:
            FillRect(dc, &ps.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            PostMessageW(Handle(), UM_PIES_PAINTED, 0, 0);
            break;
        default:
            FillRect(dc, &ps.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
    }
    EndPaint(Handle(), &ps);
}

std::optional<LRESULT> TMainForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            FormClose();
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            SaveSettings();
            driveList_->Stop();
            return 0;
        case WM_TIMER:
            if (wParam == kUpdateTimer && ticker_.Tick(options_.UpdateInterval))
                PostMessageW(Handle(), UM_REFRESH, 0, 0);
            if (wParam == kFadeTimer) FadeTimerTick();
            return 0;
        case WM_SETCURSOR:
            // Sent for every mouse move over the window and its list: the fade starts here.
            if (HIWORD(lParam) == WM_MOUSEMOVE && !dragging_ && StartFade(fade_, opacity_))
                SetTimer(Handle(), kFadeTimer, 10, nullptr);
            return std::nullopt;
        case WM_LBUTTONDOWN:
            if (Look() == 0) return std::nullopt;
            BeginDrag();
            return 0;
        case WM_MOUSEMOVE:
            if (dragging_) DragTo();
            return std::nullopt;
        case WM_LBUTTONUP:
            if (!dragging_) return std::nullopt;
            EndDrag();
            if (!draggedAway_ && Look() == 1) StickerClicked();
            return 0;
        case WM_CAPTURECHANGED:
            dragging_ = false;
            return std::nullopt;
        case WM_LBUTTONDBLCLK:
            if (Look() == 0) return std::nullopt;
            DriveDoubleClicked();
            return 0;
        case WM_ENTERSIZEMOVE: {
            POINT cursor{};
            GetCursorPos(&cursor);
            RECT rect{};
            GetWindowRect(Handle(), &rect);
            dragOffset_ = {cursor.x - rect.left, cursor.y - rect.top};
            return std::nullopt;
        }
        case WM_MOVING:
            SnapMovingWindow(*reinterpret_cast<RECT*>(lParam));
            return TRUE;
        case WM_MOVE:
        case WM_SIZE:
        case WM_SHOWWINDOW:
            if (square_) PostMessageW(Handle(), UM_PLACE_SQUARE, 0, 0);
            return std::nullopt;
        case UM_PLACE_SQUARE:
            if (square_) square_->Place();
            return 0;
        case UM_REFRESH: {
            std::vector<std::string> watched;
            for (const auto& condition : options_.Conditions) watched.push_back(condition.Disk);
            driveList_->Refresh(watched);
            if (!options_.Conditions.empty()) PostMessageW(Handle(), UM_CHECK_CONDITIONS, 0, 0);
            return 0;
        }
        case UM_CHECK_CONDITIONS:
            CheckConditionsNow();
            return 0;
        case UM_EXEC_NOTIFICATION:
            StartFiredNotifications();
            return 0;
        case UM_NOTIFICATION_DONE:
            NotificationEnded(static_cast<uint64_t>(wParam));
            return 0;
        case UM_WRITE_EVENT_LOG: {
            const std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(lParam));
            if (!text) return 0;
            // Line breaks shown as "\r\n", so that the entry stays one line of the trace.
            std::string shown = *text;
            for (size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n", at + 4))
                shown.replace(at, 2, "\\r\\n");
            LogLine((eventSource_.Write(*text) ? "Event log entry: " : "Event log entry not written: ") + shown);
            return 0;
        }
        case UM_REMOTE_MEASURED:
            if (lParam) driveList_->TakeRemoteResult(*reinterpret_cast<const RemoteResult*>(lParam));
            return 0;
        case UM_UPDATE_ROW: {
            const auto index = static_cast<size_t>(lParam);
            driveList_->UpdateRow(index);
            // A network figure that a condition watches: every condition is checked again.
            if (index < driveList_->Drives().size() &&
                AnyConditionOn(options_.Conditions, driveList_->Drives()[index].Name))
                PostMessageW(Handle(), UM_CHECK_CONDITIONS, 0, 0);
            return 0;
        }
        case WM_COMMAND:
            if (lParam == 0 && tools_.Owns(LOWORD(wParam))) {
                if (tools_.Start(LOWORD(wParam), Handle(), options_.ToolsString, currentDrive_) && options_.CloseVX)
                    PostMessageW(Handle(), UM_CLOSE_INSTANCE, 0, 0);
                return 0;
            }
            return std::nullopt;
        case WM_CONTEXTMENU:
            ShowPopupMenu(lParam);
            return 0;
        case WM_NOTIFY: {
            // The header's border drags reach the window through the list.
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            if (header && header->hwndFrom == ListView_GetHeader(driveList_->List()) &&
                (header->code == HDN_ENDTRACKW || header->code == HDN_ENDTRACKA ||
                 header->code == HDN_DIVIDERDBLCLICKW || header->code == HDN_DIVIDERDBLCLICKA)) {
                PostMessageW(Handle(), UM_COLUMNS_RESIZED, 0, 0);
            }
            return std::nullopt;
        }
        case WM_HOTKEY:
            if (wParam == kStayOnTopHotKey) Command("miStayOnTop");
            if (wParam == kHideToTrayHotKey) HideToTray();
            return 0;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                HideToTray();
                return 0;
            }
            return std::nullopt;
        case UM_TOGGLE_TRAY:
            HideToTray();
            return 0;
        case UM_TRAY_NOTIFY:
            if (driveIcons_.Owns(static_cast<UINT>(wParam)) && LOWORD(lParam) == WM_LBUTTONUP) {
                SwitchDriveIcon(static_cast<UINT>(wParam));
            } else if (LOWORD(lParam) == WM_LBUTTONUP) {
                HideToTray();
                if (IsWindowVisible(Handle())) SetForegroundWindow(Handle());
            } else if (LOWORD(lParam) == WM_RBUTTONUP) {
                ShowTrayMenu();
            }
            return 0;
        case UM_COLUMNS_RESIZED:
            driveList_->TakeColumnWidths();
            return 0;
        case UM_END_DRAG:
            EndDrag();
            return 0;
        case WM_DEVICECHANGE: {
            const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(lParam);
            if ((wParam == DBT_DEVICEARRIVAL || wParam == DBT_DEVICEREMOVECOMPLETE) && header &&
                header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
                driveList_->FillDisks();
            }
            return TRUE;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            Paint();
            return 0;
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            SetWindowPos(Handle(), nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case UM_INVALIDATE:
            InvalidateRect(Handle(), nullptr, TRUE);
            return 0;
        case UM_CLOSE_INSTANCE:
            FormClose();
            return 0;
        case UM_ACTIVATE_INSTANCE:
            ActivateInstance();
            return 0;
        case UM_RESTART:
            noSaveOnClose_ = true;
            restartRequested_ = true;
            FormClose();
            return 0;
        case UM_RECREATE_WINDOW:
            PostMessageW(Handle(), UM_RECREATE_NOW, 0, 0);
            return 0;
        case UM_RECREATE_NOW:
            RecreateHandle();
            return 0;
        case UM_FREE_RETIRED:
            retired_.reset();
            return 0;
        case UM_APPLY_TOPMOST:
            ApplyTopmost();
            return 0;
        case UM_DESTROY_NOW:
            // The form, and with it the window, goes once this message has returned.
            trayIcon_.reset();
            driveIcons_.Clear();
            square_.reset();
            UnregisterHotKeys();
            form_->onMessage = nullptr;
            retired_ = std::move(form_);
            PostQuitMessage(0);
            return 0;
        case UM_PIES_PAINTED:
            return 0;
        default:
            return std::nullopt;
    }
}

}  // namespace vx
