// The sound file's path and the command line of "Execute application".
#include <gtest/gtest.h>

#include <map>

#include "notify/delivery.h"

namespace vx {
namespace {

TEST(NotificationDelivery, SoundPaths) {
    EXPECT_EQ(SoundPath("chimes.wav", "C:\\WINDOWS"), "C:\\WINDOWS\\MEDIA\\chimes.wav");
    EXPECT_EQ(SoundPath("chimes.wav", "C:\\"), "C:\\MEDIA\\chimes.wav");
    EXPECT_EQ(SoundPath("D:\\Sounds\\alarm.wav", "C:\\WINDOWS"), "D:\\Sounds\\alarm.wav");
    EXPECT_EQ(SoundPath("chimes.wav", ""), "chimes.wav");
}

// The programs of a small machine: full paths for bare names on the search path and for
// existing files.
std::optional<std::string> Locate(const std::string& part) {
    static const std::map<std::string, std::string> known = {
        {"notepad", "C:\\windows\\system32\\notepad.exe"},
        {"my tool", "C:\\Program Files\\My Tool\\my tool.exe"},
        {"C:\\Program Files\\tool.exe", "C:\\Program Files\\tool.exe"},
        {"C:\\tools\\clean.exe", "C:\\tools\\clean.exe"},
    };
    const auto it = known.find(part);
    if (it == known.end()) return std::nullopt;
    return it->second;
}

TEST(NotificationDelivery, CommandLines) {
    const struct {
        const char* param;
        const char* commandLine;
    } cases[] = {
        {"notepad", "C:\\windows\\system32\\notepad.exe"},
        {"notepad report.txt", "C:\\windows\\system32\\notepad.exe report.txt"},
        {"C:\\tools\\clean.exe /quiet", "C:\\tools\\clean.exe /quiet"},
        {"C:\\Program Files\\tool.exe /x", "\"C:\\Program Files\\tool.exe\" /x"},
        {"C:\\Program Files\\tool.exe", "\"C:\\Program Files\\tool.exe\""},
        {"my tool  --now", "\"C:\\Program Files\\My Tool\\my tool.exe\"  --now"},
        {"\"C:\\Program Files\\tool.exe\" /x", "\"C:\\Program Files\\tool.exe\" /x"},
        {"missing.exe /y", "missing.exe /y"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandLineFor(c.param, Locate), c.commandLine) << c.param;
}

}  // namespace
}  // namespace vx
