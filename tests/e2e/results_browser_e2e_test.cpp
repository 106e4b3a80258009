// The results browser of the real program: opened from the main window on prepared reports, read
// through its lists' cell texts, driven with keys and clicks, deleting into Wine's Recycle Bin.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "control_ids.h"
#include "core/utf.h"
#include "e2e_fixture.h"
#include "mainwindow/main_messages.h"
#include "platform/win/paths_win.h"
#include "remote_list_view.h"
#include "results_reports.h"
#include "scan_windows.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

// The two backgrounds the duplicates list alternates between by group; screen pixels are compared
// with them exactly.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kShade = RGB(225, 225, 225);  // the window colour lowered by 30

// Reports are written and removed in the directory that ExeDirectoryWithSlash gives, which already
// ends in a separator.
std::wstring ReportFile(const char* name) {
    return ExeDirectoryWithSlash() + Widen(name);
}

// Keeps only ASCII digits, so a shown size such as "30,000" compares as "30000" whatever grouping
// separator is used.
std::wstring DigitsOf(const std::wstring& text) {
    std::wstring digits;
    for (wchar_t c : text) {
        if (c >= L'0' && c <= L'9') digits += c;
    }
    return digits;
}

bool StartsWith(const std::wstring& text, const wchar_t* prefix) {
    // Compares only as many characters as the prefix has; an empty prefix always matches.
    return wcsncmp(text.c_str(), prefix, wcslen(prefix)) == 0;
}

// Wine keeps the Recycle Bin under $XDG_DATA_HOME/Trash; the file's name is kept.
std::wstring TrashedFile(const std::wstring& name) {
    wchar_t data[1024] = {};
    // Returns an empty path when XDG_DATA_HOME is not set.
    if (!GetEnvironmentVariableW(L"XDG_DATA_HOME", data, 1024)) return {};
    std::wstring folder = std::wstring(L"Z:") + data;
    std::replace(folder.begin(), folder.end(), L'/', L'\\');
    return folder + L"\\Trash\\files\\" + name;
}

bool Exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

COLORREF ScreenPixel(HWND window, POINT client) {
    // The pixel is taken from the whole screen, not from the window, so it is the window's only
    // when that window is in front and uncovered; the tests bring the browser to the front first.
    const POINT at = OnScreen(window, client);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, at.x, at.y);
    ReleaseDC(nullptr, screen);
    return colour;
}

// Whether some pixel of the cell is mostly of one colour (the text drawn in it).
bool CellHasColour(HWND list, RECT cell, const std::function<bool(BYTE r, BYTE g, BYTE b)>& wanted) {
    // Converts the cell's corner to screen coordinates once, then scans row by row and stops at
    // the first pixel that wanted accepts. A cell with no width or height is not scanned and gives
    // false.
    const POINT topLeft = OnScreen(list, {cell.left, cell.top});
    HDC screen = GetDC(nullptr);
    bool found = false;
    for (int y = topLeft.y; y < topLeft.y + (cell.bottom - cell.top) && !found; ++y) {
        for (int x = topLeft.x; x < topLeft.x + (cell.right - cell.left) && !found; ++x) {
            const COLORREF c = GetPixel(screen, x, y);
            found = wanted(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    ReleaseDC(nullptr, screen);
    return found;
}

// Each test starts the real program under MonitorTest. The settings are written before the start,
// and reports are removed before and after each test, so no report left by an earlier run is
// shown.
class ResultsBrowserTest : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        // Reports left by a run that stopped before TearDown would otherwise be loaded by this
        // one.
        RemoveReports();
        // Sizes in bytes, so that every figure can be compared.
        settings.WriteInteger(kSettingsKey, "ShowIn", 0);
        settings.WriteInteger(kSettingsKey, "OnceStarted", 1);
        settings.WriteInteger(kSettingsKey, "TipOfDayMode", 2);
        settings.WriteInteger(kSettingsKey, "DisplaySplash", 0);
        settings.WriteInteger(kSettingsKey, "Left", 0);
        settings.WriteInteger(kSettingsKey, "Top", 0);
    }
    void TearDown() override {
        MonitorTest::TearDown();
        RemoveReports();
    }
    static void RemoveReports() {
        for (const char* name : {"Search.txt", "Changes.txt", "Duplicates.txt"})
            DeleteFileW(ReportFile(name).c_str());
    }

    // Posts the main window's message and waits for the browser.
    HWND Open(HWND main, UINT message, const Process& process) {
        // Posted rather than sent, so the test is not blocked while the program builds the
        // browser.
        PostMessageW(main, message, 0, 0);
        return WaitForBrowser(process);
    }
    static void ClickRow(const RemoteListView& list, int row, WORD modifier = 0) {
        // Clicks 10 pixels into column 1 at the row's vertical middle. With a modifier such as
        // VK_CONTROL, the row is added to the selection instead of replacing it.
        const RECT cell = list.CellRect(row, 1);
        const POINT at = OnScreen(list.Handle(), {cell.left + 10, (cell.top + cell.bottom) / 2});
        if (modifier) {
            ClickWith(at, modifier);
        } else {
            Click(at);
        }
    }
    static bool Closed(HWND browser, DWORD milliseconds = 15000) {
        // A browser that is hidden counts as closed, as does one that is destroyed.
        return WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); }, milliseconds);
    }
};

