// The Options dialog of the real program, as a user opens, fills in and closes it.
#include <objbase.h>
#include <algorithm>
#include <commctrl.h>
#include <map>
#include <shlobj.h>

#include "control_ids.h"
#include "core/text.h"
#include "core/utf.h"
#include "drive_fixture.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/startup_shortcut_win.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

// A control of the dialog by its name in the dialog's table.
HWND Item(HWND dialog, const std::string& name) {
    return ControlIn(dialog, Dialog::Options, name);
}

// Uses WM_GETTEXT rather than GetWindowTextW, because GetWindowTextW does not fetch a control's
// text across processes. Text is cut at 1023 characters.
std::wstring TextOf(HWND control) {
    wchar_t text[1024] = {};
    SendMessageW(control, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(text));
    return text;
}

// Only BST_CHECKED counts; an indeterminate box reads as unchecked.
bool IsChecked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// The centre in screen coordinates, as GetWindowRect gives them: a rect (100,40)-(180,64) gives
// (140,52).
POINT Middle(HWND control) {
    RECT rect{};
    GetWindowRect(control, &rect);
    return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

// The window that has the keyboard focus in the thread of `window`.
HWND FocusOf(HWND window) {
    // cbSize must be set or GetGUIThreadInfo fails; null comes back on failure or when that thread
    // has no focus window.
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // Focus is per thread, so it is read through the dialog's own GUI thread; GetFocus here would
    // only see the test's thread.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

// Puts the monitor at 40,40 and removes any startup shortcut before and after each test, so one
// test's shortcut never meets another. Files written beside the program are deleted at teardown.
class OptionsTest : public DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        settings.WriteInteger(kSettingsKey, "Left", 40);
        settings.WriteInteger(kSettingsKey, "Top", 40);
        DeleteStartupShortcut();
    }
    void TearDown() override {
        DrivesTest::TearDown();
        DeleteStartupShortcut();
        for (const auto& file : written) DeleteFileW(file.c_str());
    }
    // F10, as a user opens it; keys right after the start may come before the window takes them.
    static HWND OpenOptions(HWND window) {
        HWND dialog = nullptr;
        // Up to three tries of about 3 s each, so a key lost before the window is ready costs only
        // one try.
        for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
            // The window is brought to the front first, so the synthetic key reaches the monitor
            // and not whatever had the focus.
            EXPECT_TRUE(BringToFront(window));
            PressKey(VK_F10);
            // Found by class alone, in any process; it must be visible, not just created.
            WaitUntil([&] { return (dialog = FindWindowW(L"TdlgOptions", nullptr)) && IsWindowVisible(dialog); },
                      3000);
        }
        return dialog;
    }
    // Ctrl+Tab until the page's tab is the chosen one.
    static void ShowPage(HWND dialog, int page) {
        HWND tabs = Item(dialog, "pcOptions");
        // At most eight presses, each moving one tab on, which reaches any of the pages. The
        // assertion then reports a page that never came.
        for (int step = 0; step < 8 && SendMessageW(tabs, TCM_GETCURSEL, 0, 0) != page; ++step) {
            // Front again before each press, since the previous step may have left another window
            // on top.
            BringToFront(dialog);
            PressKey(VK_TAB, {VK_CONTROL});
        }
        ASSERT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), page);
    }
    // A monitor started and its Options dialog opened.
    HWND StartAndOpen(Process& monitor, HWND& window) {
        // A null window leaves the dialog null too, so callers check only the dialog.
        window = Start(monitor);
        return window ? OpenOptions(window) : nullptr;
    }
    // A real mouse click at the control's centre, so the dialog handles it as user input.
    static void Press(HWND dialog, const std::string& button) { Click(Middle(Item(dialog, button))); }
    // Either destroyed or only hidden counts as gone.
    static bool Gone(HWND dialog) { return !IsWindow(dialog) || !IsWindowVisible(dialog); }
    // Clears at most eight characters before the caret at the end, so it suits short values such
    // as a font size or a colour channel. Each character is pressed as a virtual key, which
    // matches for digits.
    static void Type(HWND edit, const std::wstring& text) {
        Click(Middle(edit));
        PressKey(VK_END);
        for (int i = 0; i < 8; ++i) PressKey(VK_BACK);
        for (wchar_t c : text) PressKey(static_cast<WORD>(c));
    }
    // Remembered in written so TearDown deletes it; a failed ASSERT returns from this helper only,
    // not from the test.
    void WriteBesideProgram(const std::wstring& name, const std::string& bytes) {
        const std::wstring path = ExeDirectoryWithSlash() + name;
        ASSERT_TRUE(WriteWholeFile(path, bytes));
        written.push_back(path);
    }
    std::vector<std::wstring> written;
};

// The registry value as text, whatever its type, for comparing a key before and after.
std::map<std::string, std::string> ValuesOf(WinRegistry& registry) {
    // Each value becomes type:text:integer:bytes, so any change of type or content makes two maps
    // differ. A value that cannot be read is left out.
    std::map<std::string, std::string> values;
    for (const auto& name : registry.ValueNames(kSettingsKey)) {
        const auto value = registry.Read(kSettingsKey, name);
        if (!value) continue;
        std::string text = std::to_string(static_cast<int>(value->type)) + ":" + value->text + ":" +
                           std::to_string(value->integer) + ":";
        for (uint8_t byte : value->bytes) text += std::to_string(byte) + ",";
        values[name] = text;
    }
    return values;
}

