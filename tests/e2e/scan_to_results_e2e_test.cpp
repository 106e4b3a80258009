// From the scan wizard into the results browser, as a user goes: a scan of prepared folders from
// the Reports menu, Finish with "View results" ticked, and the browser that opens by itself shows
// the folders' truth in its lists.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <map>

#include "control_ids.h"
#include "core/utf.h"
#include "drive_fixture.h"
#include "platform/win/paths_win.h"
#include "remote_list_view.h"
#include "results_reports.h"
#include "scan/disk_images.h"
#include "scan_windows.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

// A prepared file: its folder (with a trailing backslash), name, size and last access.
struct Prepared {
    std::wstring folder;
    std::wstring name;
    size_t size = 0;
    // Last access time as a packed 64-bit FILETIME, as returned by FileTimeOf.
    uint64_t access = 0;
};

// A row as the browser shows it: name, folder and the size's digits.
using Row = std::vector<std::wstring>;

// Keeps only ASCII digits, so a shown size or change such as "12,345 bytes" compares as "12345"
// however the browser formats it.
std::wstring DigitsOf(const std::wstring& text) {
    std::wstring digits;
    for (wchar_t c : text) {
        if (c >= L'0' && c <= L'9') digits += c;
    }
    return digits;
}

// The size is written as bare digits to match what DigitsOf extracts from the browser's size cell.
Row ShownRow(const Prepared& file) {
    return {file.name, file.folder, std::to_wstring(file.size)};
}

// Returns an empty list if any row has fewer than three cells. The comparison with the expected
// rows then fails instead of matching part of the list.
std::vector<Row> RowsOf(const RemoteListView& list) {
    std::vector<Row> rows;
    for (const auto& cells : list.Rows()) {
        if (cells.size() < 3) return {};
        rows.push_back({cells[0], cells[1], DigitsOf(cells[2])});
    }
    return rows;
}

// An indeterminate box counts as not checked.
bool Checked(HWND box) {
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Returns null when no item stands in the given relation, which ends the walks below.
HTREEITEM TreeItem(HWND tree, UINT relation, HTREEITEM from = nullptr) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

// Lists the top-level items in tree order by following next-sibling links from the root.
std::vector<HTREEITEM> Roots(HWND tree) {
    std::vector<HTREEITEM> items;
    for (HTREEITEM item = TreeItem(tree, TVGN_ROOT); item; item = TreeItem(tree, TVGN_NEXT, item))
        items.push_back(item);
    return items;
}

// 1 unticked, 2 partly ticked, 3 ticked.
int TickOf(HWND tree, HTREEITEM item) {
    // The state image index sits in bits 12 to 15 of the item state. For example, a state of
    // 0x3000 shifts to 3, which means ticked.
    return static_cast<int>(
        SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK) >> 12);
}

// Drops the final character. Callers pass folders that end in a backslash, as FreshFolder returns
// them.
std::wstring Unslashed(const std::wstring& folder) {
    return folder.substr(0, folder.size() - 1);
}