TEST_F(ResultsBrowserTest, AFreeSpaceReportShowsItsListsFromTheMenu) {
    const std::wstring folder = FreshFolder(L"vxresults-space");
    // Seven files exist on disk; the report also lists gone.dat, which does not.
    ASSERT_TRUE(MakeFile(folder + L"big.bin", 30000));
    ASSERT_TRUE(MakeFile(folder + L"sub\\mid.txt", 20000));
    ASSERT_TRUE(MakeFile(folder + L"small.log", 10000));
    ASSERT_TRUE(MakeFile(folder + L"old1.doc", 100));
    ASSERT_TRUE(MakeFile(folder + L"old2.doc", 200));
    ASSERT_TRUE(MakeFile(folder + L"a.tmp", 500));
    ASSERT_TRUE(MakeFile(folder + L"b.tmp", 900));
    // In no order the browser keeps; one listed file has gone since the scan.
    ASSERT_TRUE(WriteText(ReportFile("Search.txt"),
                          ReportText({{"Biggest files:",
                                       {{folder + L"small.log", 10000, FileTimeOf(2020, 5, 1)},
                                        {folder + L"big.bin", 30000, FileTimeOf(2021, 5, 1)},
                                        {folder + L"gone.dat", 90000, FileTimeOf(2021, 5, 1)},
                                        {folder + L"sub\\mid.txt", 20000, FileTimeOf(2022, 5, 1)}}},
                                      {"Oldest files:",
                                       {{folder + L"old2.doc", 200, FileTimeOf(2005, 3, 1)},
                                        {folder + L"old1.doc", 100, FileTimeOf(2001, 3, 1)}}},
                                      {"Temporary files:",
                                       {{folder + L"a.tmp", 500, FileTimeOf(2019, 1, 1)},
                                        {folder + L"b.tmp", 900, FileTimeOf(2019, 1, 1)}}}})));
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);

    // Through the menu bar, as a user: Reports, View latest results, and the free-space item, whose
    // caption is now the scan's ("&Free disk space") with the report's date. Each key waits for the
    // menu it opens; a try that the window did not take is left with Escape and made again.
    const auto openMenus = [] {
        // #32768 is the system class of popup menus, so the count of visible ones tells how deep
        // the menu chain is open.
        int open = 0;
        for (HWND w = FindWindowW(L"#32768", nullptr); w; w = FindWindowExW(nullptr, w, L"#32768", nullptr))
            open += IsWindowVisible(w) ? 1 : 0;
        return open;
    };
    bool chosen = false;
    // Up to three tries. Alt+R must open one menu and V a second before F chooses the item, so a
    // key that the window missed never lands in the wrong place.
    for (int attempt = 0; attempt < 3 && !chosen; ++attempt) {
        ASSERT_TRUE(BringToFront(main));
        PressKey('R', {VK_MENU});
        if (WaitUntil([&] { return openMenus() >= 1; }, 3000)) {
            PressKey('V');
            if (WaitUntil([&] { return openMenus() >= 2; }, 3000)) {
                SaveScreenshot(L"results-latest-results-menu");
                PressKey('F');
                chosen = true;
                break;
            }
        }
        // Three Escapes close whatever part of the chain opened before the next try.
        for (int i = 0; i < 3; ++i) PressKey(VK_ESCAPE);
        Sleep(500);
    }
    ASSERT_TRUE(chosen) << "the menus did not open";
    HWND browser = WaitForBrowser(monitor);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(WindowText(browser), L"Report results");
    // Three rows, not four, because gone.dat is left out; 30000 + 20000 + 10000 gives the 60,000
    // bytes of the status.
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 3));
    EXPECT_EQ(StatusText(BrowserControl(browser, "sbStatus")), L"Total: 3 file(s), 60,000 bytes.");

    RemoteListView biggest(BrowserControl(browser, "lvBiggest"));
    ASSERT_EQ(biggest.ColumnCount(), 5);
    EXPECT_EQ(biggest.ColumnCaption(2), L"Size (bytes)");
    EXPECT_EQ(biggest.ColumnCaption(3), L"Last accessed");
    // Sorted by size, largest first, whatever order the report had: big.bin, mid.txt, small.log.
    const auto rows = biggest.Rows();
    const wchar_t* names[] = {L"big.bin", L"mid.txt", L"small.log"};
    const wchar_t* sizes[] = {L"30000", L"20000", L"10000"};
    for (size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(rows[row][0], names[row]);
        EXPECT_EQ(DigitsOf(rows[row][2]), sizes[row]);
        EXPECT_FALSE(rows[row][3].empty()) << "an access date";
    }
    // The folder column ends with a backslash, so folder plus name gives back the full path.
    EXPECT_EQ(rows[0][1], folder);
    EXPECT_EQ(rows[1][1], folder + L"sub\\");
    SaveWindowScreenshot(L"results-program-freespace-96dpi", browser);

    // Category 1 shows the oldest list; its rows are read only once the list is visible.
    ClickCategory(browser, 1);
    RemoteListView oldest(BrowserControl(browser, "lvOldest"));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(oldest.Handle()) != FALSE; }, 5000));
    ASSERT_EQ(oldest.RowCount(), 2);
    EXPECT_EQ(oldest.Text(0, 0), L"old1.doc") << "the least recently accessed first";
    EXPECT_EQ(oldest.Text(1, 0), L"old2.doc");
    // 100 + 200 bytes of the two old files.
    EXPECT_EQ(StatusText(BrowserControl(browser, "sbStatus")), L"Total: 2 file(s), 300 bytes.");

    ClickCategory(browser, 2);
    RemoteListView temporary(BrowserControl(browser, "lvTemporary"));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(temporary.Handle()) != FALSE; }, 5000));
    EXPECT_EQ(temporary.Text(0, 0), L"b.tmp") << "the largest first";
    EXPECT_EQ(temporary.Text(1, 0), L"a.tmp");

    // A second request while it is open does nothing.
    PostMessageW(main, UM_SHOW_SEARCH_RESULTS, 0, 0);
    Sleep(500);
    // Only visible browser windows of this program's process are counted, so windows of the same
    // class elsewhere do not count.
    int browsers = 0;
    for (HWND w = FindWindowW(L"TdlgResults", nullptr); w;
         w = FindWindowExW(nullptr, w, L"TdlgResults", nullptr))
        browsers += WindowProcessId(w) == monitor.Id() && IsWindowVisible(w) ? 1 : 0;
    EXPECT_EQ(browsers, 1);

    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    // The place and the column widths are kept, by position.
    EXPECT_GT(ReadInteger(settings, kSettingsKey, "BrowserWidth"), 0);
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "WindowState"), 0);
    EXPECT_GT(ReadInteger(settings, kSettingsKey, "lvBiggestCol4"), 0);
    // Widths are kept per column index; with five columns, numbered 0 to 4, there is no width
    // under a sixth key.
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "lvBiggestCol5"), -1) << "five columns shown";
    EXPECT_TRUE(Close(main, monitor));
}

