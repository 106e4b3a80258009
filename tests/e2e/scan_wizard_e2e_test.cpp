// The scan wizard from the Reports menu, driven with keys and clicks: scans of prepared folders
// whose reports are checked against the folders' truth, cancelling, the results quantity, and a
// fresh scan after Back.
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <map>
#include <set>

#include "control_ids.h"
#include "core/utf.h"
#include "drive_fixture.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "scan/disk_images.h"
#include "scan/report.h"
#include "scan_windows.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

// The control's text begins with `start`; the text is shown when it does not.
::testing::AssertionResult Begins(HWND control, const std::wstring& start) {
    // rfind with position 0 only looks for a match at the start, so this is a prefix test that
    // does not search the whole text.
    const std::wstring text = Text(control);
    if (text.rfind(start, 0) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the text is \"" << Narrow(text) << "\"";
}

bool Checked(HWND box) {
    // Only a full check passes; an indeterminate box reads as unchecked.
    return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool Shown(HWND control) {
    // Only the control's own WS_VISIBLE bit is read, not its parents', so a control on a hidden
    // page can still read as shown; a null handle reads as not shown.
    return control && (GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) != 0;
}

// A file of `size` bytes whose times lie `daysAgo` days back.
void MakeFile(const std::wstring& path, size_t size, int daysAgo, char fill = 'x') {
    // An ASSERT inside this void helper only returns from the helper; the calling test goes on
    // unless it checks for a fatal failure.
    ASSERT_TRUE(WriteWholeFile(path, std::string(size, fill))) << Narrow(path);
    HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER at{};
    at.LowPart = now.dwLowDateTime;
    at.HighPart = now.dwHighDateTime;
    // FILETIME counts 100-nanosecond ticks, so a day is 864,000,000,000 ticks; 30 days back
    // subtracts 25,920,000,000,000.
    at.QuadPart -= static_cast<ULONGLONG>(daysAgo) * 24 * 3600 * 10000000ULL;
    FILETIME then{at.LowPart, at.HighPart};
    // The creation, access and write times all get the same moment, so any of them gives the file
    // the same age.
    SetFileTime(file, &then, &then, &then);
    CloseHandle(file);
}

// Deletes depth first and ignores every failure, so it can also be called on a folder that does
// not exist yet.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Skipping the "." and ".." entries keeps the recursion from climbing back into the
            // same folder or its parent.
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // The folder can only be removed once its contents are gone, which is why this comes after the
    // loop.
    RemoveDirectoryW(folder.c_str());
}

std::vector<std::string> PathsOf(const std::vector<ReportEntry>& entries) {
    std::vector<std::string> paths;
    for (const auto& entry : entries) paths.push_back(entry.path);
    return paths;
}

// The copy is sorted, so lists whose order the scan does not promise can be compared as sets of
// paths.
std::vector<std::string> Sorted(std::vector<std::string> paths) {
    std::sort(paths.begin(), paths.end());
    return paths;
}

class ScanWizardTest : public DrivesTest {
protected:
    // The lever is released in case an earlier test left it on, and the window is placed at
    // 100,100. Each test gets its own folder, cleared before use. The old reports and image are
    // deleted, so Report only sees what this run writes.
    void SetUp() override {
        DrivesTest::SetUp();
        SetLever("network", "hold-root", false);
        settings.WriteInteger(kSettingsKey, "Left", 100);
        settings.WriteInteger(kSettingsKey, "Top", 100);
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // GetTempPathW ends with a backslash, so the folder is the temp directory plus vx-wizard-
        // and the test's name.
        root_ = std::wstring(temp) + L"vx-wizard-" + Widen(test->name());
        RemoveTree(root_);
        ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
        for (ScanKind kind : {ScanKind::FreeSpace, ScanKind::Changes, ScanKind::Duplicates})
            DeleteFileW(ReportPath(kind).c_str());
        DeleteFileW(ImagePath().c_str());
    }
    void TearDown() override {
        // The lever is released before the base teardown, so a scan held at N: can end before the
        // program is stopped.
        SetLever("network", "hold-root", false);
        DrivesTest::TearDown();
        RemoveTree(root_);
        DeleteFileW(ImagePath().c_str());
    }

    std::string Root() const { return Narrow(root_); }
    std::wstring At(const std::string& relative) const { return root_ + L"\\" + Widen(relative); }
    std::string PathOf(const std::string& relative) const { return Root() + "\\" + relative; }

    // Only `enabled` is ticked (or selected): every drive letter is disabled otherwise.
    void OnlyEnabled(const std::string& enabled, const std::string& folders) {
        // Each list entry ends with CRLF. The enabled entry here is often a folder path rather
        // than a drive, and then all 26 letters A: to Z: land in the disabled list; with "N:"
        // every letter but N: does.
        settings.WriteString(kSettingsKey, "FoldersList", folders);
        settings.WriteString(kSettingsKey, "EnabledDisks", enabled + "\r\n");
        std::string disabled;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const std::string drive = std::string(1, letter) + ":";
            if (drive != enabled) disabled += drive + "\r\n";
        }
        settings.WriteString(kSettingsKey, "DisabledDisks", disabled);
    }

    // The stored image of the test's folder.
    std::wstring ImagePath() const {
        // The image sits in the program's directory, named by FolderImageName for the test folder,
        // with ".dat" appended.
        return ExeDirectoryWithSlash() + Widen(FolderImageName(Root())) + L".dat";
    }
    static std::wstring ReportPath(ScanKind kind) {
        return ExeDirectoryWithSlash() + Widen(ReportFileName(kind));
    }
    static ReportLists Report(ScanKind kind) {
        const auto bytes = ReadWholeFile(ReportPath(kind));
        // A missing report gives empty lists, so the comparisons fail rather than reading nothing.
        if (!bytes) return {};
        // The filter accepts every path, so the lists hold all the entries of the report.
        return ReadReportText(*bytes, kind, [](const std::string&) { return true; });
    }

    static HWND WaitForQuestion(DWORD process) {
        HWND box = nullptr;
        WaitUntil(
            [&] { return !VisibleMessageBoxes(process).empty() && (box = VisibleMessageBoxes(process)[0]); },
            5000);
        return box;
    }
    // button is a dialog item id such as IDYES or IDNO, clicked at its centre like a user would.
    static void Answer(HWND box, int button) { ClickOn(GetDlgItem(box, button)); }
    std::wstring root_;
};

