// The main window shows whole: at the first start, whose place lies 370 pixels left of the
// screen's right edge, and when its stored place is on a monitor that is no longer there.
// Screenshots of the first start at two screen sizes land in build/screenshots/.
#include "e2e_fixture.h"
#include "platform/win/paths_win.h"

namespace vx::e2e {
namespace {

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT WorkAreaOf(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof(info);
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
    return info.rcWork;
}

bool Inside(const RECT& window, const RECT& area) {
    return window.left >= area.left && window.top >= area.top && window.right <= area.right &&
           window.bottom <= area.bottom;
}

std::string Text(const RECT& rect) {
    return "{" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + "}";
}

using WindowOnScreenTest = MonitorTest;

// Wine's explorer shows a desktop of its own as one window of the given size on the display, and
// starts the program given after it there (`explorer /desktop=NAME,WxH PROGRAM`). The desktop
// closes by itself once no program uses it.
Process StartDesktop(const std::wstring& name, int width, int height, const std::wstring& program) {
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    const std::wstring explorer = std::wstring(windows) + L"\\explorer.exe";
    std::wstring commandLine = L"explorer.exe /desktop=" + name + L"," + std::to_wstring(width) + L"x" +
                               std::to_wstring(height) + L" " + program;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(explorer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
        return Process();
    }
    return Process(info);
}

// A monitor started on a desktop of its own at another screen size. It is another desktop's
// window: the fixture's searches do not see it.
class DesktopOfItsOwn {
public:
    DesktopOfItsOwn(const std::wstring& name, int width, int height)
        : name_(name),
          screenWidth_(GetSystemMetrics(SM_CXSCREEN)),
          screenHeight_(GetSystemMetrics(SM_CYSCREEN)),
          explorer_(StartDesktop(name, width, height, L"\"" + ExeDirectoryWithSlash() + L"VX.exe\"")) {}
    ~DesktopOfItsOwn() {
        // A monitor that showed after the test gave up waiting is closed too.
        if (!monitor_) WaitForMonitorWindow(0);
        if (monitor_) {
            if (IsWindow(window_)) PostMessageW(window_, WM_CLOSE, 0, 0);
            if (WaitForSingleObject(monitor_, 10000) != WAIT_OBJECT_0) TerminateProcess(monitor_, 98);
            CloseHandle(monitor_);
        }
        explorer_.WaitForExit(15000);
        // Wine gives every desktop the screen of the desktop it made last: one of the display's
        // own size, made and closed at once, gives the tests after this one their screen back.
        if (GetSystemMetrics(SM_CXSCREEN) != screenWidth_ || GetSystemMetrics(SM_CYSCREEN) != screenHeight_) {
            StartDesktop(L"VxDisplaySize", screenWidth_, screenHeight_, L"cmd.exe /c exit")
                .WaitForExit(15000);
            WaitUntil([&] { return GetSystemMetrics(SM_CXSCREEN) == screenWidth_; }, 5000);
        }
    }
    DesktopOfItsOwn(const DesktopOfItsOwn&) = delete;
    DesktopOfItsOwn& operator=(const DesktopOfItsOwn&) = delete;

    bool Started() const { return explorer_.Started(); }
    // The monitor's visible main window on this desktop, once it shows; null after the time.
    HWND WaitForMonitorWindow(DWORD milliseconds) {
        WaitUntil([&] { return (window_ = VisibleMonitorWindow()) != nullptr; }, milliseconds);
        if (window_ && !monitor_)
            monitor_ = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, WindowProcessId(window_));
        return window_;
    }
    // Closes the monitor as the user does; true when its process ended.
    bool CloseMonitor() {
        PostMessageW(window_, WM_CLOSE, 0, 0);
        return monitor_ && WaitForSingleObject(monitor_, 15000) == WAIT_OBJECT_0;
    }

private:
    HWND VisibleMonitorWindow() const {
        HDESK desktop = OpenDesktopW(name_.c_str(), 0, FALSE, DESKTOP_READOBJECTS | DESKTOP_ENUMERATE);
        if (!desktop) return nullptr;  // not made yet
        HWND found = nullptr;
        EnumDesktopWindows(
            desktop,
            [](HWND window, LPARAM data) -> BOOL {
                wchar_t className[32] = {};
                GetClassNameW(window, className, 32);
                // Its own style: the visibility of another desktop's windows cannot be asked here.
                const bool shown = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
                if (std::wstring(className) != L"TMainForm" || !shown) return TRUE;
                *reinterpret_cast<HWND*>(data) = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        CloseDesktop(desktop);
        return found;
    }

    std::wstring name_;
    int screenWidth_;
    int screenHeight_;
    Process explorer_;
    HANDLE monitor_ = nullptr;
    HWND window_ = nullptr;
};

// The first start's place is too far right for the classic list: the window comes left just far
// enough, keeps its top, and that place is what the close stores.
TEST_F(WindowOnScreenTest, FirstStartShowsTheWholeWindowAt1280x1024) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    const RECT work = WorkAreaOf(window);
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280) << "the test display";
    RECT rect{};
    EXPECT_TRUE(WaitUntil([&] {
        rect = WindowRect(window);
        return Inside(rect, work) && rect.right == work.right && rect.top == work.top;
    })) << Text(rect)
        << " in " << Text(work);
    EXPECT_GT(rect.right - rect.left, 370) << "wider than the room the first place leaves";
    SaveScreenshot(L"first-start-1280x1024");
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Left"), rect.left);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Top"), rect.top);
}

