#pragma once
// The main window's decisions, apart from Win32: it owns the in-memory settings, routes the menu
// commands, switches looks, schedules the notifications of fired conditions, follows what the
// Options dialog applied and lets each dialog open once at a time. The window (a MainView)
// carries out what it decides.
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/once_at_a_time.h"
#include "disks/sizes.h"
#include "mainwindow/main_view.h"
#include "options/options_model.h"
#include "platform/registry.h"
#include "settings/options.h"

namespace vx {

// The hot keys' identities at RegisterShortcutKey.
inline constexpr int kStayOnTopHotKey = 0;
inline constexpr int kHideToTrayHotKey = 1;

class MainController {
public:
    MainController(Registry& settings, MainView& view) : settings_(settings), view_(view) {}
    MainController(const MainController&) = delete;
    MainController& operator=(const MainController&) = delete;

    Options& Settings() { return options_; }
    const Options& Settings() const { return options_; }
    Registry& Storage() { return settings_; }
    void SetNumberFormat(NumberFormat format) { format_ = std::move(format); }
    const NumberFormat& Format() const { return format_; }

    // The look of the moment: a stored ViewMode outside 0 to 2 shows the classic list.
    ViewMode Look() const;
    // The opacity in percent the window has when the cursor is away.
    int Opacity() const { return opacity_; }
    void ApplyOpacity(int percent);
    // The stored opacity, read as the window is created (before it exists).
    void TakeStoredOpacity(int percent) {
        opacity_ = percent;
        options_.Transparency = percent;
    }

    // A menu item by name ("miStayOnTop", "pmiColumnUsed", ...).
    void Command(const std::string& itemName);
    void HotKey(int id);
    // Hides the window to the tray, or shows it again.
    void ToggleTray();
    void ChangeViewMode(ViewMode mode);
    void ClickThroughCommand();
    void RefreshMenus();
    MenuStates CurrentMenuStates() const;

    // Registers both shortcuts. `report`: a shortcut another program holds is reported. It is
    // switched off, so that it is saved as none, unless `keepRejected` (the Options dialog's rule).
    void RegisterHotKeys(bool report, bool keepRejected = false);

    // The place and visibility of the moment, then every value to the settings key.
    void RememberPosition();
    void SaveSettings();
    // Saves (unless a restart or reset said not to) and lets the window go; once only.
    void Close();
    // The settings were reset: the program starts again without saving over them.
    void Restart();
    bool RestartRequested() const { return restartRequested_; }

    // Notifications: the check after a refresh queues each fired condition; the queue is then
    // started, each condition with one notification at most; a serial ends its condition's.
    void CheckConditions(const std::string& now);
    void StartFiredNotifications();
    void NotificationEnded(uint64_t serial);

    // Dialogs, each at most once at a time; the condition editor and Options exclude each other.
    void AddCondition();
    void OpenOptions(OptionsStart page);
    void OpenDriveInformation(const std::string& name, const std::optional<DriveRecord>& record);
    bool SettingsDialogOpen() const { return settingsDialogs_.Busy(); }
    // The results browser on a report (the main window's UM_SHOW_... messages); one at a time.
    void OpenResults(ScanKind kind);
    bool ResultsOpen() const { return resultsBrowser_.Busy(); }
    void OpenScanWizard(ScanKind kind);

    // What the Options dialog asks for while it is open.
    void OptionsApplied(const ApplyEffects& effects);
    void AddFolder(const std::string& path);
    // The click-through mode shown for a moment, apart from the stored setting.
    void ShowClickThrough(bool on);
    // The answer to the click-through question asked from Options: it is the setting from now on,
    // so a later Cancel of the dialog keeps it.
    void ClickThroughAnswered(bool accepted);

private:
    Registry& settings_;
    MainView& view_;
    Options options_;
    NumberFormat format_;
    int opacity_ = 100;
    bool closing_ = false;
    bool noSaveOnClose_ = false;
    bool restartRequested_ = false;
    OnceAtATime settingsDialogs_;  // the condition editor and the Options dialog
    OnceAtATime driveInfo_;
    OnceAtATime resultsBrowser_;
    OnceAtATime scanWizard_;
    // Fired conditions (by identity) and their texts, started once the check has ended.
    struct Fired {
        uint64_t identity = 0;
        std::string text;
        std::function<std::string()> addendum;
    };
    std::deque<Fired> fired_;
    uint64_t lastNotificationSerial_ = 0;
};

}  // namespace vx
