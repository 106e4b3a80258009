// The app theme of the user's desktop, set in the test prefix's registry: the main window, the
// sticker, the Options dialog and the results browser take the dark colours at start and follow a
// change of the theme while they are open. The pictures land in build/screenshots/.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "control_ids.h"
#include "core/utf.h"
#include "drive_fixture.h"
#include "mainwindow/main_messages.h"
#include "platform/win/paths_win.h"
#include "results_reports.h"
#include "scan_windows.h"
#include "settings/theme.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

// Both tests need all three channels past the bound. A mid tone such as RGB(128,128,128) is
// neither dark nor light, while a tinted pale colour such as RGB(255,255,210) still counts as
// light.
bool IsDark(COLORREF c) {
    return GetRValue(c) < 80 && GetGValue(c) < 80 && GetBValue(c) < 80;
}
bool IsLight(COLORREF c) {
    return GetRValue(c) > 190 && GetGValue(c) > 190 && GetBValue(c) > 190;
}

// Reads the composed desktop, not the window's own drawing, so whatever covers the point is what
// is seen. For that reason the tests bring the window to the front and give it time to paint
// before reading.
COLORREF ScreenPixel(HWND window, POINT client) {
    const POINT at = OnScreen(window, client);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Whether some pixel of a rectangle of the window's client area satisfies `wanted`.
template <typename Wanted>
bool AreaHas(HWND window, RECT area, Wanted wanted) {
    // Only the rectangle's top-left corner is mapped to the screen; its width and height are used
    // as they are. The scan goes row by row and stops at the first pixel that `wanted` accepts, so
    // a false result means every pixel was read.
    const POINT topLeft = OnScreen(window, {area.left, area.top});
    HDC screen = GetDC(nullptr);
    bool found = false;
    for (int y = 0; y < area.bottom - area.top && !found; ++y) {
        for (int x = 0; x < area.right - area.left && !found; ++x)
            found = wanted(GetPixel(screen, topLeft.x + x, topLeft.y + y));
    }
    ReleaseDC(nullptr, screen);
    return found;
}

bool Near(COLORREF seen, COLORREF wanted) {
    // Each channel may differ by at most 8: RGB(100,100,100) is near RGB(106,95,100) but not near
    // RGB(100,100,109).
    const auto within = [](int a, int b) { return std::abs(a - b) <= 8; };
    return within(GetRValue(seen), GetRValue(wanted)) && within(GetGValue(seen), GetGValue(wanted)) &&
           within(GetBValue(seen), GetBValue(wanted));
}

// The ground of dialogs and pages in either theme.
COLORREF DarkFace() {
    // The palette's face colour for the dark theme, which the program is expected to paint its
    // grounds with.
    return static_cast<COLORREF>(PaletteFor(ThemeKind::Dark).face);
}
COLORREF LightFace() {
    // In the light theme the grounds are the system's button face colour, read afresh at each
    // call.
    return GetSysColor(COLOR_BTNFACE);
}

// The page that shows: the visible child of the dialog that lies within the tab strip.
HWND ShownSheet(HWND dialog, HWND tabs) {
    // A child counts when it is visible, is not the tab control itself, and its screen rectangle
    // lies wholly inside the tab control's, so that its intersection with the strip equals its own
    // bounds. Hidden pages fail the visibility test. The first match in child order is returned,
    // or null when none qualifies.
    RECT strip{};
    GetWindowRect(tabs, &strip);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT bounds{};
        RECT common{};
        GetWindowRect(child, &bounds);
        if (child != tabs && IsWindowVisible(child) && IntersectRect(&common, &bounds, &strip) &&
            EqualRect(&common, &bounds))
            return child;
    }
    return nullptr;
}

// Points of a page's bare ground on a grid, a few pixels clear of every control on it, with
// those whose colour on screen is not the ground wanted.
struct BareGround {
    // The number of grid points that were judged, after those near controls were skipped.
    int sampled = 0;
    // Each point off the wanted ground, in the page's client coordinates, with the colour read
    // there.
    std::vector<std::pair<POINT, COLORREF>> wrong;
};

