// The sound file's path, the network message's recipient and the command line of "Execute application".
#include <gtest/gtest.h>

#include <map>
#include <string>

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

// The limit of 40 is in characters as the system counts them, not in bytes of the text.
TEST(NotificationDelivery, NetworkNamesUpToFortyCharacters) {
    std::string cyrillic40;
    for (int i = 0; i < 40; ++i) cyrillic40 += "Ж";  // two bytes each
    std::string cjk40;
    for (int i = 0; i < 40; ++i) cjk40 += "端";  // three bytes each
    std::string astral20;
    for (int i = 0; i < 20; ++i) astral20 += "𝐀";  // two UTF-16 units each
    const struct {
        std::string name;
        bool kept;
    } cases[] = {
        {std::string(40, 'w'), true},  {std::string(41, 'w'), false}, {cyrillic40, true},
        {cyrillic40 + "Ж", false},     {cjk40, true},                  {cjk40 + "x", false},
        {astral20, true},              {astral20 + "x", false},        {"", true},
        {"ops-desk", true},
    };
    for (const auto& c : cases) EXPECT_EQ(NetSendRecipient(c.name), c.kept ? c.name : std::string()) << c.name;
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