TEST_F(ScanWizardTest, AFreeSpaceScanOfPreparedFoldersFromTheReportsMenu) {
    // 14 files of distinct sizes and ages; two of them temporary by the default masks.
    const char* names[] = {"a.txt",
                           "b.bin",
                           "c.doc",
                           "d.txt",
                           "old.bak",
                           "f.txt",
                           "g.dat",
                           "sub\\h.txt",
                           "sub\\i.txt",
                           "sub\\j.tmp",
                           "sub\\k.txt",
                           "sub\\deep\\l.txt",
                           "sub\\deep\\m.txt",
                           "sub\\deep\\n.txt"};
    CreateDirectoryW(At("sub").c_str(), nullptr);
    CreateDirectoryW(At("sub\\deep").c_str(), nullptr);
    std::vector<std::pair<size_t, std::string>> bySize;
    std::vector<std::pair<int, std::string>> byAge;
    for (size_t i = 0; i < std::size(names); ++i) {
        // 5 and 14 share no factor, so i*5 mod 14 runs through 0..13 once each: sizes 1000 to
        // 10100 in steps of 700, e.g. i=1 gives 4500.
        const size_t size = 1000 + ((i * 5) % 14) * 700;  // all distinct
        // Likewise 3 and 14 share no factor, so the ages are 30 to 160 days in steps of 10;
        // old.bak (i=4) is 150 days old.
        const int age = 30 + static_cast<int>((i * 3) % 14) * 10;
        MakeFile(At(names[i]), size, age);
        bySize.emplace_back(size, PathOf(names[i]));
        byAge.emplace_back(age, PathOf(names[i]));
    }
    // Sorting through reverse iterators gives descending order. Sizes and ages are distinct, so
    // the paths never break a tie.
    std::sort(bySize.rbegin(), bySize.rend());
    std::sort(byAge.rbegin(), byAge.rend());  // the oldest first
    std::vector<std::string> largest, oldest;
    // Only the first ten are expected, matching the results quantity of 10 written below.
    for (size_t i = 0; i < 10; ++i) {
        largest.push_back(bySize[i].second);
        oldest.push_back(byAge[i].second);
    }
    OnlyEnabled(Root(), Root());
    settings.WriteInteger(kSettingsKey, "ResQuanity", 10);

    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND wizard = OpenWizard(window, 'F');
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(Text(wizard), L"Disk scan");
    EXPECT_EQ(Text(Item(wizard, "lblSteps")), L"Step: 1 of 3");
    EXPECT_TRUE(Shown(Item(wizard, "tvDisks")));
    EXPECT_FALSE(Shown(Item(wizard, "lvDisks")));
    EXPECT_TRUE(Shown(Item(wizard, "lblTitleSpace")));
    EXPECT_FALSE(Shown(Item(wizard, "lblTitleDuplicates")));
    EXPECT_EQ(Text(Item(wizard, "edtResults")), L"10");
    EXPECT_TRUE(IsWindowEnabled(Item(wizard, "btnNext")));
    EXPECT_FALSE(IsWindowEnabled(Item(wizard, "btnBack")));
    SaveWindowScreenshot(L"wizard-freespace-step1-96dpi", wizard);

    ClickOn(Item(wizard, "btnNext"));
    // Step 2 may pass too quickly to be seen, so the test only waits for step 3.
    ASSERT_TRUE(WaitForStep(wizard, 3));
    EXPECT_TRUE(Begins(Item(wizard, "lblResults"), L"Operation completed.\r\n"));
    EXPECT_TRUE(Checked(Item(wizard, "cbViewResults")));
    EXPECT_EQ(Text(Item(wizard, "btnNext")), L"&Finish");
    // All 14 prepared files are counted, including the two in the nested folders.
    EXPECT_EQ(Text(Item(wizard, "lblProcessedCount")), L"14");
    EXPECT_TRUE(IsWindowEnabled(Item(wizard, "btnBack")));
    EXPECT_FALSE(IsWindowEnabled(Item(wizard, "btnCancel")));
    SaveWindowScreenshot(L"wizard-freespace-step3-96dpi", wizard);
    ASSERT_TRUE(FinishWizard(wizard));

    const ReportLists report = Report(ScanKind::FreeSpace);
    EXPECT_EQ(PathsOf(report.first), largest) << "the ten largest, largest first";
    EXPECT_EQ(PathsOf(report.second), oldest) << "the ten least recently used, oldest first";
    // The third list holds the temporary files: old.bak and sub\j.tmp are the ones the default
    // masks take. Their order is not checked.
    EXPECT_EQ(Sorted(PathsOf(report.third)), Sorted({PathOf("old.bak"), PathOf("sub\\j.tmp")}));
    EXPECT_TRUE(Close(window, monitor));
}

