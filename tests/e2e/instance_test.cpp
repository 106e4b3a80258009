// Start-up and instance control of the real program.
#include <algorithm>

#include "e2e_fixture.h"
#include "intl/catalogue.h"
#include "mainwindow/main_messages.h"

namespace vx::e2e {
namespace {

using InstanceTest = MonitorTest;

TEST_F(InstanceTest, FirstStartShowsTheWindowAtTheDefaultPlace) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    RECT rect;
    ASSERT_TRUE(WaitUntil([&] {
        GetWindowRect(window, &rect);
        return rect.left == FirstStartLeft(rect) && rect.top == 0;
    })) << rect.left
        << "," << rect.top;
    SaveScreenshot(L"main-window");
    // The first start is remembered at once, before any close.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "OnceStarted"), 1);
    // The instance mutex is held for the whole run.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Global\\BC7BBDBB-ECE3-4B7D-960E-7F119CF34A84-VX");
    EXPECT_NE(mutex, nullptr);
    if (mutex) CloseHandle(mutex);
    // "VX.exe" can be started by name.
    WinRegistry machine(Hive::LocalMachine);
    const std::string appPaths = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VX.exe";
    const std::string program = ReadString(machine, appPaths, "");
    EXPECT_EQ(program.substr(program.size() - 7), "\\VX.exe");
    EXPECT_EQ(ReadString(machine, appPaths, "Path"), program.substr(0, program.size() - 6));
    EXPECT_TRUE(Close(window, monitor));
    EXPECT_EQ(monitor.ExitCode(), 0u);
    mutex = OpenMutexW(SYNCHRONIZE, FALSE, L"Global\\BC7BBDBB-ECE3-4B7D-960E-7F119CF34A84-VX");
    EXPECT_EQ(mutex, nullptr) << "the mutex ends with the process";
    if (mutex) CloseHandle(mutex);
}

// Runs a hidden first instance, then a second start. The second must show no window of its own,
// end with code 0 and make the first window visible, while the first keeps running.
TEST_F(InstanceTest, SecondStartShowsTheRunningMonitorAndEnds) {
    settings.WriteInteger(kSettingsKey, "Visible", 0);
    Process first;
    HWND window = Start(first, L"", true);
    ASSERT_NE(window, nullptr);
    // Gives the hidden instance time to show itself if it were going to, so the visibility check
    // below means something.
    Sleep(500);
    EXPECT_FALSE(IsWindowVisible(window)) << "\"Visible\" = 0 starts the program hidden";

    Process second = LaunchMonitor();
    ASSERT_TRUE(second.Started());
    bool secondHadWindow = false;
    WaitUntil([&] {
        // Windows are gathered on every poll, so a window the second process shows only briefly is
        // still counted.
        for (HWND w : MonitorWindows()) secondHadWindow |= WindowProcessId(w) == second.Id();
        return !second.Running();
    });
    // A zero wait only checks the state, because the WaitUntil result above is not asserted.
    ASSERT_TRUE(second.WaitForExit(0)) << "the second process must end";
    EXPECT_EQ(second.ExitCode(), 0u);
    EXPECT_FALSE(secondHadWindow);
    EXPECT_EQ(MonitorWindows(), std::vector<HWND>{window});
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }, 5000));
    EXPECT_TRUE(first.Running());
}

// Seeds a number, a string and a nested subkey, so the reset has to remove values and subkeys
// alike, not only the ones the program knows.
TEST_F(InstanceTest, ResetWithYesDeletesEverySettingAndStartsFresh) {
    settings.WriteInteger(kSettingsKey, "ShowIn", 1);
    settings.WriteString(kSettingsKey, "Custom", "left by hand");
    settings.WriteInteger(std::string(kSettingsKey) + "\\Sub\\Deeper", "x", 1);
    Process old;
    HWND oldWindow = Start(old);
    ASSERT_NE(oldWindow, nullptr);

    Process reset = LaunchMonitor(L"/Reset");
    HWND box = WaitForMessageBox(reset.Id());
    ASSERT_NE(box, nullptr);
    // The running monitor was closed, with its settings saved, before the question.
    EXPECT_TRUE(old.WaitForExit(0));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowFree"), 1);
    EXPECT_EQ(MessageBoxText(box), L"Do you want to reset Vantorix settings?");
    SaveScreenshot(L"reset-question");
    ClickDialogButton(box, IDYES);

    // A start like the very first: the view choice, then the window and the first tip.
    ASSERT_TRUE(AnswerFirstStart(false, reset.Id()));
    HWND fresh = WaitForVisibleMonitorWindow(reset.Id());
    ASSERT_NE(fresh, nullptr);
    HWND tips = WaitForTopWindow(L"TdlgTips", reset.Id());
    ASSERT_NE(tips, nullptr);
    // Only what the new start writes itself is there.
    auto names = settings.ValueNames(kSettingsKey);
    // Sorted so the comparison does not depend on the order the registry lists names in.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"OnceStarted", "TipsShowed"}));
    EXPECT_TRUE(settings.SubKeyNames(kSettingsKey).empty());
    PostMessageW(tips, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(tips); }));
    // The shown rectangle is taken before closing, so the default check can compare the saved
    // position with where the window really was.
    RECT shown{};
    GetWindowRect(fresh, &shown);
    ASSERT_TRUE(Close(fresh, reset));
    // The seeded 1 is replaced by 3 through the save on close, which shows the value came from the
    // fresh start.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowIn"), 3);
    EXPECT_FALSE(ValueExists(settings, kSettingsKey, "Custom"));
    ExpectEveryValueAtItsDefault(shown, true);
}