TEST_F(ResultsBrowserTest, AChangesReportShowsSignedChangesInTheirColours) {
    const std::wstring folder = FreshFolder(L"vxresults-changes");
    ASSERT_TRUE(MakeFile(folder + L"deleted.txt", 10));  // it exists: still, deleted files cannot be deleted
    ASSERT_TRUE(WriteText(ReportFile("Changes.txt"),
                          ReportText({{"Changed files:",
                                       {{folder + L"shrunk.dat", 950, FileTimeOf(2024, 1, 1), 0, "-50"},
                                        {folder + L"grown.dat", 1050, FileTimeOf(2024, 1, 1), 0, "50"}}},
                                      {"New files:", {{folder + L"new.dat", 77, FileTimeOf(2024, 2, 1)}}},
                                      {"Deleted files:", {{folder + L"deleted.txt", 10, 0}}}})));
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    HWND browser = Open(main, UM_SHOW_CHANGES_RESULTS, monitor);
    ASSERT_NE(browser, nullptr);
    // Two changed files; the new and the deleted file are in the other lists.
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 2));
    RemoteListView changed(BrowserControl(browser, "lvBiggest"));
    ASSERT_EQ(changed.ColumnCount(), 6);
    EXPECT_EQ(changed.ColumnCaption(3), L"Change (bytes)");
    EXPECT_EQ(changed.Text(0, 0), L"grown.dat") << "the largest change first";
    // The report writes the growth as "50"; the list shows it with a plus sign.
    EXPECT_EQ(changed.Text(0, 3), L"+50");
    EXPECT_EQ(changed.Text(1, 3), L"-50");
    ASSERT_TRUE(BringToFront(browser));
    // The colours are read from the screen, so the browser is brought in front and given time to
    // paint.
    Sleep(300);
    // Blue means a high blue channel with low red and green; the red test below is the same with
    // red and blue swapped.
    EXPECT_TRUE(CellHasColour(changed.Handle(), changed.CellRect(0, 3), [](BYTE r, BYTE g, BYTE b) {
        return b > 200 && r < 90 && g < 90;
    })) << "growth in blue";
    EXPECT_TRUE(CellHasColour(changed.Handle(), changed.CellRect(1, 3), [](BYTE r, BYTE g, BYTE b) {
        return r > 200 && g < 90 && b < 90;
    })) << "a shrink in red";
    SaveWindowScreenshot(L"results-program-changes-96dpi", browser);

    ClickCategory(browser, 2);
    RemoteListView deleted(BrowserControl(browser, "lvTemporary"));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(deleted.Handle()) != FALSE; }, 5000));
    ASSERT_EQ(deleted.ColumnCount(), 4) << "deleted files show no Last accessed column";
    EXPECT_EQ(deleted.ColumnCaption(3), L"Type");
    EXPECT_EQ(deleted.Text(0, 3).empty(), false);
    // Selecting the deleted entry and pressing Delete must ask nothing and leave untouched the
    // file of that name that does exist.
    ClickRow(deleted, 0);
    Sleep(300);
    PressKey(VK_DELETE);
    Sleep(800);
    EXPECT_TRUE(VisibleMessageBoxes(monitor.Id()).empty()) << "no question: deleted files cannot be deleted";
    EXPECT_TRUE(Exists(folder + L"deleted.txt"));
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    EXPECT_TRUE(Close(main, monitor));
}

