// Conditions firing against the real drives: the message box, a folder's condition starting a
// program, and the arming rule seen from outside.
#include <fstream>

#include "core/text.h"
#include "core/utf.h"
#include "drive_fixture.h"
#include "platform/win/files_win.h"

namespace vx::e2e {
namespace {


class NotificationsTest : public DrivesTest {
protected:
    void SetUp() override {
        DrivesTest::SetUp();
        settings.WriteInteger(kSettingsKey, "Left", 100);
        settings.WriteInteger(kSettingsKey, "Top", 100);
        // A refresh, and a check, every second.
        settings.WriteInteger(kSettingsKey, "UpdateInterval", 2);
        settings.WriteInteger(kSettingsKey, "ShowIn", 3);
        settings.WriteString(kSettingsKey, "EnabledDisks", "C:\r\n");
        settings.WriteString(kSettingsKey, "DisabledDisks", "A:\r\nD:\r\nE:\r\nF:\r\nN:\r\nZ:\r\n");
    }
};

// Free space of C: below the largest threshold there is: the condition holds at every check.
TEST_F(NotificationsTest, AMessageBoxAtChecksOneThreeAndFiveAndNeverTwoAtOnce) {
    settings.WriteString(kSettingsKey, "NtfConditions", "1|Disk alert|0|0|c:|9223372036854775807|0|3|look at C:|");
    Process monitor;
    ASSERT_NE(Start(monitor), nullptr);
    std::vector<ULONGLONG> shown;
    for (int firing = 0; firing < 3; ++firing) {
        SCOPED_TRACE(firing);
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return !VisibleMessageBoxes(monitor.Id()).empty() && (box = VisibleMessageBoxes(monitor.Id())[0]); }, 6000));
        shown.push_back(GetTickCount64());
        EXPECT_EQ(WindowText(box), L"Disk alert");
        const std::string text = Narrow(MessageBoxText(box));
        EXPECT_EQ(text.front(), '(') << text;
        EXPECT_NE(text.find(") Vantorix: 'Free space' on disk c: is "), std::string::npos) << text;
        EXPECT_NE(text.find(" Gb which is less than 8,589,934,592.00 Gb\r\nlook at C:"), std::string::npos) << text;
        ClickDialogButton(box, IDOK);
        ASSERT_TRUE(WaitUntil([&] { return !IsWindow(box); }, 3000));
    }
    // A check a second: a firing, then a check that only arms the condition again.
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_GT(shown[i] - shown[i - 1], 1500u) << i;
        EXPECT_LT(shown[i] - shown[i - 1], 2700u) << i;
    }
    // A box nobody closes: the firings meanwhile are dropped.
    ASSERT_TRUE(WaitUntil([&] { return !VisibleMessageBoxes(monitor.Id()).empty(); }, 6000));
    for (int i = 0; i < 8; ++i) {
        Sleep(500);
        EXPECT_EQ(VisibleMessageBoxes(monitor.Id()).size(), 1u);
    }
}

// A folder of "FoldersList" is watched like a drive; the program lies in a folder with a blank
// in its name and is named without quotes.
TEST_F(NotificationsTest, AFoldersConditionStartsAProgram) {
    CreateDirectoryW(L"C:\\vx notify", nullptr);
    DeleteFileW(L"C:\\vx notify\\fired.txt");
    {
        std::ofstream script("C:\\vx notify\\mark.bat");
        script << "@echo fired %1> \"C:\\vx notify\\fired.txt\"\r\n";
    }
    settings.WriteString(kSettingsKey, "FoldersList", "C:\\users");
    settings.WriteString(kSettingsKey, "NtfConditions",
                         "6|C:\\vx notify\\mark.bat now|1|1|C:\\USERS|0|1|2|a comment it never carries|");
    Process monitor;
    ASSERT_NE(Start(monitor), nullptr);
    EXPECT_TRUE(WaitUntil([] { return GetFileAttributesW(L"C:\\vx notify\\fired.txt") != INVALID_FILE_ATTRIBUTES; },
                          8000));
    std::ifstream result("C:\\vx notify\\fired.txt");
    std::string line;
    std::getline(result, line);
    EXPECT_EQ(Trim(line), "fired now");
    EXPECT_TRUE(VisibleMessageBoxes(monitor.Id()).empty());
}

// Wine keeps no event log of its own (it only traces the entries); the program's diagnostic
// trace says what it handed to the system and whether the system took it.
TEST_F(NotificationsTest, TheEventLogWayWritesTheWholeText) {
    settings.WriteString(kSettingsKey, "NtfConditions", "5|extra line|0|0|C:|9223372036854775807|1|2|a note|");
    Process monitor;
    ASSERT_NE(Start(monitor, L"/L"), nullptr);
    const auto entries = [] {
        std::vector<std::string> found;
        for (const auto& line : SplitLines(ReadWholeFile(L"c:\\vx.log").value_or("")))
            if (line.find("Event log entry") != std::string::npos) found.push_back(line);
        return found;
    };
    ASSERT_TRUE(WaitUntil([&] { return !entries().empty(); }, 8000));
    const std::string entry = entries().front();
    EXPECT_NE(entry.find("Event log entry: ("), std::string::npos) << entry;
    EXPECT_NE(entry.find(") Vantorix: 'Free space' on disk C: is "), std::string::npos) << entry;
    EXPECT_NE(entry.find(" Gb\\r\\nextra line\\r\\na note"), std::string::npos) << entry;
    EXPECT_TRUE(VisibleMessageBoxes(monitor.Id()).empty()) << "the event source was registered";
}

}  // namespace
}  // namespace vx::e2e
