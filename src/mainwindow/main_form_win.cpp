#include "mainwindow/main_form_win.h"

#include "core/log.h"
#include "core/utf.h"
#include "intl/application_components.h"
#include "intl/catalogue.h"
#include "intl/catalogue_entries.h"
#include "intl/language_lists_win.h"
#include "intl/language_win.h"
#include "intl/language_writer.h"
#include "mainwindow/drive_info_win.h"
#include "mainwindow/main_menus.h"
#include "mainwindow/main_messages.h"
#include "mainwindow/opacity.h"
#include "mainwindow/window_placement_win.h"
#include "notify/condition_editor_win.h"
#include "notify/smtp_settings_win.h"
#include "options/click_through_confirm_win.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/registry_win.h"
#include "platform/win/startup_shortcut_win.h"
#include "platform/win/volumes_win.h"
#include "scan/results_browser_win.h"
#include "scan/scan_wizard_form_win.h"

namespace vx {

namespace {

constexpr char kAppPathsKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VX.exe";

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
    for (auto& label : TrendTextControls()) design.controls.push_back(std::move(label));
    return design;
}

// The update timer's period, from the test switch of disks/update_cycle.h; read once, only here.
UINT UpdateTimerPeriod() {
    static const UINT period = [] {
        wchar_t text[16] = {};
        const DWORD length = GetEnvironmentVariableW(Widen(kTestTimeScaleSwitch).c_str(), text, 16);
        return static_cast<UINT>(TickPeriodMs(length > 0 && length < 16 ? Narrow(text) : std::string()));
    }();
    return period;
}

}  // namespace

TMainForm::TMainForm(Registry& settings, bool writeLanguageFile, UpperWindows upperWindows)
    : controller_(settings, *this),
      writeLanguageFile_(writeLanguageFile),
      upperWindows_(std::move(upperWindows)),
      volumes_(std::make_shared<WinVolumes>()),
      driveList_(std::make_unique<DriveListView>(controller_.Settings(), volumes_)),
      sticker_(controller_.Settings(), *driveList_),
      notifications_(UM_NOTIFICATION_DONE, UM_WRITE_EVENT_LOG) {
    controller_.SetNumberFormat(numberFormat_);
}

TMainForm::~TMainForm() = default;

