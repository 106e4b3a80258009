#pragma once
// The main window: owner of the in-memory settings; found by other processes by its class
// "TMainForm" and caption "Vantorix". Built with the forms toolkit as the form "MainForm".
#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <optional>

#include "disks/number_format_win.h"
#include "disks/update_cycle.h"
#include "mainwindow/control_square_win.h"
#include "mainwindow/drive_list_view_win.h"
#include "mainwindow/drive_tray_icons_win.h"
#include "mainwindow/sticker_view_win.h"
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

class TMainForm {
public:
    // `writeLanguageFile`: "/INTL" was given, the reference language file is written at the first show.
    TMainForm(Registry& settings, bool writeLanguageFile);
    ~TMainForm();
    TMainForm(const TMainForm&) = delete;
    TMainForm& operator=(const TMainForm&) = delete;

    // Creates the window and runs the creation steps; false when no window could be created.
    bool FormCreate();
    // Shows the window unless the settings say the program starts hidden.
    void ShowAtStart();
    HWND Handle() const { return form_ ? form_->Handle() : nullptr; }
    // Set by UM_RESTART: the caller starts a new VX.exe once this window is gone.
    bool RestartRequested() const { return restartRequested_; }
    const Options& CurrentOptions() const { return options_; }
    // The menus' shortcuts (Alt+X and the like) for the message loop.
    bool TranslateShortcut(const MSG& message) { return form_ && form_->TranslateShortcut(message); }

private:
    std::unique_ptr<Form> CreateForm();
    std::optional<LRESULT> HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void ShowMainWindow();
    void FormShow();
    void FormClose();
    void SaveSettings();
    void RememberPosition();
    void ApplyOpacity(int percent);
    void Paint();
    void ActivateInstance();
    void BringToFrontNotTopmost();
    void RecreateHandle();
    void ApplyTopmost();
    void WriteReferenceLanguageFile();
    void Command(const std::string& name);
    // Column changes keep the window on its monitor and the menus' check marks right.
    void ChangeColumns(const std::function<void()>& change);
    void RefreshColumnChecks();
    void RefreshMenuStates();
    std::wstring TutorialPath() const;
    void OpenHelp();
    void HideToTray();
    void ShowMainTrayIcon();
    void CreateTrayIcons();
    void UpdateDriveIcon(const DriveRecord& drive);
    void SwitchDriveIcon(UINT id);
    void ShowTrayMenu();
    // `report`: a shortcut another program holds is reported to the user. It is switched off, so
    // that it is saved as none, unless `keepRejected` (the Options dialog's rule).
    void RegisterHotKeys(bool report, bool keepRejected = false);
    void UnregisterHotKeys();
    void FadeTimerTick();
    void ClickThroughCommand();
    void ApplyClickThrough();
    int ClickThroughMargin() const;
    void SnapMovingWindow(RECT& proposed);
    RECT SnappedToWorkArea(const RECT& proposed) const;
    int MenuBarWidth() const;
    void HeaderClicked(int subItem);
    void DriveDoubleClicked();
    void OpenDriveInformation(const std::string& name, const DriveRecord* record);
    std::optional<size_t> DriveUnderCursor() const;
    // The look of the moment: 1 sticker, 2 pies, anything else the classic list.
    int Look() const { return options_.ViewMode == 1 || options_.ViewMode == 2 ? options_.ViewMode : 0; }
    void ChangeViewMode(int mode);
    // The sticker's and the pies' window sizes (the classic list sizes the window itself).
    void FitLook(bool columnsRebuilt);
    // Sticker and pies: the left button drags the window; a click without a move is a click.
    void BeginDrag();
    void DragTo();
    void EndDrag();
    void StickerClicked();
    // Notifications: the check after a refresh, the start of each fired one, and its end.
    void CheckConditionsNow();
    void StartFiredNotifications();
    void NotificationEnded(uint64_t serial);
    void AddCondition();
    ConditionEditorContext EditorContext();
    void OpenOptions(OptionsPage page);
    // The main window follows what Apply stored, step by step in the dialog's order.
    void OptionsApplied(const ApplyEffects& effects);
    void AddFolder(const std::string& path);
    // The click-through mode of the moment, apart from the stored setting.
    void ShowClickThrough(bool on);
    void OpenSmtpSettings();
    // At the cursor, or for the keyboard (-1) at the list's corner.
    void ShowPopupMenu(LPARAM position);

    Registry& settings_;
    bool writeLanguageFile_;
    Options options_;
    std::shared_ptr<Volumes> volumes_;
    std::unique_ptr<DriveListView> driveList_;
    UpdateTicker ticker_;
    std::unique_ptr<Form> form_;
    std::unique_ptr<Form> retired_;  // the form a recreation replaced, freed once its message returned
    bool noSaveOnClose_ = false;
    bool restartRequested_ = false;
    bool closing_ = false;
    bool firstShowDone_ = false;
    bool driveInfoOpen_ = false;
    bool conditionEditorOpen_ = false;
    bool optionsOpen_ = false;
    int opacity_ = 100;
    std::string currentDrive_;  // the drive under the cursor when the pop-up menu opened
    ToolsMenu tools_;
    std::unique_ptr<TrayIcon> trayIcon_;
    DriveTrayIcons driveIcons_;
    NumberFormat numberFormat_ = UserNumberFormat();
    Fade fade_;
    std::unique_ptr<ControlSquare> square_;  // only while click-through is on
    POINT dragOffset_{};  // the cursor's place in the window when a move began
    StickerView sticker_;
    bool dragging_ = false;
    bool draggedAway_ = false;  // the cursor moved while the button was down
    POINT pressedAt_{};
    EventSource eventSource_;
    NotificationThreads notifications_;
    // Fired conditions (by identity) and their texts, started once the check has ended.
    std::deque<std::pair<uint64_t, std::string>> fired_;
    uint64_t lastNotificationSerial_ = 0;
};

}  // namespace vx
