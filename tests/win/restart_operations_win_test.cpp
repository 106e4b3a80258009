/*
 * Tests scheduling file operations for the next restart, and the helpers for running elevated or
 * unelevated. The restart tests read the system's pending pairs back through test helpers and keep
 * only those naming the test's own temp folder, lowercased, so pairs from other programs do not
 * disturb the counts. TearDown cancels every such pair and then deletes the folder's files and the
 * folder. The relay tests drive a RelayWindow from a second thread with WM_COPYDATA and time how
 * long Serve runs.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "core/text.h"
#include "core/utf.h"
#include "install/elevation.h"
#include "install/elevation_win.h"
#include "install/restart_operations.h"
#include "install/restart_operations_win.h"
#include "platform/win/files_win.h"
#include "platform/win/handles_win.h"
#include "pending_renames_win.h"

namespace vx {
namespace {

// The pairs the system holds for the next restart, as stored.
std::vector<PendingRename> PendingPairs() {
    return PairPendingRenames(tests::PendingRenameStrings());
}

// The pairs that name a path of this test's folder, as plain paths.
std::vector<std::pair<std::string, std::string>> PairsUnder(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> found;
    for (const auto& pair : PendingPairs()) {
        const std::string source = PlainPendingPath(pair.source);
        const std::string destination = PlainPendingPath(pair.destination);
        // Matching is case-insensitive on either path, so a pair whose source lies elsewhere is
        // still found by its destination.
        if (StartsWithIgnoreCase(source, folder) || StartsWithIgnoreCase(destination, folder))
            found.emplace_back(AsciiLower(source), AsciiLower(destination));
    }
    return found;
}

bool WaitForFile(const std::string& path) {
    // This tries 200 times at 50 ms, waiting up to about ten seconds for a file written by another
    // process.
    for (int i = 0; i < 200; ++i) {
        if (GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(50);
    }
    return false;
}

class RestartOperationsWin : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder_ = Narrow(temp) + "vx-restart-ops";
        CreateDirectoryW(Widen(folder_).c_str(), nullptr);
    }
    void TearDown() override {
        std::vector<std::string> paths;
        for (const auto& [source, destination] : PairsUnder(folder_)) {
            paths.push_back(source);
            // A deletion pair has an empty destination and contributes only its source path.
            if (!destination.empty()) paths.push_back(destination);
        }
        CancelScheduled(paths);
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW(Widen(folder_ + "\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                // Only files are deleted; the "." and ".." entries make DeleteFileW fail, which is
                // ignored.
                DeleteFileW(Widen(folder_ + "\\" + Narrow(data.cFileName)).c_str());
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(Widen(folder_).c_str());
    }
    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }

    std::string folder_;
};

TEST_F(RestartOperationsWin, DeletionIsOnePairWithNoDestination) {
    const std::string file = Path("old.dll");
    ASSERT_TRUE(WriteWholeFile(Widen(file), "old"));
    // "NUL", "nul" and "" all schedule the same deletion. Scheduling it three times must not yield
    // any other kind of pair.
    for (const char* destination : {"NUL", "nul", ""}) {
        ASSERT_TRUE(ScheduleAtRestart(file, destination)) << destination;
    }
    const auto pairs = PairsUnder(folder_);
    ASSERT_GE(pairs.size(), 1u);
    for (const auto& pair : pairs) EXPECT_EQ(pair, std::make_pair(AsciiLower(file), std::string()));
    EXPECT_TRUE(FileExists(Widen(file)));  // only at the restart

    CancelScheduled({file});
    EXPECT_TRUE(PairsUnder(folder_).empty());
}

TEST_F(RestartOperationsWin, ReplacingALockedLibraryLeavesACopyAndTwoPairs) {
    const std::string library = Path("vxc.dll");
    const std::string source = Path("vxc.new");
    ASSERT_TRUE(WriteWholeFile(Widen(library), "old library"));
    ASSERT_TRUE(WriteWholeFile(Widen(source), "new library"));
    // Opening the library for reading with read sharing only keeps it from being replaced now.
    UniqueFile held(CreateFileW(Widen(library).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                0, nullptr));
    ASSERT_TRUE(held);

    ASSERT_TRUE(ScheduleAtRestart(source, library));

    // The new contents are copied beside the library under a numbered name. That copy is paired to
    // the library, and the source is paired to deletion.
    const auto pairs = PairsUnder(folder_);
    ASSERT_EQ(pairs.size(), 2u);
    const std::string copy = pairs[0].first;
    // For example, a copy named "...\\vxc.dll.17" starts with the library path and a dot. The text
    // after the dot must parse as a number below 10000.
    ASSERT_EQ(copy.rfind(AsciiLower(library) + ".", 0), 0u) << copy;
    const auto number = ParseWhole<int>(copy.substr(library.size() + 1));
    ASSERT_TRUE(number);
    EXPECT_LT(*number, 10000);
    EXPECT_EQ(pairs[0].second, AsciiLower(library));
    EXPECT_EQ(pairs[1], std::make_pair(AsciiLower(source), std::string()));
    // The copy already holds the new contents before any restart.
    EXPECT_EQ(ReadWholeFile(Widen(copy)), "new library");

    // Cancelling by either path of a pair drops the pair; other pairs stay.
    CancelScheduled({library});
    // Cancelling by the library drops the pair whose destination is the library. The source's
    // deletion pair stays.
    EXPECT_EQ(PairsUnder(folder_), (std::vector<std::pair<std::string, std::string>>{pairs[1]}));
}

TEST_F(RestartOperationsWin, AFailedReplacementSchedulesNothing) {
    // A missing source returns false and leaves no pair behind.
    EXPECT_FALSE(ScheduleAtRestart(Path("missing.dll"), Path("vxc.dll")));
    EXPECT_TRUE(PairsUnder(folder_).empty());
    // An empty source is refused even with a valid deletion target.
    EXPECT_FALSE(ScheduleAtRestart("", "NUL"));
}

TEST_F(RestartOperationsWin, CancelKeepsOtherProgramsPairs) {
    const std::string mine = Path("mine.dll");
    const std::string theirs = Path("theirs.dll");
    ASSERT_TRUE(WriteWholeFile(Widen(mine), "x"));
    ASSERT_TRUE(WriteWholeFile(Widen(theirs), "y"));
    ASSERT_TRUE(ScheduleAtRestart(mine, "NUL"));
    ASSERT_TRUE(ScheduleAtRestart(theirs, "NUL"));
    // A lowercased path still cancels the pair, so matching is case-insensitive.
    CancelScheduled({AsciiLower(mine)});
    EXPECT_EQ(PairsUnder(folder_),
              (std::vector<std::pair<std::string, std::string>>{{AsciiLower(theirs), std::string()}}));
}

TEST(ElevationWin, WineRunsElevatedAndTheClassCanBeInjected) {
    EXPECT_TRUE(IsVistaOrLater());
    // The test expects this process to be running with high integrity.
    EXPECT_EQ(GetIntegrityClass(), kIntegrityHigh);
    EXPECT_TRUE(CanWriteMachineSettings());
    SetIntegrityClassForTests(kIntegrityMedium);
    EXPECT_EQ(GetIntegrityClass(), kIntegrityMedium);
    // Passing -1 ends the override, and the real class is reported again.
    SetIntegrityClassForTests(-1);
    EXPECT_EQ(GetIntegrityClass(), kIntegrityHigh);
}

TEST(ElevationWin, RunUnelevatedWithoutARelayStartsTheProgramDirectly) {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    // Without "/hwnd=" on this process's command line the program is started directly.
    EXPECT_TRUE(RunUnelevated(Narrow(system) + "\\cmd.exe", "/c exit 0", Narrow(system)));
    EXPECT_FALSE(RunUnelevated(Narrow(system) + "\\no-such-program.exe", "", ""));
    // With no window handle the announcement fails.
    EXPECT_FALSE(AnnounceToRelayWindow(0));
}

LRESULT SendCopyData(HWND relay, HWND sender, uint32_t kind, std::vector<uint8_t> bytes) {
    // An empty payload is sent with a null data pointer and size 0.
    COPYDATASTRUCT data{kind, static_cast<DWORD>(bytes.size()), bytes.empty() ? nullptr : bytes.data()};
    return SendMessageW(relay, WM_COPYDATA, reinterpret_cast<WPARAM>(sender),
                        reinterpret_cast<LPARAM>(&data));
}

TEST(RelayWindowWin, RunsWhatTheElevatedCopyAsksAndClosesSoonAfterItsWindowIsGone) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::string folder = Narrow(temp);
    const std::string marker = folder + "vx-relay-ran.txt";
    DeleteFileW(Widen(marker).c_str());
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);

    RelayWindow relay;
    ASSERT_TRUE(relay.Valid());
    HWND relayWindow = reinterpret_cast<HWND>(relay.Handle());
    // The relay is a hidden tool window.
    EXPECT_TRUE(GetWindowLongPtrW(relayWindow, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_FALSE(IsWindowVisible(relayWindow));

    // refused starts at 1 so that a message that is never sent fails the check that expects 0.
    LRESULT announced = 0, ran = 0, refused = 1;
    // The elevated copy: its own window, the announcement, a program to start, then it ends.
    std::thread elevated([&] {
        HWND own =
            CreateWindowExW(0, L"STATIC", L"copy", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        // The announcement carries the copy's own window, whose later destruction the relay
        // notices.
        announced = SendCopyData(relayWindow, own, kRelayAnnounce, {});
        ran = SendCopyData(
            relayWindow, own, kRelayRun,
            PackRunRequest({Narrow(system) + "\\cmd.exe", "/c echo ran>vx-relay-ran.txt", folder}));
        const uint8_t broken[] = {'x', 0};
        // "x" followed by a null is not a valid run request and must be refused with 0.
        refused = SendCopyData(relayWindow, own, kRelayRun, std::vector<uint8_t>(broken, broken + 2));
        Sleep(500);
        // The window is destroyed on the thread that created it, about half a second after the
        // last request.
        DestroyWindow(own);
    });
    const ULONGLONG started = GetTickCount64();
    // Messages sent from the other thread to this window are handled only while this thread pumps
    // messages, which it does inside Serve. So join must come after Serve returns.
    relay.Serve(kRelayFirstIntervalMs);
    const ULONGLONG served = GetTickCount64() - started;
    elevated.join();

    EXPECT_TRUE(announced);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(refused);
    // Closed by the 2-second check, long before the first interval of two minutes.
    EXPECT_LT(served, 15000u);
    // Serve ends with the relay window destroyed.
    EXPECT_FALSE(IsWindow(relayWindow));
    // The command runs on its own, so the marker may appear only after Serve has returned.
    EXPECT_TRUE(WaitForFile(marker));
    DeleteFileW(Widen(marker).c_str());
}

TEST(RelayWindowWin, WithoutAnAnnouncementItClosesAfterTheFirstInterval) {
    RelayWindow relay;
    ASSERT_TRUE(relay.Valid());
    const ULONGLONG started = GetTickCount64();
    // With no announcement, Serve closes after the 300 ms interval. The 250 ms lower bound allows
    // for timer granularity.
    relay.Serve(300);
    const ULONGLONG served = GetTickCount64() - started;
    EXPECT_GE(served, 250u);
    EXPECT_LT(served, 5000u);
}

}  // namespace
}  // namespace vx
