/*
 * Tests the Tools menu text, made of records that hold a name, a program, an icon and a TRUE or
 * FALSE flag, separated by bars and each ended by a double bar. ParseToolsString reads that text
 * and GetToolsList builds the default text for a given system. ToolForCaption finds the record a
 * menu click names, and ToolArgument builds the argument from the selected or pointed disks.
 */
#include <gtest/gtest.h>

#include <set>

#include "intl/catalogue.h"
#include "options/tools_menu.h"

namespace vx {
namespace {

class ToolsTest : public ::testing::Test {
protected:
    void SetUp() override { FillDefaultCatalogueIfEmpty(); }
};

TEST_F(ToolsTest, RecordsAreReadAsTheMenuHasAlwaysReadThem) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<std::string> names;
    };
    // A record ends at a double bar, so a last record without one is dropped. A piece without any
    // bar is skipped, and an empty icon field ends its record early but keeps the name.
    const Case cases[] = {
        {"two records", "A|a.exe| |TRUE||B|b.exe| |FALSE||", {"A", "B"}},
        {"empty text", "", {}},
        {"a record without a bar is skipped", "junk||B|b.exe| |FALSE||", {"B"}},
        {"an unterminated last part is lost", "A|a.exe| |TRUE||B|b.exe| |FALSE", {"A"}},
        {"an empty icon field ends the record early", "A|a.exe||TRUE||", {"A"}},
        {"a hand-edited record with two fields", "A|a.exe||", {"A"}},
        {"a name with an ampersand", "Disk &Tool|t.exe| |TRUE||", {"Disk &Tool"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> names;
        for (const auto& record : ParseToolsString(c.text)) names.push_back(record.name);
        EXPECT_EQ(names, c.names) << c.what;
    }
    const auto records = ParseToolsString("A|a.exe| |TRUE||B|b.exe|b.ico|FALSE||C|c.exe||");
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].passDisk);
    // A blank icon field makes the program itself the icon source; a named icon file is used as it
    // stands.
    EXPECT_EQ(records[0].IconSource(), "a.exe");
    EXPECT_FALSE(records[1].passDisk);
    EXPECT_EQ(records[1].IconSource(), "b.ico");
    EXPECT_EQ(records[2].iconFile, "");  // missing fields read as empty
    EXPECT_TRUE(records[2].passDisk);    // anything but FALSE passes the disk
}

TEST_F(ToolsTest, DefaultToolsOnlyOnTheSystemsThatHadThem) {
    const std::set<std::string> files = {"C:\\WINDOWS\\system32\\dfrg.msc", "C:\\WINDOWS\\system32\\Cleanmgr.exe",
                                         "C:\\WINDOWS\\system32\\diskmgmt.msc", "C:\\WINDOWS\\Defrag.exe"};
    const auto exists = [&](const std::string& path) { return files.count(path) > 0; };
    std::vector<std::string> found;
    const std::string xp = GetToolsList({true, 5, "C:\\WINDOWS\\system32", "C:\\WINDOWS"}, exists,
                                        [&](const std::string& path) { found.push_back(path); });
    // Only the programs are checked against the file set: the icon DLL paths are written even
    // though the set lacks them. The callback ran three times, as many as the tools listed.
    EXPECT_EQ(xp,
              "Disk Management|C:\\WINDOWS\\system32\\diskmgmt.msc|C:\\WINDOWS\\system32\\dmdskres.dll|FALSE||"
              "Clean Manager|C:\\WINDOWS\\system32\\Cleanmgr.exe| |TRUE||"
              "Disk Defragmenter|C:\\WINDOWS\\system32\\dfrg.msc|C:\\WINDOWS\\system32\\dfrgres.dll|TRUE||");
    EXPECT_EQ(found.size(), 3u);
    // The menu shows the text's records from the last to the first.
    const auto records = ParseToolsString(xp);
    EXPECT_EQ(records.back().name, "Disk Defragmenter");

    // With 6 or 10 in place of 5, or with no system folder, nothing is listed. With false and 4,
    // only Defrag.exe under the Windows folder is listed, and that folder's trailing backslash is
    // not doubled.
    EXPECT_EQ(GetToolsList({true, 6, "C:\\WINDOWS\\system32", "C:\\WINDOWS"}, exists), "");
    EXPECT_EQ(GetToolsList({true, 10, "C:\\WINDOWS\\system32", "C:\\WINDOWS"}, exists), "");
    EXPECT_EQ(GetToolsList({true, 5, "", "C:\\WINDOWS"}, exists), "");
    EXPECT_EQ(GetToolsList({false, 4, "C:\\WINDOWS\\system", "C:\\WINDOWS\\"}, exists),
              "Disk Defragmenter|C:\\WINDOWS\\Defrag.exe| |TRUE||");
}

TEST_F(ToolsTest, AClickStartsTheFirstToolOfItsName) {
    const std::string tools = "Twin|first.exe| |TRUE||Twin|second.exe| |TRUE||Disk &Tool|amp.exe| |TRUE||";
    // Of two records with the same name the first is returned, and the caption's "&" is dropped
    // before comparing.
    ASSERT_TRUE(ToolForCaption(tools, "&Twin"));
    EXPECT_EQ(ToolForCaption(tools, "&Twin")->path, "first.exe");
    // The caption loses its "&", the record keeps it: never found.
    EXPECT_FALSE(ToolForCaption(tools, "Disk &Tool"));
    EXPECT_FALSE(ToolForCaption(tools, "Missing"));
}

TEST_F(ToolsTest, ArgumentsAreTheSelectedOrPointedDisks) {
    struct Case {
        const char* path;
        std::vector<std::string> selected;
        const char* pointed;
        const char* expected;
    };
    // Leading blanks are trimmed from disk names, and selected disks, joined by a blank, win over
    // the pointed one. Cleanmgr.exe, in any case, gets "/d" before them, and with no disk the
    // argument is empty.
    const Case cases[] = {
        {"C:\\tools\\check.exe", {}, "  C:", "C:"},
        {"C:\\tools\\check.exe", {"  C:", "  D:"}, "E:", "C: D:"},
        {"C:\\WINDOWS\\system32\\Cleanmgr.exe", {}, "C:", "/dC:"},
        {"C:\\WINDOWS\\system32\\CLEANMGR.EXE", {"C:", "D:"}, "", "/dC: D:"},
        {"C:\\tools\\check.exe", {}, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToolArgument(c.path, c.selected, c.pointed), c.expected) << c.path;
}

}  // namespace
}  // namespace vx