// The tree's items are read by the messages that carry no pointer.
HTREEITEM TreeItem(HWND tree, UINT relation, HTREEITEM from = nullptr) {
    // The relation is a TVGN_ code, and from is an item handle or null, passed as the message's
    // LPARAM.
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(from)));
}

int TickOf(HWND tree, HTREEITEM item) {
    // TVIS_STATEIMAGEMASK is bits 12 to 15 of the state, so shifting by 12 gives the state image
    // index. The tests read 1 as unticked, 2 as partly ticked and 3 as ticked.
    return static_cast<int>(
        SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), TVIS_STATEIMAGEMASK) >> 12);
}

std::vector<HTREEITEM> ChildrenOf(HWND tree, HTREEITEM parent) {
    std::vector<HTREEITEM> items;
    // The first child, then its siblings in order; an item without children gives an empty vector.
    for (HTREEITEM item = TreeItem(tree, TVGN_CHILD, parent); item; item = TreeItem(tree, TVGN_NEXT, item))
        items.push_back(item);
    return items;
}

TEST_F(ScanWizardTest, TicksInTheTreeChooseWhatIsScanned) {
    for (const char* folder : {"a", "a\\inner", "b", "b\\inner"})
        CreateDirectoryW(At(folder).c_str(), nullptr);
    MakeFile(At("top.txt"), 100, 1);
    MakeFile(At("a\\inner\\left.txt"), 200, 1);
    MakeFile(At("b\\right.txt"), 300, 1);
    MakeFile(At("b\\inner\\deep.txt"), 400, 1);
    OnlyEnabled(Root(), Root());
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND wizard = OpenWizard(window, 'F');
    ASSERT_NE(wizard, nullptr);
    HWND tree = Item(wizard, "tvDisks");
    // The roots by path: A:, C:, the folder (C:\users\...), then the other drives.
    std::vector<HTREEITEM> roots = ChildrenOf(tree, TVI_ROOT);
    // Index 2 is taken as the test folder by the root order noted above, so at least four roots
    // are needed.
    ASSERT_GE(roots.size(), 4u);
    EXPECT_EQ(TickOf(tree, roots[0]), 1) << "A: is removable: unticked";
    EXPECT_EQ(TickOf(tree, roots[2]), 3) << "the enabled folder";
    EXPECT_EQ(ChildrenOf(tree, roots[2]).size(), 2u) << "a ticked disk shows its folders at once";

    // Home selects the first root, A:, which is what the Space below toggles.
    ClickOn(tree);
    PressKey(VK_HOME);
    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return TickOf(tree, roots[0]) == 3; }, 3000))
        << "Space ticks the selected node";
    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitUntil([&] { return TickOf(tree, roots[0]) == 1; }, 3000));

    // Two Downs move from A: to the third root, the test folder, since none of the roots above it
    // is expanded.
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RIGHT);  // opens the folder: its subfolders are read afresh
    ASSERT_TRUE(WaitUntil(
        [&] {
            return ChildrenOf(tree, roots[2]).size() == 2 &&
                   (SendMessageW(tree, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(roots[2]), TVIS_EXPANDED) &
                    TVIS_EXPANDED);
        },
        3000));
    const auto folders = ChildrenOf(tree, roots[2]);
    EXPECT_EQ(TickOf(tree, folders[0]), 3) << "the parent's tick";
    EXPECT_EQ(ChildrenOf(tree, folders[0]).size(), 1u) << "the chain of first subfolders";
    // With the folder expanded, one Down goes to its first child, "a".
    PressKey(VK_DOWN);  // "a"
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitUntil([&] { return TickOf(tree, folders[0]) == 1; }, 3000));
    EXPECT_EQ(TickOf(tree, ChildrenOf(tree, folders[0])[0]), 1) << "its descendants too";
    // One child unticked and one ticked leave the parent at 2, partly ticked.
    EXPECT_EQ(TickOf(tree, roots[2]), 2) << "the folder is partly ticked";
    EXPECT_EQ(TickOf(tree, folders[1]), 3);

    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3));
    ASSERT_TRUE(FinishWizard(wizard));
    // The folder's own top.txt is missing from the expected set, as is a's left.txt; only b and
    // its subfolder remain.
    EXPECT_EQ(Sorted(PathsOf(Report(ScanKind::FreeSpace).first)),
              Sorted({PathOf("b\\right.txt"), PathOf("b\\inner\\deep.txt")}))
        << "only the ticked folder b: not a, nor the files of the partly ticked folder itself";
    EXPECT_TRUE(Close(window, monitor));
}