TEST_F(ResultsBrowserTest, DeletingTwoOfThreeDuplicatesRecyclesExactlyThose) {
    const std::wstring folder = FreshFolder(L"vxresults-dups");
    // Names of this run's own: the Recycle Bin keeps what earlier runs put there.
    const std::wstring tag = std::to_wstring(GetTickCount64());
    const std::wstring a = L"a" + tag + L".dat", b = L"b" + tag + L".dat", c = L"c" + tag + L".dat";
    // Three groups: a twice at 300 bytes, b three times at 200 and c twice at 100, spread over
    // folders 1, 2 and 3.
    const std::vector<std::wstring> files = {L"1\\" + a, L"2\\" + a, L"1\\" + b, L"2\\" + b,
                                             L"3\\" + b, L"1\\" + c, L"2\\" + c};
    const char groups[] = {'1', '1', '2', '2', '2', '3', '3'};
    std::vector<ReportLine> lines;
    for (size_t i = 0; i < files.size(); ++i) {
        const size_t size = groups[i] == '1' ? 300 : groups[i] == '2' ? 200 : 100;
        // Each copy is made with its group's character, so the copies of one group are made alike
        // and those of different groups differ.
        ASSERT_TRUE(MakeFile(folder + files[i], size, groups[i]));
        lines.push_back({folder + files[i], size, FileTimeOf(2024, 1, 1), FileTimeOf(2023, 1, 1),
                         std::string(1, groups[i])});
    }
    ASSERT_TRUE(WriteText(ReportFile("Duplicates.txt"), ReportText({{"File duplicates:", lines}}, true)));

    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    HWND browser = Open(main, UM_SHOW_DUPLICATES_RESULTS, monitor);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 7));
    RemoteListView list(BrowserControl(browser, "lvBiggest"));
    EXPECT_EQ(list.ColumnCaption(3), L"Modified");
    EXPECT_EQ(list.Text(2, 1), folder + L"1\\");
    EXPECT_EQ(list.Text(2, 0), b);
    ASSERT_TRUE(BringToFront(browser));
    // Shaded, white, shaded: the groups by the background beside the right-aligned size.
    const auto background = [&](int row) {
        // The size is right-aligned, so 3 pixels inside the size cell's left edge is background,
        // not text.
        const RECT cell = list.CellRect(row, 2);
        return ScreenPixel(list.Handle(), {cell.left + 3, (cell.top + cell.bottom) / 2});
    };
    const auto drawn = [&](const std::vector<COLORREF>& rows) {
        // Once the window has painted itself in front.
        WaitUntil([&] { return background(static_cast<int>(rows.size()) - 1) == rows.back(); }, 3000);
        for (size_t row = 0; row < rows.size(); ++row)
            EXPECT_EQ(background(static_cast<int>(row)), rows[row]) << row;
    };
    // The groups alternate: a shaded, b white, c shaded.
    drawn({kShade, kShade, kWhite, kWhite, kWhite, kShade, kShade});
    SaveWindowScreenshot(L"results-program-duplicates-96dpi", browser);

    // Rows 2 and 3 are 1\b and 2\b, two of b's three copies.
    ClickRow(list, 2);
    ClickRow(list, 3, VK_CONTROL);
    Sleep(300);
    PressKey(VK_DELETE);
    HWND question = WaitForMessageBox(monitor.Id(), 5000);
    ASSERT_NE(question, nullptr);
    EXPECT_NE(MessageBoxText(question).find(L"move selected files to Recycle Bin?"), std::wstring::npos);
    ClickDialogButton(question, IDYES);

    // Seven rows less the two deleted; the third copy of b stays.
    ASSERT_TRUE(WaitUntil([&] { return list.RowCount() == 5; }, 10000));
    EXPECT_FALSE(Exists(folder + files[2]));
    EXPECT_FALSE(Exists(folder + files[3]));
    EXPECT_TRUE(Exists(folder + files[4]));
    for (size_t kept : {0, 1, 5, 6}) EXPECT_TRUE(Exists(folder + files[kept])) << kept;
    EXPECT_TRUE(Exists(TrashedFile(b))) << "in the Recycle Bin, not destroyed";
    // 3\b has moved up to row 2, and the one remaining b row stays white between the shaded a and
    // c groups.
    EXPECT_EQ(list.Text(2, 1), folder + L"3\\");
    drawn({kShade, kShade, kWhite, kShade, kShade});
    // 300 × 2 + 200 + 100 × 2 gives 1,000 bytes.
    EXPECT_EQ(StatusText(BrowserControl(browser, "sbStatus")), L"Total: 5 file(s), 1,000 bytes.");
    SaveWindowScreenshot(L"results-program-duplicates-after-delete-96dpi", browser);
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    EXPECT_TRUE(Close(main, monitor));
}