class ScanToResultsTest : public DrivesTest {
protected:
    // Settings are written before the program starts, because Start reads them at launch.
    // RemoveOutputs clears old reports and folder images, so a first changes scan finds no image.
    void SetUp() override {
        DrivesTest::SetUp();
        SetLever("network", "hold-root", false);
        // Sizes in bytes, so that every figure can be compared; no first-start windows.
        settings.WriteInteger(kSettingsKey, "ShowIn", 0);
        settings.WriteInteger(kSettingsKey, "OnceStarted", 1);
        settings.WriteInteger(kSettingsKey, "TipOfDayMode", 2);
        settings.WriteInteger(kSettingsKey, "DisplaySplash", 0);
        settings.WriteInteger(kSettingsKey, "Left", 100);
        settings.WriteInteger(kSettingsKey, "Top", 100);
        one_ = FreshFolder(L"vx-flow-one");
        two_ = FreshFolder(L"vx-flow-two");
        RemoveOutputs();
    }
    void TearDown() override {
        SetLever("network", "hold-root", false);
        DrivesTest::TearDown();
        // Outputs are removed again after the base teardown, so the next test starts without them.
        RemoveOutputs();
    }
    // Deletes the three report files and each folder's image next to the executable. The image
    // name is derived from the folder path without its trailing backslash.
    void RemoveOutputs() const {
        for (const char* name : {"Search.txt", "Changes.txt", "Duplicates.txt"})
            DeleteFileW((ExeDirectoryWithSlash() + Widen(name)).c_str());
        for (const auto& folder : {one_, two_})
            DeleteFileW(
                (ExeDirectoryWithSlash() + Widen(FolderImageName(Narrow(Unslashed(folder)))) + L".dat")
                    .c_str());
    }
    // Both folders are known to the program; `enabled` are ticked, every drive letter is not.
    void KnownFolders(const std::vector<std::wstring>& enabled) {
        // FoldersList joins the two folders with CRLF between them, while every enabled or
        // disabled entry ends in CRLF. For example, enabled {one_} puts only one_ in EnabledDisks,
        // and two_ plus A: through Z: in DisabledDisks.
        settings.WriteString(kSettingsKey, "FoldersList",
                             Narrow(Unslashed(one_)) + "\r\n" + Narrow(Unslashed(two_)));
        std::string on, off;
        for (const auto& folder : {one_, two_}) {
            const bool ticked = std::find(enabled.begin(), enabled.end(), folder) != enabled.end();
            (ticked ? on : off) += Narrow(Unslashed(folder)) + "\r\n";
        }
        for (char letter = 'A'; letter <= 'Z'; ++letter) off += std::string(1, letter) + ":\r\n";
        settings.WriteString(kSettingsKey, "EnabledDisks", on);
        settings.WriteString(kSettingsKey, "DisabledDisks", off);
    }

    std::wstring one_, two_;
};

