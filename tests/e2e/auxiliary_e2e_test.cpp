// The windows around the main window: the first start's view choice, the splash, the tip of the
// day and the about box, in the real program.
#include <windows.h>

#include <vector>

#include "auxiliary/tip_of_day.h"
#include "auxiliary/tips_text.h"
#include "control_ids.h"
#include "core/utf.h"
#include "e2e_fixture.h"
#include "platform/win/paths_win.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

// Fixture for tests that launch the monitor against prepared settings under kSettingsKey and drive
// its auxiliary dialogs through control handles looked up by form and name.
class AuxiliaryWindowsTest : public MonitorTest {
protected:
    // A program started before, with the splash and the tip of the day as a user has them.
    void StartedBefore(int tipMode, bool splash) {
        // Clears the key so that nothing from an earlier test survives, then writes what a first
        // start leaves behind, so the view question is not asked.
        settings.DeleteKeyTree(kSettingsKey);
        settings.WriteInteger(kSettingsKey, "OnceStarted", 1);
        settings.WriteInteger(kSettingsKey, "DisplaySplash", splash ? 1 : 0);
        settings.WriteInteger(kSettingsKey, "TipOfDayMode", tipMode);
        settings.WriteString(kSettingsKey, "TipsShowed", "TRUE");
    }
    static HWND Control(HWND dialog, Dialog form, const std::string& name) {
        return ControlIn(dialog, form, name);
    }
    static void ClickButton(HWND dialog, Dialog form, const std::string& name) {
        // Posted rather than sent, so the test does not block while the click opens or closes a
        // modal window in the other process.
        PostMessageW(Control(dialog, form, name), BM_CLICK, 0, 0);
    }
    static bool Gone(HWND window) {
        // A window that is destroyed or only hidden both count as gone, within ten seconds.
        return WaitUntil([&] { return !IsWindow(window) || !IsWindowVisible(window); }, 10000);
    }
    static bool Topmost(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }
    // The expected text of the tip at index in the designed list, parsed with ParseTipItem from
    // the program's sources, so the test copies no tip text.
    static std::wstring FirstTipText(size_t index) {
        Tip tip;
        ParseTipItem(DesignedTips()[index], tip);
        return Widen(tip.text);
    }
    // The text of a control of the program's (GetWindowText reads only captions across processes).
    static std::wstring TextOf(HWND control) {
        // 8192 characters bounds the read. WM_GETTEXT returns the count it copied, so the string
        // is cut to that count, or to empty when it is zero.
        std::wstring text(8192, L'\0');
        const LRESULT length =
            SendMessageW(control, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
        text.resize(length > 0 ? static_cast<size_t>(length) : 0);
        return text;
    }
    // Clicks the window, so that it has the keyboard, and brings it to the front.
    static bool Focus(HWND window) {
        RECT client{};
        GetClientRect(window, &client);
        // Clicks the middle of the client area: a client of 400 by 300 gives (200, 150), passed
        // through OnScreen.
        Click(OnScreen(window, {client.right / 2, client.bottom / 2}));
        return BringToFront(window);
    }
    // No tips window of the process shows within the time.
    static bool NoTipsFor(DWORD processId, DWORD milliseconds) {
        // Waits the full time, because only the absence of a TdlgTips window of the process is
        // checked.
        return WaitForTopWindow(L"TdlgTips", processId, milliseconds) == nullptr;
    }
};

TEST_F(AuxiliaryWindowsTest, FirstStartAsksForTheLookWithTheStickerChosenAndTakesIt) {
    // With no settings at all, the program treats the start as its first.
    settings.DeleteKeyTree(kSettingsKey);
    Process monitor = LaunchMonitor();
    ASSERT_TRUE(monitor.Started());
    HWND dialog = WaitForTopWindow(L"TdlgInitial", monitor.Id());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), L"Welcome to Vantorix");
    // The sticker look is preselected and the classic one is not.
    EXPECT_EQ(SendMessageW(Control(dialog, Dialog::Initial, "rbSticker"), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(Control(dialog, Dialog::Initial, "rbClassic"), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // The question comes before the main window, and before the start is remembered.
    EXPECT_TRUE(MonitorWindows().empty());
    EXPECT_FALSE(ValueExists(settings, kSettingsKey, "OnceStarted"));
    SaveWindowScreenshot(L"first-start-view-choice", dialog);
    ClickButton(dialog, Dialog::Initial, "btnOK");

    HWND window = WaitForVisibleMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "OnceStarted"), 1);
    // No splash at the very first start; the first tip ever is the first of the list.
    HWND tips = WaitForTopWindow(L"TdlgTips", monitor.Id());
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(FindWindowW(L"TdlgSplash", nullptr), nullptr);
    EXPECT_EQ(WindowText(tips), L"Tip of the Day");
    // The first tip shown is index 0 of DesignedTips.
    EXPECT_EQ(WindowText(Control(tips, Dialog::Tips, "TipLbl")), FirstTipText(0));
    EXPECT_TRUE(IsWindowVisible(Control(tips, Dialog::Tips, "LinkLbl")));
    EXPECT_FALSE(IsWindowVisible(Control(tips, Dialog::Tips, "Box")));
    EXPECT_TRUE(Topmost(tips));
    EXPECT_FALSE(IsWindowEnabled(window)) << "the tips are modal";
    SaveScreenshot(L"first-start-sticker-and-tip");
    ClickButton(tips, Dialog::Tips, "btnNext");
    // Next replaces the label with the tip at index 1. It is polled because the click was only
    // posted.
    EXPECT_TRUE(
        WaitUntil([&] { return WindowText(Control(tips, Dialog::Tips, "TipLbl")) == FirstTipText(1); }));
    ClickButton(tips, Dialog::Tips, "btnClose");
    ASSERT_TRUE(Gone(tips));
    // The main window is enabled again only once the modal tips window has gone.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(window) != FALSE; }));

    // Settings are read after Close, so that what the program saved while closing is included.
    ASSERT_TRUE(Close(window, monitor));
    // The sticker choice is stored as ViewMode 1, with the bar text in the system window-text
    // colour. The classic choice in the next test gives 0 and 0.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ViewMode"), 1);
    EXPECT_EQ(static_cast<DWORD>(ReadInteger(settings, kSettingsKey, "BarTextColor")),
              GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(ReadString(settings, kSettingsKey, "TipsShowed"), "TRUE");
}

TEST_F(AuxiliaryWindowsTest, FirstStartWithTheClassicChoiceKeepsTheList) {
    settings.DeleteKeyTree(kSettingsKey);
    // A tip mode written before the very first start survives the view question, and mode 2 shows
    // no tip.
    settings.WriteInteger(kSettingsKey, "TipOfDayMode", 2);
    Process monitor = LaunchMonitor();
    // Answers the welcome dialog with false, the classic look, as the ViewMode 0 checked below
    // shows.
    ASSERT_TRUE(AnswerFirstStart(false, monitor.Id()));
    HWND window = WaitForVisibleMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(NoTipsFor(monitor.Id(), 1500)) << "\"never\" shows no tip";
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ViewMode"), 0);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "BarTextColor"), 0);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "OnceStarted"), 1);
}

TEST_F(AuxiliaryWindowsTest, NextStartShowsTheSplashThatGoesByItselfThenTheTip) {
    StartedBefore(0, true);
    // StayOnTop 0, so the main window's topmost state checked later is its own and not one the
    // splash left behind.
    settings.WriteInteger(kSettingsKey, "StayOnTop", 0);
    Process monitor = LaunchMonitor();
    HWND splash = WaitForTopWindow(L"TdlgSplash", monitor.Id());
    ASSERT_NE(splash, nullptr);
    const ULONGLONG shown = GetTickCount64();
    RECT client{}, frame{};
    GetClientRect(splash, &client);
    GetWindowRect(splash, &frame);
    // The client area is a fixed 363 by 228.
    EXPECT_EQ(client.right, 363);
    EXPECT_EQ(client.bottom, 228);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Centred across and a quarter of the free height down. On a 1024 by 768 screen with a 369 by
    // 234 frame, that gives left 327 and top 133.
    EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 4);
    EXPECT_TRUE(Topmost(splash));
    EXPECT_NE(GetWindowLongPtrW(splash, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, 0);
    // WS_CAPTION is WS_BORDER plus WS_DLGFRAME, so finding only WS_BORDER within that mask means a
    // thin border without a title bar.
    EXPECT_EQ(GetWindowLongPtrW(splash, GWL_STYLE) & WS_CAPTION, WS_BORDER) << "no caption";
    SaveWindowScreenshot(L"splash", splash);
    // The tip waits for the splash.
    EXPECT_EQ(WaitForTopWindow(L"TdlgTips", monitor.Id(), 500), nullptr);

    ASSERT_TRUE(Gone(splash));
    const ULONGLONG lasted = GetTickCount64() - shown;
    // The clock starts when the test finds the splash, which can be after it appeared, so the
    // bounds are wide: at least 1.5 s and at most 8 s.
    EXPECT_GE(lasted, 1500u) << "the third tick of the one-second timer";
    EXPECT_LE(lasted, 8000u);
    HWND tips = WaitForTopWindow(L"TdlgTips", monitor.Id());
    ASSERT_NE(tips, nullptr);
    HWND window = WaitForVisibleMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Topmost(window)) << "the window's own state once the splash went";
    SaveScreenshot(L"tip-of-the-day-after-splash");
    PostMessageW(tips, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Gone(tips));
    ASSERT_TRUE(Close(window, monitor));
    // Closing the tips window with WM_CLOSE leaves the stored mode as it was.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "TipOfDayMode"), 0);
}