TEST_F(ResultsBrowserTest, ADuplicateWhosePartnerChangedAfterTheScanIsKept) {
    const std::wstring folder = FreshFolder(L"vxresults-changed");
    const std::wstring tag = std::to_wstring(GetTickCount64());
    const std::wstring a = L"a" + tag + L".dat", b = L"b" + tag + L".dat";
    const std::vector<std::wstring> files = {L"1\\" + a, L"2\\" + a, L"1\\" + b, L"2\\" + b};
    const char groups[] = {'1', '1', '2', '2'};
    std::vector<ReportLine> lines;
    for (size_t i = 0; i < files.size(); ++i) {
        ASSERT_TRUE(MakeFile(folder + files[i], 300, groups[i]));
        lines.push_back({folder + files[i], 300, FileTimeOf(2024, 1, 1), FileTimeOf(2023, 1, 1),
                         std::string(1, groups[i])});
    }
    ASSERT_TRUE(WriteText(ReportFile("Duplicates.txt"), ReportText({{"File duplicates:", lines}}, true)));
    // After the scan: a's second copy is edited in place, its size unchanged.
    ASSERT_TRUE(MakeFile(folder + files[1], 300, 'z'));

    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    HWND browser = Open(main, UM_SHOW_DUPLICATES_RESULTS, monitor);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 4));
    RemoteListView list(BrowserControl(browser, "lvBiggest"));
    // Folder plus name checks that rows 0 and 2 are the first copies of a and b before they are
    // clicked, so the deletion hits the files the test expects.
    ASSERT_EQ(list.Text(0, 1) + list.Text(0, 0), folder + files[0]);
    ASSERT_EQ(list.Text(2, 1) + list.Text(2, 0), folder + files[2]);
    ASSERT_TRUE(BringToFront(browser));
    // The first copy of each group: a's would leave only a file that no longer holds its content.
    ClickRow(list, 0);
    ClickRow(list, 2, VK_CONTROL);
    Sleep(300);
    PressKey(VK_DELETE);
    HWND question = WaitForMessageBox(monitor.Id(), 5000);
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, IDYES);

    // A second message box, other than the question, reports what was kept.
    HWND told = WaitForMessageBoxOtherThan(question, monitor.Id());
    ASSERT_NE(told, nullptr);
    const std::wstring text = MessageBoxText(told);
    EXPECT_NE(text.find(L"were not moved to the Recycle Bin"), std::wstring::npos) << text;
    EXPECT_NE(text.find(folder + files[0] + L" - no file of its group that stays holds the same content"),
              std::wstring::npos)
        << text;
    EXPECT_EQ(text.find(files[2]), std::wstring::npos) << "the unchanged group's file is not named";
    SaveWindowScreenshot(L"results-duplicate-kept-after-change", told);
    ClickDialogButton(told, IDOK);

    // Four rows less b's first copy only; a's first copy stays listed.
    ASSERT_TRUE(WaitUntil([&] { return list.RowCount() == 3; }, 10000));
    EXPECT_TRUE(Exists(folder + files[0])) << "kept: its only other copy changed";
    // a's first copy did not go to the Recycle Bin either.
    EXPECT_FALSE(Exists(TrashedFile(a)));
    EXPECT_FALSE(Exists(folder + files[2]));
    EXPECT_TRUE(Exists(TrashedFile(b))) << "the unchanged group's copy went to the Recycle Bin";
    EXPECT_TRUE(Exists(folder + files[1]));
    EXPECT_TRUE(Exists(folder + files[3]));
    EXPECT_EQ(list.Text(0, 1) + list.Text(0, 0), folder + files[0]);
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    EXPECT_TRUE(Close(main, monitor));
}

TEST_F(ResultsBrowserTest, FilesWhoseDataIsNotOnTheDiskAreMarkedInTheFreeSpaceLists) {
    const std::wstring folder = FreshFolder(L"vxresults-cloud");
    ASSERT_TRUE(MakeFile(folder + L"film.iso", 100));
    ASSERT_TRUE(MakeFile(folder + L"notes.txt", 50));
    // The scan's tenth field of a placeholder: counted by its logical size, marked.
    ASSERT_TRUE(WriteText(
        ReportFile("Search.txt"),
        ReportText({{"Biggest files:",
                     {{folder + L"film.iso", 7000000000ull, FileTimeOf(2021, 5, 1), 0, "not-on-disk"},
                      {folder + L"notes.txt", 50, FileTimeOf(2021, 5, 1)}}},
                    {"Oldest files:", {}},
                    {"Temporary files:", {}}})));
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    HWND browser = Open(main, UM_SHOW_SEARCH_RESULTS, monitor);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 2));
    RemoteListView list(BrowserControl(browser, "lvBiggest"));
    EXPECT_EQ(list.Text(0, 0), L"film.iso");
    // The placeholder is shown at its logical size of seven thousand million bytes, with no digit
    // lost.
    EXPECT_EQ(DigitsOf(list.Text(0, 2)), L"7000000000");
    const std::wstring type = list.Text(0, 4);
    const std::wstring mark = L" (not on this disk)";
    // The type ends with the mark only on the placeholder's row; notes.txt has no mark.
    ASSERT_GT(type.size(), mark.size()) << "the type name and the mark";
    EXPECT_EQ(type.substr(type.size() - mark.size()), mark) << type;
    EXPECT_EQ(list.Text(1, 4).find(L"not on this disk"), std::wstring::npos);
    // 7,000,000,000 + 50: the placeholder counts at its logical size in the total.
    EXPECT_EQ(StatusText(BrowserControl(browser, "sbStatus")), L"Total: 2 file(s), 7,000,000,050 bytes.");
    SaveWindowScreenshot(L"results-freespace-not-on-disk", browser);
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    EXPECT_TRUE(Close(main, monitor));
}