TEST_F(ScanToResultsTest, AFreeSpaceScanFinishesIntoTheBrowserShowingTheFoldersTruth) {
    // Thirteen files of distinct sizes and access days in two folders; three temporary by the
    // default masks. Ten results are kept: some files are in no list.
    const std::vector<std::pair<std::wstring, std::wstring>> names = {{one_, L"a.txt"},
                                                                      {one_, L"b.doc"},
                                                                      {one_, L"c.bak"},
                                                                      {one_, L"d.dat"},
                                                                      {one_ + L"sub\\", L"e.txt"},
                                                                      {one_ + L"sub\\", L"f.tmp"},
                                                                      {one_ + L"sub\\", L"g.log"},
                                                                      {two_, L"h.txt"},
                                                                      {two_, L"i.jpg"},
                                                                      {two_, L"j.tmp"},
                                                                      {two_ + L"deep\\", L"k.txt"},
                                                                      {two_ + L"deep\\", L"l.txt"},
                                                                      {two_ + L"deep\\", L"m.ini"}};
    std::vector<Prepared> files;
    for (size_t i = 0; i < names.size(); ++i) {
        // Since 5 and 13 share no factor, i*5 mod 13 visits 0 to 12 once each, so sizes run from
        // 1000 to 9400 in steps of 700. For example, i=3 gives 2*700+1000 = 2400.
        const size_t size = 1000 + ((i * 5) % 13) * 700;                                  // all distinct
        // Same reasoning with step 3: each file gets a different year offset from 0 to 12. For
        // example, i=5 gives offset 2.
        const uint64_t access = FileTimeOf(2010 + static_cast<int>((i * 3) % 13), 6, 1);  // all distinct
        files.push_back({names[i].first, names[i].second, size, access});
        ASSERT_TRUE(MakeFile(names[i].first + names[i].second, size, 'x', access));
    }
    // Expected orders: sizes descending and access times ascending, which puts the oldest first.
    std::vector<Prepared> bySize = files, byAge = files;
    std::sort(bySize.begin(), bySize.end(), [](const auto& a, const auto& b) { return a.size > b.size; });
    std::sort(byAge.begin(), byAge.end(), [](const auto& a, const auto& b) { return a.access < b.access; });
    std::vector<Row> largest, oldest, temporaryRows;
    // Ten of the thirteen files go into each list, so three drop out of each.
    for (size_t i = 0; i < 10; ++i) {
        largest.push_back(ShownRow(bySize[i]));
        oldest.push_back(ShownRow(byAge[i]));
    }
    // Collected in size order, so the list is already largest first: f.tmp (i=5, 9400), c.bak
    // (i=2, 8000), j.tmp (i=9, 5200). The suffix test is case-sensitive.
    for (const auto& file : bySize) {
        const std::wstring& name = file.name;
        if (name.size() > 4 &&
            (name.substr(name.size() - 4) == L".tmp" || name.substr(name.size() - 4) == L".bak"))
            temporaryRows.push_back(ShownRow(file));  // the largest first
    }
    ASSERT_EQ(temporaryRows.size(), 3u);
    // Both folders start known but unticked, so the user has to tick them in the wizard.
    KnownFolders({});
    // The kept-result count of 10 matches the ten rows the two lists expect.
    settings.WriteInteger(kSettingsKey, "ResQuanity", 10);

    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND wizard = OpenWizard(window, 'F');
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitForStep(wizard, 1));

    // The roots by path: A:, C:, the two folders (under C:\users\...), then the other drives. Both
    // folders start unticked; the user ticks each with Space.
    HWND tree = Item(wizard, "tvDisks");
    std::vector<HTREEITEM> roots;
    // Polls for up to 10 s until the tree has at least four roots, because indices 2 and 3 must
    // exist.
    ASSERT_TRUE(WaitUntil([&] { return (roots = Roots(tree)).size() >= 4; }, 10000));
    for (size_t i = 0; i < roots.size(); ++i) EXPECT_EQ(TickOf(tree, roots[i]), 1) << "root " << i;
    EXPECT_FALSE(IsWindowEnabled(Item(wizard, "btnNext"))) << "nothing ticked";
    // Home selects the first root and two Downs reach index 2, so the keyboard walk depends on the
    // root order described above.
    ClickOn(tree);
    PressKey(VK_HOME);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return TickOf(tree, roots[2]) == 3; }, 5000));
    PressKey(VK_DOWN);
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return TickOf(tree, roots[3]) == 3; }, 5000));
    // Ticking the two folders must leave every other root unticked.
    for (size_t i = 0; i < roots.size(); ++i) {
        if (i != 2 && i != 3) {
            EXPECT_EQ(TickOf(tree, roots[i]), 1) << "root " << i;
        }
    }
    // Next becomes enabled only once something is ticked.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(Item(wizard, "btnNext")) != FALSE; }, 5000));
    // Temporary files are collected by default, which the third list relies on.
    EXPECT_TRUE(Checked(Item(wizard, "cbTemporary")));

    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3, 60000));
    // All thirteen prepared files are counted as processed.
    EXPECT_EQ(Text(Item(wizard, "lblProcessedCount")), L"13");
    ASSERT_TRUE(Checked(Item(wizard, "cbViewResults")));
    ASSERT_TRUE(FinishWizard(wizard));

    // The browser opens by itself, on the largest files.
    HWND browser = WaitForBrowser(monitor, 30000);
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(WindowText(browser), L"Report results");
    // Waits up to 30 s for the largest-files list to hold ten rows.
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 10, 30000));
    RemoteListView biggest(BrowserControl(browser, "lvBiggest"));
    EXPECT_EQ(RowsOf(biggest), largest) << "the ten largest, largest first";

    // Category 1 shows lvOldest. The wait checks both that it is visible and that its rows are
    // loaded.
    ClickCategory(browser, 1);
    RemoteListView oldestList(BrowserControl(browser, "lvOldest"));
    ASSERT_TRUE(WaitUntil(
        [&] { return IsWindowVisible(oldestList.Handle()) != FALSE && oldestList.RowCount() == 10; }, 10000));
    EXPECT_EQ(RowsOf(oldestList), oldest) << "the ten least recently accessed, oldest first";

    ClickCategory(browser, 2);
    RemoteListView temporaryList(BrowserControl(browser, "lvTemporary"));
    ASSERT_TRUE(WaitUntil(
        [&] { return IsWindowVisible(temporaryList.Handle()) != FALSE && temporaryList.RowCount() == 3; },
        10000));
    EXPECT_EQ(RowsOf(temporaryList), temporaryRows) << "the temporary files, largest first";
    SaveWindowScreenshot(L"scan-to-results-freespace-96dpi", browser);

    // The browser counts as closed once it is destroyed or hidden.
    PostMessageW(browser, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); }, 15000));
    EXPECT_TRUE(Close(window, monitor));
}