// On an 800 x 600 screen the first place, 430 pixels from the left, leaves too little room too.
TEST_F(WindowOnScreenTest, FirstStartShowsTheWholeWindowAt800x600) {
    const int displayWidth = GetSystemMetrics(SM_CXSCREEN);
    RECT rect{};
    {
        DesktopOfItsOwn desktop(L"VxSmallScreen", 800, 600);
        ASSERT_TRUE(desktop.Started());
        HWND window = desktop.WaitForMonitorWindow(30000);
        ASSERT_NE(window, nullptr) << "no monitor on the 800 x 600 desktop";
        // The screen of that desktop is its desktop window.
        RECT screen{};
        ASSERT_TRUE(GetWindowRect(GetAncestor(window, GA_PARENT), &screen));
        ASSERT_EQ(Text(screen), Text({0, 0, 800, 600}));
        EXPECT_TRUE(WaitUntil([&] {
            rect = WindowRect(window);
            return Inside(rect, screen) && rect.right == screen.right && rect.top == screen.top;
        })) << Text(rect);
        EXPECT_GT(rect.right - rect.left, 370);
        // The desktop's window lies in the display's top-left corner.
        SaveAreaScreenshot(L"first-start-800x600", 0, 0, 800, 600);
        ASSERT_TRUE(desktop.CloseMonitor());
    }
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "Left"), rect.left);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), displayWidth) << "the display's own screen for the tests after";
}

// A stored place on no monitor at all, as after a second monitor was taken away: the window comes
// to the nearest edges of the work area. The sticker, which sizes itself, too.
TEST_F(WindowOnScreenTest, AStoredPlaceOffEveryMonitorComesBackOnScreen) {
    const struct {
        const char* what;
        int left;
        int top;
        int viewMode;
        bool atRight;   // else at the left edge
        bool atBottom;  // else the stored top, or the top edge
    } cases[] = {
        {"right of the screen, below it", 3000, 2000, 0, true, true},
        {"left of the screen", -2500, 200, 0, false, false},
        {"above the screen", 300, -1500, 0, false, false},
        {"the sticker right of the screen", 1275, 300, 1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings.DeleteKeyTree(kSettingsKey);
        PresetQuietStart();
        settings.WriteInteger(kSettingsKey, "Left", c.left);
        settings.WriteInteger(kSettingsKey, "Top", c.top);
        settings.WriteInteger(kSettingsKey, "ViewMode", c.viewMode);
        Process monitor;
        HWND window = Start(monitor);
        ASSERT_NE(window, nullptr);
        const RECT work = WorkAreaOf(window);
        RECT rect{};
        EXPECT_TRUE(WaitUntil(
            [&] {
                rect = WindowRect(window);
                if (!Inside(rect, work)) return false;
                const bool horizontal =
                    c.atRight ? rect.right == work.right
                              : (c.left < work.left ? rect.left == work.left : rect.left == c.left);
                const bool vertical = c.atBottom
                                          ? rect.bottom == work.bottom
                                          : (c.top < work.top ? rect.top == work.top : rect.top == c.top);
                return horizontal && vertical;
            },
            5000))
            << Text(rect) << " in " << Text(work);
        ASSERT_TRUE(Close(window, monitor));
    }
}

}  // namespace
}  // namespace vx::e2e
