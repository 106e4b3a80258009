// The sticker and pies looks: switching to them and back through the pop-up menu, what they
// show, and what the mouse does on them. Pictures land in build/screenshots/.
#include "core/utf.h"
#include "disks/number_format_win.h"
#include "disks/sizes.h"
#include "drive_fixture.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

bool IsPopupLook(HWND window) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    return (style & WS_POPUP) && !(style & WS_CAPTION) && GetMenu(window) == nullptr;
}

RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

COLORREF ScreenPixel(POINT at) {
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// The window of the thread that holds the mouse capture, as that thread's input state shows it.
HWND CaptureOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndCapture : nullptr;
}

class StickerTest : public DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        settings.WriteInteger(kSettingsKey, "Left", 200);
        settings.WriteInteger(kSettingsKey, "Top", 150);
        // Two lines: C: and a folder.
        settings.WriteString(kSettingsKey, "EnabledDisks", "C:\r\n");
        settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nD:\r\nE:\r\nF:\r\nN:\r\nZ:\r\n");
        settings.WriteString(kSettingsKey, "FoldersList", "C:\\users");
    }
    // The process's visible window of the wanted look, once the look has been switched to.
    static HWND WaitForLook(const Process& process, bool popup) {
        HWND found = nullptr;
        WaitUntil(
            [&] {
                for (HWND window : MonitorWindows()) {
                    if (WindowProcessId(window) == process.Id() && IsWindowVisible(window) &&
                        IsPopupLook(window) == popup) {
                        found = window;
                        return true;
                    }
                }
                return false;
            },
            10000);
        return found;
    }
    // "Show as" in the pop-up menu opened by a right-click at a point of the window.
    static void ShowAs(HWND window, POINT client, WORD item) {
        ASSERT_TRUE(BringToFront(window));
        Click(OnScreen(window, client), true);
        PressKey('A');
        PressKey(item);
    }
    HWND StartSticker(Process& monitor) {
        settings.WriteInteger(kSettingsKey, "ViewMode", 1);
        if (!Start(monitor)) return nullptr;
        return WaitForLook(monitor, true);
    }
};

TEST_F(StickerTest, SwitchedFromTheClassicListAndBackThroughThePopupMenu) {
    settings.WriteInteger(kSettingsKey, "StickerFontSize", 14);
    settings.WriteInteger(kSettingsKey, "StickerShowCols", 1);
    Process monitor;
    HWND classic = Start(monitor);
    ASSERT_NE(classic, nullptr);
    ASSERT_FALSE(IsPopupLook(classic));
    ShowAs(classic, {20, 20}, 'S');
    HWND sticker = WaitForLook(monitor, true);
    ASSERT_NE(sticker, nullptr);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ViewMode"), 1) << "saved at the switch";
    HWND list = ListViewIn(sticker);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(IsWindowVisible(list)) << "the list keeps its rows out of sight";
    EXPECT_EQ(WindowRect(sticker).left, 200);
    EXPECT_EQ(WindowRect(sticker).top, 150);
    // The grey frame inside the edge in the sticker's colour: painted by the sticker.
    const RECT rect = WindowRect(sticker);
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel({rect.left + 1, rect.top + 5}) == RGB(128, 128, 128); }, 3000))
        << ScreenPixel({rect.left + 1, rect.top + 5});
    SaveWindowScreenshot(L"sticker-switched-from-classic", sticker);
    // The lines are measured in the sticker's font at the switch, as at a start in the sticker.
    const int switchedHeight = rect.bottom - rect.top;
    const int switchedWidth = rect.right - rect.left;

    ShowAs(sticker, {10, 10}, 'C');
    HWND back = WaitForLook(monitor, false);
    ASSERT_NE(back, nullptr);
    EXPECT_NE(GetMenu(back), nullptr);
    EXPECT_TRUE(IsWindowVisible(ListViewIn(back)));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ViewMode"), 0);
    EXPECT_EQ(RemoteListView(ListViewIn(back)).RowCount(), 2);
    ASSERT_TRUE(Close(back, monitor));

    Process again;
    HWND started = StartSticker(again);
    ASSERT_NE(started, nullptr);
    const RECT direct = WindowRect(started);
    EXPECT_EQ(direct.bottom - direct.top, switchedHeight);
    EXPECT_EQ(direct.right - direct.left, switchedWidth);
}