TEST_F(ResultsBrowserTest, AReportCutShortShowsWhatItHoldsAndSaysSo) {
    const std::wstring folder = FreshFolder(L"vxresults-cut");
    ASSERT_TRUE(MakeFile(folder + L"big.bin", 100));
    ASSERT_TRUE(MakeFile(folder + L"old.txt", 50));
    const std::string whole = ReportText({{"Biggest files:", {{folder + L"big.bin", 100, FileTimeOf(2021, 5, 1)}}},
                                          {"Oldest files:", {{folder + L"old.txt", 50, FileTimeOf(2001, 5, 1)}}},
                                          {"Temporary files:", {}}});
    // As a disk that filled while the scan wrote it leaves it: the last section never came.
    const size_t cut = whole.find("Temporary files:");
    ASSERT_NE(cut, std::string::npos);
    // Only the text before "Temporary files:" is written.
    ASSERT_TRUE(WriteText(ReportFile("Search.txt"), whole.substr(0, cut)));
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    HWND browser = Open(main, UM_SHOW_SEARCH_RESULTS, monitor);
    ASSERT_NE(browser, nullptr);
    // The warning is dismissed first; only then is the list checked for its one row.
    HWND told = WaitForMessageBox(monitor.Id(), 10000);
    ASSERT_NE(told, nullptr) << "the user is told that the report is not whole";
    const std::wstring text = MessageBoxText(told);
    EXPECT_NE(text.find(L"This report ends too early"), std::wstring::npos) << text;
    ClickDialogButton(told, IDOK);
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 1));
    RemoteListView list(BrowserControl(browser, "lvBiggest"));
    EXPECT_EQ(list.Text(0, 0), L"big.bin");
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    EXPECT_TRUE(Close(main, monitor));
}

// The window of the process that has the keyboard focus, and the control in it that has it.
HWND FocusedControl(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    // Asks the thread that owns window; hwndFocus is null while that thread has no focus, which
    // the caller waits out.
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
    return info.hwndFocus;
}

HWND WaitForWindowOfClass(const wchar_t* className, DWORD processId, DWORD milliseconds = 10000) {
    // Keeps the last visible top-level window of the class that belongs to processId; windows of
    // other processes are skipped, and null comes back when the wait runs out.
    HWND found = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = FindWindowW(className, nullptr); w;
                 w = FindWindowExW(nullptr, w, className, nullptr)) {
                if (WindowProcessId(w) == processId && IsWindowVisible(w)) found = w;
            }
            return found != nullptr;
        },
        milliseconds);
    return found;
}

TEST_F(ResultsBrowserTest, FindSelectAllAndExportAsAUser) {
    const std::wstring folder = FreshFolder(L"vxresults-find");
    ASSERT_TRUE(MakeFile(folder + L"big.bin", 30000));
    ASSERT_TRUE(MakeFile(folder + L"mid.txt", 20000));
    ASSERT_TRUE(MakeFile(folder + L"=small.log", 10000));
    ASSERT_TRUE(WriteText(ReportFile("Search.txt"),
                          ReportText({{"Biggest files:",
                                       {{folder + L"big.bin", 30000, FileTimeOf(2021, 5, 1)},
                                        {folder + L"mid.txt", 20000, FileTimeOf(2022, 5, 1)},
                                        {folder + L"=small.log", 10000, FileTimeOf(2020, 5, 1)}}},
                                      {"Oldest files:", {}},
                                      {"Temporary files:", {}}})));
    const std::wstring exported = folder + L"export.csv";
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    HWND browser = Open(main, UM_SHOW_SEARCH_RESULTS, monitor);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 3));
    RemoteListView list(BrowserControl(browser, "lvBiggest"));
    HWND status = BrowserControl(browser, "sbStatus");

    // Find: a part of the path in any letter case selects the row that holds it.
    ClickRow(list, 0);
    PressKey('F', {VK_CONTROL});
    HWND find = WaitForWindowOfClass(L"TInputQuery", monitor.Id());
    ASSERT_NE(find, nullptr);
    EXPECT_EQ(WindowText(find), L"Find");
    // The text is set straight into the dialog's edit control rather than typed; Return then
    // confirms it.
    SendMessageW(FindWindowExW(find, nullptr, L"EDIT", nullptr), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(L"SMALL"));
    PressKey(VK_RETURN);
    // =small.log is row 2, the smallest of the three, so its 10,000 bytes are the selection the
    // status names.
    ASSERT_TRUE(WaitUntil([&] { return list.State(2, LVIS_SELECTED) != 0; }, 5000));
    EXPECT_EQ(list.State(0, LVIS_SELECTED), 0u);
    EXPECT_EQ(StatusText(status), L"Total: 3 file(s), 60,000 bytes. Selected: 1 file(s), 10,000 bytes.");

    PressKey('A', {VK_CONTROL});
    ASSERT_TRUE(WaitUntil(
        [&] { return list.State(0, LVIS_SELECTED) != 0 && list.State(1, LVIS_SELECTED) != 0; }, 5000));
    EXPECT_EQ(StatusText(status), L"Total: 3 file(s), 60,000 bytes. Selected: 3 file(s), 60,000 bytes.");

    // Export from the lists' menu, into a file chosen with the Save dialog.
    const RECT cell = list.CellRect(1, 1);
    // The lists' menu is opened by clicking row 1 with Click's second argument set; X then picks
    // the export item.
    Click(OnScreen(list.Handle(), {cell.left + 10, (cell.top + cell.bottom) / 2}), true);
    Sleep(500);
    PressKey('X');
    // #32770 is the system dialog class, here the Save dialog.
    HWND save = WaitForWindowOfClass(L"#32770", monitor.Id());
    ASSERT_NE(save, nullptr);
    HWND name = nullptr;
    // The file name box is whichever control holds the focus once the dialog is ready.
    ASSERT_TRUE(WaitUntil([&] { return (name = FocusedControl(save)) != nullptr; }, 5000));
    SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(exported.c_str()));
    PressKey(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Exists(exported); }, 10000));
    // The file can exist before its writing ends; the pause gives the writer time.
    Sleep(300);
    HANDLE file =
        CreateFileW(exported.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    char bytes[4096] = {};
    DWORD read = 0;
    // At most 4095 bytes are read.
    ReadFile(file, bytes, sizeof(bytes) - 1, &read, nullptr);
    CloseHandle(file);
    const std::string csv(bytes, read);
    // rfind from position 0 checks that the file begins with the UTF-8 byte order mark and then
    // the quoted header line.
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF\"File name\",\"Folder\",\"Size\",\"Last accessed\",\"Type\"\r\n", 0),
              0u)
        << csv;
    EXPECT_NE(csv.find("\"big.bin\",\"" + Narrow(folder) + "\",\"30000\",\"2021-05-01T12:00:00\""),
              std::string::npos)
        << csv;
    // The leading = gets an apostrophe, so spreadsheet programs keep the name as text.
    EXPECT_NE(csv.find("\"'=small.log\""), std::string::npos)
        << "a name that looks like a formula stays text: " << csv;
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    EXPECT_TRUE(Close(main, monitor));
}

