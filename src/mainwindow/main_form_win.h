#pragma once
// The main window: found by other processes by its class "TMainForm" and caption "Vantorix".
// Built with the forms toolkit as the form "MainForm". Its decisions and the in-memory settings
// are the controller's; the window turns messages into controller calls through one route table
// and carries out what the controller asks. Split by concern:
//   main_form_win.cpp           creation, showing, recreation, closing, the window's state
//   main_form_messages_win.cpp  the route table and the handlers of the window's life
//   main_form_commands_win.cpp  menus, hot keys, columns, the pop-up menu
//   main_form_tray_win.cpp      the tray icons and the tray menu
//   main_form_motion_win.cpp    dragging, snapping, fade, click-through, the looks' sizes
//   main_form_dialogs_win.cpp   the dialogs it opens
//   main_form_paint_win.cpp     painting
#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "disks/number_format_win.h"
#include "disks/update_cycle.h"
#include "mainwindow/control_square_win.h"
#include "mainwindow/drive_list_view_win.h"
#include "mainwindow/drive_tray_icons_win.h"
#include "mainwindow/free_trend_win.h"
#include "mainwindow/main_controller.h"
#include "mainwindow/main_messages.h"
#include "mainwindow/main_view.h"
#include "mainwindow/sticker_view_win.h"
#include "mainwindow/upper_windows_win.h"
#include "mainwindow/window_motion.h"
#include "notify/condition_editor_win.h"
#include "notify/event_log_win.h"
#include "notify/exec_ntf_win.h"
#include "options/options_dialog_win.h"
#include "options/tools_menu_win.h"
#include "platform/registry.h"
#include "settings/options.h"
#include "ui/form_win.h"
#include "ui/tray_icon_win.h"

namespace vx {

class TMainForm : private MainView {
public:
    // `writeLanguageFile`: "/INTL" was given, the reference language file is written at the first show.
    TMainForm(Registry& settings, bool writeLanguageFile, UpperWindows upperWindows = {});
    ~TMainForm() override;
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Creates the window and runs the creation steps; false when no window could be created.
    bool FormCreate();
    // Shows the window unless the settings say the program starts hidden.
    void ShowAtStart();
    HWND Handle() const { return form_ ? form_->Handle() : nullptr; }
    // Set by UM_RESTART: the caller starts a new VX.exe once this window is gone.
    bool RestartRequested() const { return controller_.RestartRequested(); }
    const Options& CurrentOptions() const { return controller_.Settings(); }
    // The menus' shortcuts (Alt+X and the like) for the message loop.
    bool TranslateShortcut(const MSG& message) { return form_ && form_->TranslateShortcut(message); }

private:
    // Messages of the window's own, after the numbers other processes know.
    static constexpr UINT UM_FREE_RETIRED = UM_DESTROY_NOW + 10;
    static constexpr UINT UM_TRAY_NOTIFY = UM_DESTROY_NOW + 11;
    static constexpr UINT UM_PLACE_SQUARE = UM_DESTROY_NOW + 12;
    static constexpr UINT UM_NOTIFICATION_DONE = UM_DESTROY_NOW + 13;
    static constexpr UINT kMainTrayIcon = 1;
    static constexpr UINT_PTR kUpdateTimer = 1;
    static constexpr UINT_PTR kFadeTimer = 2;

    // One entry of the route table: a message number and the member that handles it; an empty
    // result lets the toolkit's default handling go on.
    using Handler = std::optional<LRESULT> (TMainForm::*)(WPARAM, LPARAM);
    struct Route {
        UINT message;
        Handler handler;
    };
    static const Route kRoutes[];

    // main_form_win.cpp
    std::unique_ptr<Form> CreateForm();
    void FormShow();
    void WriteReferenceLanguageFile();
    void ActivateInstance();
    void RecreateHandle();
    void ApplyWindowTopmost();
    Options& Settings() { return controller_.Settings(); }
    const Options& Settings() const { return controller_.Settings(); }
    ViewMode Look() const { return controller_.Look(); }

