// The unelevated installer's side of an elevated start: its instance mutex, and the relay window
// as the elevated copy talks to it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>

#include "core/utf.h"
#include "install/elevation.h"
#include "install/elevation_win.h"
#include "platform/win/instance_mutex_win.h"

namespace vx {
namespace {

std::string TestMutexName() {
    // The process id keeps concurrent test processes from sharing one mutex.
    return "Local\\vx-elevation-test-" + std::to_string(GetCurrentProcessId());
}

bool MutexExists(const std::string& name) {
    // Opening fails once no handle to the named mutex is open anywhere. The handle opened here is
    // closed at once, so the check does not itself keep the mutex alive.
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, Widen(name).c_str());
    if (!mutex) return false;
    CloseHandle(mutex);
    return true;
}

TEST(InstanceMutexWin, ASecondHolderSeesTheFirstUntilItIsReleased) {
    const std::string name = TestMutexName();
    InstanceMutex first(name);
    ASSERT_TRUE(first.Held());
    EXPECT_FALSE(first.AnotherInstanceRunning());
    {
        InstanceMutex second(name);
        EXPECT_TRUE(second.AnotherInstanceRunning());
    }
    // With the second holder gone, releasing the first leaves no handle, so the named mutex ceases
    // to exist.
    first.Release();
    EXPECT_FALSE(first.Held());
    EXPECT_FALSE(MutexExists(name));
    InstanceMutex after(name);
    EXPECT_FALSE(after.AnotherInstanceRunning());
}

TEST(InstanceMutexWin, TheElevatedStartReleasesTheMutexBeforeItStartsTheCopy) {
    const std::string name = TestMutexName();
    // A start that cannot happen still comes after the release: the mutex is gone either way.
    for (const char* program :
         {"C:\\no-such-folder\\VX-setup.exe", "\\\\no-such-server\\share\\VX-setup.exe"}) {
        // Neither path can start: the folder is missing, and the server does not exist.
        // RelaunchElevated must still have released and closed the mutex.
        InstanceMutex mutex(name);
        ASSERT_TRUE(MutexExists(name));
        EXPECT_FALSE(RelaunchElevated(program, true, mutex)) << program;
        EXPECT_FALSE(mutex.Held()) << program;
        EXPECT_FALSE(MutexExists(name)) << program;
    }
}

// The elevated copy's messages, sent by the program's own senders, as the relay window answers them.
TEST(RelayWindowWin, TheElevatedCopysAnnouncementAndRunRequestReachTheRelay) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::string folder = Narrow(temp);
    const std::wstring marker = temp + std::wstring(L"vx-relay-sent.txt");
    // A marker left by an earlier run is deleted first, so it cannot pass the check below.
    DeleteFileW(marker.c_str());
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::string cmd = Narrow(system) + "\\cmd.exe";

    RelayWindow relay;
    ASSERT_TRUE(relay.Valid());
    const uintptr_t relayWindow = relay.Handle();
    // missingRan and toNoWindow start true, so they pass only if the send really returns false.
    bool announced = false, ran = false, missingRan = true, toNoWindow = true;
    // The thread plays the elevated copy with a window of its own. Its sends wait for the relay's
    // answers, which come from Serve on the main thread.
    std::thread elevated([&] {
        HWND own =
            CreateWindowExW(0, L"STATIC", L"copy", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        const auto ownWindow = reinterpret_cast<uintptr_t>(own);
        toNoWindow = SendRelayAnnouncement(0, ownWindow) || SendRelayRun(0, ownWindow, {cmd, "", folder});
        announced = SendRelayAnnouncement(relayWindow, ownWindow);
        ran = SendRelayRun(relayWindow, ownWindow, {cmd, "/c echo sent>vx-relay-sent.txt", folder});
        missingRan = SendRelayRun(relayWindow, ownWindow, {folder + "no-such-program.exe", "", folder});
        DestroyWindow(own);
    });
    // Serve must run while the thread sends, and the thread is joined only afterwards. It returns
    // once the copy's window is gone, as the check below confirms.
    relay.Serve(kRelayFirstIntervalMs);
    elevated.join();

    EXPECT_FALSE(toNoWindow);
    EXPECT_TRUE(announced);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(missingRan) << "a program that cannot start is reported";
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(relayWindow))) << "closed once the copy's window is gone";
    // cmd runs on its own, so the marker is polled for up to 200 times 50 ms, that is 10 seconds.
    const bool written = [&] {
        for (int i = 0; i < 200; ++i) {
            if (GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
            Sleep(50);
        }
        return false;
    }();
    EXPECT_TRUE(written) << "the relay started the program in the folder it was given";
    DeleteFileW(marker.c_str());
    EXPECT_FALSE(SendRelayAnnouncement(relayWindow, 0)) << "the relay window has closed";
}

}  // namespace
}  // namespace vx