// Settings written before the start show on every page, and OK with nothing changed leaves the key
// exactly as the program's own close wrote it.
TEST_F(OptionsTest, EveryPageShowsTheSettingsAndOkWritesThemBackUnchanged) {
    settings.WriteInteger(kSettingsKey, "Transparency", 70);
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 25);
    settings.WriteInteger(kSettingsKey, "ShowIn", 2);
    settings.WriteInteger(kSettingsKey, "UseColors", 1);
    settings.WriteInteger(kSettingsKey, "BarLimit1", 30);
    settings.WriteInteger(kSettingsKey, "BarLimit2", 500);
    settings.WriteInteger(kSettingsKey, "BarUnits2", 1);
    settings.WriteInteger(kSettingsKey, "StickerFontSize", 11);
    settings.WriteInteger(kSettingsKey, "StickerShowCols", 0);
    settings.WriteInteger(kSettingsKey, "StickerShowPercents", 1);
    settings.WriteInteger(kSettingsKey, "CloseVX", 0);
    settings.WriteInteger(kSettingsKey, "DisplaySplash", 0);
    settings.WriteInteger(kSettingsKey, "DrawArrow", 0);
    settings.WriteString(kSettingsKey, "ToolsString", "Alpha|C:\\a.exe| |TRUE||Beta|C:\\b.exe| |FALSE||");
    settings.WriteString(kSettingsKey, "EnabledDisks", "C:\r\nE:\r\n");
    settings.WriteString(kSettingsKey, "TrayDisks", "E:1");
    settings.WriteString(kSettingsKey, "NtfConditions", "1|Disk C: low|0|0|C:|104857600|1|2|Keep an eye on it|");
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    // What the program itself writes at a close, from these settings: OK must change none of it.
    ASSERT_TRUE(Close(window, monitor));
    // The snapshot is taken after the first run's close, so values the program adds or rewrites
    // are part of it.
    const auto before = ValuesOf(settings);
    window = Start(monitor);
    ASSERT_NE(window, nullptr);

    HWND dialog = OpenOptions(window);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(WindowText(dialog), L"Options");
    // Apply starts disabled because nothing has changed yet.
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, "btnApply")));
    EXPECT_FALSE(IsChecked(Item(dialog, "cbDisplaySplash")));
    EXPECT_TRUE(IsChecked(Item(dialog, "cbStayOnTop")));
    // The bar shows 100 minus the stored value: Transparency 70 reads as 30.
    EXPECT_EQ(SendMessageW(Item(dialog, "tbTransparency"), TBM_GETPOS, 0, 0), 30);
    EXPECT_EQ(TextOf(Item(dialog, "cbLanguage")), L"English");
    SaveWindowScreenshot(L"options-general", dialog);

    // The second page holds the update interval, the unit and the drive list; ShowIn 2 shows as
    // Megabytes.
    ShowPage(dialog, 1);
    EXPECT_EQ(TextOf(Item(dialog, "edtUpdate")), L"25");
    EXPECT_EQ(TextOf(Item(dialog, "cbShowIn")), L"Megabytes");
    RemoteListView drives(Item(dialog, "lvDrives"));
    const int c = RowOf(drives, L"(C:)");
    ASSERT_GE(c, 0);
    // In a check-box list view, state image 2 is the checked box and 1 the cleared one.
    EXPECT_EQ(drives.State(c, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2u)) << "C: is monitored";
    // C: is not in TrayDisks, which names only E:.
    EXPECT_EQ(drives.Image(c, 1), 0) << "without a tray icon";
    SaveWindowScreenshot(L"options-disks", dialog);

    ShowPage(dialog, 2);
    EXPECT_TRUE(IsChecked(Item(dialog, "cbUseColors")));
    // BarLimit1 30 shows with Percent (BarUnits1 is unset), and BarLimit2 500 with BarUnits2 1 as
    // Megabytes.
    EXPECT_EQ(TextOf(Item(dialog, "edtMedium")), L"30");
    EXPECT_EQ(TextOf(Item(dialog, "cbMedium")), L"Percent");
    EXPECT_EQ(TextOf(Item(dialog, "edtLow")), L"500");
    EXPECT_EQ(TextOf(Item(dialog, "cbLow")), L"Megabytes");
    // DrawArrow 0 leaves the trend arrows off.
    EXPECT_FALSE(IsChecked(Item(dialog, "cbTrendArrows")));
    SaveWindowScreenshot(L"options-colors", dialog);

    ShowPage(dialog, 3);
    EXPECT_EQ(TextOf(Item(dialog, "edtStickerFont")), L"11");
    // StickerShowCols 0 unchecks the headers box; StickerShowPercents 1 checks the percents box.
    EXPECT_FALSE(IsChecked(Item(dialog, "cbHeaders")));
    EXPECT_TRUE(IsChecked(Item(dialog, "cbShowPercents")));
    SaveWindowScreenshot(L"options-sticker", dialog);

    ShowPage(dialog, 4);
    RemoteListView tools(Item(dialog, "lvTools"));
    ASSERT_EQ(tools.RowCount(), 2);
    // ToolsString lists Alpha then Beta and the rows come reversed, so row 1 is Alpha with its
    // path in column 1.
    EXPECT_EQ(tools.Text(0, 0), L"Beta") << "the text's last record at the top";
    EXPECT_EQ(tools.Text(1, 1), L"C:\\a.exe");
    EXPECT_FALSE(IsChecked(Item(dialog, "cbCloseVX")));
    SaveWindowScreenshot(L"options-tools", dialog);

    ShowPage(dialog, 5);
    RemoteListView conditions(Item(dialog, "lvConditions"));
    ASSERT_EQ(conditions.RowCount(), 1);
    EXPECT_NE(conditions.Text(0, 0).find(L"C:"), std::wstring::npos) << Narrow(conditions.Text(0, 0));
    EXPECT_EQ(conditions.Image(0, 0), 2) << "the message box's picture";
    SaveWindowScreenshot(L"options-notifications", dialog);

    Press(dialog, "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
    // OK saves once the dialog is gone; the close saves again: both times the same values.
    Sleep(500);
    EXPECT_EQ(ValuesOf(settings), before);
    ASSERT_TRUE(Close(window, monitor));
    EXPECT_EQ(ValuesOf(settings), before);
}

