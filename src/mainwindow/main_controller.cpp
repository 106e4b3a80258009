#include "mainwindow/main_controller.h"

#include "disks/free_history.h"

#include <algorithm>

#include "core/log.h"
#include "core/text.h"
#include "intl/catalogue_entries.h"
#include "mainwindow/column_model.h"
#include "mainwindow/latest_results.h"
#include "mainwindow/main_menus.h"
#include "notify/condition.h"
#include "notify/evaluation.h"

namespace vx {

ViewMode MainController::Look() const {
    switch (options_.ViewMode) {
        case static_cast<int32_t>(ViewMode::Sticker):
            return ViewMode::Sticker;
        case static_cast<int32_t>(ViewMode::Pies):
            return ViewMode::Pies;
        default:
            return ViewMode::Classic;
    }
}

void MainController::ApplyOpacity(int percent) {
    opacity_ = percent;
    options_.Transparency = percent;
    view_.SetOpacity(percent);
}

void MainController::Command(const std::string& itemName) {
    const std::string command = CommandOf(itemName);
    if (command == "Exit") {
        Close();
    } else if (command == "StayOnTop") {
        options_.StayOnTop = !options_.StayOnTop;
        view_.ApplyTopmost();
        RefreshMenus();
    } else if (command == "ClickThrough") {
        ClickThroughCommand();
    } else if (command == "HideToTray") {
        ToggleTray();
    } else if (command.rfind("Transparency", 0) == 0 && command.size() == 13) {
        ApplyOpacity(OpacityOfTransparencyTag(command[12] - '0'));
        RefreshMenus();
    } else if (command == "Help") {
        view_.OpenHelp();
    } else if (command == "ShowTutorial") {
        view_.OpenTutorial();
    } else if (command == "ShowTips") {
        view_.ShowTips();
    } else if (command == "About") {
        view_.ShowAbout();
    } else if (command == "NTFAdd") {
        AddCondition();
    } else if (command == "NTFEdit") {
        OpenOptions(OptionsStart::Notifications);
    } else if (command == "Options") {
        OpenOptions(OptionsStart::General);
    } else if (command == "ReportChanges") {
        OpenScanWizard(ScanKind::Changes);
    } else if (command == "ReportDuplicates") {
        OpenScanWizard(ScanKind::Duplicates);
    } else if (command == "ReportFreeSpace") {
        OpenScanWizard(ScanKind::FreeSpace);
    } else if (command == "ViewClassic") {
        ChangeViewMode(ViewMode::Classic);
    } else if (command == "ViewSticker") {
        ChangeViewMode(ViewMode::Sticker);
    } else if (const LatestResultsItem* latest = LatestResultsItemOf(command)) {
        // Posted, so that the menu has closed before the browser shows.
        if (!resultsBrowser_.Busy()) view_.PostToWindow(latest->message);
    }
    for (const auto& column : ColumnCommands()) {
        if (command == column.command) {
            view_.ChangeColumns([this, id = column.id] {
                bool* shown = ColumnShownSetting(options_, id);
                *shown = !*shown;
            });
        }
    }
}

void MainController::HotKey(int id) {
    if (id == kStayOnTopHotKey) Command("miStayOnTop");
    if (id == kHideToTrayHotKey) ToggleTray();
}

// A modal dialog of ours is brought forward instead of hiding: the window cannot go while it
// waits for it.
void MainController::ToggleTray() {
    if (view_.IsShown()) {
        if (!view_.AcceptsInput()) {
            view_.BringDialogForward();
            return;
        }
        RememberPosition();
        view_.HideMainWindow();
    } else {
        view_.ShowMainWindow();
        if (!options_.StayOnTop) view_.BringToFrontNotTopmost();
    }
    RefreshMenus();
}

// The settings are saved first, so that the new look is the stored one; the window is made
// again with the look's styles, then shown as at start.
void MainController::ChangeViewMode(ViewMode mode) {
    if (mode == Look()) {
        RefreshMenus();
        return;
    }
    options_.ViewMode = static_cast<int32_t>(mode);
    SaveSettings();
    LogLine("View mode " + std::to_string(options_.ViewMode));
    view_.RecreateWindow();
    RefreshMenus();
}

// On: asked first (the mode is on while the question shows); the answer is the mode. Off needs
// no question.
void MainController::ClickThroughCommand() {
    if (!options_.ClickThrough) {
        options_.ClickThrough = true;
        view_.ApplyClickThrough();
        options_.ClickThrough = view_.AskClickThrough();
    } else {
        options_.ClickThrough = false;
    }
    view_.ApplyClickThrough();
    RefreshMenus();
}

MenuStates MainController::CurrentMenuStates() const {
    MenuStates states;
    states.stayOnTop = options_.StayOnTop;
    states.stayOnTopShortCut = options_.StayOnTopShortCut;
    states.hideToTrayEntry = view_.IsShown() ? kEntryHideToTray : kEntryShowFromTray;
    states.hideToTrayShortCut = options_.HideToTrayShortCut;
    states.transparencyTag = TransparencyTagOf(opacity_);
    states.clickThrough = options_.ClickThrough;
    states.editConditionsEnabled = !options_.Conditions.empty();
    states.classicChecked = options_.ViewMode == static_cast<int32_t>(ViewMode::Classic);
    states.stickerChecked = options_.ViewMode == static_cast<int32_t>(ViewMode::Sticker);
    return states;
}

void MainController::RefreshMenus() {
    view_.RefreshMenus(CurrentMenuStates());
}

void MainController::RegisterHotKeys(bool report, bool keepRejected) {
    const struct {
        int id;
        ShortCut* shortCut;
    } keys[] = {{kStayOnTopHotKey, &options_.StayOnTopShortCut},
                {kHideToTrayHotKey, &options_.HideToTrayShortCut}};
    for (const auto& key : keys) {
        if (*key.shortCut == kNoShortCut) continue;
        if (view_.RegisterShortcutKey(key.id, *key.shortCut)) continue;
        if (report) view_.ReportHotKeyTaken(*key.shortCut);
        if (!keepRejected) *key.shortCut = kNoShortCut;
    }
}

void MainController::RememberPosition() {
    if (const auto position = view_.ShownPosition()) {
        options_.Left = position->left;
        options_.Top = position->top;
    }
}

void MainController::SaveSettings() {
    RememberPosition();
    options_.Visible = view_.IsShown();
    SaveOptions(settings_, options_);
}

void MainController::Close() {
    if (closing_) return;
    closing_ = true;
    if (!noSaveOnClose_) SaveSettings();
    view_.Destroy();
}

void MainController::Restart() {
    noSaveOnClose_ = true;
    restartRequested_ = true;
    Close();
}

void MainController::CheckConditions(const std::string& now) {
    const auto secondsUntilFull = [this](const std::string& disk) { return view_.SecondsUntilFull(disk); };
    vx::CheckConditions(
        options_.Conditions, view_.Drives(),
        [&](size_t index, int64_t value) {
            const TCondition& condition = options_.Conditions[index];
            Fired fired{
                condition.Identity, NotificationText(condition, value, now, options_.ShowIn, format_), {}};
            // A free-space condition tells when the disk fills at its present pace; one that fires for
            // too little free space also tells, from the notification's thread, where the space went.
            if (condition.CndParam == 0) {
                if (const auto seconds = view_.SecondsUntilFull(condition.Disk))
                    fired.text += "\r\n" + TimeLeftText(FullEstimate{*seconds, 0}, CurrentTrendTexts());
                if (condition.CndRelation == 0) fired.addendum = view_.WhatGrewJob(condition.Disk);
            }
            fired_.push_back(std::move(fired));
            view_.PostStartNotifications();
        },
        secondsUntilFull);
}

// One thread per firing; a firing while the condition's previous notification runs is dropped,
// and so is one whose condition was deleted meanwhile.
void MainController::StartFiredNotifications() {
    while (!fired_.empty()) {
        auto [identity, text, addendum] = std::move(fired_.front());
        fired_.pop_front();
        const auto condition = std::find_if(options_.Conditions.begin(), options_.Conditions.end(),
                                            [&](const TCondition& c) { return c.Identity == identity; });
        if (condition == options_.Conditions.end() || condition->RunningNtf != 0) continue;
        LogLine("Notification: " + text);
        if (condition->NtfWay == kWayMessageBox && !options_.StayOnTop) view_.BringToFrontNotTopmost();
        NotificationRequest request;
        request.way = condition->NtfWay;
        request.text = std::move(text);
        request.param = condition->NtfParam;
        request.serial = ++lastNotificationSerial_;
        request.addendum = std::move(addendum);
        condition->RunningNtf = request.serial;
        view_.StartNotification(request);
    }
}

// Only a condition that still exists hears that its notification has ended.
void MainController::NotificationEnded(uint64_t serial) {
    for (auto& condition : options_.Conditions) {
        if (condition.RunningNtf == serial) condition.RunningNtf = 0;
    }
}

// A new condition, from the editor; armed, it is checked with the next refresh.
void MainController::AddCondition() {
    const bool ran = settingsDialogs_.Run([this] {
        TCondition condition;
        if (view_.EditNewCondition(condition)) {
            options_.Conditions.push_back(condition);
            LogLine("Condition added: " + ConditionCaption(condition, options_.ShowIn, format_));
        }
    });
    if (!ran) return;
    RefreshMenus();
    view_.EndDrag();
}

void MainController::OpenOptions(OptionsStart page) {
    const bool ran = settingsDialogs_.Run([this, page] {
        LogLine("dlgOptions");
        ConditionList conditions = options_.Conditions;
        if (view_.ShowOptions(page, conditions)) {
            // The dialog's copies keep their identities: a notification that runs ends on its condition.
            options_.Conditions = std::move(conditions);
            SaveSettings();
            view_.Redraw();
            view_.RedrawList();
        }
    });
    if (!ran) return;
    RefreshMenus();
    view_.EndDrag();
}

// A request while the browser is open is passed over.
void MainController::OpenResults(ScanKind kind) {
    if (resultsBrowser_.Run([&] { view_.ShowResults(kind); })) view_.EndDrag();
}

// The record is a copy: a device change during the dialog rebuilds the list.
void MainController::OpenDriveInformation(const std::string& name, const std::optional<DriveRecord>& record) {
    driveInfo_.Run([&] {
        LogLine("Drive information: " + name + (record ? "" : " (no record)"));
        view_.ShowDriveInfo(name, record);
    });
}

// One wizard at a time, whatever its kind: there is one scan at a time.
void MainController::OpenScanWizard(ScanKind kind) {
    scanWizard_.Run([&] { view_.ShowScanWizard(kind); });
}

// The main window follows what Apply stored, step by step in the dialog's order.
void MainController::OptionsApplied(const ApplyEffects& effects) {
    if (effects.stayOnTopChanged) view_.ApplyTopmost();
    // The unit is part of the value columns' captions: they are made again. The row texts in the
    // new unit follow at the end.
    if (effects.showInChanged) view_.ChangeColumns([] {});
    if (effects.toolsChanged) view_.RebuildToolsMenu();
    if (effects.languageChanged) {
        settings_.WriteString(kSettingsKey, "CurrentLanguage", options_.CurrentLanguage);
        view_.LoadLanguage();
    }
    LogLine("dlgOptions: Enabled disks - \r\n" + JoinLinesTerminated(effects.enabledDisks));
    LogLine("dlgOptions: Disabled disks - \r\n" + JoinLinesTerminated(effects.disabledDisks));
    if (effects.foldersRemoved) {
        std::vector<std::string> kept;
        for (const auto& folder : SplitLines(options_.FoldersList)) {
            const bool removed =
                std::any_of(effects.removedFolders.begin(), effects.removedFolders.end(),
                            [&](const std::string& gone) { return EqualsIgnoreCase(gone, folder); });
            if (!removed) kept.push_back(folder);
        }
        options_.FoldersList = JoinLinesSeparated(kept);
    }
    if (effects.foldersRemoved || effects.monitoredChanged) view_.FillDisks();
    if (effects.trayChanged) view_.RecreateTrayIcons();
    if (effects.looksChanged) {
        if (effects.stickerColorChanged) view_.RecolourControlSquare();
        if (Look() == ViewMode::Sticker) view_.EnterSticker();
        if (view_.IsShown()) {
            RememberPosition();
            view_.HideMainWindow();
            view_.ShowMainWindow();
        }
    }
    if (effects.startupChanged) view_.SetStartupShortcut(effects.startupWanted);
    options_.LoadAtStartup = view_.StartupShortcutExists();
    view_.UnregisterHotKeys();
    RegisterHotKeys(true, true);
    ApplyOpacity(options_.Transparency);
    if (effects.clickThroughChanged) view_.ApplyClickThrough();
    view_.UpdateRows();
    view_.Redraw();
    RefreshMenus();
}

// The folder joins the list, which then says how the setting is written.
void MainController::AddFolder(const std::string& path) {
    std::vector<std::string> folders = SplitLines(options_.FoldersList);
    folders.push_back(path);
    options_.FoldersList = JoinLinesSeparated(folders);
    view_.FillDisks();
    options_.FoldersList = FoldersListText(view_.Drives());
    settings_.WriteString(kSettingsKey, "FoldersList", options_.FoldersList);
}

void MainController::ShowClickThrough(bool on) {
    const bool stored = options_.ClickThrough;
    options_.ClickThrough = on;
    view_.ApplyClickThrough();
    options_.ClickThrough = stored;
}

void MainController::ClickThroughAnswered(bool accepted) {
    options_.ClickThrough = accepted;
    view_.ApplyClickThrough();
    RefreshMenus();
}

}  // namespace vx
