// The results browser's window and shell services in this process: every kind at two DPIs (with
// screenshots), the loader on a real report file, and the Recycle Bin of Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "core/utf.h"
#include "intl/catalogue.h"
#include "message_pump_win.h"
#include "platform/win/files_win.h"
#include "scan/md5.h"
#include "scan/results_browser_win.h"
#include "scan/results_form.h"
#include "scan/results_shell_win.h"
#include "screenshot_win.h"

namespace vx {
namespace {

// Returns a folder under the user's temp path, always ending in a backslash; CreateDirectoryW
// simply fails when the folder is left from an earlier run, so the same folder is reused.
std::wstring Folder(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + name + L"\\";
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

// Builds one tab-separated report line of path, size and seven fixed fields, ending in CRLF;
// Line(L"C:\\t\\a", 1000) begins "C:\\t\\a\t1000\t0\t".
std::string Line(const std::wstring& path, uint64_t size, const std::string& last = "") {
    // Accessed 2024-03-01 at noon (UTC), written 2023-06-01.
    std::string line =
        Narrow(path) + "\t" + std::to_string(size) + "\t0\t1891310592\t31091212\t2296254464\t31019350\t0\t0";
    // An empty last adds no tenth field, so the lines of lists without an extra column keep nine
    // fields.
    if (!last.empty()) line += "\t" + last;
    return line + "\r\n";
}

// A report of the kind over real files in `folder`.
std::string ReportOf(ScanKind kind, const std::wstring& folder) {
    // Six real files are written: file i holds 1000 * (i + 1) bytes of 'x', so report.txt has 1000
    // bytes and cache.tmp has 6000.
    const char* names[] = {"report.txt", "photo.jpg", "archive.zip", "notes.doc", "setup.exe", "cache.tmp"};
    std::vector<std::wstring> paths;
    for (size_t i = 0; i < std::size(names); ++i) {
        paths.push_back(folder + Widen(names[i]));
        WriteWholeFile(paths.back(), std::string(1000 * (i + 1), 'x'));
    }
    std::string text = "Vantorix report v1.0. Creation time: 12.12.2026 10:00:00\r\n";
    switch (kind) {
        // Four biggest, two oldest and one temporary file give the rows {4, 2, 1} that the window
        // test expects for this kind.
        case ScanKind::FreeSpace:
            text += "Biggest files:\r\n";
            for (size_t i = 0; i < 4; ++i) text += Line(paths[i], 1000 * (i + 1));
            text += "Oldest files:\r\n" + Line(paths[4], 5000) + Line(paths[3], 4000);
            text += "Temporary files:\r\n" + Line(paths[5], 6000);
            break;
        // The last field is a signed number per changed file; the deleted file gone.dat is never
        // written, so it exists only in the report.
        case ScanKind::Changes:
            text += "Changed files:\r\n" + Line(paths[0], 1000, "50") + Line(paths[1], 2000, "-50") +
                    Line(paths[2], 3000, "1024");
            text += "New files:\r\n" + Line(paths[3], 4000);
            text += "Deleted files:\r\n" + Line(folder + L"gone.dat", 7000);
            break;
        case ScanKind::Duplicates:
            // A blank line closes each group and the last field numbers it: groups of two, three
            // and one file give the rows {6, 0, 0}.
            text += "File duplicates:\r\n" + Line(paths[0], 1000, "1") + Line(paths[1], 1000, "1") + "\r\n" +
                    Line(paths[2], 3000, "2") + Line(paths[3], 3000, "2") + Line(paths[4], 3000, "2") +
                    "\r\n" + Line(paths[5], 6000, "3");
            break;
    }
    // A trailing blank line ends the last section.
    return text + "\r\n";
}

// Handles messages until the browser has read its report and freed its loader.
bool LoadedWithin(TdlgResults& browser, DWORD milliseconds) {
    // GetTickCount64 does not wrap, so the deadline comparison holds for any run length.
    const ULONGLONG deadline = GetTickCount64() + milliseconds;
    while (GetTickCount64() < deadline) {
        e2e::PumpMessages(2);
        // Success needs all three sections counted and the loader finished; after the deadline
        // passes, false is returned and the test's ASSERT stops it.
        if (browser.Controller().SectionCounter() == 3 && !browser.Controller().Loading()) return true;
    }
    return false;
}

int ColumnWidth(HWND list, int column) {
    // LVM_GETCOLUMNWIDTH answers in pixels, so the DPI scaling shows directly in the value.
    return static_cast<int>(SendMessageW(list, LVM_GETCOLUMNWIDTH, column, 0));
}

TEST(ResultsBrowserWindow, EveryKindAtTwoDpis) {
    FillDefaultCatalogueIfEmpty();
    // rows and columns are indexed by list 0 to 2, in the order that ResultsListName and
    // Controller().List use.
    const struct {
        ScanKind kind;
        const wchar_t* name;
        size_t rows[3];
        int columns[3];
    } kinds[] = {
        {ScanKind::FreeSpace, L"freespace", {4, 2, 1}, {5, 5, 5}},
        {ScanKind::Changes, L"changes", {3, 1, 1}, {6, 5, 4}},
        {ScanKind::Duplicates, L"duplicates", {6, 0, 0}, {6, 5, 5}},
    };
    for (const auto& k : kinds) {
        // Each kind gets a folder of its own, so the three reports and their files never mix.
        const std::wstring folder = Folder(L"vxbrowser-" + std::wstring(k.name));
        const std::wstring report = folder + L"report-of-the-test.txt";
        ASSERT_TRUE(WriteWholeFile(report, ReportOf(k.kind, folder)));
        // Indexed by dpi == 144: slot 0 holds the width at 96 DPI and slot 1 the width at 144 DPI.
        int firstWidth[2] = {};
        for (const UINT dpi : {96u, 144u}) {
            ResultsBrowserContext context;
            context.showIn = 1;
            context.dpi = dpi;
            context.report = report;
            // A new browser for each DPI, so the second load starts from nothing and is timed on
            // its own.
            TdlgResults browser(nullptr, k.kind, context);
            ASSERT_TRUE(browser.Created());
            // SWP_NOSIZE only moves the window, so its own DPI-based size is what the screenshot
            // shows.
            SetWindowPos(browser.Window().Handle(), HWND_TOP, 10, 10, 0, 0, SWP_NOSIZE);
            browser.ShowModeless();
            ASSERT_TRUE(LoadedWithin(browser, 20000)) << k.name << " at " << dpi;
            for (int list = 0; list < 3; ++list) {
                // The model's count and the list view's own item count are both checked, so the
                // data and the control that shows it must agree.
                EXPECT_EQ(browser.Controller().List(list).Size(), k.rows[list]) << k.name << " list " << list;
                HWND view = browser.Window().ControlHandle(ResultsListName(list));
                EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), static_cast<LRESULT>(k.rows[list]));
                // The header's item count is the number of columns the list view actually has.
                EXPECT_EQ(SendMessageW(ListView_GetHeader(view), HDM_GETITEMCOUNT, 0, 0), k.columns[list]);
            }
            firstWidth[dpi == 144] = ColumnWidth(browser.Window().ControlHandle("lvBiggest"), 0);
            e2e::PumpMessages(10);
            e2e::SaveWindowScreenshot(
                L"results-" + std::wstring(k.name) + L"-" + std::to_wstring(dpi) + L"dpi",
                browser.Window().Handle());
        }
        // 144 / 96 is 3 / 2, and integer division truncates: a first column of 101 pixels at 96
        // DPI must be 151 at 144 DPI.
        EXPECT_EQ(firstWidth[1], firstWidth[0] * 3 / 2) << "columns are scaled with the DPI";
    }
}

TEST(ResultsBrowserWindow, EveryListAnswersItsCellTextsAndTheOwnerDrawnOneShadesGroups) {
    FillDefaultCatalogueIfEmpty();
    const std::wstring folder = Folder(L"vxbrowser-cells");
    const std::wstring report = folder + L"dups.txt";
    ASSERT_TRUE(WriteWholeFile(report, ReportOf(ScanKind::Duplicates, folder)));
    ResultsBrowserContext context;
    // Unlike the first test, Created() is not asserted here; LoadedWithin failing is what stops
    // the test.
    context.showIn = 0;
    context.report = report;
    TdlgResults browser(nullptr, ScanKind::Duplicates, context);
    SetWindowPos(browser.Window().Handle(), HWND_TOP, 10, 10, 0, 0, SWP_NOSIZE);
    browser.ShowModeless();
    ASSERT_TRUE(LoadedWithin(browser, 20000));
    HWND list = browser.Window().ControlHandle("lvBiggest");
    // The system's copy of a cell: LVM_GETITEMTEXT reaches the texts of the owner-drawn list.
    wchar_t text[260] = {};
    // The same buffer serves every call; row 0 is asked for by wParam 0, and each call overwrites
    // the previous text.
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::wstring(text), L"archive.zip") << "by file name, then grouped";
    item.iSubItem = 1;
    SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    // Column 1 is the folder with its trailing backslash, exactly as Folder returned it.
    EXPECT_EQ(std::wstring(text), folder);
    item.iSubItem = 2;
    SendMessageW(list, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
    // The report's size field 3000 is shown with a thousands separator.
    EXPECT_EQ(std::wstring(text), L"3,000");

    // The rows as drawn: the groups of archive.zip, cache.tmp and photo.jpg shaded, white, shaded.
    UpdateWindow(list);
    // Pumping lets the paint finish before any pixel is read.
    e2e::PumpMessages(10);
    HDC dc = GetDC(list);
    const auto background = [&](int row) {
        RECT cell{};
        // The pixel is taken 3 pixels inside the left edge of column 2 at mid-height, where the
        // background shows.
        ListView_GetSubItemRect(list, row, 2, LVIR_BOUNDS, &cell);
        return GetPixel(dc, cell.left + 3, (cell.top + cell.bottom) / 2);
    };
    const COLORREF shade = RGB(225, 225, 225), white = RGB(255, 255, 255);
    // Sorted by name and grouped: archive, notes and setup (group 2) shaded; cache (group 3)
    // white; photo and report (group 1) shaded.
    const COLORREF expected[] = {shade, shade, shade, white, shade, shade};
    for (int row = 0; row < 6; ++row) EXPECT_EQ(background(row), expected[row]) << row;
    // Every GetDC is paired with a ReleaseDC.
    ReleaseDC(list, dc);
}

TEST(ResultsShell, RecyclesFilesIntoTheBinAndTellsFilesFromFolders) {
    const std::wstring folder = Folder(L"vxbrowser-shell");
    // A name of this run's own: the Recycle Bin keeps what earlier runs put there.
    const std::wstring name = L"recycle-me-" + std::to_wstring(GetTickCount64()) + L".bin";
    const std::wstring file = folder + name;
    ASSERT_TRUE(WriteWholeFile(file, "bytes"));
    WinResultsShell shell(nullptr);
    // A folder exists but is not a file: IsFile and Exists must tell the two apart.
    EXPECT_TRUE(shell.IsFile(Narrow(file)));
    EXPECT_FALSE(shell.IsFile(Narrow(folder)));
    EXPECT_TRUE(shell.Exists(Narrow(folder)));
    EXPECT_FALSE(shell.Exists(Narrow(folder + L"none.bin")));
    shell.Recycle({Narrow(file)});
    EXPECT_FALSE(shell.Exists(Narrow(file)));
    wchar_t data[1024] = {};
    // Wine puts its trash under XDG_DATA_HOME, so the test cannot check the bin without that
    // variable.
    ASSERT_NE(GetEnvironmentVariableW(L"XDG_DATA_HOME", data, 1024), 0u);
    // Wine's Z: drive maps to the Unix root, so the Unix trash path becomes a Windows path once
    // its slashes are turned round.
    std::wstring trash = std::wstring(L"Z:") + data + L"\\Trash\\files\\" + name;
    std::replace(trash.begin(), trash.end(), L'/', L'\\');
    EXPECT_NE(GetFileAttributesW(trash.c_str()), INVALID_FILE_ATTRIBUTES) << "recycled, not destroyed";
    // The recycled copy is deleted so the bin does not keep growing across runs.
    DeleteFileW(trash.c_str());

    // Each path ends in a NUL and the list ends in one more, 11 characters in all; the explicit
    // length keeps the inner NULs in the expected string.
    EXPECT_EQ(ShellPathList({"C:\\a", "C:\\b"}), std::wstring(L"C:\\a\0C:\\b\0\0", 11));
    // The path does not exist, so any type name found must come from the .txt extension alone.
    const ResultType text = ShellFileType("C:\\nowhere\\notes.txt");
    EXPECT_FALSE(text.name.empty()) << "the type is known by the name alone";
}

TEST(ResultsShell, ReadsWhatFilesHoldNowOnAWorkerThread) {
    const std::wstring folder = Folder(L"vxbrowser-recheck");
    std::string body;
    // Each byte is the top 8 bits of a wrapping 32-bit product, so the 3,000,000 bytes are not all
    // the same.
    for (int i = 0; i < 3000000; ++i) body += static_cast<char>((i * 2654435761u) >> 24);
    ASSERT_TRUE(WriteWholeFile(folder + L"one.bin", body));
    ASSERT_TRUE(WriteWholeFile(folder + L"two.bin", body));
    std::string edited = body;
    // Flipping the low bit of byte 1,500,000 keeps the size but must change the digest.
    edited[1500000] ^= 1;
    ASSERT_TRUE(WriteWholeFile(folder + L"edited.bin", edited));
    // Removes any none.bin an earlier run could have left, so this entry is really missing.
    DeleteFileW((folder + L"none.bin").c_str());
    WinResultsShell shell(nullptr);
    std::vector<int> progress;
    shell.SetProgress([&](int percent) { progress.push_back(percent); });
    // One result per input, in order; the missing file and the folder must each come back empty.
    const auto contents =
        shell.ContentsOf({Narrow(folder + L"one.bin"), Narrow(folder + L"two.bin"),
                          Narrow(folder + L"edited.bin"), Narrow(folder + L"none.bin"), Narrow(folder)});
    ASSERT_EQ(contents.size(), 5u);
    ASSERT_TRUE(contents[0] && contents[1] && contents[2]);
    EXPECT_EQ(contents[0]->size, body.size());
    EXPECT_EQ(contents[0]->digest, Md5Of(body));
    EXPECT_EQ(contents[1]->digest, contents[0]->digest);
    EXPECT_EQ(contents[2]->size, body.size());
    EXPECT_NE(contents[2]->digest, contents[0]->digest) << "one bit in the middle";
    EXPECT_FALSE(contents[3]) << "a missing file";
    EXPECT_FALSE(contents[4]) << "a folder";
    for (int percent : progress) EXPECT_TRUE(percent >= 0 && percent <= 100) << percent;
    // The callback may never run, so the last value is checked only when progress was reported.
    if (!progress.empty()) {
        EXPECT_EQ(progress.back(), 0) << "the gauge is left empty";
    }
    // An empty list of paths yields an empty list of contents.
    EXPECT_TRUE(shell.ContentsOf({}).empty());
}

// What the user meets after the report was made: a file in use by another program, one renamed
// or deleted since. Nothing is destroyed, and every refusal is visible as a failure.
TEST(ResultsShell, AFileInUseRenamedOrDeletedSinceTheReportIsLeftAsItIs) {
    const std::wstring folder = Folder(L"vxbrowser-faults");
    // The tick count keeps each run's name apart from files an earlier failed run left behind.
    const std::wstring locked = folder + L"locked-" + std::to_wstring(GetTickCount64()) + L".bin";
    const std::wstring renamed = folder + L"renamed.bin";
    ASSERT_TRUE(WriteWholeFile(locked, "in use"));
    ASSERT_TRUE(WriteWholeFile(renamed, "moved"));
    // After the move, renamed.bin no longer exists and only renamed-since.bin holds the bytes.
    ASSERT_TRUE(MoveFileW(renamed.c_str(), (folder + L"renamed-since.bin").c_str()));
    WinResultsShell shell(nullptr);
    {
        // Opened without any sharing, as a program holding the file does. (The Recycle Bin is not
        // tried here: the shell then shows its own error box, which nobody would close.)
        const HANDLE holder =
            CreateFileW(locked.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        EXPECT_TRUE(shell.IsFile(Narrow(locked))) << "a file in use is still a file to the browser";
        // Share mode 0 makes other opens fail while the handle is held, so ReadWholeFile gives no
        // value and value_or turns that into "".
        EXPECT_EQ(ReadWholeFile(locked).value_or(""), "") << "but cannot even be read meanwhile";
        // The handle is closed first, so the read that follows can open the file again.
        CloseHandle(holder);
    }
    EXPECT_EQ(ReadWholeFile(locked), std::optional<std::string>("in use")) << "nothing of it lost";
    // Renamed since: the browser hands the shell only what is a file now (opening or recycling a
    // missing file would have the shell show its own error box).
    EXPECT_FALSE(shell.IsFile(Narrow(renamed)));
    // A missing path is neither a file nor existing.
    EXPECT_FALSE(shell.Exists(Narrow(renamed)));
    EXPECT_TRUE(shell.IsFile(Narrow(folder + L"renamed-since.bin")));
    // Both files are removed so later runs start from the same state.
    DeleteFileW(locked.c_str());
    DeleteFileW((folder + L"renamed-since.bin").c_str());
}

}  // namespace
}  // namespace vx
