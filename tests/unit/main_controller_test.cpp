/*
 * Tests of MainController, driven through RecordingView, a MainView that writes every request down
 * as a line of text and answers queries from public fields, and through MemoryRegistry, which
 * stands where the settings are read and stored. Most tests set fields on the view or the
 * controller's Options, call one controller method, and then compare the whole list of recorded
 * calls, so the text of each call is part of what is checked. The view's std::function hooks run
 * inside dialog and window calls, which lets a test make a second request while a dialog is open
 * or read the settings and the registry at the moment a call happens. Notification tests go
 * through a fixed order: CheckConditions marks firings and posts a start request, and
 * StartFiredNotifications, which the test calls in place of the posted message, starts them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "intl/catalogue_entries.h"
#include "mainwindow/main_controller.h"
#include "platform/memory/memory_registry.h"
#include "platform/registry.h"

namespace vx {
namespace {

// The window as the controller sees it: every request is written down, queries answer from fields.
class RecordingView : public MainView {
public:
    // Each request in order; calls that take an argument append it (hot-key identity, opacity
    // percent, notification serial, dialog page, scan kind, posted message number), so expected
    // lists must spell these out exactly.
    std::vector<std::string> calls;
    // Starts shown and accepting input; ShowMainWindow and HideMainWindow flip this, so later
    // queries within the same call see the change.
    bool shown = true;
    bool acceptsInput = true;
    // Answered by ShownPosition only while shown; the tray test expects the controller to store
    // this Left of 40 when the window hides.
    WindowPosition position{40, 50};
    std::vector<DriveRecord> drives;
    std::set<int> takenHotKeys;  // identities another program holds
    // What AskClickThrough returns, read after its hook has run.
    bool confirmAnswer = true;
    // Written by SetStartupShortcut and read back by StartupShortcutExists, so the view reports
    // whatever the controller last asked for.
    bool startupShortcut = false;
    // Runs inside EditNewCondition; the default answers false, as a dialog closed with Cancel
    // would.
    std::function<bool(TCondition&)> editor = [](TCondition&) { return false; };
    // Runs inside ShowOptions with the list the dialog works on; the default answers Cancel.
    std::function<bool(OptionsStart, ConditionList&)> options = [](OptionsStart, ConditionList&) {
        return false;
    };
    // These hooks run inside the matching view call, after it is recorded; tests replace them to
    // nest requests or to read state at that moment.
    std::function<void()> driveInfo = [] {};
    std::function<void()> results = [] {};
    std::function<void()> scanWizard = [] {};
    std::function<void()> recreated = [] {};
    std::function<void()> languageLoaded = [] {};
    std::function<void()> asked = [] {};
    std::function<void()> clickThroughApplied = [] {};
    // Every request handed to StartNotification, in order and never cleared by the view, so
    // serials accumulate across a test.
    std::vector<NotificationRequest> started;
    // Seconds until a disk is full, keyed by name; a disk absent here has no trend and answers
    // nullopt.
    std::map<std::string, int64_t> timeLeft;
    // Disks for which WhatGrewJob hands back a job; any other disk gets an empty std::function.
    std::set<std::string> imagedDisks;
    // Shortcuts the controller reported as taken; these do not go into calls.
    std::vector<ShortCut> reported;
    // A copy of the states from the latest RefreshMenus; tests reset it to {} to tell whether
    // menus were refreshed at all.
    MenuStates lastMenus;

    bool IsShown() const override { return shown; }
    // Hidden windows have no position, so the controller cannot store one for them.
    std::optional<WindowPosition> ShownPosition() const override {
        return shown ? std::optional<WindowPosition>(position) : std::nullopt;
    }
    // False stands for a dialog that waits for an answer; the tray command then only brings that
    // dialog forward.
    bool AcceptsInput() const override { return acceptsInput; }
    void ShowMainWindow() override {
        shown = true;
        calls.push_back("ShowMainWindow");
    }
    void HideMainWindow() override {
        shown = false;
        calls.push_back("HideMainWindow");
    }
    void BringDialogForward() override { calls.push_back("BringDialogForward"); }
    void BringToFrontNotTopmost() override { calls.push_back("BringToFrontNotTopmost"); }
    void ApplyTopmost() override { calls.push_back("ApplyTopmost"); }
    void SetOpacity(int percent) override { calls.push_back("SetOpacity " + std::to_string(percent)); }
    // The hook runs after the call is recorded, so a test can read options.ClickThrough at each
    // application.
    void ApplyClickThrough() override {
        calls.push_back("ApplyClickThrough");
        clickThroughApplied();
    }
    // The hook lets a test read the registry at the moment the window is made again, to check the
    // look was stored first.
    void RecreateWindow() override {
        calls.push_back("RecreateWindow");
        recreated();
    }
    void EnterSticker() override { calls.push_back("EnterSticker"); }
    void RecolourControlSquare() override { calls.push_back("RecolourControlSquare"); }
    void Redraw() override { calls.push_back("Redraw"); }
    void RedrawList() override { calls.push_back("RedrawList"); }
    void Destroy() override { calls.push_back("Destroy"); }
    void EndDrag() override { calls.push_back("EndDrag"); }
    const std::vector<DriveRecord>& Drives() const override { return drives; }
    void FillDisks() override { calls.push_back("FillDisks"); }
    void UpdateRows() override { calls.push_back("UpdateRows"); }
    // The change runs at once, between the record of the call and its return, so whatever it
    // changes happens inside the column change.
    void ChangeColumns(const std::function<void()>& change) override {
        calls.push_back("ChangeColumns");
        change();
    }
    void RefreshMenus(const MenuStates& states) override {
        lastMenus = states;
        calls.push_back("RefreshMenus");
    }
    void RebuildToolsMenu() override { calls.push_back("RebuildToolsMenu"); }
    void RecreateTrayIcons() override { calls.push_back("RecreateTrayIcons"); }
    // Refuses exactly the identities in takenHotKeys, as if another program held them; each
    // attempt is recorded with its identity.
    bool RegisterShortcutKey(int id, ShortCut) override {
        calls.push_back("RegisterShortcutKey " + std::to_string(id));
        return takenHotKeys.count(id) == 0;
    }
    void UnregisterHotKeys() override { calls.push_back("UnregisterHotKeys"); }
    void ReportHotKeyTaken(ShortCut shortCut) override { reported.push_back(shortCut); }
    void LoadLanguage() override {
        calls.push_back("LoadLanguage");
        languageLoaded();
    }
    void SetStartupShortcut(bool wanted) override {
        startupShortcut = wanted;
        calls.push_back(std::string("SetStartupShortcut ") + (wanted ? "on" : "off"));
    }
    bool StartupShortcutExists() override { return startupShortcut; }
    // Only recorded: nothing is started here, the test calls StartFiredNotifications itself as the
    // posted message would.
    void PostStartNotifications() override { calls.push_back("PostStartNotifications"); }
    std::optional<int64_t> SecondsUntilFull(const std::string& disk) override {
        const auto it = timeLeft.find(disk);
        if (it == timeLeft.end()) return std::nullopt;
        return it->second;
    }
    // The job's text names its disk, so a test can tell which condition's disk the addendum came
    // from.
    std::function<std::string()> WhatGrewJob(const std::string& disk) override {
        if (!imagedDisks.count(disk)) return nullptr;
        return [disk] { return "grew on " + disk; };
    }
    void StartNotification(const NotificationRequest& request) override {
        started.push_back(request);
        calls.push_back("StartNotification " + std::to_string(request.serial));
    }
    bool EditNewCondition(TCondition& condition) override {
        calls.push_back("EditNewCondition");
        return editor(condition);
    }
    // Any page other than General is recorded as Notifications.
    bool ShowOptions(OptionsStart page, ConditionList& conditions) override {
        calls.push_back(page == OptionsStart::General ? "ShowOptions General" : "ShowOptions Notifications");
        return options(page, conditions);
    }
    void ShowDriveInfo(const std::string& name, const std::optional<DriveRecord>&) override {
        calls.push_back("ShowDriveInfo " + name);
        driveInfo();
    }
    // Records the question, runs the hook while the question is open, and then answers with
    // confirmAnswer.
    bool AskClickThrough() override {
        calls.push_back("AskClickThrough");
        asked();
        return confirmAnswer;
    }
    // The scan kind is recorded as its integer value, so "ShowScanWizard 0" is the first kind.
    void ShowScanWizard(ScanKind kind) override {
        calls.push_back("ShowScanWizard " + std::to_string(static_cast<int>(kind)));
        scanWizard();
    }
    void OpenHelp() override { calls.push_back("OpenHelp"); }
    void OpenTutorial() override { calls.push_back("OpenTutorial"); }
    void ShowTips() override { calls.push_back("ShowTips"); }
    void ShowAbout() override { calls.push_back("ShowAbout"); }
    void ShowResults(ScanKind kind) override {
        calls.push_back("ShowResults " + std::to_string(static_cast<int>(kind)));
        results();
    }
    // Posted messages are recorded by number, which CommandsByMenuItemName and the results test
    // compare as they stand.
    void PostToWindow(uint32_t message) override { calls.push_back("Post " + std::to_string(message)); }
};

using Calls = std::vector<std::string>;

// Each test gets a new registry, view and controller, so settings and serials never carry over
// from another test.
struct ControllerTest : ::testing::Test {
    MemoryRegistry registry;
    RecordingView view;
    // Declared after registry and view, so both exist before the controller is built with
    // references to them.
    MainController controller{registry, view};
    // A reference to the controller's own settings: writes here are what the controller reads, and
    // its changes show here without a reload.
    Options& options = controller.Settings();

    // Calls of one kind only, in their order.
    Calls CallsStartingWith(const std::string& prefix) const {
        Calls kept;
        for (const auto& call : view.calls) {
            if (call.rfind(prefix, 0) == 0) kept.push_back(call);
        }
        return kept;
    }
};

// Notifications ------------------------------------------------------------------------------

DriveRecord DriveWithFree(const std::string& name, int64_t freeBytes) {
    // A 1000-byte drive with Free and Available both set to freeBytes and the rest used, e.g. 100
    // free gives Used 900.
    DriveRecord drive;
    drive.Name = name;
    drive.Capacity = 1000;
    drive.Free = freeBytes;
    drive.Available = freeBytes;
    drive.Used = 1000 - freeBytes;
    return drive;
}

// Free space below 500 bytes; the drives above have 100 free, so it holds.
TCondition LowSpaceOn(const std::string& disk, int16_t way = kWaySound) {
    TCondition condition;
    condition.Disk = disk;
    condition.CndParam = 0;
    condition.CndRelation = 0;
    condition.Threshold = 500;
    condition.NtfWay = way;
    // A parameter that names the disk, so a started request shows which condition it came from.
    condition.NtfParam = "param of " + disk;
    return condition;
}

// Two drives with 100 bytes free and one holding low-space condition for each, C: first.
struct NotificationTest : ControllerTest {
    NotificationTest() {
        view.drives = {DriveWithFree("C:", 100), DriveWithFree("D:", 100)};
        options.Conditions = {LowSpaceOn("C:"), LowSpaceOn("D:")};
    }
    // A condition that keeps holding fires at every second check; this is one firing of each.
    void FireAll() {
        // A fresh holding condition fires at the first check; after a firing the next check only
        // arms it, and the check after that fires again.
        controller.CheckConditions("now");
        // The second check runs only when the first one left the front condition armed, so each
        // call lands on exactly one firing whichever phase the conditions were in.
        if (options.Conditions.empty() || options.Conditions.front().Armed) controller.CheckConditions("now");
    }
    // Serials of every notification started so far, in start order.
    std::vector<uint64_t> StartedSerials() const {
        std::vector<uint64_t> serials;
        for (const auto& request : view.started) serials.push_back(request.serial);
        return serials;
    }
};

TEST_F(NotificationTest, AFreeSpaceConditionTellsTheTimeLeftAndALowSpaceOneWhatGrew) {
    // 3 days and 100 seconds read as "about 3 days left": the extra seconds do not add a day to
    // the text.
    view.timeLeft["C:"] = 3 * 86400 + 100;
    view.timeLeft["D:"] = 5 * 86400;
    view.imagedDisks = {"C:", "D:"};
    // The first condition asks for a message box, so its order in the started list is also the
    // order of the conditions.
    options.Conditions = {LowSpaceOn("C:", kWayMessageBox), LowSpaceOn("D:"), LowSpaceOn("C:"), LowSpaceOn("D:")};
    options.Conditions[1].CndRelation = 1;  // more free space than the threshold: nothing grew too much
    options.Conditions[1].Threshold = 50;
    options.Conditions[2].CndParam = 1;  // used space: no time until full
    options.Conditions[2].CndRelation = 1;
    options.Conditions[2].Threshold = 50;
    options.Conditions[3].Disk = "E:";  // no trend, no image
    // E: exists as a drive with 100 free, so its condition holds, but E: has no time left and no
    // image.
    view.drives.push_back(DriveWithFree("E:", 100));
    // Every condition here holds at this first check: 100 free is below 500, D:'s 100 is above 50,
    // and C:'s 900 used is above 50.
    controller.CheckConditions("now");
    controller.StartFiredNotifications();
    // All four fired conditions start, one request each, in the order of the list.
    ASSERT_EQ(view.started.size(), 4u);
    // True when text finishes with end; a shorter text never matches.
    const auto endsWith = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    // The time left is the last line of the low-space condition's text.
    EXPECT_TRUE(endsWith(view.started[0].text, "\r\nabout 3 days left")) << view.started[0].text;
    ASSERT_TRUE(view.started[0].addendum);
    EXPECT_EQ(view.started[0].addendum(), "grew on C:");
    EXPECT_TRUE(endsWith(view.started[1].text, "\r\nabout 5 days left"));
    // D: has an image, yet a condition on more free space than a threshold gets no report of what
    // grew.
    EXPECT_FALSE(view.started[1].addendum);
    EXPECT_EQ(view.started[2].text.find("left"), std::string::npos);
    EXPECT_FALSE(view.started[2].addendum);
    // With no trend there is no second line at all, so no line break appears in the text.
    EXPECT_EQ(view.started[3].text.find("\r\n"), std::string::npos);
    EXPECT_FALSE(view.started[3].addendum);
}

TEST_F(NotificationTest, AConditionFiringWhileItsNotificationRunsIsDroppedAndTheSerialEndsTheRightOne) {
    FireAll();
    // Each firing posts its own start request, here one for C: and one for D:.
    EXPECT_EQ(CallsStartingWith("PostStartNotifications").size(), 2u);
    // Serials are handed out at start, from 1 upward in the order of the conditions.
    controller.StartFiredNotifications();
    // The two conditions run side by side, each with its own serial.
    ASSERT_EQ(StartedSerials(), (std::vector<uint64_t>{1, 2}));
    EXPECT_EQ(view.started[0].param, "param of C:");
    EXPECT_EQ(view.started[1].param, "param of D:");
    // The time string given to CheckConditions appears in the notification's text.
    EXPECT_NE(view.started[0].text.find("now"), std::string::npos);
    // RunningNtf holds the serial of the condition's running notification; 0 means none runs.
    EXPECT_EQ(options.Conditions[0].RunningNtf, 1u);
    EXPECT_EQ(options.Conditions[1].RunningNtf, 2u);

    // Both fire again while both run: dropped.
    FireAll();
    controller.StartFiredNotifications();
    EXPECT_EQ(StartedSerials(), (std::vector<uint64_t>{1, 2}));

    // D:'s notification ends; the next firing starts D: only, with a new serial.
    controller.NotificationEnded(2);
    EXPECT_EQ(options.Conditions[0].RunningNtf, 1u);
    EXPECT_EQ(options.Conditions[1].RunningNtf, 0u);
    FireAll();
    controller.StartFiredNotifications();
    // Serials keep counting after one ends: D:'s new one is 3, not 2 again.
    ASSERT_EQ(StartedSerials(), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(view.started[2].param, "param of D:");

    // A serial nobody runs changes nothing; C:'s own ends C:'s.
    controller.NotificationEnded(2);
    // Serial 2 no longer belongs to any condition, so D:'s running 3 stays.
    EXPECT_EQ(options.Conditions[1].RunningNtf, 3u);
    controller.NotificationEnded(1);
    EXPECT_EQ(options.Conditions[0].RunningNtf, 0u);
    EXPECT_EQ(options.Conditions[1].RunningNtf, 3u);
}

TEST_F(NotificationTest, TheQueueStartsOnlyConditionsThatStillExistAndThatRunNothing) {
    // Fired twice before the queue is started: the second firing finds the first running.
    controller.CheckConditions("now");
    // Three checks give two firings for each condition: the first and the third, with the second
    // only arming.
    controller.CheckConditions("now");
    controller.CheckConditions("now");
    controller.StartFiredNotifications();
    // Each condition starts once; the second queued firing finds the serial of the first already
    // in RunningNtf and is dropped.
    EXPECT_EQ(StartedSerials(), (std::vector<uint64_t>{1, 2}));

    // Fired, then deleted (the Options dialog) before the queue starts: nothing starts.
    for (auto& condition : options.Conditions) condition.RunningNtf = 0;
    // The last firing was at the third check, so this check arms and the next one fires.
    controller.CheckConditions("now");
    controller.CheckConditions("now");
    // C: is removed while its firing waits in the queue; only D:'s queued firing still has a
    // condition to start.
    options.Conditions.erase(options.Conditions.begin());
    controller.StartFiredNotifications();
    ASSERT_EQ(StartedSerials(), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(view.started[2].param, "param of D:");
}

TEST_F(NotificationTest, AMessageBoxBringsTheWindowForwardUnlessItStaysOnTop) {
    struct Case {
        int16_t way;
        bool stayOnTop;
        bool broughtForward;
    };
    const Case cases[] = {
        {kWayMessageBox, false, true},
        {kWayMessageBox, true, false},
        {kWaySound, false, false},
        {kWayEmail, false, false},
    };
    for (const auto& c : cases) {
        // Only the calls are cleared: started keeps growing across cases, which is why the
        // expected serial is its size.
        view.calls.clear();
        options.StayOnTop = c.stayOnTop;
        // A new condition each case, so it fires at the first check and starts with the next
        // serial.
        options.Conditions = {LowSpaceOn("C:", c.way)};
        controller.CheckConditions("now");
        controller.StartFiredNotifications();
        // Read after StartFiredNotifications, when started already holds this case's request;
        // serials run from 1, so the size equals the newest serial.
        const Calls expected =
            c.broughtForward
                ? Calls{"PostStartNotifications", "BringToFrontNotTopmost",
                        "StartNotification " + std::to_string(view.started.size())}
                : Calls{"PostStartNotifications", "StartNotification " + std::to_string(view.started.size())};
        EXPECT_EQ(view.calls, expected) << "way " << c.way << " stay on top " << c.stayOnTop;
        EXPECT_EQ(view.started.back().way, c.way);
    }
}

// The Apply sequence ---------------------------------------------------------------------------

TEST_F(ControllerTest, OptionsAppliedAsksTheWindowStepByStepInTheDialogsOrder) {
    struct Case {
        const char* what;
        std::function<void(ApplyEffects&)> effects;
        bool shown;
        int32_t viewMode;
        Calls expected;
    };
    // Whatever changed, the apply ends with this: hot keys dropped and asked for again (identities
    // 0 and 1), the opacity set, rows updated, a redraw and the menus refreshed.
    const Calls tail = {"UnregisterHotKeys",
                        "RegisterShortcutKey 0",
                        "RegisterShortcutKey 1",
                        "SetOpacity 70",
                        "UpdateRows",
                        "Redraw",
                        "RefreshMenus"};
    // The steps a case expects, followed by the common tail.
    const auto with = [&](Calls head) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    // ApplyClickThrough goes after the first four tail steps, i.e. right after SetOpacity and
    // before UpdateRows: with an empty head that is index 0 + 4.
    const auto withClickThrough = [&](Calls head) {
        Calls all = with(std::move(head));
        all.insert(all.begin() + 4 + (all.size() - tail.size()), "ApplyClickThrough");
        return all;
    };
    const Case cases[] = {
        {"nothing changed", [](ApplyEffects&) {}, true, 0, with({})},
        {"stay on top", [](ApplyEffects& e) { e.stayOnTopChanged = true; }, true, 0, with({"ApplyTopmost"})},
        {"tools", [](ApplyEffects& e) { e.toolsChanged = true; }, true, 0, with({"RebuildToolsMenu"})},
        {"language", [](ApplyEffects& e) { e.languageChanged = true; }, true, 0, with({"LoadLanguage"})},
        {"monitored disks", [](ApplyEffects& e) { e.monitoredChanged = true; }, true, 0, with({"FillDisks"})},
        {"folders removed", [](ApplyEffects& e) { e.foldersRemoved = true; }, true, 0, with({"FillDisks"})},
        {"tray", [](ApplyEffects& e) { e.trayChanged = true; }, true, 0, with({"RecreateTrayIcons"})},
        {"looks, classic, shown", [](ApplyEffects& e) { e.looksChanged = true; }, true, 0,
         with({"HideMainWindow", "ShowMainWindow"})},
        {"looks, sticker, shown", [](ApplyEffects& e) { e.looksChanged = true; }, true, 1,
         with({"EnterSticker", "HideMainWindow", "ShowMainWindow"})},
        {"looks, sticker, hidden", [](ApplyEffects& e) { e.looksChanged = true; }, false, 1,
         with({"EnterSticker"})},
        {"looks, pies, hidden", [](ApplyEffects& e) { e.looksChanged = true; }, false, 2, with({})},
        {"a new sticker colour", [](ApplyEffects& e) { e.looksChanged = e.stickerColorChanged = true; }, true,
         0, with({"RecolourControlSquare", "HideMainWindow", "ShowMainWindow"})},
        {"start-up on",
         [](ApplyEffects& e) {
             e.startupChanged = true;
             e.startupWanted = true;
         },
         true, 0, with({"SetStartupShortcut on"})},
        {"click-through", [](ApplyEffects& e) { e.clickThroughChanged = true; }, true, 0,
         withClickThrough({})},
        // The unit is part of the value columns' captions.
        {"unit", [](ApplyEffects& e) { e.showInChanged = true; }, true, 0, with({"ChangeColumns"})},
        {"unit and stay on top", [](ApplyEffects& e) { e.showInChanged = e.stayOnTopChanged = true; }, true,
         0, with({"ApplyTopmost", "ChangeColumns"})},
        {"everything",
         [](ApplyEffects& e) {
             e.stayOnTopChanged = e.toolsChanged = e.languageChanged = e.foldersRemoved = true;
             e.monitoredChanged = e.trayChanged = e.looksChanged = e.startupChanged = true;
             e.clickThroughChanged = true;
         },
         true, 1,
         withClickThrough({"ApplyTopmost", "RebuildToolsMenu", "LoadLanguage", "FillDisks",
                           "RecreateTrayIcons", "EnterSticker", "HideMainWindow", "ShowMainWindow",
                           "SetStartupShortcut off"})},
    };
    // Each case starts from cleared calls with its own shown state and view mode; Transparency 70
    // should come out as SetOpacity 70 and Opacity 70.
    for (const auto& c : cases) {
        view.calls.clear();
        view.shown = c.shown;
        options.ViewMode = c.viewMode;
        options.Transparency = 70;
        ApplyEffects effects;
        c.effects(effects);
        // Look changes follow the table: sticker mode adds EnterSticker, a colour change adds
        // RecolourControlSquare, and a shown window is hidden and shown again, while a hidden one
        // is not touched; pies while hidden asks for nothing.
        controller.OptionsApplied(effects);
        EXPECT_EQ(view.calls, c.expected) << c.what;
        EXPECT_EQ(controller.Opacity(), 70) << c.what;
    }
}

TEST_F(ControllerTest, ApplyStoresTheLanguageBeforeLoadingItAndRemovesFoldersWhateverTheirCase) {
    options.CurrentLanguage = "vx_de.int";
    std::string storedWhenLoaded;
    // Reads the registry while the language loads, so the stored value must already be the new
    // one.
    view.languageLoaded = [&] { storedWhenLoaded = ReadString(registry, kSettingsKey, "CurrentLanguage"); };
    options.FoldersList = "D:\\Work\r\nE:\\Photos\r\nF:\\Music\r\n";
    ApplyEffects effects;
    effects.languageChanged = true;
    effects.foldersRemoved = true;
    // Matched regardless of case: "d:\WORK" removes "D:\Work", and the remaining list keeps no
    // trailing line break.
    effects.removedFolders = {"d:\\WORK", "F:\\Music"};
    controller.OptionsApplied(effects);
    EXPECT_EQ(storedWhenLoaded, "vx_de.int");
    EXPECT_EQ(options.FoldersList, "E:\\Photos");
}

TEST_F(ControllerTest, ApplyTakesTheStartupStateFromTheShortcutThatExists) {
    // LoadAtStartup starts as the opposite each time, so only reading the shortcut's existence can
    // make it match.
    for (const bool exists : {false, true}) {
        view.startupShortcut = exists;
        options.LoadAtStartup = !exists;
        // No startup change is asked for here, so no SetStartupShortcut call is made either.
        controller.OptionsApplied(ApplyEffects{});
        EXPECT_EQ(options.LoadAtStartup, exists);
    }
}

TEST_F(ControllerTest, AShortcutAnotherProgramHoldsIsReportedAndSwitchedOffUnlessKept) {
    struct Case {
        bool report;
        bool keepRejected;
        bool reported;
        bool kept;
    };
    // report decides whether a refused shortcut is shown to the user; keepRejected decides whether
    // it stays in the settings or becomes kNoShortCut.
    const Case cases[] = {{true, false, true, false}, {true, true, true, true}, {false, false, false, false}};
    const ShortCut stay = MakeShortCut(0x7B, kShortCutCtrl);
    const ShortCut hide = MakeShortCut(0x7A, kShortCutCtrl);
    for (const auto& c : cases) {
        view.reported.clear();
        // Only the hide-to-tray identity is refused; the stay-on-top shortcut is accepted and
        // never changes.
        view.takenHotKeys = {kHideToTrayHotKey};
        options.StayOnTopShortCut = stay;
        options.HideToTrayShortCut = hide;
        controller.RegisterHotKeys(c.report, c.keepRejected);
        EXPECT_EQ(view.reported, c.reported ? std::vector<ShortCut>{hide} : std::vector<ShortCut>{});
        EXPECT_EQ(options.HideToTrayShortCut, c.kept ? hide : kNoShortCut);
        EXPECT_EQ(options.StayOnTopShortCut, stay);
    }
    // A shortcut set to none is not registered at all.
    view.calls.clear();
    options.HideToTrayShortCut = kNoShortCut;
    // With hide-to-tray set to none, only identity 0, the stay-on-top key, is asked for.
    controller.RegisterHotKeys(true);
    EXPECT_EQ(view.calls, (Calls{"RegisterShortcutKey 0"}));
}

// Dialogs --------------------------------------------------------------------------------------

TEST_F(ControllerTest, ASecondDialogRequestWhileOneIsOpenDoesNothing) {
    // Kinds of dialog, the two scan wizards opened through their menu items rather than a direct
    // call.
    enum Dialog { kEditor, kOptions, kDriveInfo, kResults, kChangesWizard, kDuplicatesWizard };
    const auto request = [&](Dialog dialog) {
        switch (dialog) {
            case kEditor:
                controller.AddCondition();
                break;
            case kOptions:
                controller.OpenOptions(OptionsStart::General);
                break;
            case kDriveInfo:
                controller.OpenDriveInformation("C:", std::nullopt);
                break;
            case kResults:
                controller.OpenResults(ScanKind::Duplicates);
                break;
            case kChangesWizard:
                controller.Command("miReportChanges");
                break;
            case kDuplicatesWizard:
                controller.Command("pmiReportDuplicates");
                break;
        }
    };
    struct Case {
        Dialog open;
        Dialog requested;
        bool opens;
    };
    // The condition editor and the Options dialog exclude each other; the drive information
    // is a dialog of its own kind.
    const Case cases[] = {
        {kEditor, kEditor, false},       {kEditor, kOptions, false},  {kEditor, kDriveInfo, true},
        {kOptions, kEditor, false},      {kOptions, kOptions, false}, {kOptions, kDriveInfo, true},
        {kDriveInfo, kDriveInfo, false}, {kDriveInfo, kEditor, true}, {kDriveInfo, kOptions, true},
        {kResults, kResults, false},     {kOptions, kResults, true},  {kResults, kDriveInfo, true},
        // One scan wizard at a time, whatever the kind asked for.
        {kChangesWizard, kChangesWizard, false}, {kChangesWizard, kDuplicatesWizard, false},
    };
    // nested counts each dialog that opens; the first one makes the second request from inside its
    // own hook, and inside stops the second dialog from making another.
    for (const auto& c : cases) {
        int opened = 0;
        // Reset per case so the first open of each case is allowed to nest.
        bool inside = false;
        const auto nested = [&] {
            ++opened;
            if (inside) return;
            inside = true;
            request(c.requested);
        };
        view.editor = [&](TCondition&) {
            nested();
            return false;
        };
        view.options = [&](OptionsStart, ConditionList&) {
            nested();
            return false;
        };
        view.driveInfo = nested;
        view.results = nested;
        view.scanWizard = nested;
        request(c.open);
        // Two opens mean the second request got through while the first dialog was still open; one
        // means it was refused.
        EXPECT_EQ(opened, c.opens ? 2 : 1) << "open " << c.open << " requested " << c.requested;
        // Closed, the dialog opens again.
        inside = true;
        opened = 0;
        request(c.requested);
        EXPECT_EQ(opened, 1) << "open " << c.open << " requested " << c.requested;
    }
}

TEST_F(ControllerTest, TheLatestResultsItemsPostNothingWhileTheBrowserIsOpen) {
    // Calls are cleared inside the browser so that ShowResults itself is not counted.
    view.results = [&] {
        view.calls.clear();
        controller.Command("pmiLatestSearch");
        EXPECT_TRUE(view.calls.empty());
    };
    controller.OpenResults(ScanKind::FreeSpace);
    view.calls.clear();
    controller.Command("pmiLatestSearch");
    // The same message number as pmiLatestSearch posts in CommandsByMenuItemName.
    EXPECT_EQ(view.calls, (Calls{"Post 1029"})) << "closed, the browser opens again";
}

TEST_F(ControllerTest, OptionsOkTakesTheDialogsConditionsAndSavesCancelKeepsThem) {
    options.Conditions = {LowSpaceOn("C:")};
    // The condition's Identity must survive the dialog, even when OK replaces the list with the
    // dialog's.
    const uint64_t identity = options.Conditions[0].Identity;
    // Cancel runs first on a new registry, so a settings key found then could only come from that
    // Cancel.
    for (const bool ok : {false, true}) {
        view.calls.clear();
        // The hook edits the list the dialog was given; after Cancel the controller's own entry
        // still reads C:, so the dialog works on a copy.
        view.options = [&](OptionsStart, ConditionList& conditions) {
            conditions[0].Disk = "E:";
            conditions.push_back(LowSpaceOn("F:"));
            return ok;
        };
        controller.OpenOptions(OptionsStart::Notifications);
        ASSERT_EQ(options.Conditions.size(), ok ? 2u : 1u);
        EXPECT_EQ(options.Conditions[0].Disk, ok ? "E:" : "C:");
        EXPECT_EQ(options.Conditions[0].Identity, identity);
        EXPECT_EQ(registry.KeyExists(kSettingsKey), ok);
        // OK adds a redraw of the window and of the list; both outcomes refresh the menus and end
        // any drag.
        EXPECT_EQ(view.calls,
                  ok ? (Calls{"ShowOptions Notifications", "Redraw", "RedrawList", "RefreshMenus", "EndDrag"})
                     : (Calls{"ShowOptions Notifications", "RefreshMenus", "EndDrag"}));
    }
}

// Notifications > Edit... is for conditions that exist: the menus follow the editor's and the
// Options dialog's changes of the list.
TEST_F(ControllerTest, EditNotificationsIsEnabledWhileAConditionExists) {
    // The fixture's Options starts with no conditions here, so the Edit entry starts disabled.
    controller.RefreshMenus();
    EXPECT_FALSE(view.lastMenus.editConditionsEnabled) << "no condition";
    view.editor = [](TCondition&) { return true; };
    controller.AddCondition();
    EXPECT_TRUE(view.lastMenus.editConditionsEnabled) << "the editor added one";
    view.options = [](OptionsStart, ConditionList& conditions) {
        conditions.clear();
        return true;
    };
    controller.OpenOptions(OptionsStart::Notifications);
    EXPECT_FALSE(view.lastMenus.editConditionsEnabled) << "Options removed the last one";
}

TEST_F(ControllerTest, TheEditorsConditionJoinsTheListOnlyWithOk) {
    for (const bool ok : {false, true}) {
        // Cleared each round so the count after AddCondition reflects only this round's answer.
        options.Conditions.clear();
        view.editor = [&](TCondition& condition) {
            condition.Disk = "Q:";
            return ok;
        };
        controller.AddCondition();
        ASSERT_EQ(options.Conditions.size(), ok ? 1u : 0u);
        if (ok) {
            EXPECT_EQ(options.Conditions[0].Disk, "Q:");
        }
    }
}

// Looks ------------------------------------------------------------------------------------------

TEST_F(ControllerTest, AnotherLookIsSavedBeforeTheWindowIsMadeAgain) {
    struct Case {
        int32_t stored;
        const char* command;
        bool recreated;
        int32_t viewMode;  // in memory afterwards
    };
    // Each case gives the stored mode, the menu item, whether the window is made again, and the
    // mode in memory afterwards.
    const Case cases[] = {
        {0, "miViewSticker", true, 1},
        {1, "pmiViewClassic", true, 0},
        {2, "miViewClassic", true, 0},
        {2, "miViewSticker", true, 1},
        {0, "miViewClassic", false, 0},
        {1, "pmiViewSticker", false, 1},
        // A stored mode outside 0 to 2 shows the classic list and is kept as read.
        {7, "miViewClassic", false, 7},
        {7, "miViewSticker", true, 1},
    };
    for (const auto& c : cases) {
        view.calls.clear();
        options.ViewMode = c.stored;
        int32_t storedAtRecreation = -1;
        // Reads the stored mode at recreation time, which must already be the new one.
        view.recreated = [&] { storedAtRecreation = ReadInteger(registry, kSettingsKey, "ViewMode"); };
        controller.Command(c.command);
        EXPECT_EQ(options.ViewMode, c.viewMode) << c.stored << " " << c.command;
        EXPECT_EQ(view.calls,
                  c.recreated ? (Calls{"RecreateWindow", "RefreshMenus"}) : (Calls{"RefreshMenus"}))
            << c.stored << " " << c.command;
        // Only checked when the window was made again; otherwise the hook never ran and
        // storedAtRecreation stays -1.
        if (c.recreated) {
            EXPECT_EQ(storedAtRecreation, c.viewMode) << c.stored << " " << c.command;
        }
        // A stored 7 checks neither item, though it shows the classic look.
        EXPECT_EQ(view.lastMenus.classicChecked, c.viewMode == 0);
        EXPECT_EQ(view.lastMenus.stickerChecked, c.viewMode == 1);
    }
}

TEST_F(ControllerTest, TheLookOfAStoredViewMode) {
    // Only 1 and 2 have looks of their own; every other stored value, negative or too large, is
    // Classic.
    const std::pair<int32_t, ViewMode> cases[] = {{0, ViewMode::Classic},
                                                  {1, ViewMode::Sticker},
                                                  {2, ViewMode::Pies},
                                                  {3, ViewMode::Classic},
                                                  {-1, ViewMode::Classic}};
    for (const auto& [stored, look] : cases) {
        options.ViewMode = stored;
        EXPECT_EQ(controller.Look(), look) << stored;
    }
}

// Commands, the tray, click-through -------------------------------------------------------------

TEST_F(ControllerTest, HidingAndShowingFromTheTray) {
    struct Case {
        const char* what;
        bool shown;
        bool acceptsInput;
        bool stayOnTop;
        Calls expected;
        int captionAfter;
    };
    // Each case gives the window's state, the calls expected, and the hide-to-tray caption the
    // menus show afterwards.
    const Case cases[] = {
        {"shown: hidden", true, true, true, {"HideMainWindow", "RefreshMenus"}, kEntryShowFromTray},
        {"a dialog waits: it comes forward", true, false, true, {"BringDialogForward"}, 0},
        {"hidden: shown", false, true, true, {"ShowMainWindow", "RefreshMenus"}, kEntryHideToTray},
        {"hidden, not on top: brought forward",
         false,
         true,
         false,
         {"ShowMainWindow", "BringToFrontNotTopmost", "RefreshMenus"},
         kEntryHideToTray},
    };
    for (const auto& c : cases) {
        view.calls.clear();
        // Reset so a case without RefreshMenus leaves hideToTrayEntry at its default.
        view.lastMenus = {};
        view.shown = c.shown;
        view.acceptsInput = c.acceptsInput;
        options.StayOnTop = c.stayOnTop;
        // Zeroed so that any stored position can only come from the view's 40 and 50.
        options.Left = options.Top = 0;
        controller.Command("pmiHideToTray");
        EXPECT_EQ(view.calls, c.expected) << c.what;
        EXPECT_EQ(view.lastMenus.hideToTrayEntry, c.captionAfter) << c.what;
        // The place of a window that hides is remembered.
        EXPECT_EQ(options.Left, c.shown && c.acceptsInput ? 40 : 0) << c.what;
    }
}

TEST_F(ControllerTest, CommandsByMenuItemName) {
    struct Case {
        const char* item;
        Calls expected;
    };
    // Both "mi" and "pmi" names reach a command; a name the controller does not know does nothing
    // at all.
    const Case cases[] = {
        {"miStayOnTop", {"ApplyTopmost", "RefreshMenus"}},
        {"pmiTransparency3", {"SetOpacity 70", "RefreshMenus"}},
        {"miHelp", {"OpenHelp"}},
        {"pmiShowTutorial", {"OpenTutorial"}},
        {"miShowTips", {"ShowTips"}},
        {"pmiAbout", {"ShowAbout"}},
        {"miNTFEdit", {"ShowOptions Notifications", "RefreshMenus", "EndDrag"}},
        {"pmiOptions", {"ShowOptions General", "RefreshMenus", "EndDrag"}},
        {"miNTFAdd", {"EditNewCondition", "RefreshMenus", "EndDrag"}},
        {"pmiColumnUsed", {"ChangeColumns"}},
        {"pmiLatestChanges", {"Post 1039"}},
        {"miLatestDuplicates", {"Post 1041"}},
        {"pmiLatestSearch", {"Post 1029"}},
        {"miReportFreeSpace", {"ShowScanWizard 0"}},
        {"pmiReportChanges", {"ShowScanWizard 1"}},
        {"miReportDuplicates", {"ShowScanWizard 2"}},
        {"miExit", {"Destroy"}},
        {"somethingElse", {}},
    };
    for (const auto& c : cases) {
        view.calls.clear();
        controller.Command(c.item);
        EXPECT_EQ(view.calls, c.expected) << c.item;
    }
    // The transparency item checked is the one of the opacity of the moment.
    EXPECT_EQ(controller.Opacity(), 70);
    EXPECT_EQ(options.Transparency, 70);
    controller.RefreshMenus();
    // The checked item's tag is the one that matches the current opacity, 3 for 70.
    EXPECT_EQ(view.lastMenus.transparencyTag, 3);
    // Closing happens once; the settings were saved with it.
    view.calls.clear();
    // The first miExit already destroyed the window; a second one must not ask again.
    controller.Command("miExit");
    EXPECT_TRUE(view.calls.empty());
    EXPECT_TRUE(registry.KeyExists(kSettingsKey));
}

TEST_F(ControllerTest, StayOnTopAndColumnsToggle) {
    // Both start opposite to what the commands should leave, so each flip is visible.
    options.StayOnTop = true;
    options.ShowOccuped = false;
    controller.Command("miStayOnTop");
    controller.Command("pmiColumnUsed");
    EXPECT_FALSE(options.StayOnTop);
    EXPECT_FALSE(view.lastMenus.stayOnTop);
    EXPECT_TRUE(options.ShowOccuped);
    // The stay-on-top hot key flips the same setting the menu item does.
    controller.HotKey(kStayOnTopHotKey);
    EXPECT_TRUE(options.StayOnTop);
}

TEST_F(ControllerTest, ARestartClosesWithoutSaving) {
    // A restart destroys the window and sets the flag, without writing the settings key.
    controller.Restart();
    EXPECT_TRUE(controller.RestartRequested());
    EXPECT_FALSE(registry.KeyExists(kSettingsKey));
    EXPECT_EQ(view.calls, (Calls{"Destroy"}));
}

TEST_F(ControllerTest, ClickThroughIsOnWhileAskedAndThenWhatTheAnswerSays) {
    struct Case {
        bool before;
        bool answer;
        Calls expected;
        bool after;
    };
    // Turning on applies it, asks, and applies the answer; turning off applies it once and asks
    // nothing.
    const Case cases[] = {
        {false, true, {"ApplyClickThrough", "AskClickThrough", "ApplyClickThrough", "RefreshMenus"}, true},
        {false, false, {"ApplyClickThrough", "AskClickThrough", "ApplyClickThrough", "RefreshMenus"}, false},
        {true, true, {"ApplyClickThrough", "RefreshMenus"}, false},
    };
    for (const auto& c : cases) {
        view.calls.clear();
        options.ClickThrough = c.before;
        view.confirmAnswer = c.answer;
        // Stays false when no question is asked, which matches !before for the case that starts
        // on.
        bool onWhileAsked = false;
        view.asked = [&] { onWhileAsked = options.ClickThrough; };
        controller.Command("pmiClickThrough");
        EXPECT_EQ(view.calls, c.expected);
        EXPECT_EQ(onWhileAsked, !c.before);
        EXPECT_EQ(options.ClickThrough, c.after);
        EXPECT_EQ(view.lastMenus.clickThrough, c.after);
    }
}

// From Options the mode shows while the question is asked; the answer becomes the setting, so
// the dialog's Cancel, which sets the mode back to the setting, keeps what was answered.
TEST_F(ControllerTest, TheClickThroughAnswerGivenInOptionsOutlivesItsCancel) {
    for (const bool answer : {true, false}) {
        options.ClickThrough = false;
        std::vector<bool> applied;
        view.clickThroughApplied = [&] { applied.push_back(options.ClickThrough); };
        // Shows the mode without storing it; the stored setting still reads false afterwards.
        controller.ShowClickThrough(true);
        EXPECT_FALSE(options.ClickThrough) << "not stored while asked";
        // The answer is stored and applied, so the later Cancel's ShowClickThrough restores the
        // answered value.
        controller.ClickThroughAnswered(answer);
        controller.ShowClickThrough(options.ClickThrough);
        // Three applications: on while asking, the answer, and the answer again from the Cancel.
        EXPECT_EQ(applied, (std::vector<bool>{true, answer, answer}));
        EXPECT_EQ(options.ClickThrough, answer);
        EXPECT_EQ(view.lastMenus.clickThrough, answer);
    }
}

TEST_F(ControllerTest, AFolderIsAddedAndStoredAsTheListHasIt) {
    options.FoldersList = "D:\\Work\r\n";
    // C: is an ordinary drive and D:\Work a local folder; only the folder belongs in the stored
    // list.
    view.drives = {DriveWithFree("C:", 10)};
    DriveRecord folder = DriveWithFree("D:\\Work", 10);
    folder.kind = DriveKind::LocalFolder;
    view.drives.push_back(folder);
    // The recording view's FillDisks does not add E:\New to drives, so the list is rebuilt from
    // the drives as they stand.
    controller.AddFolder("E:\\New");
    EXPECT_EQ(view.calls, (Calls{"FillDisks"}));
    // The list of the moment (which did not take E:\New here) is what is stored.
    EXPECT_EQ(ReadString(registry, kSettingsKey, "FoldersList"), options.FoldersList);
    EXPECT_EQ(options.FoldersList, "D:\\Work") << "no line break after the last folder";
    EXPECT_EQ(options.FoldersList.find("E:\\New"), std::string::npos);
    EXPECT_NE(options.FoldersList.find("D:\\Work"), std::string::npos);
}

}  // namespace
}  // namespace vx