TEST_F(ScanWizardTest, TheMasksDialogStoresTheMasksNormalized) {
    OnlyEnabled(Root(), Root());
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND wizard = OpenWizard(window, 'F');
    ASSERT_NE(wizard, nullptr);
    // The settings button opens the temporary-masks dialog, found below by its window class.
    ASSERT_TRUE(IsWindowEnabled(Item(wizard, "btnSettings")));
    ClickOn(Item(wizard, "btnSettings"));
    HWND masks = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (masks = FindWindowW(L"TdlgTemp", nullptr)) && IsWindowVisible(masks); }, 5000));
    EXPECT_EQ(Text(masks), L"Search for temporary files ");
    HWND memo = ControlIn(masks, Dialog::TempMasks, "mExts");
    EXPECT_TRUE(Begins(memo, L"*.$$$, *.*~, *.---, *.@@@, *.BAK, *.CHK, ")) << "the stored masks, sorted";
    ClickOn(memo);
    // Ctrl+End puts the caret after the last mask. Enter then starts a new line, and "OLD BAK" is
    // typed as two words.
    PressKey(VK_END, {VK_CONTROL});
    for (WORD key : std::initializer_list<WORD>{VK_RETURN, 'O', 'L', 'D', VK_SPACE, 'B', 'A', 'K'})
        PressKey(key);
    ClickOn(ControlIn(masks, Dialog::TempMasks, "btnOK"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(masks); }, 5000));
    // The wizard is cancelled after OK, so the masks must already be stored by OK or by the
    // program's close; they are read only after Close.
    ClickOn(Item(wizard, "btnCancel"));
    ASSERT_TRUE(WaitUntil([&] { return !IsWindow(wizard) || !IsWindowVisible(wizard); }, 5000));
    EXPECT_TRUE(Close(window, monitor));
    const std::string stored = ReadString(settings, kSettingsKey, "TempFilesExts");
    // BAK was typed again, yet it must appear once, still in sorted place.
    EXPECT_NE(stored.find("*.BAK, *.CHK, "), std::string::npos) << stored << ": BAK once, sorted";
    EXPECT_NE(stored.find("*.NCB, *.OLD, *.TEMP, "), std::string::npos) << stored;
    // Every mask, the last one included, is followed by ", ".
    EXPECT_EQ(stored.substr(stored.size() - 2), ", ");
}