BareGround SampleBareGround(HWND sheet, COLORREF wanted) {
    std::vector<RECT> controls;
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        RECT bounds{};
        GetWindowRect(child, &bounds);
        // The two corners of the RECT are mapped as a pair of points from the screen into the
        // page's client coordinates.
        MapWindowPoints(nullptr, sheet, reinterpret_cast<POINT*>(&bounds), 2);
        // Grown by 4 pixels on every side, so pixels along a control's edge are not judged as
        // ground.
        InflateRect(&bounds, 4, 4);
        controls.push_back(bounds);
    }
    RECT client{};
    GetClientRect(sheet, &client);
    BareGround ground;
    HDC screen = GetDC(nullptr);
    // The grid starts 4 pixels in from each edge and steps by 12. On a 200 by 100 client that is x
    // = 4, 16 … 184 and y = 4 … 88, at most 16 × 8 = 128 points before any are skipped.
    for (int y = 4; y < client.bottom - 4; y += 12) {
        for (int x = 4; x < client.right - 4; x += 12) {
            const POINT at{x, y};
            if (std::any_of(controls.begin(), controls.end(),
                            [&](const RECT& r) { return PtInRect(&r, at); }))
                continue;
            const POINT onScreen = OnScreen(sheet, at);
            const COLORREF seen = GetPixel(screen, onScreen.x, onScreen.y);
            // Every point outside the grown rectangles is counted, whatever its colour, and kept
            // as wrong when it is not near the wanted ground.
            ++ground.sampled;
            if (!Near(seen, wanted)) ground.wrong.push_back({at, seen});
        }
    }
    ReleaseDC(nullptr, screen);
    return ground;
}

void ExpectBareGround(HWND sheet, COLORREF wanted, const std::string& what) {
    // The trace labels every failure below with the page it was about.
    SCOPED_TRACE(what);
    // An ASSERT in a void helper returns only from this helper, so the calling test goes on with
    // its next step.
    ASSERT_NE(sheet, nullptr);
    const BareGround ground = SampleBareGround(sheet, wanted);
    // A page crowded with controls could leave almost nothing to sample and pass with no evidence,
    // so more than 20 bare points are required.
    EXPECT_GT(ground.sampled, 20) << "too few bare points to judge the page";
    if (!ground.wrong.empty()) {
        const auto& [at, colour] = ground.wrong.front();
        // Only the first wrong point is reported, together with how many of the sampled points
        // were wrong.
        ADD_FAILURE() << ground.wrong.size() << " of " << ground.sampled << " bare points are not the ground "
                      << std::hex << wanted << ";"
                      << " the first at " << std::dec << at.x << "," << at.y << " is " << std::hex << colour;
    }
}

COLORREF ListGround(HWND list) {
    // The colour the list was told to fill with, not what is on screen; the tests check both,
    // because either can be right while the other is not.
    return static_cast<COLORREF>(SendMessageW(list, LVM_GETBKCOLOR, 0, 0));
}

class DarkThemeTest : public DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        // Without the theme value the program starts light, and the test of other values relies on
        // that; removing the key here makes every test start from that state.
        currentUser.DeleteKeyTree(kPersonalizeKey);
        // Three enabled drives give the list the three rows that RowsFilled waits for.
        settings.WriteString(kSettingsKey, "EnabledDisks", "E:\r\nF:\r\nN:\r\n");
        settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nC:\r\nD:\r\nZ:\r\n");
        for (const char* value : {"UseColors", "ShowLabels", "ShowTotal", "ShowFree", "ShowPercents"})
            settings.WriteInteger(kSettingsKey, value, 1);
        settings.WriteInteger(kSettingsKey, "ShowOccuped", 0);
        settings.WriteInteger(kSettingsKey, "ShowAvail", 0);
        settings.WriteInteger(kSettingsKey, "Left", 40);
        settings.WriteInteger(kSettingsKey, "Top", 40);
    }
    void TearDown() override {
        // The key is removed again after the base teardown has closed the program, so a dark value
        // never carries over into the next test.
        DrivesTest::TearDown();
        currentUser.DeleteKeyTree(kPersonalizeKey);
    }
    // Sets the user's app theme and tells every window, as the system's settings do.
    void SwitchTheme(bool dark) {
        // 0 asks for the dark theme and 1 for the light one. The message goes to every top-level
        // window with "ImmersiveColorSet", the area the program reacts to. Each window has 5
        // seconds and a hung one is skipped, so one stuck window cannot stall the test.
        currentUser.WriteInteger(kPersonalizeKey, kAppsUseLightTheme, dark ? 0 : 1);
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0,
                            reinterpret_cast<LPARAM>(L"ImmersiveColorSet"), SMTO_ABORTIFHUNG, 5000, nullptr);
    }
    // Only writes the value and sends no message; it is called before Start, so the program finds
    // the dark theme when it reads the theme at start.
    void SetDark() { currentUser.WriteInteger(kPersonalizeKey, kAppsUseLightTheme, 0); }
    // The list of a started monitor once every row has its figures.
    static bool RowsFilled(HWND window) {
        RemoteListView list(ListViewIn(window));
        // A third row whose column 2 is non-empty and not "0" is taken as the sign that the
        // figures have arrived; the wait lasts up to 10 seconds.
        return WaitUntil(
            [&] { return list.RowCount() == 3 && !list.Text(2, 2).empty() && list.Text(2, 2) != L"0"; },
            10000);
    }
    WinRegistry currentUser{Hive::CurrentUser};
};