// Clicks in the drive list's check-box and tray cells, then OK; TrayDisks, the disk lists and the
// main window must follow.
TEST_F(OptionsTest, MonitoringAndTrayCellsFollowClicksAndReachTheSettings) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    settings.WriteString(kSettingsKey, "EnabledDisks", "C:\r\nE:\r\nF:\r\n");
    settings.WriteString(kSettingsKey, "TrayDisks", "E:1");
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    ShowPage(dialog, 1);
    HWND list = Item(dialog, "lvDrives");
    RemoteListView drives(list);
    const int e = RowOf(drives, L"VXSTICK (E:)");
    const int f = RowOf(drives, L"DATA (F:)");
    ASSERT_GE(e, 0);
    ASSERT_GE(f, 0);
    // The check box sits at the row's left edge, 8 pixels in. CellRect is in list client
    // coordinates, hence OnScreen.
    const auto checkBox = [&](int row) {
        const RECT cell = drives.CellRect(row, 0);
        return OnScreen(list, {cell.left + 8, (cell.top + cell.bottom) / 2});
    };
    const auto trayCell = [&](int row) {
        const RECT cell = drives.CellRect(row, 1);
        return OnScreen(list, {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2});
    };
    EXPECT_EQ(drives.Image(e, 1), 1) << "E: has its tray icon";

    Click(checkBox(e));
    // State image 1 means E: is no longer monitored.
    EXPECT_TRUE(WaitUntil([&] { return drives.State(e, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(1u); }, 3000));
    EXPECT_EQ(drives.Image(e, 1), 3) << "the checked cell greyed";
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, "btnApply")));
    // Clicking the greyed tray cell must change nothing, so the image is read at once without
    // waiting.
    Click(trayCell(e));
    EXPECT_EQ(drives.Image(e, 1), 3) << "no tray switch while the disk is not monitored";
    Click(checkBox(e));
    // Monitoring E: again restores image 1, so the tray choice survived being greyed.
    EXPECT_TRUE(WaitUntil([&] { return drives.Image(e, 1) == 1; }, 3000)) << "the tray cell as it was";
    // F: gets a tray icon by a click in its cell, and the Space key stops monitoring C:.
    Click(trayCell(f));
    EXPECT_TRUE(WaitUntil([&] { return drives.Image(f, 1) == 1; }, 3000));
    const int c = RowOf(drives, L"(C:)");
    // 60 pixels in lands on C:'s caption, not its check box, so the click only selects the row and
    // Space does the toggle.
    Click(OnScreen(list, {drives.CellRect(c, 0).left + 60, (drives.CellRect(c, 0).top + drives.CellRect(c, 0).bottom) / 2}));
    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return drives.State(c, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(1u); }, 3000));
    SaveWindowScreenshot(L"options-disks-clicked", dialog);

    Press(dialog, "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
    // The settings are saved once the dialog is gone.
    EXPECT_TRUE(WaitUntil([&] { return ReadString(settings, kSettingsKey, "TrayDisks") == "E:1,F:0"; }, 5000))
        << "E: keeps its percent mode: " << ReadString(settings, kSettingsKey, "TrayDisks");
    // C: leaves EnabledDisks and moves to DisabledDisks.
    EXPECT_EQ(ReadString(settings, kSettingsKey, "EnabledDisks").find("C:"), std::string::npos);
    EXPECT_NE(ReadString(settings, kSettingsKey, "DisabledDisks").find("C:"), std::string::npos);
    // The main window follows: C: is no row of the list any more.
    RemoteListView rows(ListViewIn(window));
    EXPECT_TRUE(WaitUntil([&] { return RowOf(rows, L"C:") < 0; }, 3000));
}

