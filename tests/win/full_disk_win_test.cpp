// Reports and disk images written to a disk that fills up, through the real Win32 write path: a
// tmpfs of one megabyte mounted by scripts/wine-drives.sh and reached through Z: (VX_FULL_DISK).
// Where it cannot be mounted these tests are skipped and say so; the engine's own tests with a
// disk that fails every step of a write run everywhere.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "core/utf.h"
#include "platform/win/file_system_win.h"
#include "platform/win/files_win.h"
#include "platform/data_folder.h"
#include "platform/win/paths_win.h"
#include "scan/report.h"
#include "scan/scan_engine.h"
#include "test_folders_win.h"

namespace vx {
namespace {

struct QuietEvents : ScanEvents {
    void Percent(int) override {}
    void Status(uint32_t, int) override {}
    void PathOn() override {}
    void PathOff() override {}
};

std::wstring Environment(const wchar_t* name) {
    wchar_t value[1024] = {};
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? value : L"";
}

std::string SystemText(DWORD code) {
    wchar_t* buffer = nullptr;
    FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text = buffer ? Narrow(buffer) : std::string();
    if (buffer) LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

uint64_t Available(const std::wstring& folder) {
    ULARGE_INTEGER available{};
    GetDiskFreeSpaceExW((folder + L"\\").c_str(), &available, nullptr, nullptr);
    return available.QuadPart;
}

class FullDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        disk = Environment(L"VX_FULL_DISK");
        if (disk.empty())
            GTEST_SKIP() << "no small tmpfs mounted (VX_FULL_DISK is empty): the full disk is shown only by "
                            "the native tests with a disk that fails writes";
        ClearDisk();
        tree = ExeDirectoryWithSlash() + L"full disk tree";
        tests::RemoveTree(tree);
        ASSERT_TRUE(CreateDirectoryW(tree.c_str(), nullptr));
        // Enough files, with names that do not compress away, for a report and an image of tens
        // of kilobytes.
        AddFiles(0, 600);
    }
    void TearDown() override {
        if (disk.empty()) return;
        ClearDisk();
        tests::RemoveTree(tree);
    }
    void ClearDisk() {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((disk + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileW((disk + L"\\" + found.cFileName).c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    void AddFiles(int from, int to) {
        for (int i = from; i < to; ++i) {
            wchar_t name[64];
            swprintf(name, 64, L"\\file %08x %08x.bin", static_cast<unsigned>(i * 2654435761u),
                     static_cast<unsigned>(i * 40503u + 17));
            ASSERT_TRUE(WriteWholeFile(tree + name, std::string(static_cast<size_t>(i % 97 + 1), 'x')));
        }
    }
    // Takes all the disk's free space but `leave` bytes.
    void Fill(uint64_t leave) {
        const uint64_t available = Available(disk);
        ASSERT_GT(available, leave);
        ASSERT_TRUE(
            WriteWholeFile(disk + L"\\filler", std::string(static_cast<size_t>(available - leave), 'f')));
        ASSERT_LE(Available(disk), leave);
    }
    std::unique_ptr<ScanEngine> Scan(ScanKind kind) {
        ScanInputs in;
        in.kind = kind;
        in.roots = {Narrow(tree)};
        in.resultCount = 500;
        in.reportFolder = Narrow(disk);
        ScanServices services;
        services.files = &files;
        services.imageName = [](const std::string& root) { return FolderImageName(root); };
        services.now = [] { return std::string("now"); };
        auto engine = std::make_unique<ScanEngine>(in, services, events);
        engine->Execute();
        return engine;
    }
    std::wstring ImagePath(const wchar_t* extension) const {
        return disk + L"\\" + Widen(FolderImageName(Narrow(tree))) + extension;
    }

    std::wstring disk, tree;
    WinFileSystem files;
    QuietEvents events;
};

TEST_F(FullDiskTest, AReportThatDoesNotFitIsLeftEmptyAndTheReasonTold) {
    const std::wstring report = disk + L"\\" + Widen(ReportFileName(ScanKind::FreeSpace));
    ASSERT_TRUE(WriteWholeFile(report, "an older report"));
    Fill(8192);
    const auto engine = Scan(ScanKind::FreeSpace);
    EXPECT_TRUE(engine->ReportFailed());
    EXPECT_EQ(ReadWholeFile(report), std::optional<std::string>("")) << "never a report cut short";
    EXPECT_EQ(engine->Faults(), engine->ReportPath() + ": " + SystemText(ERROR_DISK_FULL));
    // With room again, the same scan writes its report whole.
    DeleteFileW((disk + L"\\filler").c_str());
    const auto again = Scan(ScanKind::FreeSpace);
    EXPECT_FALSE(again->ReportFailed());
    EXPECT_EQ(again->Faults(), "");
    const auto text = ReadWholeFile(report);
    ASSERT_TRUE(text);
    EXPECT_GT(text->size(), 8192u);
    EXPECT_EQ(text->substr(text->size() - 4), "\r\n\r\n");
}

// The whole-file writer of exports and language files: on a full disk it fails with the
// system's reason and leaves no file cut short behind.
TEST_F(FullDiskTest, AWholeFileThatDoesNotFitFailsAndLeavesNothing) {
    Fill(4096);
    const std::wstring path = disk + L"\\export.csv";
    SetLastError(0);
    EXPECT_FALSE(WriteWholeFile(path, std::string(64 * 1024, 'e')));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(WriteWholeFile(path, "fits")) << "what fits is written";
    EXPECT_EQ(ReadWholeFile(path), std::optional<std::string>("fits"));
}

TEST_F(FullDiskTest, AnImageThatDoesNotFitLeavesTheOldOneInForce) {
    Scan(ScanKind::Changes);
    EXPECT_EQ(KeepOrDropNewImages(files, Narrow(disk), true), "");
    const auto stored = ReadWholeFile(ImagePath(L".dat"));
    ASSERT_TRUE(stored && !stored->empty());
    AddFiles(600, 1200);
    Fill(4096);
    const auto engine = Scan(ScanKind::Changes);
    EXPECT_NE(engine->Faults().find(Narrow(ImagePath(L".tmp")) + ": " + SystemText(ERROR_DISK_FULL)),
              std::string::npos)
        << engine->Faults();
    EXPECT_EQ(GetFileAttributesW(ImagePath(L".tmp").c_str()), INVALID_FILE_ATTRIBUTES)
        << "the cut-short candidate is gone";
    EXPECT_TRUE(engine->ReportFailed()) << "the changes report does not fit either";
    EXPECT_EQ(ReadWholeFile(disk + L"\\" + Widen(ReportFileName(ScanKind::Changes))),
              std::optional<std::string>(""));
    EXPECT_EQ(KeepOrDropNewImages(files, Narrow(disk), true), "");
    EXPECT_EQ(ReadWholeFile(ImagePath(L".dat")), stored) << "the old image stays in force";
    // With room again the new state becomes the image.
    DeleteFileW((disk + L"\\filler").c_str());
    EXPECT_EQ(Scan(ScanKind::Changes)->Faults(), "");
    EXPECT_EQ(KeepOrDropNewImages(files, Narrow(disk), true), "");
    EXPECT_NE(ReadWholeFile(ImagePath(L".dat")), stored);
}

// A folder nobody may write in (a read-only mount: even root is refused) as the program folder:
// the data go to the user's own folder, and a report aimed at it all the same fails with the
// reason, no crash.
TEST(ReadOnlyFolder, DataGoElsewhereAndAReportThereFailsWithItsReason) {
    const std::wstring folder = Environment(L"VX_READONLY_FOLDER");
    if (folder.empty()) GTEST_SKIP() << "no read-only mount (VX_READONLY_FOLDER is empty)";
    EXPECT_FALSE(CanCreateFileIn(folder));
    const std::string local = Narrow(LocalAppDataFolder());
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(ChooseDataFolder(Narrow(folder), local,
                               [](const std::string& f) { return CanCreateFileIn(Widen(f)); }),
              local + "\\Brelling\\Vantorix");
    const std::wstring tree = ExeDirectoryWithSlash() + L"read-only tree";
    CreateDirectoryW(tree.c_str(), nullptr);
    ASSERT_TRUE(WriteWholeFile(tree + L"\\a.txt", "a"));
    WinFileSystem files;
    QuietEvents events;
    ScanInputs in;
    in.kind = ScanKind::FreeSpace;
    in.roots = {Narrow(tree)};
    in.reportFolder = Narrow(folder);
    ScanServices services;
    services.files = &files;
    services.now = [] { return std::string("now"); };
    ScanEngine engine(in, services, events);
    EXPECT_FALSE(engine.Execute());
    EXPECT_TRUE(engine.ReportFailed());
    const std::string faults = engine.Faults();
    EXPECT_EQ(faults.rfind(engine.ReportPath() + ": ", 0), 0u) << faults;
    EXPECT_GT(faults.size(), engine.ReportPath().size() + 2) << "with the system's reason";
    tests::RemoveTree(tree);
}

}  // namespace
}  // namespace vx