TEST_F(ScanWizardTest, ADuplicatesScanGroupsTheCopiesOfTheTree) {
    CreateDirectoryW(At("one").c_str(), nullptr);
    CreateDirectoryW(At("two").c_str(), nullptr);
    // There are three copies of the 5000-byte file, two of the 7000-byte one, and draft.doc with
    // the same size as the first but one other byte. The draft and unique.txt belong to no group.
    const std::string first(5000, 'a'), second(7000, 'b');
    std::string almost = first;
    almost[4000] = 'z';  // the same size, other bytes
    for (const char* name : {"one\\report.doc", "two\\report.doc", "copy of report.doc"})
        ASSERT_TRUE(WriteWholeFile(At(name), first));
    for (const char* name : {"one\\photo.jpg", "two\\photo (1).jpg"})
        ASSERT_TRUE(WriteWholeFile(At(name), second));
    ASSERT_TRUE(WriteWholeFile(At("two\\draft.doc"), almost));
    ASSERT_TRUE(WriteWholeFile(At("unique.txt"), std::string(3000, 'q')));
    OnlyEnabled(Root(), Root());

    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND wizard = OpenWizard(window, 'D');
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(Shown(Item(wizard, "lblTitleDuplicates")));
    EXPECT_FALSE(Shown(Item(wizard, "edtResults")));
    EXPECT_FALSE(Shown(Item(wizard, "cbTemporary")));
    SaveWindowScreenshot(L"wizard-duplicates-step1-96dpi", wizard);
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3));
    EXPECT_TRUE(
        Begins(Item(wizard, "lblChangesResults"), L"Operation completed.\r\nResults have been saved."));
    EXPECT_TRUE(Checked(Item(wizard, "cbViewResults")));
    EXPECT_TRUE(IsWindowEnabled(Item(wizard, "cbViewResults")));
    SaveWindowScreenshot(L"wizard-duplicates-step3-96dpi", wizard);
    ASSERT_TRUE(FinishWizard(wizard));

    // Paths are grouped by their group number. The set of sets then ignores both the numbers and
    // the order of groups and paths.
    std::map<int64_t, std::set<std::string>> groups;
    for (const auto& entry : Report(ScanKind::Duplicates).first) groups[entry.group].insert(entry.path);
    std::set<std::set<std::string>> found;
    for (const auto& [group, paths] : groups) found.insert(paths);
    const std::set<std::set<std::string>> expected = {
        {PathOf("one\\report.doc"), PathOf("two\\report.doc"), PathOf("copy of report.doc")},
        {PathOf("one\\photo.jpg"), PathOf("two\\photo (1).jpg")}};
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(Close(window, monitor));
}