TEST_F(AuxiliaryWindowsTest, AClickOnTheSplashClosesItAtOnce) {
    // Tip mode 2 keeps the tips window out of this test.
    StartedBefore(2, true);
    Process monitor = LaunchMonitor();
    HWND splash = WaitForTopWindow(L"TdlgSplash", monitor.Id());
    ASSERT_NE(splash, nullptr);
    // The window's timer, which closes the splash at its third tick, starts as the window shows.
    HWND window = WaitForVisibleMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr);
    const ULONGLONG shown = GetTickCount64();
    RECT frame{};
    GetWindowRect(splash, &frame);
    // Clicks the middle of the splash frame in screen coordinates: a frame from (330, 133) to
    // (699, 367) gives (514, 250).
    Click({(frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2});
    // Here hiding is enough; that the splash is also freed is checked separately, after the
    // topmost check.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(splash) || !IsWindowVisible(splash); }, 5000));
    EXPECT_LT(GetTickCount64() - shown, 2000u) << "before the timer would have closed it";
    // Stay on top is on by default: the window takes it once the splash is gone.
    EXPECT_TRUE(WaitUntil([&] { return Topmost(window); }, 3000));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(splash); }, 3000)) << "freed, not only hidden";
    ASSERT_TRUE(Close(window, monitor));
}

