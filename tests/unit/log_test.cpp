/*
 * Tests the trace log: only the exact switch /L turns it on, lines are time-stamped and end in
 * CRLF, nothing is written until InstallLog sets a clock and writer, and a throwing writer never
 * reaches the caller.
 */
#include <gtest/gtest.h>

#include "core/log.h"

namespace vx {
namespace {

class LogTest : public ::testing::Test {
protected:
    // An empty config removes the sink so a recorder never outlives its test.
    void TearDown() override { InstallLog({}); }
    void InstallRecorder() {
        // A fixed clock of 07:05:09 makes every recorded line predictable.
        InstallLog({[] {
                        return ClockTime{7, 5, 9};
                    },
                    [this](std::string_view line) { lines.emplace_back(line); }});
    }
    std::vector<std::string> lines;
};

TEST_F(LogTest, OnlyExactSlashLTurnsTheTraceOn) {
    EXPECT_TRUE(IsLogSwitch("/L"));
    // Lower case, a dash, a trailing space, a longer word and an empty string are all rejected.
    for (const char* other : {"/l", "-L", "/L ", "/LOG", "", "L"}) EXPECT_FALSE(IsLogSwitch(other)) << other;
}

TEST_F(LogTest, LinesHaveTheTimeStampAndCrLf) {
    EXPECT_EQ(FormatLogLine({7, 5, 9}, "FormCreate"), "07:05:09 FormCreate\r\n");
    // Each field has two digits, and an empty message still gets its space and CRLF.
    EXPECT_EQ(FormatLogLine({23, 59, 0}, ""), "23:59:00 \r\n");
}

TEST_F(LogTest, WritesNothingUntilASinkIsInstalled) {
    LogLine("not written");
    EXPECT_FALSE(LogEnabled());
    InstallRecorder();
    LogLine("FormShow");
    LogLine("/FormShow");
    EXPECT_EQ(lines, (std::vector<std::string>{"07:05:09 FormShow\r\n", "07:05:09 /FormShow\r\n"}));
}

TEST_F(LogTest, AFailingSinkNeverReachesTheCaller) {
    InstallLog({nullptr, [](std::string_view) { throw std::runtime_error("disk full"); }});
    EXPECT_NO_THROW(LogLine("anything"));
}

}  // namespace
}  // namespace vx
