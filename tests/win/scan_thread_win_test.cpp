// TScan on its own thread: progress as posted messages to a window, UM_SCAN_DONE the last of them.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "core/utf.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "scan/scan_thread_win.h"

namespace vx {
namespace {

TEST(ScanThread, DuplicatesReachTheWindowAndDoneComesLast) {
    // The tree sits beside the executable, and the test removes it at the end.
    const std::wstring folder = ExeDirectoryWithSlash() + L"scan thread tree";
    CreateDirectoryW(folder.c_str(), nullptr);
    CreateDirectoryW((folder + L"\\sub").c_str(), nullptr);
    // a.bin and sub\b.bin hold the same 3000 bytes while c.bin differs, so one group of two
    // duplicates is expected.
    ASSERT_TRUE(WriteWholeFile(folder + L"\\a.bin", std::string(3000, 'd')));
    ASSERT_TRUE(WriteWholeFile(folder + L"\\sub\\b.bin", std::string(3000, 'd')));
    ASSERT_TRUE(WriteWholeFile(folder + L"\\sub\\c.bin", std::string(3000, 'e')));
    // A message-only STATIC window receives the posted messages without ever being shown.
    HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);

    ScanRequest request;
    request.kind = ScanKind::Duplicates;
    request.roots = {Narrow(folder)};
    request.notifyWindow = window;
    request.digestLibrary = ExeDirectoryWithSlash() + L"vxc.dll";
    std::vector<MSG> received;
    {
        // The scan runs inside this block; TScan is destroyed at the closing brace, before any
        // message is checked.
        TScan scan(request);
        const ULONGLONG deadline = GetTickCount64() + 15000;
        while (GetTickCount64() < deadline) {
            MSG message;
            while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) received.push_back(message);
            // Collecting stops as soon as UM_SCAN_DONE is the latest message; otherwise it stops
            // at the 15-second deadline.
            if (!received.empty() && received.back().message == UM_SCAN_DONE) break;
            Sleep(10);
        }
    }
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().message, static_cast<UINT>(UM_SCAN_DONE));
    EXPECT_EQ(received.back().lParam, 1) << "a duplicates report was written";
    int pathOn = 0, groupsFinal = 0;
    for (const auto& message : received) {
        if (message.message == UM_SCAN_PATH_ON) ++pathOn;
        // Only status messages whose lParam is 3 are counted, and exactly one is expected.
        if (message.message == UM_SCAN_STATUS && message.lParam == 3) ++groupsFinal;
    }
    EXPECT_EQ(pathOn, 1);
    EXPECT_EQ(groupsFinal, 1);
    const auto report = ReadWholeFile(DataFolder() + L"\\Duplicates.txt");
    ASSERT_TRUE(report.has_value());
    // The two identical files are counted in the written report.
    EXPECT_NE(report->find("Doubles: 2"), std::string::npos);
    DeleteFileW((DataFolder() + L"\\Duplicates.txt").c_str());
    DeleteFileW((folder + L"\\a.bin").c_str());
    DeleteFileW((folder + L"\\sub\\b.bin").c_str());
    DeleteFileW((folder + L"\\sub\\c.bin").c_str());
    RemoveDirectoryW((folder + L"\\sub").c_str());
    RemoveDirectoryW(folder.c_str());
    DestroyWindow(window);
}

}  // namespace
}  // namespace vx