// The network drive's thread outlives the window that a change of look replaces: its figures
// go on reaching the rows, which the sticker keeps in its hidden list.
TEST_F(StickerTest, NetworkFiguresGoOnArrivingAfterTheLookChanges) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    settings.WriteString(kSettingsKey, "EnabledDisks", "N:\r\n");
    settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nC:\r\nD:\r\nE:\r\nF:\r\nZ:\r\n");
    settings.WriteString(kSettingsKey, "FoldersList", "");
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 1);
    settings.WriteInteger(kSettingsKey, "ShowIn", 0);
    for (const char* shown : {"ShowTotal", "ShowFree"}) settings.WriteInteger(kSettingsKey, shown, 1);
    for (const char* hidden : {"ShowLabels", "ShowOccuped", "ShowAvail", "ShowPercents"})
        settings.WriteInteger(kSettingsKey, hidden, 0);
    const auto size = [](int64_t bytes) { return Widen(FormatSize(bytes, 0, UserNumberFormat())); };
    constexpr int kFree = 2;  // name, Capacity, Free

    Process monitor;
    HWND classic = Start(monitor);
    ASSERT_NE(classic, nullptr);
    {
        RemoteListView list(ListViewIn(classic));
        ASSERT_EQ(list.RowCount(), 1);
        ASSERT_TRUE(WaitUntil([&] { return list.Text(0, kFree) == size(4294967296LL); }, 10000))
            << Narrow(list.Text(0, kFree));
    }
    ShowAs(classic, {20, 30}, 'S');  // on the row, below the header
    HWND sticker = WaitForLook(monitor, true);
    ASSERT_NE(sticker, nullptr);

    SetFigures("network", 107374182400LL, 21474836480LL, 21474836480LL);
    RemoteListView rows(ListViewIn(sticker));
    EXPECT_TRUE(WaitUntil([&] { return rows.Text(0, kFree) == size(21474836480LL); }, 10000))
        << Narrow(rows.Text(0, kFree));
    EXPECT_EQ(rows.Text(0, 1), size(107374182400LL));
}

TEST_F(StickerTest, DraggedAnywhereAndSnappedToTheEdge) {
    Process monitor;
    HWND sticker = StartSticker(monitor);
    ASSERT_NE(sticker, nullptr);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    for (const int distance : {15, 25}) {
        SCOPED_TRACE(distance);
        const RECT before = WindowRect(sticker);
        const POINT grip{before.left + 8, before.top + 6};
        Drag(grip, {grip.x - (before.left - work.left - distance), grip.y + 30});
        const LONG expected = distance < 20 ? work.left : work.left + distance;
        EXPECT_TRUE(WaitUntil([&] { return WindowRect(sticker).left == expected; }, 3000))
            << WindowRect(sticker).left;
        EXPECT_EQ(WindowRect(sticker).top, before.top + 30);
        // Back out for the next drag.
        const RECT now = WindowRect(sticker);
        Drag({now.left + 8, now.top + 6}, {now.left + 208, now.top + 6});
        ASSERT_TRUE(WaitUntil([&] { return WindowRect(sticker).left == now.left + 200; }, 3000));
    }
}

TEST_F(StickerTest, APercentClickSwitchesTheShareOnlyWhereTheSpotIs) {
    const struct {
        bool header;
        int line;  // -1: the header line
        bool switches;
    } cases[] = {{false, 0, true}, {false, 1, true}, {true, 0, false}, {true, -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "header " << c.header << ", line " << c.line);
        settings.WriteInteger(kSettingsKey, "StickerShowCols", c.header ? 1 : 0);
        settings.WriteInteger(kSettingsKey, "ShowPercents", 1);
        settings.WriteInteger(kSettingsKey, "ShowUsedPercents", 1);
        Process monitor;
        HWND sticker = StartSticker(monitor);
        ASSERT_NE(sticker, nullptr);
        const RECT rect = WindowRect(sticker);
        const int lines = c.header ? 3 : 2;
        const int lineHeight = (rect.bottom - rect.top - (c.header ? 7 : 5)) / lines;
        const int y = c.line < 0 ? 3 : (c.header ? lineHeight + 4 : 2) + c.line * lineHeight + lineHeight / 2;
        // The sticker takes the mouse at the press (a drag may begin) and lets it go at the release,
        // where it handles the click: both are seen, so a click that switched nothing did arrive.
        PressLeftButton({rect.right - 12, rect.top + y});
        ASSERT_TRUE(WaitUntil([&] { return CaptureOf(sticker) == sticker; }, 3000))
            << "the press did not arrive";
        ReleaseLeftButton();
        ASSERT_TRUE(WaitUntil([&] { return CaptureOf(sticker) == nullptr; }, 3000))
            << "the release did not arrive";
        EXPECT_EQ(WindowRect(sticker).left, rect.left) << "a click is no drag";
        ASSERT_TRUE(Close(sticker, monitor));
        EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowUsedPercents"), c.switches ? 0 : 1);
    }
}

