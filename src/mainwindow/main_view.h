#pragma once
// What the main window's controller asks of the window itself. The Win32 window carries these
// out; the controller's tests record them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/shortcut.h"
#include "disks/drive_record.h"
#include "scan/found.h"
#include "settings/condition.h"

namespace vx {

// The page the Options dialog opens on.
enum class OptionsStart { General, Notifications };

// The menus' states of the moment, for the main menu and the pop-up menu alike (and so for the
// tray's copies of the pop-up menu's items).
struct MenuStates {
    bool stayOnTop = false;
    ShortCut stayOnTopShortCut = kNoShortCut;
    int hideToTrayEntry = 0;  // the catalogue entry of the hide/show item's caption
    ShortCut hideToTrayShortCut = kNoShortCut;
    int transparencyTag = 0;  // the checked transparency item
    bool clickThrough = false;
    bool editConditionsEnabled = false;  // Notifications > Edit...: there is a condition to edit
    bool classicChecked = false;
    bool stickerChecked = false;
};

// One fired condition to carry out on a thread of its own.
struct NotificationRequest {
    int way = 0;
    std::string text;
    std::string param;
    uint64_t serial = 0;  // the condition's RunningNtf while it runs
    // Run on the notification's own thread before it is carried out: a line that joins the end
    // of the text when it is not empty (what grew on a disk short of space).
    std::function<std::string()> addendum;
};

// Where the window stands while it is shown and not minimised.
struct WindowPosition {
    int left = 0;
    int top = 0;
};

class MainView {
public:
    virtual ~MainView() = default;

    // The window.
    virtual bool IsShown() const = 0;
    // The window's place while it is shown and not minimised; none otherwise.
    virtual std::optional<WindowPosition> ShownPosition() const = 0;
    // False while a modal dialog of the program waits: the window cannot be hidden then.
    virtual bool AcceptsInput() const = 0;
    // Shown as at start (settings of the look, the tip, the menus).
    virtual void ShowMainWindow() = 0;
    virtual void HideMainWindow() = 0;
    // The modal dialog that keeps the window from hiding comes to the front.
    virtual void BringDialogForward() = 0;
    // In front of every window without staying there.
    virtual void BringToFrontNotTopmost() = 0;
    // The window (and the control square) to the topmost state the settings hold.
    virtual void ApplyTopmost() = 0;
    virtual void SetOpacity(int percent) = 0;
    // Click-through as the settings hold it: styles, the control square, the place.
    virtual void ApplyClickThrough() = 0;
    // Made again with the styles of the look the settings hold.
    virtual void RecreateWindow() = 0;
    // The sticker's measurements in the sticker font.
    virtual void EnterSticker() = 0;
    // The control square of click-through mode, when there is one, repaints in the sticker colour
    // the settings hold.
    virtual void RecolourControlSquare() = 0;
    virtual void Redraw() = 0;
    // The classic list's rows drawn again too (the other looks keep the list out of sight).
    virtual void RedrawList() = 0;
    // The list stops, the window goes once the message that asked for it has returned.
    virtual void Destroy() = 0;
    virtual void EndDrag() = 0;

    // The drives.
    virtual const std::vector<DriveRecord>& Drives() const = 0;
    virtual void FillDisks() = 0;
    // The rows' texts and the tray icons' pictures, after a change of the settings.
    virtual void UpdateRows() = 0;
    // A change of the shown columns; the window keeps its monitor edge.
    virtual void ChangeColumns(const std::function<void()>& change) = 0;

    // Menus, tray, hot keys.
    virtual void RefreshMenus(const MenuStates& states) = 0;
    virtual void RebuildToolsMenu() = 0;
    virtual void RecreateTrayIcons() = 0;
    virtual bool RegisterShortcutKey(int id, ShortCut shortCut) = 0;
    virtual void UnregisterHotKeys() = 0;
    virtual void ReportHotKeyTaken(ShortCut shortCut) = 0;

    // Language and start-up.
    virtual void LoadLanguage() = 0;
    virtual void SetStartupShortcut(bool wanted) = 0;
    virtual bool StartupShortcutExists() = 0;

    // Notifications: the start is posted, so that it runs after the check that fired them.
    virtual void PostStartNotifications() = 0;
    // How long until the disk is full at its present pace; none while its free space does not
    // clearly fall.
    virtual std::optional<int64_t> SecondsUntilFull(const std::string& disk) = 0;
    // The line naming the folders of the disk that grew most since its stored image, for the
    // notification's thread to make; none when the disk has no image.
    virtual std::function<std::string()> WhatGrewJob(const std::string& disk) = 0;
    virtual void StartNotification(const NotificationRequest& request) = 0;

    // Dialogs; each returns once the dialog has closed.
    virtual bool EditNewCondition(TCondition& condition) = 0;
    // The dialog edits a copy of the conditions; true when it ended with OK.
    virtual bool ShowOptions(OptionsStart page, ConditionList& conditions) = 0;
    virtual void ShowDriveInfo(const std::string& name, const std::optional<DriveRecord>& record) = 0;
    // The scan wizard on a kind of scan.
    virtual void ShowScanWizard(ScanKind kind) = 0;
    // Asked before click-through goes on; the answer is the mode.
    virtual bool AskClickThrough() = 0;
    virtual void OpenHelp() = 0;
    virtual void OpenTutorial() = 0;
    // The tips window and the about box; each returns once it has closed.
    virtual void ShowTips() = 0;
    virtual void ShowAbout() = 0;
    // The results browser on a report; returns once it has closed.
    virtual void ShowResults(ScanKind kind) = 0;
    // A message posted to the window itself, handled once the present one has returned.
    virtual void PostToWindow(uint32_t message) = 0;
};

}  // namespace vx