// The unit is part of the value columns' captions: a change of the unit alone makes them again.
TEST_F(OptionsTest, ANewUnitAloneReachesTheColumnCaptions) {
    settings.WriteInteger(kSettingsKey, "ShowIn", 2);
    settings.WriteInteger(kSettingsKey, "ShowTotal", 1);
    settings.WriteInteger(kSettingsKey, "ShowFree", 1);
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    RemoteListView list(ListViewIn(window));
    // Every caption ends with '|' in the joined text, so a search for "Capacity (Mb)|" anchors the
    // unit at a caption's end.
    const auto captions = [&] {
        std::wstring all;
        for (int column = 0; column < list.ColumnCount(); ++column) all += list.ColumnCaption(column) + L"|";
        return all;
    };
    ASSERT_NE(captions().find(L"Capacity (Mb)|"), std::wstring::npos) << Narrow(captions());

    ShowPage(dialog, 1);
    HWND units = Item(dialog, "cbShowIn");
    ASSERT_EQ(TextOf(units), L"Megabytes");
    Click(Middle(units));
    // Down from Megabytes picks the next entry, Gigabytes, and Enter closes the drop-down.
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(units) == L"Gigabytes"; }, 3000));
    Press(dialog, "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));

    EXPECT_TRUE(WaitUntil([&] { return captions().find(L"Capacity (Gb)|") != std::wstring::npos; }, 3000))
        << Narrow(captions());
    EXPECT_NE(captions().find(L"Free (Gb)|"), std::wstring::npos) << Narrow(captions());
    // No caption may keep the old unit.
    EXPECT_EQ(captions().find(L"(Mb)"), std::wstring::npos) << Narrow(captions());
    // Gigabytes is stored as ShowIn 3, one above Megabytes' 2.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ShowIn"), 3);
}

// The colours on screen of the control square's four inner corners, inside its outline and away
// from its cross: what its fill shows.
std::vector<COLORREF> SquareFill(HWND square) {
    RECT rect{};
    GetWindowRect(square, &rect);
    const int size = rect.right - rect.left;
    std::vector<COLORREF> colours;
    HDC screen = GetDC(nullptr);
    for (const POINT at : {POINT{1, 1}, POINT{size - 2, 1}, POINT{1, size - 2}, POINT{size - 2, size - 2}})
        colours.push_back(GetPixel(screen, rect.left + at.x, rect.top + at.y));
    ReleaseDC(nullptr, screen);
    return colours;
}

// The system's colour dialog that the program opened: a visible dialog of its process other than
// `besides`.
HWND ColourDialogOf(HWND besides) {
    // The Options dialog's process, the window to skip and the first match, shared with the
    // callback through LPARAM.
    struct Search {
        DWORD process;
        HWND besides;
        HWND found;
    } search{0, besides, nullptr};
    // The process id is taken from the Options dialog itself, so only dialogs of the monitor
    // qualify.
    GetWindowThreadProcessId(besides, &search.process);
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (process == s->process && window != s->besides && IsWindowVisible(window) &&
                std::wstring(name) == L"#32770") {
                s->found = window;
                // Enumeration stops at the first visible dialog-class window other than Options.
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// With click-through on, the control square is painted in the sticker colour: a colour chosen in
// Options, as a user chooses it, repaints the square once OK is pressed.
TEST_F(OptionsTest, ANewStickerColourRepaintsTheControlSquare) {
    // The warning is off so no message box interrupts. COLORREF keeps red in the low byte, so
    // 0x00C0FFFF is RGB(0xFF,0xFF,0xC0) on screen.
    settings.WriteInteger(kSettingsKey, "ClickThrough", 1);
    settings.WriteInteger(kSettingsKey, "ClickThroughWarn", 0);
    settings.WriteInteger(kSettingsKey, "StickerColor", 0x00C0FFFF);
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND square = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (square = FindWindowW(L"TCtrlForm", nullptr)) && IsWindowVisible(square); }, 5000));
    const auto all = [](const std::vector<COLORREF>& colours, COLORREF colour) {
        return std::all_of(colours.begin(), colours.end(), [&](COLORREF c) { return c == colour; });
    };
    RECT corner{};
    GetWindowRect(square, &corner);
    // Shoots 40 pixels above and left and 10 below and right of the square. corner is captured by
    // reference, so the shot follows its latest rect.
    const auto shoot = [&](const wchar_t* name) {
        SaveAreaScreenshot(name, corner.left - 40, corner.top - 40, corner.right + 10, corner.bottom + 10);
    };
    // The square must show the first colour before anything changes, or the later repaint would
    // prove nothing.
    ASSERT_TRUE(WaitUntil([&] { return all(SquareFill(square), RGB(0xFF, 0xFF, 0xC0)); }, 3000))
        << std::hex << SquareFill(square)[0];

    HWND dialog = OpenOptions(window);
    ASSERT_NE(dialog, nullptr);
    ShowPage(dialog, 3);
    Press(dialog, "btnSticker");
    HWND colours = nullptr;
    // The colour dialog is told apart from Options as another visible dialog-class window of the
    // same process.
    ASSERT_TRUE(WaitUntil([&] { return (colours = ColourDialogOf(dialog)) != nullptr; }, 5000));
    SaveWindowScreenshot(L"options-sticker-colour-dialog", colours);
    // The dialog's red, green and blue boxes (706 to 708), typed into.
    const std::pair<int, const wchar_t*> channels[] = {{706, L"40"}, {707, L"90"}, {708, L"200"}};
    for (const auto& [id, value] : channels) {
        HWND box = GetDlgItem(colours, id);
        ASSERT_NE(box, nullptr) << id;
        // Type clears up to eight characters first, enough for a three-digit channel box.
        Type(box, value);
        // The typed keys reach the other process asynchronously, so the text is waited for.
        ASSERT_TRUE(WaitUntil([&] { return TextOf(box) == value; }, 3000))
            << id << " " << Narrow(TextOf(box));
    }
    Click(Middle(GetDlgItem(colours, IDOK)));
    ASSERT_TRUE(WaitUntil([&] { return Gone(colours); }, 5000));
    Press(dialog, "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
    // OK stores the colour and saves the settings.
    ASSERT_TRUE(
        WaitUntil([&] { return ReadInteger(settings, kSettingsKey, "StickerColor") != 0x00C0FFFF; }, 5000));
    const auto chosen = static_cast<COLORREF>(ReadInteger(settings, kSettingsKey, "StickerColor"));
    // GetRValue, GetGValue and GetBValue split the stored COLORREF, and each channel is compared
    // with what was typed.
    EXPECT_NEAR(GetRValue(chosen), 40, 2);
    EXPECT_NEAR(GetGValue(chosen), 90, 2);
    EXPECT_NEAR(GetBValue(chosen), 200, 2);
    // The square is found and measured again before sampling, so a window made anew for the change
    // is still the one checked.
    ASSERT_TRUE(WaitUntil(
        [&] { return (square = FindWindowW(L"TCtrlForm", nullptr)) && IsWindowVisible(square); }, 5000));
    GetWindowRect(square, &corner);
    const bool repainted = WaitUntil([&] { return all(SquareFill(square), chosen); }, 3000);
    // The screenshot is taken whether or not the repaint came, before the expectation reports it.
    shoot(L"control-square-new-colour");
    EXPECT_TRUE(repainted) << std::hex << SquareFill(square)[0] << " instead of " << chosen;
    ASSERT_TRUE(Close(window, monitor));
}

