// The event log's message file beside the program: Event Viewer reads the notification's text
// out of it by the event ID the program writes.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win/paths_win.h"

namespace vx {
namespace {

TEST(EventMessageFile, TheNotificationEventShowsItsText) {
    const std::wstring path = ExeDirectoryWithSlash() + L"vxmsg.dll";
    HMODULE file = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(file, nullptr);
    const DWORD_PTR insertions[] = {reinterpret_cast<DWORD_PTR>(L"(12/11/2026 7:30 PM) Vantorix: 'Free space' on disk C: is low")};
    wchar_t text[512] = {};
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, file, 0x40020001, 0x409, text, 512,
                       reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(insertions)));
    FreeLibrary(file);
    ASSERT_GT(length, 0u) << GetLastError();
    EXPECT_EQ(std::wstring(text), std::wstring(reinterpret_cast<const wchar_t*>(insertions[0])) + L"\r\n");
}

}  // namespace
}  // namespace vx