// A changes report keeps every entry, whether its file exists or not: a big one is cheap to make.
std::string BigChangesReport(int changed, int added, int deleted) {
    // Lines hold tab-separated fields. Changed lines add a tenth field, the change, from
    // -changed/2 up to changed/2 - 1, e.g. -200000 to 199999 for 400000.
    std::string text = "Vantorix report v1.0. Creation time: 12.12.2026 10:00:00\r\nChanged files:\r\n";
    char line[160];
    for (int i = 0; i < changed; ++i) {
        // i % 500 spreads the changed files over 500 folders.
        snprintf(line, sizeof(line),
                 "C:\\big\\folder%03d\\file%07d.dat\t%d\t0\t3567587328\t30000000\t0\t0\t0\t0\t%d\r\n",
                 i % 500, i, 1000 + i, i - changed / 2);
        text += line;
    }
    text += "New files:\r\n";
    for (int i = 0; i < added; ++i) {
        snprintf(line, sizeof(line), "C:\\big\\new\\n%07d.txt\t%d\t0\t3567587328\t30000000\t0\t0\t0\t0\r\n",
                 i, i);
        text += line;
    }
    text += "Deleted files:\r\n";
    for (int i = 0; i < deleted; ++i) {
        snprintf(line, sizeof(line), "C:\\big\\gone\\d%07d.log\t%d\t0\t0\t0\t0\t0\t0\t0\r\n", i, i);
        text += line;
    }
    // A final empty line ends the report.
    return text + "\r\n";
}

TEST_F(ResultsBrowserTest, EscapeDuringALongLoadShowsWhatWasRead) {
    // 500,000 entries, enough that Escape comes while the load still runs.
    ASSERT_TRUE(WriteText(ReportFile("Changes.txt"), BigChangesReport(400000, 50000, 50000)));
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    HWND browser = Open(main, UM_SHOW_CHANGES_RESULTS, monitor);
    ASSERT_NE(browser, nullptr);
    RemoteListView changed(BrowserControl(browser, "lvBiggest"));
    ASSERT_TRUE(BringToFront(browser));
    // Escape is pressed only once the first rows have arrived, so the load has begun.
    ASSERT_TRUE(WaitUntil([&] { return changed.RowCount() > 0; }, 60000));
    PressKey(VK_ESCAPE);
    // Every list shows what was read, and the status its totals.
    ASSERT_TRUE(WaitUntil(
        [&] { return StartsWith(StatusText(BrowserControl(browser, "sbStatus")), L"Total:"); }, 30000));
    Sleep(1500);
    const int rows = changed.RowCount();
    EXPECT_GT(rows, 0);
    EXPECT_LT(rows, 400000) << "the load stopped";
    const std::wstring status = StatusText(BrowserControl(browser, "sbStatus"));
    const std::wstring expected = L"Total: " + std::to_wstring(rows) + L" file(s),";
    // The count in the status is the number of rows actually shown.
    EXPECT_TRUE(StartsWith(status, expected.c_str())) << status;
    // After another second the count must not have grown.
    Sleep(1000);
    EXPECT_EQ(changed.RowCount(), rows) << "nothing more comes";
    EXPECT_TRUE(IsWindowVisible(browser)) << "Escape stops the load, it does not close the window";
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    EXPECT_TRUE(Close(main, monitor));
}

