// The time until full of a drive whose free space falls, in its tray tooltip and its information
// dialog, and a low-space notification that names the folders that grew since the disk's image.
#include <chrono>

#include "core/utf.h"
#include "disks/free_history_file.h"
#include "drive_fixture.h"
#include "platform/win/file_system_win.h"
#include "platform/win/paths_win.h"
#include "scan/disk_images.h"
#include "screenshot_win.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

// SetUp and TearDown both delete this file, so no test sees samples that another test wrote.
std::wstring HistoryFile() {
    return DataFolder() + L"\\" + Widen(kFreeHistoryFileName);
}

// Seconds since the Unix epoch, the same clock as the timestamps given to FreeHistory::Record.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class TrendTest : public DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        DeleteFileW(HistoryFile().c_str());
        settings.WriteInteger(kSettingsKey, "Left", 100);
        settings.WriteInteger(kSettingsKey, "Top", 100);
        // Each test starts its window at the same spot and refreshes on a short, fixed interval.
        settings.WriteInteger(kSettingsKey, "UpdateInterval", 2);
    }
    void TearDown() override {
        DrivesTest::TearDown();
        DeleteFileW(HistoryFile().c_str());
    }
};

// Six hours of the USB stick's free space falling at a pace that fills it in three and a half
// days, as an earlier run of the program would have kept them.
void WriteFallingHistory() {
    // The volume serial goes into each sample, so the history belongs to the E: volume that is
    // mounted now.
    wchar_t label[256] = {}, fileSystem[256] = {};
    DWORD serial = 0, longest = 0, flags = 0;
    GetVolumeInformationW(L"E:\\", label, 255, &serial, &longest, &flags, fileSystem, 255);
    const Figures figures = SystemFigures("E:\\");
    ASSERT_GT(figures.capacity, 0);
    // Free space divided by 3.5 days of seconds. For example, 4 GiB free gives 4294967296 /
    // 302400, about 14203 bytes a second, so free reaches zero 3.5 days from now.
    const double perSecond = static_cast<double>(figures.free) / (3.5 * 86400);
    const int64_t now = Now();
    FreeHistory history;
    // The loop steps from six hours ago towards now in kSpacing strides. An older sample holds
    // more free space (free + perSecond * ago), so the series falls. The newest sample written is
    // at least kSpacing + 10 seconds old.
    for (int64_t ago = 6 * 3600; ago >= FreeHistory::kSpacing + 10; ago -= FreeHistory::kSpacing) {
        history.Record("E:", serial, figures.capacity, figures.free + static_cast<int64_t>(perSecond * ago),
                       now - ago);
    }
    WinFileSystem files;
    ASSERT_TRUE(SaveFreeHistory(files, Narrow(HistoryFile()), history));
}