// Answering No keeps the settings, yet the old monitor is already closed and no new one starts.
TEST_F(InstanceTest, ResetWithNoStillClosesTheRunningMonitor) {
    Process old;
    ASSERT_NE(Start(old), nullptr);
    settings.WriteString(kSettingsKey, "Custom", "kept");
    Process reset = LaunchMonitor(L"/Reset");
    HWND box = WaitForMessageBox(reset.Id());
    ASSERT_NE(box, nullptr);
    ClickDialogButton(box, IDNO);
    ASSERT_TRUE(reset.WaitForExit(15000));
    EXPECT_TRUE(old.WaitForExit(0));
    EXPECT_TRUE(MonitorWindows().empty());
    EXPECT_EQ(ReadString(settings, kSettingsKey, "Custom"), "kept");
}

TEST_F(InstanceTest, ResetWithoutARunningMonitorAsksAllTheSame) {
    settings.WriteInteger(kSettingsKey, "ShowIn", 0);
    Process reset = LaunchMonitor(L"/Reset");
    HWND box = WaitForMessageBox(reset.Id());
    ASSERT_NE(box, nullptr);
    ClickDialogButton(box, IDNO);
    ASSERT_TRUE(reset.WaitForExit(15000));
    // The seeded 0 is unchanged, so with No and no instance running nothing is written.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowIn"), 0);
}

TEST_F(InstanceTest, RestartDoesNotSaveOnTheWayOut) {
    Process old;
    HWND window = Start(old);
    ASSERT_NE(window, nullptr);
    // As after "Reset all Options": the key is gone and must stay gone.
    settings.DeleteKeyTree(kSettingsKey);
    // The key was deleted after start, so any ShowFree found after exit could only come from a
    // save on the way out.
    PostMessageW(window, UM_RESTART, 0, 0);
    ASSERT_TRUE(old.WaitForExit(15000));
    EXPECT_FALSE(ValueExists(settings, kSettingsKey, "ShowFree"));

    // With no settings the restarted program starts as the very first time.
    ASSERT_TRUE(AnswerFirstStart(false));
    HWND restarted = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        auto windows = MonitorWindows();
        restarted = windows.empty() ? nullptr : windows.front();
        return restarted && IsWindowVisible(restarted);
    }));
    // A different process id proves the window belongs to a new process, not a reused one.
    EXPECT_NE(WindowProcessId(restarted), old.Id());
    PostMessageW(restarted, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([] { return MonitorWindows().empty(); }));
}

TEST_F(InstanceTest, RecreateWindowKeepsOneVisibleMonitor) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    PostMessageW(window, UM_RECREATE_WINDOW, 0, 0);
    HWND recreated = nullptr;
    // Polls until exactly one monitor window exists, it is not the old handle, and it is visible,
    // so a moment with two windows or none does not pass.
    ASSERT_TRUE(WaitUntil([&] {
        auto windows = MonitorWindows();
        recreated = windows.size() == 1 && windows.front() != window ? windows.front() : nullptr;
        return recreated && IsWindowVisible(recreated);
    }));
    EXPECT_FALSE(IsWindow(window));
    // The window is replaced inside the same process.
    EXPECT_TRUE(monitor.Running());
    EXPECT_TRUE(Close(recreated, monitor));
}

TEST_F(InstanceTest, EndSessionSavesWhateverItsParameters) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(ValueExists(settings, kSettingsKey, "ShowFree"));
    // SendMessageW returns only after the handler has run, so the setting can be read at once. The
    // first call says the session does not end, the second says it ends by logoff.
    SendMessageW(window, WM_ENDSESSION, FALSE, 0);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowFree"), 1);
    // Clearing the key between the calls makes the second check depend only on the second message.
    settings.DeleteKeyTree(kSettingsKey);
    SendMessageW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowFree"), 1);
}

TEST_F(InstanceTest, CloseInstanceMessageClosesAndSaves) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    PostMessageW(window, UM_CLOSE_INSTANCE, 0, 0);
    ASSERT_TRUE(monitor.WaitForExit(15000));
    // Visible reads 1 after exit, so closing through this message saved the settings.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Visible"), 1);
}

}  // namespace
}  // namespace vx::e2e