TEST_F(ResultsBrowserTest, ACloseDuringALoadClosesOnceTheLoaderHasStopped) {
    ASSERT_TRUE(WriteText(ReportFile("Changes.txt"), BigChangesReport(400000, 0, 0)));
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    HWND browser = Open(main, UM_SHOW_CHANGES_RESULTS, monitor);
    ASSERT_NE(browser, nullptr);
    RemoteListView changed(BrowserControl(browser, "lvBiggest"));
    ASSERT_TRUE(WaitUntil([&] { return changed.RowCount() > 0; }, 60000));
    // Closed while rows are still arriving; the window gets up to 30 seconds for the loader to
    // stop.
    PostMessageW(browser, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed(browser, 30000));
    // The program goes on: the main window answers and can open the browser again.
    DWORD_PTR result = 0;
    // WM_NULL with a timeout checks that the main window's thread still handles messages.
    EXPECT_NE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result), 0);
    // The browser's place is saved even when it is closed during a load.
    EXPECT_GT(ReadInteger(settings, kSettingsKey, "BrowserWidth"), 0);
    EXPECT_TRUE(Close(main, monitor));
}

// Another program deletes the report and puts a different one in its place while the browser
// loads it: the browser shows one of the two whole, never a mixture, and goes on.
TEST_F(ResultsBrowserTest, AReportReplacedWhileItLoadsShowsOneOfThemWhole) {
    ASSERT_TRUE(WriteText(ReportFile("Changes.txt"), BigChangesReport(400000, 0, 0)));
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    PostMessageW(main, UM_SHOW_CHANGES_RESULTS, 0, 0);
    // At once, while the loader may still be reading it.
    const ULONGLONG start = GetTickCount64();
    while (!DeleteFileW(ReportFile("Changes.txt").c_str()) && GetTickCount64() - start < 30000) Sleep(1);
    // The replacement holds 3 changed files, so each outcome has its own row count: 400000, 3 or
    // 0.
    ASSERT_TRUE(WriteText(ReportFile("Changes.txt"), BigChangesReport(3, 0, 0)));
    HWND browser = WaitForBrowser(monitor);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(WaitUntil(
        [&] { return StartsWith(StatusText(BrowserControl(browser, "sbStatus")), L"Total:"); }, 120000));
    const int rows = RemoteListView(BrowserControl(browser, "lvBiggest")).RowCount();
    // The delete can also win the race before the loader opens the report: then there was no
    // report to show, and the lists are empty, never a mixture.
    EXPECT_TRUE(rows == 400000 || rows == 3 || rows == 0) << rows << " rows";
    DWORD_PTR result = 0;
    EXPECT_NE(SendMessageTimeoutW(browser, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result), 0);
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    EXPECT_TRUE(Close(main, monitor));
}

TEST_F(ResultsBrowserTest, AReportOfHalfAMillionEntriesKeepsTheWindowAnswering) {
    ASSERT_TRUE(WriteText(ReportFile("Changes.txt"), BigChangesReport(400000, 50000, 50000)));
    Process monitor;
    HWND main = Start(monitor);
    ASSERT_NE(main, nullptr);
    const ULONGLONG start = GetTickCount64();
    HWND browser = Open(main, UM_SHOW_CHANGES_RESULTS, monitor);
    ASSERT_NE(browser, nullptr);
    RemoteListView deleted(BrowserControl(browser, "lvTemporary"));
    ULONGLONG longest = 0;
    int rounds = 0;
    bool answered = true;
    // Until the last list is complete.
    while (deleted.RowCount() < 50000 && GetTickCount64() - start < 180000) {
        const ULONGLONG before = GetTickCount64();
        DWORD_PTR result = 0;
        // Once a single poll times out, answered stays false.
        answered = answered && SendMessageTimeoutW(browser, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) != 0;
        longest = std::max(longest, GetTickCount64() - before);
        ++rounds;
        Sleep(20);
    }
    const ULONGLONG loaded = GetTickCount64() - start;
    printf("[ results ] 500,000 entries: loaded in %llu ms; longest round trip of %d: %llu ms\n", loaded,
           rounds, longest);
    // Kept as test properties, so the timings appear in the test report as well as on the console.
    RecordProperty("load_ms", static_cast<int>(loaded));
    RecordProperty("longest_round_trip_ms", static_cast<int>(longest));
    EXPECT_EQ(deleted.RowCount(), 50000);
    EXPECT_TRUE(answered);
    EXPECT_LT(longest, 5000u) << "the window kept answering while it loaded";
    EXPECT_EQ(RemoteListView(BrowserControl(browser, "lvBiggest")).RowCount(), 400000);
    PostMessageW(browser, WM_CLOSE, 0, 0);
    ASSERT_TRUE(Closed(browser));
    EXPECT_TRUE(Close(main, monitor));
}

}  // namespace
}  // namespace vx::e2e