// A folder added through the browser joins the dialog's list, is written to FoldersList at once,
// and stays after Cancel.
TEST_F(OptionsTest, AFolderAddedStaysInTheListWhenTheDialogIsCancelled) {
    Process monitor;
    HWND window = Start(monitor, L"/L");
    ASSERT_NE(window, nullptr);
    HWND dialog = OpenOptions(window);
    ASSERT_NE(dialog, nullptr);
    ShowPage(dialog, 1);
    // The browser's own choice, the Desktop folder: Wine's browser takes no typed path.
    const auto addFolder = [&]() -> HWND {
        Press(dialog, "btnAddFolder");
        HWND browser = nullptr;
        // The browser dialog is found by its class and caption; if it never shows, null tells the
        // caller.
        WaitUntil([&] { return (browser = FindWindowW(L"#32770", L"Browse for Folder")) && IsWindowVisible(browser); },
                  20000);
        if (!browser) return nullptr;
        // OK accepts whatever folder the browser has selected from the start.
        Click(Middle(GetDlgItem(browser, IDOK)));
        WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); }, 20000);
        // The handle only signals success; the browser is gone by now.
        return browser;
    };
    RemoteListView drives(Item(dialog, "lvDrives"));
    const int rowsBefore = drives.RowCount();
    RemoteListView rows(ListViewIn(window));
    const int mainRowsBefore = rows.RowCount();
    ASSERT_NE(addFolder(), nullptr);
    ASSERT_TRUE(WaitUntil([&] { return drives.RowCount() == rowsBefore + 1; }, 20000));
    // The new row is appended at index rowsBefore, and its text is the folder's path.
    const std::string folder = Narrow(drives.Text(rowsBefore, 0));
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_NE(GetFileAttributesW(Widen(folder).c_str()), INVALID_FILE_ATTRIBUTES) << folder;
    EXPECT_EQ(ReadString(settings, kSettingsKey, "FoldersList"), folder)
        << "written at once, with no line break after it";
    // Scans the program's trace file line by line; a missing file reads as empty, so nothing
    // matches.
    const auto logged = [](const std::string& text) {
        for (const auto& line : SplitLines(ReadWholeFile(L"c:\\vx.log").value_or("")))
            if (line.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(logged("TdlgOptions.AddDisk - " + folder)) << "the new row's caption in the trace";

    // The same folder again: refused with the message.
    ASSERT_NE(addFolder(), nullptr);
    HWND box = WaitForMessageBox(monitor.Id(), 20000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"This network path is in the list already");
    ClickDialogButton(box, IDOK);
    // Read right after the click: the refused duplicate added no row.
    EXPECT_EQ(drives.RowCount(), rowsBefore + 1);

    Press(dialog, "btnCancel");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 20000));
    // The main window monitors the new folder: one row more.
    EXPECT_TRUE(WaitUntil([&] { return rows.RowCount() == mainRowsBefore + 1; }, 20000)) << rows.RowCount();
    ASSERT_TRUE(Close(window, monitor));
    // After the close, the list still holds just the folder, with no line break added.
    EXPECT_EQ(ReadString(settings, kSettingsKey, "FoldersList"), folder);
}