TEST_F(StickerTest, ADoubleClickOpensTheDriveOfItsLine) {
    settings.WriteInteger(kSettingsKey, "StickerShowCols", 0);
    Process monitor;
    HWND sticker = StartSticker(monitor);
    ASSERT_NE(sticker, nullptr);
    const RECT rect = WindowRect(sticker);
    const int lineHeight = (rect.bottom - rect.top - 5) / 2;
    const struct {
        int line;
        const wchar_t* caption;
    } cases[] = {{0, L"C: Drive information"}, {1, L"C:\\users Drive information"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        DoubleClick({rect.left + 12, rect.top + 2 + c.line * lineHeight + lineHeight / 2});
        HWND dialog = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] { return (dialog = FindWindowW(L"TdlgInfo", nullptr)) && IsWindowVisible(dialog); }, 5000));
        EXPECT_EQ(WindowText(dialog), c.caption);
        ASSERT_TRUE(BringToFront(dialog));
        PressKey(VK_ESCAPE);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5000));
    }
    EXPECT_EQ(WindowRect(sticker).left, rect.left) << "a double-click is no drag";
}

// The square sits 2 pixels inside the sticker's corner, in the 13 pixels the sticker widened by.
TEST_F(StickerTest, ClickThroughWidensTheStickerForItsSquare) {
    int width = 0;
    for (const bool clickThrough : {false, true}) {
        SCOPED_TRACE(clickThrough);
        settings.WriteInteger(kSettingsKey, "ClickThrough", clickThrough ? 1 : 0);
        settings.WriteInteger(kSettingsKey, "ClickThroughWarn", 0);
        Process monitor;
        HWND sticker = StartSticker(monitor);
        ASSERT_NE(sticker, nullptr);
        const RECT rect = WindowRect(sticker);
        if (!clickThrough) {
            width = rect.right - rect.left;
            EXPECT_EQ(FindWindowW(L"TCtrlForm", nullptr), nullptr);
        } else {
            EXPECT_EQ(rect.right - rect.left, width + 13);
            HWND square = nullptr;
            ASSERT_TRUE(WaitUntil([&] { return (square = FindWindowW(L"TCtrlForm", nullptr)) && IsWindowVisible(square); },
                                  3000));
            EXPECT_TRUE(WaitUntil([&] { return WindowRect(square).right == rect.right - 2; }, 3000))
                << WindowRect(square).right << " " << rect.right;
            EXPECT_EQ(WindowRect(square).bottom, rect.bottom - 2);
        }
        ASSERT_TRUE(Close(sticker, monitor));
    }
}

// Font sizes 5, 7, 8 and 14, each with the header line and the text on the bars, and without.
TEST_F(StickerTest, ScreenshotsAtEveryFontSizeWithAndWithoutHeaderAndPercentText) {
    if (ScriptedVolumes()) {
        // Bars of the three colours.
        settings.WriteString(kSettingsKey, "EnabledDisks", "E:\r\nF:\r\nN:\r\n");
        settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nC:\r\nD:\r\nZ:\r\n");
        settings.WriteString(kSettingsKey, "FoldersList", "");
    }
    settings.WriteInteger(kSettingsKey, "UseColors", 1);
    settings.WriteInteger(kSettingsKey, "ShowLabels", 1);
    int previousHeight = 0;
    for (const int size : {5, 7, 8, 14}) {
        for (const bool shown : {true, false}) {
            SCOPED_TRACE(testing::Message() << "size " << size << (shown ? " with" : " without"));
            settings.WriteInteger(kSettingsKey, "StickerFontSize", size);
            settings.WriteInteger(kSettingsKey, "StickerShowCols", shown ? 1 : 0);
            settings.WriteInteger(kSettingsKey, "StickerShowPercents", shown ? 1 : 0);
            Process monitor;
            HWND sticker = StartSticker(monitor);
            ASSERT_NE(sticker, nullptr);
            Sleep(300);
            const RECT rect = WindowRect(sticker);
            if (!shown) {
                // Taller lines for a larger font: no line draws over the next.
                EXPECT_GT(rect.bottom - rect.top, previousHeight);
                previousHeight = rect.bottom - rect.top;
            }
            SaveWindowScreenshot(L"sticker-size-" + std::to_wstring(size) + (shown ? L"-header-percents" : L"-plain"),
                                 sticker);
            ASSERT_TRUE(Close(sticker, monitor));
        }
    }
}