TEST_F(ScanWizardTest, AChangesScanTwiceWithTheImageKept) {
    MakeFile(At("stays.txt"), 1000, 10);
    MakeFile(At("goes.txt"), 2000, 10);
    MakeFile(At("grows.txt"), 3000, 10);
    OnlyEnabled(Root(), Root());
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);

    HWND wizard = OpenWizard(window, 'C');
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(Shown(Item(wizard, "lvDisks")));
    EXPECT_FALSE(Shown(Item(wizard, "tvDisks")));
    {
        RemoteListView disks(Item(wizard, "lvDisks"));
        // The disk list is read from the other process, and the row is looked up by the test
        // folder's path.
        const int row = RowOf(disks, Widen(Root()));
        ASSERT_GE(row, 0);
        EXPECT_EQ(disks.Text(row, 1), L"No image");
        EXPECT_EQ(disks.State(row, LVIS_SELECTED), static_cast<UINT>(LVIS_SELECTED))
            << "an enabled disk is selected";
    }
    SaveWindowScreenshot(L"wizard-changes-step1-96dpi", wizard);
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3));
    EXPECT_TRUE(Begins(Item(wizard, "lblChangesResults"), L"No changes found.\r\n"));
    EXPECT_TRUE(Shown(Item(wizard, "cbStoreChangesDatabase")));
    // A disk with no image yet keeps the new one by default, so the second scan has something to
    // compare with.
    EXPECT_TRUE(Checked(Item(wizard, "cbStoreChangesDatabase"))) << "a disk without image keeps the new one";
    EXPECT_FALSE(IsWindowEnabled(Item(wizard, "cbViewResults")));
    SaveWindowScreenshot(L"wizard-changes-step3-nochanges-96dpi", wizard);
    ASSERT_TRUE(FinishWizard(wizard));

    // Between the scans one file is added, one deleted and one grown from 3000 to 4500 bytes;
    // stays.txt is unchanged.
    MakeFile(At("new.txt"), 500, 0);
    ASSERT_TRUE(DeleteFileW(At("goes.txt").c_str()));
    MakeFile(At("grows.txt"), 4500, 0);

    wizard = OpenWizard(window, 'C');
    ASSERT_NE(wizard, nullptr);
    {
        RemoteListView disks(Item(wizard, "lvDisks"));
        const int row = RowOf(disks, Widen(Root()));
        ASSERT_GE(row, 0);
        EXPECT_NE(disks.Text(row, 1), L"No image") << "the kept image's time";
        EXPECT_FALSE(disks.Text(row, 1).empty());
    }
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3));
    EXPECT_TRUE(Checked(Item(wizard, "cbViewResults")));
    EXPECT_TRUE(IsWindowEnabled(Item(wizard, "cbViewResults")));
    // Once an image exists, the box starts unticked; the image kept is the first one.
    EXPECT_FALSE(Checked(Item(wizard, "cbStoreChangesDatabase")));
    SaveWindowScreenshot(L"wizard-changes-step3-96dpi", wizard);
    ASSERT_TRUE(FinishWizard(wizard));

    const ReportLists report = Report(ScanKind::Changes);
    ASSERT_EQ(report.first.size(), 1u);
    EXPECT_EQ(report.first[0].path, PathOf("grows.txt"));
    // 4500 minus 3000 bytes.
    EXPECT_EQ(report.first[0].sizeDelta, 1500);
    // The second list holds the new files and the third the deleted ones.
    EXPECT_EQ(PathsOf(report.second), std::vector<std::string>{PathOf("new.txt")});
    EXPECT_EQ(PathsOf(report.third), std::vector<std::string>{PathOf("goes.txt")});
    EXPECT_TRUE(Close(window, monitor));
}

