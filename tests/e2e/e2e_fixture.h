#pragma once
#include <gtest/gtest.h>

#include "monitor_driver.h"
#include "platform/registry.h"
#include "platform/win/registry_win.h"

namespace vx::e2e {

// Every test starts with no monitor running, no log file and no settings but those of a quiet
// start (below).
class MonitorTest : public ::testing::Test {
protected:
    void SetUp() override {
        CloseAllMonitors();
        settings.DeleteKeyTree(kSettingsKey);
        PresetQuietStart();
        DeleteFileW(L"c:\\vx.log");
    }
    void TearDown() override {
        CloseAllMonitors();
        settings.DeleteKeyTree(kSettingsKey);
        DeleteFileW(L"c:\\vx.log");
    }
    // Starts a monitor and waits for its window (visible unless `hidden`).
    HWND Start(Process& process, const std::wstring& arguments = L"", bool hidden = false) {
        process = LaunchMonitor(arguments);
        if (!process.Started()) return nullptr;
        return hidden ? WaitForMonitorWindow(process.Id()) : WaitForVisibleMonitorWindow(process.Id());
    }
    // Closes a monitor as the user does and waits for its process to end.
    static bool Close(HWND window, const Process& process) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        return process.WaitForExit(15000);
    }
    // The first start's left edge for a window of this size: 370 pixels left of the screen's right
    // edge, or as far left as a wider window needs to show whole.
    static LONG FirstStartLeft(const RECT& window);
    // What a close writes after a start with no settings at all, whose window was `shown` there;
    // `tipShown` when the tip of the day showed and closed in that run.
    void ExpectEveryValueAtItsDefault(const RECT& shown, bool tipShown = false);
    // The settings of a program started before that opens no window of its own at start: no
    // first-start view choice, no splash, no tip of the day. Those have tests of their own.
    void PresetQuietStart() {
        settings.WriteInteger(kSettingsKey, "OnceStarted", 1);
        settings.WriteInteger(kSettingsKey, "DisplaySplash", 0);
        settings.WriteInteger(kSettingsKey, "TipOfDayMode", 2);
    }
    // A visible top-level window of the class, of the process (0: of any process); null after the time.
    static HWND WaitForTopWindow(const wchar_t* className, DWORD processId = 0, DWORD milliseconds = 15000);
    // Answers the very first start's view choice, which shows before the main window.
    static bool AnswerFirstStart(bool sticker, DWORD processId = 0);
    WinRegistry settings{Hive::CurrentUser};
};

}  // namespace vx::e2e