// The list holds the test program's own folder. Removal asks first and takes the row out of the
// dialog at once, but FoldersList and the main window change only at Apply.
TEST_F(OptionsTest, ARemovedFolderGoesAtApply) {
    const std::string folder = Narrow(ExeDirectoryWithSlash());
    settings.WriteString(kSettingsKey, "FoldersList", folder + "\r\n");
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    ShowPage(dialog, 1);
    HWND list = Item(dialog, "lvDrives");
    RemoteListView drives(list);
    const int row = RowOf(drives, Widen(folder));
    ASSERT_GE(row, 0);
    // Remove stays disabled until a folder row is selected.
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, "btnRemoveFolder")));
    const RECT cell = drives.CellRect(row, 0);
    // 60 pixels into the first cell selects the row by its caption, away from the check box.
    Click(OnScreen(list, {cell.left + 60, (cell.top + cell.bottom) / 2}));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Item(dialog, "btnRemoveFolder")) != FALSE; }, 3000))
        << "a folder's row is selected";
    Press(dialog, "btnRemoveFolder");
    HWND box = WaitForMessageBox(monitor.Id(), 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Do you want to remove selected item?");
    ClickDialogButton(box, IDYES);
    ASSERT_TRUE(WaitUntil([&] { return RowOf(drives, Widen(folder)) < 0; }, 3000));
    EXPECT_EQ(ReadString(settings, kSettingsKey, "FoldersList"), folder + "\r\n") << "not before Apply";
    RemoteListView rows(ListViewIn(window));
    const int mainRows = rows.RowCount();
    Press(dialog, "btnApply");
    EXPECT_TRUE(WaitUntil([&] { return rows.RowCount() == mainRows - 1; }, 3000)) << "the main window's row goes";
    Press(dialog, "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
    // After OK, FoldersList ends up empty, not just without this path.
    EXPECT_TRUE(WaitUntil([&] { return ReadString(settings, kSettingsKey, "FoldersList").empty(); }, 5000))
        << ReadString(settings, kSettingsKey, "FoldersList");
}

// The box takes 20 as text, but 14 is what reaches the settings.
TEST_F(OptionsTest, AStickerFontSizeOf20IsStoredAs14) {
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    ShowPage(dialog, 3);
    Type(Item(dialog, "edtStickerFont"), L"20");
    EXPECT_EQ(TextOf(Item(dialog, "edtStickerFont")), L"20");
    Press(dialog, "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return ReadInteger(settings, kSettingsKey, "StickerFontSize") == 14; }, 5000))
        << ReadInteger(settings, kSettingsKey, "StickerFontSize");
}

// The records list Xray then Alpha, so the rows show Alpha, Xray. After Xray is renamed in place,
// OK writes the bottom row's record first.
TEST_F(OptionsTest, ToolRowsRenamedInPlaceAreStoredBottomRowFirst) {
    settings.WriteString(kSettingsKey, "ToolsString", "Xray|C:\\x.exe| |FALSE||Alpha|C:\\a.exe| |TRUE||");
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    ShowPage(dialog, 4);
    HWND list = Item(dialog, "lvTools");
    RemoteListView tools(list);
    ASSERT_EQ(tools.RowCount(), 2);
    ASSERT_EQ(tools.Text(1, 0), L"Xray");
    // F2 on the second row, a name with "|" refused, then "Beta".
    const RECT second = tools.CellRect(1, 1);
    // A click in column 1 selects the second row before F2 starts the label edit.
    Click(OnScreen(list, {(second.left + second.right) / 2, (second.top + second.bottom) / 2}));
    PressKey(VK_F2);
    HWND edit = nullptr;
    // The in-place editor is the focused window whose parent is the list view, read in the
    // monitor's thread by FocusOf.
    ASSERT_TRUE(WaitUntil([&] { return (edit = FocusOf(dialog)) && GetParent(edit) == list; }, 3000));
    // The name holds '|', the field separator of ToolsString, and Enter must bring up a message
    // box instead of storing it.
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"B|eta"));
    PressKey(VK_RETURN);
    HWND box = WaitForMessageBox(monitor.Id(), 5000);
    ASSERT_NE(box, nullptr);
    ClickDialogButton(box, IDOK);
    EXPECT_TRUE(IsWindowVisible(dialog)) << "Enter ended the edit, not the dialog";
    ASSERT_TRUE(WaitUntil([&] { return (edit = FocusOf(dialog)) && GetParent(edit) == list; }, 3000))
        << "the edit goes on";
    SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"Beta"));
    PressKey(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return tools.Text(1, 0) == L"Beta"; }, 3000)) << Narrow(tools.Text(1, 0));
    EXPECT_TRUE(IsWindowVisible(dialog));

    Press(dialog, "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
    // Rows Alpha, Beta: Beta's record first.
    EXPECT_TRUE(WaitUntil(
        [&] {
            // Beta keeps Xray's path C:\x.exe and comes first, then Alpha.
            return ReadString(settings, kSettingsKey, "ToolsString") ==
                   "Beta|C:\\x.exe| |FALSE||Alpha|C:\\a.exe| |TRUE||";
        },
        5000))
        << ReadString(settings, kSettingsKey, "ToolsString");
}