TEST_F(ScanWizardTest, CancellingEachKindOnStepTwo) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    // Only N: is enabled and no folders are listed, so every kind of scan goes through N: and
    // stops at the hold.
    OnlyEnabled("N:", "");
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    const std::pair<WORD, const wchar_t*> kinds[] = {
        {'F', L"freespace"}, {'C', L"changes"}, {'D', L"duplicates"}};
    for (const auto& [key, kind] : kinds) {
        SCOPED_TRACE(Narrow(kind));
        HWND wizard = OpenWizard(window, key);
        ASSERT_NE(wizard, nullptr);
        ASSERT_TRUE(IsWindowEnabled(Item(wizard, "btnNext")));
        // The scan waits at the root of N: until the lever goes.
        SetLever("network", "hold-root", true);
        ClickOn(Item(wizard, "btnNext"));
        ASSERT_TRUE(WaitForStep(wizard, 2));
        // The control file appears once the scan is held, so Cancel is clicked while the scan
        // surely runs.
        ASSERT_TRUE(WaitUntil([] {
            return GetFileAttributesW(ControlFile("network", "held").c_str()) != INVALID_FILE_ATTRIBUTES;
        }));
        EXPECT_FALSE(IsWindowEnabled(Item(wizard, "btnNext")));
        EXPECT_FALSE(IsWindowEnabled(Item(wizard, "btnBack")));
        SaveWindowScreenshot(L"wizard-" + std::wstring(kind) + L"-step2-96dpi", wizard);

        ClickOn(Item(wizard, "btnCancel"));
        HWND box = WaitForQuestion(monitor.Id());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(MessageBoxText(box), L"Do you want to cancel the scan?");
        EXPECT_EQ(Text(box), L"Scan disk to free more space");
        Answer(box, IDNO);
        ASSERT_TRUE(WaitUntil([&] { return VisibleMessageBoxes(monitor.Id()).empty(); }));
        // A short pause gives a wrong step change the time to show before the label is read.
        Sleep(300);
        EXPECT_EQ(Text(Item(wizard, "lblSteps")), L"Step: 2 of 3") << "No lets the scan go on";
        EXPECT_NE(Text(Item(wizard, "lblPath")), L"Canceling operation...");

        BringToFront(wizard);
        // Escape on the wizard asks the same question as the Cancel button.
        PressKey(VK_ESCAPE);
        box = WaitForQuestion(monitor.Id());
        ASSERT_NE(box, nullptr);
        Answer(box, IDYES);
        ASSERT_TRUE(
            WaitUntil([&] { return Text(Item(wizard, "lblPath")) == L"Canceling operation..."; }, 5000));
        EXPECT_EQ(Text(Item(wizard, "lblSteps")), L"Step: 2 of 3") << "the wizard waits for the scan's end";
        // Posted, not sent, so the test does not block on the wizard's answer.
        PostMessageW(wizard, WM_CLOSE, 0, 0);
        Sleep(300);
        EXPECT_TRUE(IsWindowVisible(wizard)) << "no close while the scan runs";
        EXPECT_TRUE(VisibleMessageBoxes(monitor.Id()).empty()) << "a cancel under way is not asked again";

        // With the lever released, the held scan ends and the wizard reaches step 3 as cancelled.
        SetLever("network", "hold-root", false);
        ASSERT_TRUE(WaitForStep(wizard, 3));
        // The free-space wizard reports in lblResults; the changes and duplicates wizards use
        // lblChangesResults.
        const char* label = key == 'F' ? "lblResults" : "lblChangesResults";
        EXPECT_TRUE(Begins(Item(wizard, label), L"Operation cancelled.\r\n"));
        EXPECT_FALSE(Checked(Item(wizard, "cbViewResults")));
        EXPECT_FALSE(IsWindowEnabled(Item(wizard, "cbViewResults")));
        if (key == 'C') {
            EXPECT_FALSE(Shown(Item(wizard, "cbStoreChangesDatabase")));
        }
        SaveWindowScreenshot(L"wizard-" + std::wstring(kind) + L"-step3-cancelled-96dpi", wizard);
        ASSERT_TRUE(FinishWizard(wizard));
    }

    // No, and the scan runs to its end.
    HWND wizard = OpenWizard(window, 'F');
    ASSERT_NE(wizard, nullptr);
    SetLever("network", "hold-root", true);
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitUntil([] {
        return GetFileAttributesW(ControlFile("network", "held").c_str()) != INVALID_FILE_ATTRIBUTES;
    }));
    ClickOn(Item(wizard, "btnCancel"));
    HWND box = WaitForQuestion(monitor.Id());
    ASSERT_NE(box, nullptr);
    Answer(box, IDNO);
    SetLever("network", "hold-root", false);
    ASSERT_TRUE(WaitForStep(wizard, 3));
    EXPECT_TRUE(Begins(Item(wizard, "lblResults"), L"Operation completed.\r\n"));
    ASSERT_TRUE(FinishWizard(wizard));
    EXPECT_TRUE(Close(window, monitor));
}