TEST_F(DarkThemeTest, TheClassicListStartsDarkAndFollowsEverySwitch) {
    SetDark();
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(RowsFilled(window));
    HWND list = ListViewIn(window);
    RemoteListView rows(list);
    // The list's own colours are checked first, by message, and then what reaches the screen.
    EXPECT_TRUE(IsDark(ListGround(list))) << std::hex << ListGround(list);
    EXPECT_TRUE(IsLight(static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0))));
    ASSERT_TRUE(BringToFront(window));
    Sleep(500);
    // On screen: the ground right of the name, light text in the name cell, the header's caption
    // light on dark, and the bars keep their colours.
    const RECT name = rows.CellRect(0, 0);
    // Three pixels left of the name cell's right edge, halfway down, lies the ground past the
    // drive's name.
    EXPECT_TRUE(IsDark(ScreenPixel(list, {name.right - 3, (name.top + name.bottom) / 2})));
    EXPECT_TRUE(AreaHas(list, name, IsLight)) << "the drive's name";
    HWND header = rows.Header();
    RECT caption = rows.HeaderItemRect(0);
    EXPECT_TRUE(IsDark(ScreenPixel(header, {caption.right - 4, (caption.top + caption.bottom) / 2})));
    EXPECT_TRUE(AreaHas(header, caption, IsLight)) << "the column's caption";
    // Row 1, column 4, a tenth of the way along, is where the bar is drawn when it reaches that
    // far; there green must exceed red by more than 60.
    const COLORREF bar = CellPixel(rows, 1, 4, 0.1);
    EXPECT_GT(GetGValue(bar), GetRValue(bar) + 60) << std::hex << bar << " F: is 80 % free: green";
    SaveWindowScreenshot(L"dark-main-window", window);

    SwitchTheme(false);
    // The light colours must match the system's window and window-text colours exactly, whereas
    // the return to dark below is only checked to be dark.
    EXPECT_TRUE(WaitUntil([&] { return ListGround(list) == GetSysColor(COLOR_WINDOW); }, 5000))
        << std::hex << ListGround(list);
    EXPECT_EQ(static_cast<COLORREF>(SendMessageW(list, LVM_GETTEXTCOLOR, 0, 0)),
              GetSysColor(COLOR_WINDOWTEXT));
    Sleep(500);
    // The cell rectangle taken in the dark layout is used again here, so this check relies on the
    // switch leaving the layout unchanged.
    EXPECT_TRUE(IsLight(ScreenPixel(list, {name.right - 3, (name.top + name.bottom) / 2})));
    SaveWindowScreenshot(L"dark-main-window-switched-to-light", window);

    SwitchTheme(true);
    EXPECT_TRUE(WaitUntil([&] { return IsDark(ListGround(list)); }, 5000)) << std::hex << ListGround(list);
    Sleep(500);
    EXPECT_TRUE(IsDark(ScreenPixel(list, {name.right - 3, (name.top + name.bottom) / 2})));
    ASSERT_TRUE(Close(window, monitor));
}