// The text of the tooltip that shows while the cursor rests on a tray icon.
std::wstring ShownTooltip() {
    // The window list is walked, and the text of the last visible tooltips_class32 window with
    // non-empty text is kept. SMTO_ABORTIFHUNG and the 2-second timeout stop a hung window from
    // blocking the walk.
    std::wstring found;
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            wchar_t cls[64] = {};
            GetClassNameW(window, cls, 64);
            if (std::wstring(cls) != L"tooltips_class32" || !IsWindowVisible(window)) return TRUE;
            wchar_t text[256] = {};
            DWORD_PTR copied = 0;
            SendMessageTimeoutW(window, WM_GETTEXT, 256, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                                2000, &copied);
            if (text[0]) *reinterpret_cast<std::wstring*>(param) = text;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(TrendTest, AFallingDriveShowsItsTimeUntilFullInTheTooltipAndTheInformationDialog) {
    VX_REQUIRE_SCRIPTED_VOLUMES();
    WriteFallingHistory();
    settings.WriteString(kSettingsKey, "EnabledDisks", "E:\r\n");
    settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nC:\r\nD:\r\nF:\r\nN:\r\nZ:\r\n");
    settings.WriteString(kSettingsKey, "TrayDisks", "E:0");
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);
    RemoteListView list(ListViewIn(window));
    ASSERT_TRUE(WaitUntil([&] { return list.RowCount() == 1; }, 5000));

    // The information dialog: an eleventh row.
    const RECT cell = list.CellRect(0, 0);
    // Double-clicking 30 pixels into the first row's first cell opens that drive's information
    // dialog.
    DoubleClick(OnScreen(list.Handle(), {cell.left + 30, (cell.top + cell.bottom) / 2}));
    HWND dialog = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (dialog = FindWindowW(L"TdlgInfo", nullptr)) && IsWindowVisible(dialog); }, 5000));
    RemoteListView facts(ListViewIn(dialog));
    ASSERT_EQ(facts.RowCount(), 11);
    EXPECT_EQ(facts.Text(10, 0), L"Full in");
    EXPECT_EQ(facts.Text(10, 1), L"about 3 days left");
    Sleep(300);
    SaveWindowScreenshot(L"trend-drive-information", dialog);
    ASSERT_TRUE(BringToFront(dialog));
    PressKey(VK_ESCAPE);
    ASSERT_TRUE(WaitUntil([] { return !FindWindowW(L"TdlgInfo", nullptr); }, 5000));

    // The tray icon's tooltip: the drive's figure, then the time left on a line of its own.
    HWND tray = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] { return (tray = FindWindowW(nullptr, L"Wine System Tray")) && IsWindowVisible(tray); }, 5000));
    RECT client{};
    GetClientRect(tray, &client);
    // The first icon's slot is one small-icon width plus 4 pixels wide, and the cursor is aimed at
    // its middle.
    const int slot = GetSystemMetrics(SM_CXSMICON) + 4;
    std::wstring tip;
    // There are at most five tries. Each try first parks the cursor away from the tray, so the
    // tooltip can hide and show again. The x offset alternates by one pixel between tries, and a
    // 1-pixel SendInput move makes the tray see real mouse motion.
    for (int attempt = 0; attempt < 5 && tip.empty(); ++attempt) {
        SetCursorPos(0, 400);
        Sleep(200);
        const POINT on = OnScreen(tray, {slot / 2 + attempt % 2, client.bottom / 2});
        SetCursorPos(on.x, on.y);
        INPUT move{};
        move.type = INPUT_MOUSE;
        move.mi.dwFlags = MOUSEEVENTF_MOVE;
        move.mi.dx = 1;
        SendInput(1, &move, sizeof(move));
        WaitUntil([&] { return !(tip = ShownTooltip()).empty(); }, 3000);
    }
    RECT trayRect{};
    GetWindowRect(tray, &trayRect);
    // The picture reaches 400 pixels right of the tray's left edge and 80 pixels below the tray,
    // so that area around the icon is captured as well.
    SaveAreaScreenshot(L"trend-tray-tooltip", trayRect.left, trayRect.top, trayRect.left + 400,
                       trayRect.bottom + 80);
    EXPECT_NE(tip.find(L"\nabout 3 days left"), std::wstring::npos) << Narrow(tip);
    EXPECT_NE(tip.find(L"VXSTICK (E:) - "), std::wstring::npos) << Narrow(tip);

    ASSERT_TRUE(Close(window, monitor));
    // The history goes on in the file: the older samples and this run's.
    WinFileSystem files;
    const FreeHistory kept = LoadFreeHistory(files, Narrow(HistoryFile()));
    ASSERT_NE(kept.Find("E:"), nullptr);
    EXPECT_GE(kept.Find("E:")->samples.size(), 71u);
}

// The file is created or truncated and then filled with 'v' bytes. The result is true only if
// every byte was written, and the handle is closed in either case.
bool MakeFile(const std::wstring& path, DWORD bytes) {
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::string data(bytes, 'v');
    DWORD written = 0;
    const bool ok = WriteFile(file, data.data(), bytes, &written, nullptr) && written == bytes;
    CloseHandle(file);
    return ok;
}