// F: loses 10 GiB and E: gains 0.4 GiB between two refreshes: an arrow each beside the bars.
TEST_F(StickerTest, TrendArrowsBesideTheBars) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    settings.WriteString(kSettingsKey, "EnabledDisks", "E:\r\nF:\r\nN:\r\n");
    settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nC:\r\nD:\r\nZ:\r\n");
    settings.WriteString(kSettingsKey, "FoldersList", "");
    settings.WriteInteger(kSettingsKey, "UseColors", 1);
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 3);
    settings.WriteInteger(kSettingsKey, "StickerFontSize", 12);
    settings.WriteInteger(kSettingsKey, "StickerShowPercents", 1);
    Process monitor;
    HWND sticker = StartSticker(monitor);
    ASSERT_NE(sticker, nullptr);
    // The hidden list keeps the rows the sticker paints.
    RemoteListView list(ListViewIn(sticker));
    ASSERT_TRUE(WaitUntil([&] { return list.Text(2, 2) != L"0"; }, 10000));
    // Name, Capacity, Free and the bar.
    const std::wstring freeOfF = list.Text(1, 2);
    SetFigures("usb", 17179869184LL, 3865470566LL, 3865470566LL);
    SetFigures("fixed", 53687091200LL, 32212254720LL, 32212254720LL);
    ASSERT_TRUE(WaitUntil([&] { return list.Text(1, 2) != freeOfF; }, 5000)) << Narrow(freeOfF);
    Sleep(300);
    SaveWindowScreenshot(L"sticker-trend-arrows", sticker);
}

TEST_F(StickerTest, PiesAreAnEmptyWhiteNoteUntilAnotherLookIsChosen) {
    settings.WriteInteger(kSettingsKey, "ViewMode", 2);
    settings.WriteInteger(kSettingsKey, "Transparency", 50);
    // Away from the window: the mouse over it would start the fade from the stored opacity.
    SetCursorPos(1000, 900);
    Process monitor;
    ASSERT_NE(Start(monitor), nullptr);
    HWND pies = WaitForLook(monitor, true);
    ASSERT_NE(pies, nullptr);
    const RECT rect = WindowRect(pies);
    EXPECT_EQ(rect.bottom - rect.top, 50);
    EXPECT_EQ(rect.right - rect.left, 2 * 90 + 20) << "two drives, after the column rebuild of the show";
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(pies, nullptr, &alpha, &flags));
    EXPECT_EQ(alpha, 255) << "the pies start opaque";
    EXPECT_FALSE(IsWindowVisible(ListViewIn(pies)));
    const POINT middle{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(middle) == RGB(255, 255, 255); }, 3000)) << ScreenPixel(middle);
    SaveWindowScreenshot(L"pies", pies);

    ShowAs(pies, {20, 20}, 'C');
    HWND classic = WaitForLook(monitor, false);
    ASSERT_NE(classic, nullptr);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ViewMode"), 0);
    // The menu was clicked where the new window now lies: the mouse-over fade may have begun.
    SetCursorPos(1000, 900);
    EXPECT_TRUE(WaitUntil(
        [&] { return GetLayeredWindowAttributes(classic, nullptr, &alpha, &flags) && alpha == 128; }, 5000))
        << "the classic list shows the stored transparency; alpha is " << static_cast<int>(alpha);
}

}  // namespace
}  // namespace vx::e2e