TEST_F(AuxiliaryWindowsTest, OnceADayShowsNoTipAtASecondStartOnTheSameDay) {
    // Mode 1 without a splash, so the tips window opens straight away.
    StartedBefore(1, false);
    {
        Process monitor = LaunchMonitor();
        HWND tips = WaitForTopWindow(L"TdlgTips", monitor.Id());
        ASSERT_NE(tips, nullptr);
        // The combo box selection mirrors TipOfDayMode: index 1 for mode 1.
        EXPECT_EQ(SendMessageW(Control(tips, Dialog::Tips, "HowShowBox"), CB_GETCURSEL, 0, 0), 1);
        ClickButton(tips, Dialog::Tips, "btnClose");
        ASSERT_TRUE(Gone(tips));
        HWND window = WaitForVisibleMonitorWindow(monitor.Id());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(Close(window, monitor));
    }
    // The first start stores an eight-byte TipOfDayDate. The second start on the same day must
    // show no tip and leave both this value and the mode unchanged.
    const auto date = ReadBinary(settings, kSettingsKey, "TipOfDayDate");
    ASSERT_EQ(date.size(), 8u);
    Process again = LaunchMonitor();
    HWND window = WaitForVisibleMonitorWindow(again.Id());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(NoTipsFor(again.Id(), 2500));
    ASSERT_TRUE(Close(window, again));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "TipOfDayMode"), 1);
    EXPECT_EQ(ReadBinary(settings, kSettingsKey, "TipOfDayDate"), date);
}