    // main_form_messages_win.cpp
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnClose(WPARAM, LPARAM);
    std::optional<LRESULT> OnQueryEndSession(WPARAM, LPARAM);
    std::optional<LRESULT> OnEndSession(WPARAM, LPARAM);
    std::optional<LRESULT> OnTimer(WPARAM, LPARAM);
    std::optional<LRESULT> OnRefresh(WPARAM, LPARAM);
    std::optional<LRESULT> OnCheckConditions(WPARAM, LPARAM);
    std::optional<LRESULT> OnExecNotification(WPARAM, LPARAM);
    std::optional<LRESULT> OnNotificationDone(WPARAM, LPARAM);
    std::optional<LRESULT> OnWriteEventLog(WPARAM, LPARAM);
    std::optional<LRESULT> OnRemoteMeasured(WPARAM, LPARAM);
    std::optional<LRESULT> OnUpdateRow(WPARAM, LPARAM);
    std::optional<LRESULT> OnDeviceChange(WPARAM, LPARAM);
    std::optional<LRESULT> OnFillDisksNow(WPARAM, LPARAM);
    std::optional<LRESULT> OnDestroy(WPARAM, LPARAM);
    std::optional<LRESULT> OnDpiChanged(WPARAM, LPARAM);
    std::optional<LRESULT> OnCloseInstance(WPARAM, LPARAM);
    std::optional<LRESULT> OnActivateInstance(WPARAM, LPARAM);
    std::optional<LRESULT> OnRestart(WPARAM, LPARAM);
    std::optional<LRESULT> OnRecreateWindow(WPARAM, LPARAM);
    std::optional<LRESULT> OnRecreateNow(WPARAM, LPARAM);
    std::optional<LRESULT> OnFreeRetired(WPARAM, LPARAM);
    std::optional<LRESULT> OnApplyTopmost(WPARAM, LPARAM);
    std::optional<LRESULT> OnDestroyNow(WPARAM, LPARAM);
    std::optional<LRESULT> OnIgnored(WPARAM, LPARAM);
    std::optional<LRESULT> OnShowTip(WPARAM, LPARAM);
    std::optional<LRESULT> OnFreeSplash(WPARAM, LPARAM);
    // The splash window goes; the window takes its own topmost state and, once, the tip of the day.
    void FreeSplash();
    // main_form_results_win.cpp
    std::optional<LRESULT> OnShowSearchResults(WPARAM, LPARAM);
    std::optional<LRESULT> OnShowChangesResults(WPARAM, LPARAM);
    std::optional<LRESULT> OnShowDuplicatesResults(WPARAM, LPARAM);
    void RefreshLatestResultsItems();

    // main_form_commands_win.cpp
    std::optional<LRESULT> OnCommand(WPARAM, LPARAM);
    std::optional<LRESULT> OnContextMenu(WPARAM, LPARAM);
    std::optional<LRESULT> OnNotify(WPARAM, LPARAM);
    std::optional<LRESULT> OnHotKey(WPARAM, LPARAM);
    std::optional<LRESULT> OnSysCommand(WPARAM, LPARAM);
    std::optional<LRESULT> OnToggleTray(WPARAM, LPARAM);
    std::optional<LRESULT> OnColumnsResized(WPARAM, LPARAM);
    std::optional<LRESULT> ListNotify(const std::string& control, NMHDR* header);
    void RefreshColumnChecks();
    int MenuBarWidth() const;
    void HeaderClicked(int subItem);
    void DriveDoubleClicked();
    std::optional<size_t> DriveUnderCursor() const;
    std::wstring TutorialPath() const;
    // At the cursor, or for the keyboard (-1) at the list's corner.
    void ShowPopupMenu(LPARAM position);

    // main_form_tray_win.cpp
    std::optional<LRESULT> OnTrayNotify(WPARAM, LPARAM);
    void ShowMainTrayIcon();
    void CreateTrayIcons();
    void UpdateDriveIcon(const DriveRecord& drive);
    void SwitchDriveIcon(UINT id);
    void ShowTrayMenu();

    // main_form_motion_win.cpp
    std::optional<LRESULT> OnSetCursor(WPARAM, LPARAM);
    std::optional<LRESULT> OnLButtonDown(WPARAM, LPARAM);
    std::optional<LRESULT> OnMouseMove(WPARAM, LPARAM);
    std::optional<LRESULT> OnLButtonUp(WPARAM, LPARAM);
    std::optional<LRESULT> OnCaptureChanged(WPARAM, LPARAM);
    std::optional<LRESULT> OnLButtonDblClk(WPARAM, LPARAM);
    std::optional<LRESULT> OnEnterSizeMove(WPARAM, LPARAM);
    std::optional<LRESULT> OnMoving(WPARAM, LPARAM);
    std::optional<LRESULT> OnMoveOrSize(WPARAM, LPARAM);
    std::optional<LRESULT> OnPlaceSquare(WPARAM, LPARAM);
    std::optional<LRESULT> OnEndDrag(WPARAM, LPARAM);
    void FadeTimerTick();
    int ClickThroughMargin() const;
    void SnapMovingWindow(RECT& proposed);
    RECT SnappedToWorkArea(const RECT& proposed) const;
    // The sticker's and the pies' window sizes (the classic list sizes the window itself).
    void FitLook(bool columnsRebuilt);
    // Sticker and pies: the left button drags the window; a click without a move is a click.
    void BeginDrag();
    void DragTo();
    void StickerClicked();