TEST_F(ScanWizardTest, ResultsQuantityTakesTenAtLeastAndFiveHundredAtMost) {
    // 120 files of 1 to 120 bytes, more than the lowest quantity but fewer than the highest.
    for (int i = 0; i < 120; ++i)
        ASSERT_TRUE(WriteWholeFile(At("f" + std::to_string(i) + ".txt"), std::string(i + 1, 'r')));
    OnlyEnabled(Root(), Root());
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND wizard = OpenWizard(window, 'F');
    ASSERT_NE(wizard, nullptr);
    HWND field = Item(wizard, "edtResults");
    // SetUp writes no ResQuanity, so the field starts at 100.
    EXPECT_EQ(Text(field), L"100");

    ClickOn(field);
    PressKey(VK_HOME);
    PressKey(VK_END, {VK_SHIFT});
    // Home and Shift+End select the whole text, so '7' replaces it; the X that follows must be
    // refused.
    PressKey('7');
    PressKey('X');  // not a digit: refused
    EXPECT_TRUE(WaitUntil([&] { return Text(field) == L"7"; }, 3000)) << Narrow(Text(field));
    PressKey(VK_TAB);
    // 7 is below the least value, so leaving the field sets it to 10.
    EXPECT_TRUE(WaitUntil([&] { return Text(field) == L"10"; }, 3000))
        << "leaving the field: " << Narrow(Text(field));

    ClickOn(field);
    PressKey(VK_HOME);
    PressKey(VK_END, {VK_SHIFT});
    // The fourth digit is refused, leaving 900, which is above the most and taken as 500.
    for (WORD key : {'9', '0', '0', '0'}) PressKey(key);  // at most three digits
    EXPECT_TRUE(WaitUntil([&] { return Text(field) == L"900"; }, 3000)) << Narrow(Text(field));
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3));
    ASSERT_TRUE(FinishWizard(wizard));
    // 500 is at least 120, so every file makes the list.
    EXPECT_EQ(Report(ScanKind::FreeSpace).first.size(), 120u) << "scanned with 500: every file is listed";
    EXPECT_TRUE(Close(window, monitor));
    EXPECT_EQ(ReadInteger(settings, kSettingsKey, "ResQuanity"), 500);
}

TEST_F(ScanWizardTest, BackFromTheResultsThenNextRunsAFreshScan) {
    MakeFile(At("first.txt"), 1000, 5);
    OnlyEnabled(Root(), Root());
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    HWND wizard = OpenWizard(window, 'F');
    ASSERT_NE(wizard, nullptr);
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3));
    // Back from the results goes to step 1, not step 2.
    ClickOn(Item(wizard, "btnBack"));
    ASSERT_TRUE(WaitForStep(wizard, 1));
    EXPECT_EQ(Text(Item(wizard, "btnNext")), L"&Next >");
    EXPECT_TRUE(Shown(Item(wizard, "tvDisks")));
    EXPECT_FALSE(IsWindowEnabled(Item(wizard, "btnBack")));
    EXPECT_TRUE(IsWindowEnabled(Item(wizard, "btnCancel")));

    // The file is added after the first scan; the expected list needs the Next below to see it.
    MakeFile(At("second.txt"), 2000, 5);
    ClickOn(Item(wizard, "btnNext"));
    ASSERT_TRUE(WaitForStep(wizard, 3));
    ASSERT_TRUE(FinishWizard(wizard));
    // Fewer files than the results quantity stay in the order found.
    EXPECT_EQ(Sorted(PathsOf(Report(ScanKind::FreeSpace).first)),
              Sorted({PathOf("first.txt"), PathOf("second.txt")}));
    EXPECT_TRUE(Close(window, monitor));
}

}  // namespace
}  // namespace vx::e2e