TEST_F(DarkThemeTest, AThemeValueOtherThanZeroOrAnotherMessageLeavesTheListLight) {
    // Another area's setting change does not make the program read the theme again.
    Process monitor;
    // There is no SetDark here: the program starts with no theme value, and so light.
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND list = ListViewIn(window);
    EXPECT_EQ(ListGround(list), GetSysColor(COLOR_WINDOW));
    // Dark is written but announced under another area, "Environment". A fixed second of waiting
    // follows, because nothing is supposed to change and there is nothing to wait for.
    currentUser.WriteInteger(kPersonalizeKey, kAppsUseLightTheme, 0);
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"Environment"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    Sleep(1000);
    EXPECT_EQ(ListGround(list), GetSysColor(COLOR_WINDOW)) << "only the colour set's change counts";
    // Sets 1 and announces it, then writes 2 under the right area: only 0 makes the list dark, so
    // 2 must leave it light.
    SwitchTheme(false);
    currentUser.WriteInteger(kPersonalizeKey, kAppsUseLightTheme, 2);
    SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"ImmersiveColorSet"),
                        SMTO_ABORTIFHUNG, 5000, nullptr);
    Sleep(1000);
    EXPECT_EQ(ListGround(list), GetSysColor(COLOR_WINDOW));
    ASSERT_TRUE(Close(window, monitor));
}

TEST_F(DarkThemeTest, TheStickerFollowsOnlyWithItsOwnDefaultColours) {
    struct Case {
        const wchar_t* name;
        int32_t background;  // -1: the default
        bool dark;
    };
    // The default colour is expected to turn dark, while a user's own colour must stay exactly as
    // set even in the dark theme. The order matters: settings are not cleared between cases, so if
    // the cases were swapped, the StickerColor written by the second would also colour the first.
    const Case cases[] = {{L"dark-sticker", -1, true},
                          {L"dark-sticker-own-colour", RGB(200, 220, 255), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << Narrow(c.name));
        // With ViewMode 1, Start returns the sticker's window.
        settings.WriteInteger(kSettingsKey, "ViewMode", 1);
        if (c.background >= 0) settings.WriteInteger(kSettingsKey, "StickerColor", c.background);
        SetDark();
        Process monitor;
        HWND sticker = Start(monitor);
        ASSERT_NE(sticker, nullptr);
        ASSERT_TRUE(BringToFront(sticker));
        RECT client{};
        GetClientRect(sticker, &client);
        // Left of the drive names, below the header line: the note's ground.
        const POINT ground{3, client.bottom - 3};
        // Sampling waits until the pixel at (1,5) reads RGB(128,128,128), which is taken here as
        // the sign that the sticker has painted.
        ASSERT_TRUE(WaitUntil([&] { return ScreenPixel(sticker, {1, 5}) == RGB(128, 128, 128); }, 5000));
        const COLORREF seen = ScreenPixel(sticker, ground);
        if (c.dark) {
            EXPECT_TRUE(IsDark(seen)) << std::hex << seen;
            // Some light pixel of text must appear in the lower half of the sticker, between 5 and
            // 40 pixels from its left edge.
            EXPECT_TRUE(AreaHas(sticker, {5, client.bottom / 2, 40, client.bottom - 2}, IsLight))
                << "light text";
        } else {
            EXPECT_EQ(seen, static_cast<COLORREF>(c.background)) << std::hex << seen;
        }
        SaveWindowScreenshot(c.name, sticker);
        if (c.dark) {
            // Back to light: the default note is pale yellow again.
            SwitchTheme(false);
            // Only the dark case is switched back, and it must return to RGB(255,255,210) exactly.
            EXPECT_TRUE(WaitUntil([&] { return ScreenPixel(sticker, ground) == RGB(255, 255, 210); }, 5000))
                << std::hex << ScreenPixel(sticker, ground);
        }
        ASSERT_TRUE(Close(sticker, monitor));
    }
}