TEST_F(ScanToResultsTest, AChangesScanRunTwiceFinishesIntoTheBrowserShowingTheChanges) {
    // No access times are set here. Only sizes, presence and absence matter for the changes
    // report.
    ASSERT_TRUE(MakeFile(one_ + L"stays.txt", 1000));
    ASSERT_TRUE(MakeFile(one_ + L"goes.txt", 2000));
    ASSERT_TRUE(MakeFile(one_ + L"grows.txt", 3000));
    ASSERT_TRUE(MakeFile(one_ + L"sub\\shrinks.txt", 5000));
    // Only one_ is ticked, so Next is usable straight away without touching the tree.
    KnownFolders({one_});
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);

    // The first scan finds no image: it keeps the new one, and there is nothing to view.
    HWND wizard = OpenWizard(window, 'C');
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitForStep(wizard, 1));
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3, 60000));
    EXPECT_TRUE(Checked(Item(wizard, "cbStoreChangesDatabase")));
    // With no earlier image there is nothing to compare, so viewing results is disabled on the
    // first run.
    EXPECT_FALSE(IsWindowEnabled(Item(wizard, "cbViewResults")));
    ASSERT_TRUE(FinishWizard(wizard));

    // Expected changes are grows.txt 3000 to 4500 (+1500), shrinks.txt 5000 to 2000 (-3000),
    // goes.txt deleted and new.txt added. stays.txt is unchanged and should appear nowhere.
    ASSERT_TRUE(MakeFile(one_ + L"grows.txt", 4500));
    ASSERT_TRUE(MakeFile(one_ + L"sub\\shrinks.txt", 2000));
    ASSERT_TRUE(DeleteFileW((one_ + L"goes.txt").c_str()));
    ASSERT_TRUE(MakeFile(one_ + L"sub\\new.txt", 700));

    wizard = OpenWizard(window, 'C');
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitForStep(wizard, 1));
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3, 60000));
    ASSERT_TRUE(Checked(Item(wizard, "cbViewResults")));
    ASSERT_TRUE(FinishWizard(wizard));

    HWND browser = WaitForBrowser(monitor, 30000);
    ASSERT_NE(browser, nullptr);
    // The changes report reuses the browser's lvBiggest list for changed files, with the change in
    // column 3.
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 2, 30000));
    RemoteListView changed(BrowserControl(browser, "lvBiggest"));
    ASSERT_EQ(changed.ColumnCaption(3), L"Change (bytes)");
    std::map<std::wstring, std::wstring> changes;  // name: the sign and the change's digits
    for (const auto& row : changed.Rows()) {
        ASSERT_GE(row.size(), 4u);
        ASSERT_FALSE(row[3].empty());
        // The key is the folder cell plus the name cell. The value keeps the leading sign and the
        // digits, so "+1,500" becomes "+1500".
        changes[row[1] + row[0]] = row[3].substr(0, 1) + DigitsOf(row[3]);
    }
    const std::map<std::wstring, std::wstring> expected = {{one_ + L"grows.txt", L"+1500"},
                                                           {one_ + L"sub\\shrinks.txt", L"-3000"}};
    // Map equality also checks that no other file, such as stays.txt, is listed as changed.
    EXPECT_EQ(changes, expected);

    ClickCategory(browser, 1);
    // The added files are shown in the lvOldest list, and deleted ones in lvTemporary below.
    RemoteListView added(BrowserControl(browser, "lvOldest"));
    ASSERT_TRUE(
        WaitUntil([&] { return IsWindowVisible(added.Handle()) != FALSE && added.RowCount() == 1; }, 10000));
    EXPECT_EQ(added.Text(0, 1) + added.Text(0, 0), one_ + L"sub\\new.txt");

    ClickCategory(browser, 2);
    RemoteListView deleted(BrowserControl(browser, "lvTemporary"));
    ASSERT_TRUE(WaitUntil(
        [&] { return IsWindowVisible(deleted.Handle()) != FALSE && deleted.RowCount() == 1; }, 10000));
    EXPECT_EQ(deleted.Text(0, 1) + deleted.Text(0, 0), one_ + L"goes.txt");

    PostMessageW(browser, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); }, 15000));
    EXPECT_TRUE(Close(window, monitor));
}