// A language file beside VX.exe is offered in the language box. Apply switches the open dialog and
// the main window at once and stores the file's name.
TEST_F(OptionsTest, AnotherLanguageTranslatesTheOpenDialogAndTheMainWindowAtOnce) {
    // Its [MainForm] and [dlgOptions] sections give the captions checked below: Faylu, Dooro and
    // Ee for the OK button.
    WriteBesideProgram(L"vx_aa_test.int",
                       "[Intl File 4.0]\r\nLanguage=Afar test\r\nCharset=1\r\n\r\n[MainForm]\r\nCaption=Faylu\r\n"
                       "\r\n[dlgOptions]\r\nCaption=Dooro\r\nbtnOK.Caption=Ee\r\n");
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    HWND languages = Item(dialog, "cbLanguage");
    ASSERT_EQ(TextOf(languages), L"English");
    // "Afar test" sorts before "English".
    Click(Middle(languages));
    // Home moves to the first entry, which is Afar test.
    PressKey(VK_HOME);
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return TextOf(languages) == L"Afar test"; }, 3000));
    Press(dialog, "btnApply");
    EXPECT_TRUE(WaitUntil([&] { return WindowText(dialog) == L"Dooro"; }, 5000));
    EXPECT_EQ(TextOf(Item(dialog, "btnOK")), L"Ee");
    EXPECT_EQ(WindowText(window), L"Faylu");
    EXPECT_EQ(ReadString(settings, kSettingsKey, "CurrentLanguage"), "vx_aa_test.int") << "written at once";
    SaveWindowScreenshot(L"options-translated", dialog);
    Press(dialog, "btnCancel");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
    // Found by its process: its caption is no longer "Vantorix".
    EXPECT_TRUE(Close(window, monitor));
}

// A click on the condition row's edit mark opens the editor. 200 read as megabytes is 200 ×
// 1,048,576 = 209,715,200 bytes, shown as 200/1024 ≈ 0.20 Gb and stored after OK.
TEST_F(OptionsTest, TheEditMarkOpensTheEditorAndTheChangeIsStoredAfterOk) {
    settings.WriteString(kSettingsKey, "NtfConditions", "1|Disk C: low|0|0|C:|104857600|1|2||");
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    // Notifications > Edit... opens the dialog on its notifications page.
    HWND dialog = nullptr;
    // Retried up to three times for the same reason as OpenOptions.
    for (int attempt = 0; attempt < 3 && !dialog; ++attempt) {
        ASSERT_TRUE(BringToFront(window));
        PressKey('N', {VK_MENU});
        PressKey('E');
        WaitUntil([&] { return (dialog = FindWindowW(L"TdlgOptions", nullptr)) && IsWindowVisible(dialog); }, 3000);
    }
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SendMessageW(Item(dialog, "pcOptions"), TCM_GETCURSEL, 0, 0), 5);
    HWND list = Item(dialog, "lvConditions");
    RemoteListView conditions(list);
    ASSERT_EQ(conditions.RowCount(), 1);
    EXPECT_FALSE(IsWindowEnabled(Item(dialog, "btnNtfEdit"))) << "no row selected yet";
    RECT client{};
    GetClientRect(list, &client);
    const RECT row = conditions.CellRect(0, 0);
    // 25 pixels in from the list's right edge at the row's height; this one click both selects the
    // row and opens the editor.
    Click(OnScreen(list, {client.right - 25, (row.top + row.bottom) / 2}));
    HWND editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (editor = FindWindowW(L"TdlgCondition", nullptr)) && IsWindowVisible(editor); },
                          5000));
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, "btnNtfEdit"))) << "the row is selected";
    // The value field and OK of the editor, by their names in its table.
    HWND value = ControlIn(editor, Dialog::ConditionEditor, "edtValue");
    ASSERT_NE(value, nullptr);
    SendMessageW(value, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"200"));
    Click(Middle(ControlIn(editor, Dialog::ConditionEditor, "btnOK")));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(editor) || !IsWindowVisible(editor); }, 5000));
    EXPECT_TRUE(WaitUntil([&] { return conditions.Text(0, 0).find(L"0.20 Gb") != std::wstring::npos; }, 3000))
        << Narrow(conditions.Text(0, 0));
    Press(dialog, "btnOK");
    const bool gone = WaitUntil([&] { return Gone(dialog); }, 5000);
    // The screenshot is saved only on failure, before the assertion ends the test.
    if (!gone) SaveScreenshot(L"options-edit-mark-failure");
    ASSERT_TRUE(gone);
    // The threshold is searched between field separators, so 209715200 must be a whole field.
    EXPECT_TRUE(WaitUntil(
        [&] { return ReadString(settings, kSettingsKey, "NtfConditions").find("|209715200|") != std::string::npos; },
        5000))
        << ReadString(settings, kSettingsKey, "NtfConditions");
}

// The e-mail settings are modal to Options: Options cannot be used behind them, and is again after.
TEST_F(OptionsTest, TheEmailSettingsAreModalToTheDialog) {
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    ShowPage(dialog, 5);
    Press(dialog, "btnAdvanced");
    HWND smtp = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (smtp = FindWindowW(L"TdlgAdvanced", nullptr)) && IsWindowVisible(smtp); }, 5000));
    // Owned by Options, with Options disabled while it shows: the signs of a modal dialog.
    EXPECT_EQ(GetWindow(smtp, GW_OWNER), dialog);
    EXPECT_FALSE(IsWindowEnabled(dialog));
    Click(Middle(ControlIn(smtp, Dialog::SmtpSettings, "btnCancel")));
    ASSERT_TRUE(WaitUntil([&] { return Gone(smtp); }, 5000));
    EXPECT_TRUE(IsWindowEnabled(dialog));
    Press(dialog, "btnCancel");
    EXPECT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
}