TEST_F(DarkThemeTest, TheOptionsDialogOpensDark) {
    SetDark();
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND dialog = nullptr;
    // F10 opens the dialog, with up to three presses, each waited on for 3 seconds. The lambda
    // stores the found window in `dialog`, which also ends the loop.
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        ASSERT_TRUE(BringToFront(window));
        PressKey(VK_F10);
        WaitUntil([&] { return (dialog = FindWindowW(L"TdlgOptions", nullptr)) && IsWindowVisible(dialog); },
                  3000);
    }
    ASSERT_NE(dialog, nullptr);
    HWND tabs = ControlIn(dialog, Dialog::Options, "pcOptions");
    ASSERT_NE(tabs, nullptr);
    const int pages = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
    // At least two pages are needed for the walk through the pages below.
    ASSERT_GT(pages, 1);
    ASSERT_TRUE(BringToFront(dialog));
    Sleep(500);
    RECT client{};
    GetClientRect(dialog, &client);
    // The dialog's own ground, the first page and the tab strip, with light captions on the tabs.
    EXPECT_TRUE(IsDark(ScreenPixel(dialog, {3, client.bottom - 3})));
    RECT sheet{};
    GetWindowRect(tabs, &sheet);
    // Maps the tab control's screen rectangle into the dialog's client coordinates; 8 pixels in
    // from its bottom-right corner lies the page's ground.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&sheet), 2);
    EXPECT_TRUE(IsDark(ScreenPixel(dialog, {sheet.right - 8, sheet.bottom - 8})));
    RECT strip{};
    GetClientRect(tabs, &strip);
    // Cut down to the tabs' row, so the check right of the last tab sees the strip and not the
    // page under it.
    strip.bottom = 18;  // the row of tabs
    EXPECT_TRUE(IsDark(ScreenPixel(tabs, {strip.right - 4, 4}))) << "right of the last tab";
    EXPECT_TRUE(AreaHas(tabs, strip, IsLight)) << "the tabs' captions";
    // Every page as people see it.
    for (int page = 0; page < pages; ++page) {
        ASSERT_TRUE(BringToFront(dialog));
        // Ctrl+Tab moves to the next page; each step waits until the tab control reports the
        // expected selection before reading.
        if (page > 0) PressKey(VK_TAB, {VK_CONTROL});
        ASSERT_TRUE(WaitUntil([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == page; }, 3000));
        Sleep(400);
        EXPECT_TRUE(IsDark(ScreenPixel(dialog, {3, client.bottom - 3}))) << page;
        // The page's own ground between its controls, not only the controls, is dark.
        ExpectBareGround(ShownSheet(dialog, tabs), DarkFace(), "page " + std::to_string(page + 1));
        SaveWindowScreenshot(L"dark-options-page-" + std::to_wstring(page + 1), dialog);
    }
    // Back on the first page after every other has painted, and the whole dialog painted anew:
    // the dark ground is still there to paint with.
    ASSERT_TRUE(BringToFront(dialog));
    // From the last page, one more Ctrl+Tab wraps round to the first, which the wait for selection
    // 0 confirms.
    PressKey(VK_TAB, {VK_CONTROL});
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == 0; }, 3000));
    // Invalidates and erases the dialog, its frame and every child, so every ground is painted
    // again rather than left from before.
    RedrawWindow(dialog, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    Sleep(500);
    // The check is for nearness to the palette's face, not merely dark: the first page must still
    // paint with that colour after the other pages have painted.
    EXPECT_TRUE(Near(ScreenPixel(dialog, {3, client.bottom - 3}), DarkFace()))
        << std::hex << ScreenPixel(dialog, {3, client.bottom - 3});
    ExpectBareGround(ShownSheet(dialog, tabs), DarkFace(), "page 1 painted again");

    // The open dialog follows the theme both ways, on the page that shows and on one shown after.
    SwitchTheme(false);
    // The light check compares with the system's button face within 5 seconds; then the second
    // page, shown for the first time after the switch, must also come up light.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return Near(ScreenPixel(dialog, {3, client.bottom - 3}), LightFace());
        },
        5000))
        << std::hex << ScreenPixel(dialog, {3, client.bottom - 3});
    Sleep(300);
    ExpectBareGround(ShownSheet(dialog, tabs), LightFace(), "page 1 switched to light");
    ASSERT_TRUE(BringToFront(dialog));
    PressKey(VK_TAB, {VK_CONTROL});
    ASSERT_TRUE(WaitUntil([&] { return SendMessageW(tabs, TCM_GETCURSEL, 0, 0) == 1; }, 3000));
    Sleep(400);
    ExpectBareGround(ShownSheet(dialog, tabs), LightFace(), "page 2 shown in light");
    SaveWindowScreenshot(L"dark-options-switched-to-light", dialog);
    SwitchTheme(true);
    EXPECT_TRUE(WaitUntil(
        [&] {
            return Near(ScreenPixel(dialog, {3, client.bottom - 3}), DarkFace());
        },
        5000))
        << std::hex << ScreenPixel(dialog, {3, client.bottom - 3});
    Sleep(300);
    ExpectBareGround(ShownSheet(dialog, tabs), DarkFace(), "page 2 switched back to dark");
    PostMessageW(dialog, WM_CLOSE, 0, 0);
    // Either a destroyed dialog or a hidden one counts as closed.
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, 5000));
    ASSERT_TRUE(Close(window, monitor));
}