TEST_F(AuxiliaryWindowsTest, TheChoiceOfTheTipsWindowIsKeptAndTheMenuStillShowsTips) {
    StartedBefore(0, false);
    Process monitor = LaunchMonitor();
    HWND tips = WaitForTopWindow(L"TdlgTips", monitor.Id());
    ASSERT_NE(tips, nullptr);
    HWND box = Control(tips, Dialog::Tips, "HowShowBox");
    // CB_SETCURSEL sends no change notification, yet the choice still reaches TipOfDayMode, as
    // checked after Close; so it is read from the box as the window closes.
    SendMessageW(box, CB_SETCURSEL, 2, 0);
    ClickButton(tips, Dialog::Tips, "btnClose");
    ASSERT_TRUE(Gone(tips));
    HWND window = WaitForVisibleMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr);
    // Help, Show tips: shown whatever the choice.
    ASSERT_TRUE(Focus(window));
    // The keys reach only the window that has the keyboard, which is why Focus comes before them.
    PressKey('H', {VK_MENU});
    PressKey('I');
    tips = WaitForTopWindow(L"TdlgTips", monitor.Id());
    ASSERT_NE(tips, nullptr);
    // Reopened from the menu, the box shows the stored choice, index 2.
    EXPECT_EQ(SendMessageW(Control(tips, Dialog::Tips, "HowShowBox"), CB_GETCURSEL, 0, 0), 2);
    PostMessageW(tips, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Gone(tips));
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "TipOfDayMode"), 2);
}

TEST_F(AuxiliaryWindowsTest, AboutBoxShowsTheVersionOfTheVersionResourceAndTheTexts) {
    // The expected caption comes from the version resource of VX.exe beside the test executable,
    // so the test holds for whatever version is built.
    const std::wstring program = ExeDirectoryWithSlash() + L"VX.exe";
    DWORD ignored = 0;
    // The first call gives the size of the version data. A zero size leaves the vector empty and
    // stops the test at the next assertion.
    std::vector<BYTE> data(GetFileVersionInfoSizeW(program.c_str(), &ignored));
    ASSERT_FALSE(data.empty());
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, static_cast<DWORD>(data.size()), data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    const std::wstring expected = L"Vantorix " + std::to_wstring(HIWORD(fixed->dwProductVersionMS)) + L"." +
                                  std::to_wstring(LOWORD(fixed->dwProductVersionMS)) + L"." +
                                  std::to_wstring(LOWORD(fixed->dwProductVersionLS)) + L" ";

    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Focus(window));
    PressKey('H', {VK_MENU});
    // Alt+H then B opens the about box from the Help menu.
    PressKey('B');
    HWND about = WaitForTopWindow(L"TdlgAbout", monitor.Id());
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(WindowText(Control(about, Dialog::About, "VerLabel")), expected);
    // Only a phrase is searched for, so the test does not depend on the full license and
    // release-notes texts.
    EXPECT_NE(TextOf(Control(about, Dialog::About, "reLicense")).find(L"Vantorix License Agreement"),
              std::wstring::npos);
    EXPECT_NE(TextOf(Control(about, Dialog::About, "reReleaseNotes")).find(L"release notes"),
              std::wstring::npos);
    EXPECT_TRUE(IsWindowVisible(Control(about, Dialog::About, "VerLabel"))) << "the General page first";
    SaveWindowScreenshot(L"about-box", about);
    ClickButton(about, Dialog::About, "btnOK");
    ASSERT_TRUE(Gone(about));
    ASSERT_TRUE(Close(window, monitor));
}

}  // namespace
}  // namespace vx::e2e