TEST_F(OptionsTest, CancelAfterANewHotKeyLeavesTheOldHotKeysWorking) {
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    // The hide-to-tray box takes Ctrl+Shift+F9, then the dialog is cancelled.
    HWND box = Item(dialog, "edtHKTray");
    Click(Middle(box));
    PressKey(VK_F9, {VK_CONTROL, VK_SHIFT});
    // HKM_GETHOTKEY's low byte is the virtual key and the next byte the modifier flags, so
    // MAKEWORD(VK_F9, CONTROL|SHIFT) is the expected word.
    EXPECT_EQ(LOWORD(SendMessageW(box, HKM_GETHOTKEY, 0, 0)), MAKEWORD(VK_F9, HOTKEYF_CONTROL | HOTKEYF_SHIFT));
    // A new key counts as a change and enables Apply.
    EXPECT_TRUE(IsWindowEnabled(Item(dialog, "btnApply")));
    Press(dialog, "btnCancel");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
    // Ctrl+F11 hides the window as before; the new combination does nothing.
    PressKey(VK_F9, {VK_CONTROL, VK_SHIFT});
    // Gives the combination 300 ms to take any effect before visibility is checked.
    Sleep(300);
    EXPECT_TRUE(IsWindowVisible(window));
    PressKey(VK_F11, {VK_CONTROL});
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(window); }, 3000));
    ASSERT_TRUE(Close(window, monitor));
    // The close writes the old shortcut back unchanged.
    EXPECT_EQ(ReadString(settings, kSettingsKey, "HideToTrayShortCut"), "Ctrl+F11");
}

TEST_F(OptionsTest, ResetAllOptionsDeletesTheKeyAndRestartsOnDefaults) {
    settings.WriteInteger(kSettingsKey, "UpdateInterval", 42);
    // A value the program never writes itself, so its absence later shows the key was deleted
    // rather than overwritten.
    settings.WriteString(kSettingsKey, "LeftOver", "from an older version");
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    // The reset control is a label, clicked like a button.
    Press(dialog, "lblResetOptions");
    HWND box = WaitForMessageBox(monitor.Id(), 5000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Are you sure you want to reset all Vantorix settings?");
    ClickDialogButton(box, IDYES);
    // The answer ends the running monitor; up to 15 s is allowed.
    ASSERT_TRUE(monitor.WaitForExit(15000)) << "the old monitor ends";
    // The restarted program runs on defaults, as at the very first start, and writes only its own values.
    ASSERT_TRUE(AnswerFirstStart(false));
    HWND fresh = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        const auto windows = MonitorWindows();
        return !windows.empty() && (fresh = windows[0]) && IsWindowVisible(fresh);
    }));
    // A different process id shows this is the restarted program, not the old window.
    EXPECT_NE(WindowProcessId(fresh), monitor.Id());
    EXPECT_TRUE(ReadString(settings, kSettingsKey, "LeftOver").empty());
    // Posted, so the test does not block on the program's message loop.
    PostMessageW(fresh, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return MonitorWindows().empty(); }));
    // 10 is the default, replacing the 42 written before the reset.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "UpdateInterval"), 10);
    EXPECT_TRUE(ReadString(settings, kSettingsKey, "LeftOver").empty());
}

TEST_F(OptionsTest, LoadAtWindowsStartupMakesAWorkingShortcutAndRemovesIt) {
    Process monitor;
    HWND window = nullptr;
    HWND dialog = StartAndOpen(monitor, window);
    ASSERT_NE(dialog, nullptr);
    // The click checks the box, and Apply makes the shortcut without closing Options.
    Click(Middle(Item(dialog, "cbStartUp")));
    Press(dialog, "btnApply");
    const std::wstring path = StartupShortcutPath();
    ASSERT_FALSE(path.empty());
    ASSERT_TRUE(WaitUntil([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, 5000));

    // The shortcut as the shell reads it: the running VX.exe in its own folder.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IShellLinkW* link = nullptr;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                           reinterpret_cast<void**>(&link))));
    IPersistFile* file = nullptr;
    ASSERT_TRUE(SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))));
    // Loading the .lnk file makes IShellLinkW return what the shell would use to start it.
    ASSERT_TRUE(SUCCEEDED(file->Load(path.c_str(), STGM_READ)));
    wchar_t target[MAX_PATH] = {};
    wchar_t folder[MAX_PATH] = {};
    wchar_t description[MAX_PATH] = {};
    link->GetPath(target, MAX_PATH, nullptr, 0);
    link->GetWorkingDirectory(folder, MAX_PATH);
    link->GetDescription(description, MAX_PATH);
    file->Release();
    link->Release();
    CoUninitialize();
    EXPECT_EQ(_wcsicmp(target, (ExeDirectoryWithSlash() + L"VX.exe").c_str()), 0) << Narrow(target);
    // The working directory comes without a trailing backslash, so one is added before a
    // case-blind compare.
    EXPECT_EQ(_wcsicmp((std::wstring(folder) + L"\\").c_str(), ExeDirectoryWithSlash().c_str()), 0) << Narrow(folder);
    EXPECT_STRNE(description, L"");

    // A second click unchecks the box; OK then removes the file and stores LoadAtStartup 0.
    Click(Middle(Item(dialog, "cbStartUp")));
    Press(dialog, "btnOK");
    ASSERT_TRUE(WaitUntil([&] { return Gone(dialog); }, 5000));
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(WaitUntil([&] { return ReadInteger(settings, kSettingsKey, "LoadAtStartup") == 0; }, 5000));
}

}  // namespace
}  // namespace vx::e2e