TEST_F(TrendTest, ALowSpaceNotificationNamesTheFoldersThatGrewSinceTheImage) {
    const std::wstring root = L"C:\\vx grew";
    // The empty suffix comes first, so the root exists before its subfolders are created.
    for (const wchar_t* folder : {L"", L"\\media", L"\\docs", L"\\cache", L"\\logs"})
        CreateDirectoryW((root + folder).c_str(), nullptr);
    ASSERT_TRUE(MakeFile(root + L"\\media\\a.bin", 1000));
    ASSERT_TRUE(MakeFile(root + L"\\docs\\b.txt", 100));
    // The image of the last changes scan: what the folder held then.
    const std::string imageName = FolderImageName("C:\\vx grew");
    // Each entry is a relative path, a tab, and the file's size in bytes, with backslash as the
    // path separator.
    PathMap then('\\');
    then.Add("media\\a.bin\t1000");
    then.Add("docs\\b.txt\t100");
    WinFileSystem files;
    const std::string imagePath = Narrow(DataFolder()) + "\\" + imageName + ".dat";
    // The image is written under a .tmp name that is passed alongside the final .dat path in the
    // data folder.
    ASSERT_TRUE(WriteImage(files, imagePath, imageName + ".tmp", then));
    // Since then: 3 MB of media, 2 MB of cache, 1 MB of logs.
    ASSERT_TRUE(MakeFile(root + L"\\media\\new.bin", 3 << 20));
    ASSERT_TRUE(MakeFile(root + L"\\cache\\c.tmp", 2 << 20));
    ASSERT_TRUE(MakeFile(root + L"\\logs\\l.log", 1 << 20));

    settings.WriteInteger(kSettingsKey, "ShowIn", 2);
    settings.WriteString(kSettingsKey, "EnabledDisks", "C:\r\n");
    settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nD:\r\nE:\r\nF:\r\nN:\r\nZ:\r\n");
    settings.WriteString(kSettingsKey, "FoldersList", "C:\\vx grew");
    settings.WriteString(kSettingsKey, "NtfConditions",
                         "1|Disk alert|0|0|C:\\vx grew|9223372036854775807|1|2||");
    Process monitor;
    ASSERT_NE(Start(monitor), nullptr);
    HWND box = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            // The wait stops at the first visible message box of this process. Up to 30 seconds
            // are allowed, because the scan and the notification come after start-up.
            return !VisibleMessageBoxes(monitor.Id()).empty() && (box = VisibleMessageBoxes(monitor.Id())[0]);
        },
        30000));
    const std::string text = Narrow(MessageBoxText(box));
    EXPECT_NE(text.find(") Vantorix: 'Free space' on disk C:\\vx grew is "), std::string::npos) << text;
    // Folders appear largest growth first: media +3, cache +2, logs +1. docs did not change size
    // since the image, so it is not named.
    EXPECT_NE(
        text.find(
            "\r\nGrew most since the last changes scan: C:\\vx grew\\media (+3.00 Mb), C:\\vx grew\\cache "
            "(+2.00 Mb), C:\\vx grew\\logs (+1.00 Mb)"),
        std::string::npos)
        << text;
    Sleep(300);
    SaveWindowScreenshot(L"trend-what-grew-notification", box);
    ClickDialogButton(box, IDOK);
    // Files are removed before their folders, and the root is removed last, since RemoveDirectoryW
    // only deletes empty folders.
    DeleteFileW(Widen(imagePath).c_str());
    for (const wchar_t* file :
         {L"\\media\\a.bin", L"\\media\\new.bin", L"\\docs\\b.txt", L"\\cache\\c.tmp", L"\\logs\\l.log"})
        DeleteFileW((root + file).c_str());
    for (const wchar_t* folder : {L"\\media", L"\\docs", L"\\cache", L"\\logs", L""})
        RemoveDirectoryW((root + folder).c_str());
}

}  // namespace
}  // namespace vx::e2e
