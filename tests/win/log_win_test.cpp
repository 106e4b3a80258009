/*
 * Tests the file log on Windows, where InstallFileLog points LogLine at a fixed path and, if that
 * path cannot be opened, at a fallback path. The fixture places both paths in the temporary folder
 * and deletes them before and after each test; TearDown installs an empty log before deleting.
 * Each written line starts with a nine-character time prefix, so the tests compare the text from
 * index 9, or from index 8 to include the separating space.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <thread>

#include "core/log.h"
#include "core/text.h"
#include "platform/win/files_win.h"
#include "platform/win/log_win.h"

namespace vx {
namespace {

std::wstring TempPath(const wchar_t* name) {
    wchar_t folder[MAX_PATH];
    // GetTempPathW returns the folder with a trailing backslash, so the name is appended directly.
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + name;
}

std::string ReadAll(const std::wstring& path) {
    // A file that cannot be read is treated as an empty string rather than failing the call.
    return ReadWholeFile(path).value_or("");
}

class FileLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        primary = TempPath(L"vx-log-test-primary.log");
        fallback = TempPath(L"vx-log-test-fallback.log");
        DeleteFileW(primary.c_str());
        DeleteFileW(fallback.c_str());
    }
    void TearDown() override {
        InstallLog({});
        DeleteFileW(primary.c_str());
        DeleteFileW(fallback.c_str());
        // The fallback test leaves a folder at the primary path, which DeleteFileW cannot remove.
        // In the other tests there is no folder, and the failed call is ignored.
        RemoveDirectoryW(primary.c_str());
    }
    std::wstring primary;
    std::wstring fallback;
};

TEST_F(FileLogTest, AppendsTimeStampedLinesToAnExistingFile) {
    ASSERT_TRUE(WriteWholeFile(primary, "earlier run\r\n"));
    InstallFileLog(primary, fallback);
    LogLine("FormCreate");
    LogLine("/FormCreate");
    const auto lines = SplitLines(ReadAll(primary));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "earlier run");
    // The line is a nine-character "hh:mm:ss " prefix plus the ten letters of "FormCreate", giving
    // 19 characters. The colons sit at indexes 2 and 5.
    ASSERT_EQ(lines[1].size(), 9u + 10u);
    EXPECT_EQ(lines[1][2], ':');
    EXPECT_EQ(lines[1][5], ':');
    EXPECT_EQ(lines[1].substr(8), " FormCreate");
    EXPECT_EQ(lines[2].substr(9), "/FormCreate");
    // Each line written ends with CR LF, including the last one.
    EXPECT_NE(ReadAll(primary).find("/FormCreate\r\n"), std::string::npos);
    // The fallback file is not created while the primary file opens.
    EXPECT_EQ(GetFileAttributesW(fallback.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileLogTest, FallsBackWhenTheFixedFileCannotBeOpened) {
    // A folder in its place makes the fixed path unopenable, as the root of C: is for a standard user.
    ASSERT_TRUE(CreateDirectoryW(primary.c_str(), nullptr));
    InstallFileLog(primary, fallback);
    LogLine("LoadOptions");
    const auto lines = SplitLines(ReadAll(fallback));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(9), "LoadOptions");
}

TEST_F(FileLogTest, LinesOfTwoThreadsNeverOverwriteEachOther) {
    InstallFileLog(primary, fallback);
    auto writer = [](char tag) {
        for (int i = 0; i < 150; ++i) LogLine(std::string(40, tag) + std::to_string(i));
    };
    std::thread a(writer, 'a');
    std::thread b(writer, 'b');
    a.join();
    b.join();
    const auto lines = SplitLines(ReadAll(primary));
    // Two threads each write 150 lines, so 300 lines are expected. A line mixing both writers
    // would start with neither 40-character run and fail the check below.
    ASSERT_EQ(lines.size(), 300u);
    for (const auto& line : lines) {
        const std::string text = line.substr(9);
        ASSERT_TRUE(text.find(std::string(40, 'a')) == 0 || text.find(std::string(40, 'b')) == 0) << line;
    }
}

TEST(FallbackLogPath, IsVxLogInTheTemporaryFolder) {
    const std::wstring path = FallbackLogPath();
    // The fallback is a file named vx.log directly in the temporary folder.
    EXPECT_EQ(path, TempPath(L"vx.log"));
}

}  // namespace
}  // namespace vx