std::unique_ptr<Form> TMainForm::CreateForm() {
    const ViewMode look = Look();
    auto form = Form::Create(MainFormSpec(ReadInteger(controller_.Storage(), kSettingsKey, "StayOnTop") == 1,
                                          look != ViewMode::Classic));
    if (!form) return nullptr;
    form->onMessage = [this](UINT message, WPARAM wParam, LPARAM lParam) {
        return HandleMessage(message, wParam, lParam);
    };
    form->onCommand = [this](const std::string& name) { controller_.Command(name); };
    form->onNotify = [this](const std::string& control, NMHDR* header) {
        return ListNotify(control, header);
    };
    // The list, menus and title bar follow by themselves; the sticker and the square are painted here.
    form->onThemeChanged = [this] {
        RecolourControlSquare();
        Redraw();
    };
    driveList_->Attach(form->Handle(), form->ControlHandle("lvDisks"));
    notifications_.SetWindow(form->Handle());
    if (look != ViewMode::Classic) {
        // The list keeps its columns and rows for the other looks, out of sight.
        ::ShowWindow(form->ControlHandle("lvDisks"), SW_HIDE);
        driveList_->fitWindow = [this](bool columnsRebuilt) { FitLook(columnsRebuilt); };
    } else {
        driveList_->fitWindow = nullptr;
    }
    // Measured with the sticker font whenever the sticker is entered, from whichever look.
    if (look == ViewMode::Sticker) sticker_.Enter(form->Handle());
    if (MenuItem* tools = form->FindMenuItem("pmiTools"))
        tools_.Recreate(tools->submenu, Settings().ToolsString);
    SetTimer(form->Handle(), kUpdateTimer, UpdateTimerPeriod(), nullptr);
    SetWindowPos(form->Handle(), nullptr, Settings().Left, Settings().Top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A layered window stays invisible until it has its attributes; the pies start opaque.
    SetLayeredWindowAttributes(
        form->Handle(), 0, look == ViewMode::Pies ? 255 : OpacityToAlpha(controller_.Opacity()), LWA_ALPHA);
    // A rebuild queued to the old window goes with it: it is queued again to this one.
    if (fillDisksPosted_) fillDisksPosted_ = PostMessageW(form->Handle(), UM_FILL_DISKS_NOW, 0, 0) != FALSE;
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

    Registry& settings = controller_.Storage();
    try {
        LoadContext context;
        context.screenWidth = GetSystemMetrics(SM_CXSCREEN);
        context.defaultTools = [] { return ToolsMenu::DefaultTools(); };
        LoadOptions(settings, Settings(), context);
    } catch (...) {
        ApplyDefaults(Settings(), GetSystemMetrics(SM_CXSCREEN));
    }

    // First start: the user chooses the look; the start is then remembered.
    if (ReadInteger(settings, kSettingsKey, "OnceStarted") < 0) {
        if (upperWindows_.askStickerView && upperWindows_.askStickerView(nullptr)) {
            Settings().ViewMode = static_cast<int32_t>(ViewMode::Sticker);
            Settings().BarTextColor = GetSysColor(COLOR_WINDOWTEXT);
        }
        settings.WriteInteger(kSettingsKey, "OnceStarted", 1);
    }

    Settings().LoadAtStartup = vx::StartupShortcutExists();

    if (!eventSource_.Register())
        MessageBoxW(nullptr, L"Unable to register event source.", L"Vantorix", MB_ICONERROR | MB_OK);

    controller_.TakeStoredOpacity(ReadTransparency(settings));
    // The form is translated as soon as it exists.
    form_ = CreateForm();
    if (!form_) {
        LogLine("/FormCreate");
        return false;
    }
    PublishTrendTextsOf(form_.get());
    trend_ = std::make_unique<FreeTrendKeeper>();
    trend_->Load();
    driveList_->FillDisks();
    if (upperWindows_.splash) upperWindows_.splash->SetMainWindow(Handle());
    if (!upperWindows_.splash && !Settings().StayOnTop) {
        SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    controller_.RegisterHotKeys(true);
    PostMessageW(Handle(), UM_INVALIDATE, 0, 0);
    if (Look() != ViewMode::Pies) controller_.ApplyOpacity(controller_.Opacity());
    CreateTrayIcons();
    LogLine("/FormCreate");
    return true;
}

void TMainForm::ShowAtStart() {
    if (Settings().Visible) ShowMainWindow();
}

void TMainForm::ShowMainWindow() {
    FormShow();
    ::ShowWindow(Handle(), SW_SHOW);
    UpdateWindow(Handle());
    // Once the window shows: the hide item's caption is that of a shown window.
    controller_.RefreshMenus();
}

void TMainForm::FormShow() {
    LogLine("FormShow");
    driveList_->SetMenuBarWidth(MenuBarWidth());
    driveList_->RebuildColumns();
    RECT rect{};
    GetWindowRect(Handle(), &rect);
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    int left = Settings().Left;
    int top = Settings().Top;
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
        // With a splash window the tip follows when the splash goes.
        if (!upperWindows_.splash) PostMessageW(Handle(), UM_SHOW_TIP, 0, 0);
    }
    PostMessageW(Handle(), UM_INVALIDATE, 0, 0);
    if (writeLanguageFile_) {
        writeLanguageFile_ = false;
        WriteReferenceLanguageFile();
    }
    if (Settings().ClickThrough) ApplyClickThrough();
    PostMessageW(Handle(), UM_APPLY_TOPMOST, 0, 0);
    LogLine("/FormShow");
}

// The translator's aid: the texts of every window as the reference language file.
void TMainForm::WriteReferenceLanguageFile() {
    const std::wstring path = DataFolder() + L"\\vx_en.int";
    // Every window is written, so the other windows exist, hidden, while the file is made; they
    // are created in the order of the file's sections, which is the order of creation.
    const std::vector<ReferenceForm> ownForms = {
        {"dlgAdvanced", [](HWND owner) { return CreateSmtpSettingsForm(owner); }},
        {"dlgCondition", [](HWND owner) { return CreateConditionEditorForm(owner); }},
        {"dlgOptions", [](HWND owner) { return CreateOptionsForm(owner); }},
        {"dlgResults", [](HWND owner) { return CreateResultsBrowserForm(owner); }},
        {"dlgSearch", [](HWND owner) { return CreateScanWizardForm(owner); }},
        {"dlgTemp", [](HWND owner) { return CreateTempMasksForm(owner); }},
        {"dlgInfo", [](HWND owner) { return CreateDriveInfoForm(owner); }},
        {"frmClickThruConfirm", [](HWND owner) { return CreateClickThroughConfirmForm(owner); }},
    };
    std::vector<std::shared_ptr<void>> windows;
    for (const std::string& section : ReferenceSectionOrder()) {
        const auto find = [&](const std::vector<ReferenceForm>& forms) -> const ReferenceForm* {
            for (const ReferenceForm& form : forms)
                if (form.section == section) return &form;
            return nullptr;
        };
        const ReferenceForm* form = find(ownForms);
        if (!form) form = find(upperWindows_.referenceForms);
        if (form) windows.push_back(form->make(Handle()));
    }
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

bool TMainForm::IsShown() const {
    return Handle() && IsWindowVisible(Handle());
}

std::optional<WindowPosition> TMainForm::ShownPosition() const {
    RECT rect{};
    if (Handle() && IsWindowVisible(Handle()) && !IsIconic(Handle()) && GetWindowRect(Handle(), &rect))
        return WindowPosition{rect.left, rect.top};
    return std::nullopt;
}

bool TMainForm::AcceptsInput() const {
    return IsWindowEnabled(Handle()) != FALSE;
}

void TMainForm::HideMainWindow() {
    ::ShowWindow(Handle(), SW_HIDE);
}

void TMainForm::BringDialogForward() {
    HWND dialog = GetLastActivePopup(Handle());
    if (dialog && dialog != Handle()) SetForegroundWindow(dialog);
}

void TMainForm::SetOpacity(int percent) {
    SetLayeredWindowAttributes(Handle(), 0, OpacityToAlpha(percent), LWA_ALPHA);
}

void TMainForm::ApplyWindowTopmost() {
    SetWindowPos(Handle(), Settings().StayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TMainForm::ApplyTopmost() {
    ApplyWindowTopmost();
    if (square_) square_->SetTopmost(Settings().StayOnTop);
}

// Topmost for a moment: in front of every window, without staying there.
void TMainForm::BringToFrontNotTopmost() {
    SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetWindowPos(Handle(), HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void TMainForm::ActivateInstance() {
    if (IsWindowVisible(Handle()) && !IsIconic(Handle())) return;
    if (IsIconic(Handle())) ::ShowWindow(Handle(), SW_RESTORE);
    if (!IsWindowVisible(Handle())) ShowMainWindow();
    if (!Settings().StayOnTop) BringToFrontNotTopmost();
}

void TMainForm::RecreateWindow() {
    RecreateHandle();
}

void TMainForm::RecreateHandle() {
    const bool wasVisible = IsWindowVisible(Handle()) != FALSE;
    controller_.RememberPosition();
    ::ShowWindow(Handle(), SW_HIDE);
    auto fresh = CreateForm();
    if (!fresh) {
        if (wasVisible) ::ShowWindow(Handle(), SW_SHOW);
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
    controller_.RegisterHotKeys(false);
    driveList_->FillDisks();
    CreateTrayIcons();
    PostMessageW(Handle(), UM_FREE_RETIRED, 0, 0);
    if (Look() != ViewMode::Pies) controller_.ApplyOpacity(controller_.Opacity());
    if (wasVisible) ShowMainWindow();
}

void TMainForm::EnterSticker() {
    sticker_.Enter(Handle());
}

void TMainForm::RecolourControlSquare() {
    if (square_) square_->SetColour(sticker_.Background());
}

void TMainForm::Destroy() {
    driveList_->Stop();
    if (trend_) trend_->Save();
    // Destroyed once the message that asked for the close has returned.
    PostMessageW(Handle(), UM_DESTROY_NOW, 0, 0);
}

const std::vector<DriveRecord>& TMainForm::Drives() const {
    return driveList_->Drives();
}

void TMainForm::FillDisks() {
    driveList_->FillDisks();
}

void TMainForm::UpdateRows() {
    driveList_->UpdateRowTexts();
    for (const auto& drive : driveList_->Drives()) UpdateDriveIcon(drive);
}

void TMainForm::LoadLanguage() {
    LoadLanguageFile(Widen(Settings().CurrentLanguage));
    PublishTrendTextsOf(form_.get());
    BuildTutorialPages(ExeDirectoryWithSlash(), Settings().CurrentLanguage);
    driveList_->RebuildColumns();
    const bool mirrored = (GetWindowLongPtrW(Handle(), GWL_EXSTYLE) & WS_EX_LAYOUTRTL) != 0;
    mirroringChanged_ = mirrored != RightToLeftLayout();
}

void TMainForm::SetStartupShortcut(bool wanted) {
    if (wanted) {
        CreateStartupShortcut(CatalogueText(kEntryTrayTitle));
    } else {
        DeleteStartupShortcut();
    }
}

bool TMainForm::StartupShortcutExists() {
    return vx::StartupShortcutExists();
}

}  // namespace vx