    // main_form_dialogs_win.cpp
    ConditionEditorContext EditorContext();
    void OpenSmtpSettings(HWND opener);

    // main_form_paint_win.cpp
    std::optional<LRESULT> OnEraseBackground(WPARAM, LPARAM);
    std::optional<LRESULT> OnPaint(WPARAM, LPARAM);
    std::optional<LRESULT> OnInvalidate(WPARAM, LPARAM);

    // MainView: the window (main_form_win.cpp, main_form_motion_win.cpp, main_form_paint_win.cpp).
    bool IsShown() const override;
    std::optional<WindowPosition> ShownPosition() const override;
    bool AcceptsInput() const override;
    void ShowMainWindow() override;
    void HideMainWindow() override;
    void BringDialogForward() override;
    void BringToFrontNotTopmost() override;
    void ApplyTopmost() override;
    void SetOpacity(int percent) override;
    void ApplyClickThrough() override;
    void RecreateWindow() override;
    void EnterSticker() override;
    void RecolourControlSquare() override;
    void Redraw() override;
    void RedrawList() override;
    void Destroy() override;
    void EndDrag() override;
    // The drives (main_form_win.cpp).
    const std::vector<DriveRecord>& Drives() const override;
    void FillDisks() override;
    void UpdateRows() override;
    // Menus, tray, hot keys (main_form_commands_win.cpp, main_form_tray_win.cpp).
    void ChangeColumns(const std::function<void()>& change) override;
    void RefreshMenus(const MenuStates& states) override;
    void RebuildToolsMenu() override;
    void RecreateTrayIcons() override;
    bool RegisterShortcutKey(int id, ShortCut shortCut) override;
    void UnregisterHotKeys() override;
    void ReportHotKeyTaken(ShortCut shortCut) override;
    // Language, start-up, notifications (main_form_win.cpp, main_form_messages_win.cpp).
    void LoadLanguage() override;
    void SetStartupShortcut(bool wanted) override;
    bool StartupShortcutExists() override;
    void PostStartNotifications() override;
    void StartNotification(const NotificationRequest& request) override;
    std::optional<int64_t> SecondsUntilFull(const std::string& disk) override;
    // "about 3 days left", or empty.
    std::string TimeUntilFullText(const std::string& disk);
    std::function<std::string()> WhatGrewJob(const std::string& disk) override;
    // Dialogs (main_form_dialogs_win.cpp).
    bool EditNewCondition(TCondition& condition) override;
    bool ShowOptions(OptionsStart page, ConditionList& conditions) override;
    void ShowDriveInfo(const std::string& name, const std::optional<DriveRecord>& record) override;
    void ShowScanWizard(ScanKind kind) override;
    bool AskClickThrough() override;
    void OpenHelp() override;
    void OpenTutorial() override;
    void ShowTips() override;
    void ShowAbout() override;
    void ShowResults(ScanKind kind) override;
    void PostToWindow(uint32_t message) override;

    MainController controller_;
    bool writeLanguageFile_;
    UpperWindows upperWindows_;
    std::shared_ptr<Volumes> volumes_;
    std::unique_ptr<DriveListView> driveList_;
    UpdateTicker ticker_;
    std::unique_ptr<Form> form_;
    std::unique_ptr<Form> retired_;  // the form a recreation replaced, freed once its message returned
    bool firstShowDone_ = false;
    // A language of the other reading direction was chosen in Options: the window is made again,
    // mirrored or not, once the dialog has closed.
    bool mirroringChanged_ = false;
    SplashTicker splashTicker_;
    bool tipAfterSplashPosted_ = false;
    // A rebuild of the drive list is queued (UM_FILL_DISKS_NOW): one rebuild takes in every
    // device change until it runs.
    bool fillDisksPosted_ = false;
    std::string currentDrive_;  // the drive under the cursor when the pop-up menu opened
    ToolsMenu tools_;
    std::unique_ptr<TrayIcon> trayIcon_;
    DriveTrayIcons driveIcons_;
    std::unique_ptr<FreeTrendKeeper> trend_;  // from FormCreate on
    NumberFormat numberFormat_ = UserNumberFormat();
    Fade fade_;
    std::unique_ptr<ControlSquare> square_;  // only while click-through is on
    POINT dragOffset_{};                     // the cursor's place in the window when a move began
    StickerView sticker_;
    bool dragging_ = false;
    bool draggedAway_ = false;  // the cursor moved while the button was down
    POINT pressedAt_{};
    EventSource eventSource_;
    NotificationThreads notifications_;
};

}  // namespace vx