TEST_F(DarkThemeTest, TheResultsBrowserIsDarkWithReadableChangeColours) {
    const std::wstring report = ExeDirectoryWithSlash() + L"Changes.txt";
    // The report lists three changed files (one shrunk by 50, one grown by 50, one unchanged), one
    // new file and one deleted file; the list of changes is expected to hold three rows.
    const std::wstring folder = FreshFolder(L"vxdark-changes");
    ASSERT_TRUE(
        WriteText(report, ReportText({{"Changed files:",
                                       {{folder + L"shrunk.dat", 950, FileTimeOf(2024, 1, 1), 0, "-50"},
                                        {folder + L"grown.dat", 1050, FileTimeOf(2024, 1, 1), 0, "50"},
                                        {folder + L"same.dat", 10, FileTimeOf(2024, 1, 1), 0, "0"}}},
                                      {"New files:", {{folder + L"new.dat", 77, FileTimeOf(2024, 2, 1)}}},
                                      {"Deleted files:", {{folder + L"gone.txt", 10, 0}}}})));
    settings.WriteInteger(kSettingsKey, "Left", 0);
    settings.WriteInteger(kSettingsKey, "Top", 0);
    SetDark();
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    // Posted to the main window, which opens the browser; WaitForBrowser then finds it.
    PostMessageW(main, UM_SHOW_CHANGES_RESULTS, 0, 0);
    HWND browser = WaitForBrowser(monitor);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 3));
    RemoteListView changed(BrowserControl(browser, "lvBiggest"));
    EXPECT_TRUE(IsDark(ListGround(changed.Handle())));
    ASSERT_TRUE(BringToFront(browser));
    Sleep(500);
    // Two pixels right of and one pixel below the top-left of row 2's second cell, clear of its
    // text.
    EXPECT_TRUE(IsDark(
        ScreenPixel(changed.Handle(), {changed.CellRect(2, 1).left + 2, changed.CellRect(2, 1).top + 1})));
    // Growth in a light blue and shrinks in a light red, both readable on the dark rows.
    ASSERT_EQ(changed.Text(0, 0), L"grown.dat");
    ASSERT_EQ(changed.Text(2, 0), L"shrunk.dat");
    // Growth needs some pixel in column 3 with strong blue and a middling red, between 90 and 160;
    // the shrink below needs strong red with a middling green.
    EXPECT_TRUE(AreaHas(changed.Handle(), changed.CellRect(0, 3), [](COLORREF c) {
        return GetBValue(c) > 200 && GetRValue(c) > 90 && GetRValue(c) < 160;
    })) << "growth";
    EXPECT_TRUE(AreaHas(changed.Handle(), changed.CellRect(2, 3), [](COLORREF c) {
        return GetRValue(c) > 200 && GetGValue(c) > 90 && GetGValue(c) < 160;
    })) << "shrink";
    // The navigation bar of categories.
    HWND categories = BrowserControl(browser, "nbMain");
    ASSERT_NE(categories, nullptr);
    RECT navigation{};
    GetClientRect(categories, &navigation);
    // The navigation bar's bottom-right corner, 3 pixels in.
    EXPECT_TRUE(IsDark(ScreenPixel(categories, {navigation.right - 3, navigation.bottom - 3})));
    SaveWindowScreenshot(L"dark-results-browser", browser);

    SwitchTheme(false);
    // After the switch only the list's own colour is checked; the screenshot records the rest.
    EXPECT_TRUE(WaitUntil([&] { return ListGround(changed.Handle()) == GetSysColor(COLOR_WINDOW); }, 5000));
    Sleep(500);
    SaveWindowScreenshot(L"dark-results-browser-switched-to-light", browser);
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); }, 10000));
    ASSERT_TRUE(Close(main, monitor));
    // The report file is removed only after both windows have closed.
    DeleteFileW(report.c_str());
}

}  // namespace
}  // namespace vx::e2e
