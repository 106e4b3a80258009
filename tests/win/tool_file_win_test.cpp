// A new tool row is named by the program's version resource, or by its file name.
#include <gtest/gtest.h>
#include <windows.h>

#include "core/utf.h"
#include "options/tool_file_win.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"

namespace vx {
namespace {

TEST(ToolFile, TheFileDescriptionOrTheFileName) {
    EXPECT_EQ(ToolNameOf(Narrow(ExeDirectoryWithSlash() + L"VX.exe")), "Vantorix disk space monitor");
    const std::wstring plain = ExeDirectoryWithSlash() + L"plain tool.com";
    ASSERT_TRUE(WriteWholeFile(plain, "\xC3"));  // a program without a version resource
    EXPECT_EQ(ToolNameOf(Narrow(plain)), "plain tool.com");
    DeleteFileW(plain.c_str());
}

}  // namespace
}  // namespace vx