TEST_F(ScanToResultsTest, ADuplicateWhoseCopyChangedAfterTheScanIsNotRecycled) {
    // Two copies of one content; after the scan, the second is edited in place (same size).
    ASSERT_TRUE(MakeFile(one_ + L"first.dat", 4000, 'd'));
    // Both copies hold the same 4000 bytes of 'd'. other.dat differs in size and content, so the
    // list should hold only the two copies.
    ASSERT_TRUE(MakeFile(one_ + L"sub\\second.dat", 4000, 'd'));
    ASSERT_TRUE(MakeFile(one_ + L"other.dat", 1000, 'o'));
    KnownFolders({one_});
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND wizard = OpenWizard(window, 'D');
    ASSERT_NE(wizard, nullptr);
    ASSERT_TRUE(WaitForStep(wizard, 1));
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3, 60000));
    ASSERT_TRUE(Checked(Item(wizard, "cbViewResults")));
    ASSERT_TRUE(FinishWizard(wizard));
    HWND browser = WaitForBrowser(monitor, 30000);
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(ListLoaded(browser, "lvBiggest", 2, 30000));
    RemoteListView list(BrowserControl(browser, "lvBiggest"));
    // The row order of the two copies is not assumed, so first.dat is looked up by name.
    int first = -1;
    for (int row = 0; row < 2; ++row) {
        if (list.Text(row, 0) == L"first.dat") first = row;
    }
    ASSERT_GE(first, 0);

    // Rewrites the second copy at the same size with different bytes, after the scan has already
    // grouped the two files.
    ASSERT_TRUE(MakeFile(one_ + L"sub\\second.dat", 4000, 'e'));
    ASSERT_TRUE(BringToFront(browser));
    const RECT cell = list.CellRect(first, 1);
    // Clicks 10 px into the folder cell, halfway down the row, to select first.dat's row. The
    // pause lets the selection take effect before Delete is pressed.
    Click(OnScreen(list.Handle(), {cell.left + 10, (cell.top + cell.bottom) / 2}));
    Sleep(300);
    PressKey(VK_DELETE);
    HWND question = WaitForMessageBox(monitor.Id(), 5000);
    ASSERT_NE(question, nullptr);
    ClickDialogButton(question, IDYES);
    // The answer arrives as a second message box, told apart from the confirmation that was just
    // closed.
    HWND told = WaitForMessageBoxOtherThan(question, monitor.Id());
    ASSERT_NE(told, nullptr);
    const std::wstring text = MessageBoxText(told);
    // The refusal names first.dat, because its only remaining copy no longer matches its content.
    EXPECT_NE(text.find(one_ + L"first.dat - no file of its group that stays holds the same content"),
              std::wstring::npos)
        << text;
    ClickDialogButton(told, IDOK);
    Sleep(500);
    // Both rows stay listed, and first.dat stays on disk.
    EXPECT_EQ(list.RowCount(), 2) << "both rows stay";
    EXPECT_NE(GetFileAttributesW((one_ + L"first.dat").c_str()), INVALID_FILE_ATTRIBUTES)
        << "kept: its only copy changed";
    PostMessageW(browser, WM_CLOSE, 0, 0);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindow(browser) || !IsWindowVisible(browser); }, 15000));
    EXPECT_TRUE(Close(window, monitor));
}

}  // namespace
}  // namespace vx::e2e
