/*
 * Checks the installer's pure parts: the parsing of command-line switches, the exit code and log
 * kept by RunOutcome, the choice of install folder, the uninstall entry written into a
 * MemoryRegistry, the program-group links, the .url files and the install log. CreateUserShortcuts
 * is run against MemoryShortcuts, an in-memory ShortcutFiles that holds links and folders and
 * fails for chosen paths. Its tests check which links are made, renewed or removed, and which
 * paths are added to the installed list that serves as the uninstall record.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "install/install_plan.h"
#include "install/install_switches.h"
#include "install/user_shortcuts.h"
#include "platform/memory/memory_registry.h"

namespace vx {
namespace {

TEST(InstallSwitches, SplitAtTheFirstEqualsAndCompareWithCase) {
    // Only the first '=' splits a switch, so the later '=' stays in the folder; the window handle
    // is parsed as decimal.
    const auto s = ParseInstallSwitches({"/S", "/instdir=C:\\Tools\\A=B", "/hwnd=12345", "/reboot=n"});
    EXPECT_TRUE(s.silent);
    EXPECT_EQ(s.instdir, "C:\\Tools\\A=B");
    EXPECT_EQ(s.relayWindow, 12345u);
    EXPECT_EQ(s.reboot, RebootPolicy::Never);
    EXPECT_FALSE(s.uninstall);

    // Switch names match only with exact case: "/s", "/INSTDIR" and "/uninstall" are all ignored.
    const auto lower = ParseInstallSwitches({"/s", "/INSTDIR=D:\\X", "/uninstall"});
    EXPECT_FALSE(lower.silent);
    EXPECT_FALSE(lower.instdir);
    EXPECT_FALSE(lower.uninstall);
}

TEST(InstallSwitches, RebootPolicyCountsOnlyWhenSilent) {
    struct Case {
        std::vector<std::string> arguments;
        RebootPolicy policy;
    };
    // "f" gives Always, "n" gives Never, and any other value, or no value, gives WhenNeeded. The
    // order of the switches does not matter, and without /S the reboot switch is ignored.
    const Case cases[] = {
        {{"/S"}, RebootPolicy::WhenNeeded},
        {{"/S", "/reboot=f"}, RebootPolicy::Always},
        {{"/reboot=n", "/S"}, RebootPolicy::Never},
        {{"/reboot=n"}, RebootPolicy::WhenNeeded},
        {{"/S", "/reboot=x"}, RebootPolicy::WhenNeeded},
        {{"/S", "/reboot"}, RebootPolicy::WhenNeeded},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseInstallSwitches(c.arguments).reboot, c.policy) << c.arguments.back();
}

TEST(InstallSwitches, ABadWindowHandleIsNone) {
    // A value with non-digits, or an empty value, gives no window at all, not a partial number.
    EXPECT_FALSE(ParseInstallSwitches({"/hwnd=12ab"}).relayWindow);
    EXPECT_FALSE(ParseInstallSwitches({"/hwnd="}).relayWindow);
}

TEST(RunOutcome, KeepsTheLastExitCodeAndEveryLine) {
    RunOutcome outcome;
    EXPECT_EQ(outcome.LogText(), "");
    // The exit code is that of the last failure, while every failure's text is kept, joined by
    // CRLF with no line end after the last.
    outcome.Fail(kExitRestartNotMade, kErrorRestartNeeded);
    outcome.Fail(kExitNoRights, kErrorNoRights);
    EXPECT_EQ(outcome.ExitCode(), kExitNoRights);
    EXPECT_EQ(outcome.LogText(), std::string(kErrorRestartNeeded) + "\r\n" + kErrorNoRights);
}

TEST(InstallFolder, Proposal) {
    struct Case {
        std::optional<std::string> instdir;
        std::string previous;
        std::string programFiles;
        std::string proposed;
    };
    // The precedence is /instdir, then the previous folder, then the Program Files folder plus
    // "Vantorix", then a fixed default. Trailing backslashes are trimmed, and an empty /instdir
    // counts as absent, so "E:\\" gives "E:\\Vantorix" without a doubled separator.
    const Case cases[] = {
        {"D:\\Tools", "C:\\Old\\", "C:\\PF", "D:\\Tools"},
        {"D:\\Tools\\", "", "", "D:\\Tools"},
        {std::nullopt, "C:\\Old\\Vantorix\\", "C:\\PF", "C:\\Old\\Vantorix"},
        {std::nullopt, "", "C:\\Program Files (x86)", "C:\\Program Files (x86)\\Vantorix"},
        {std::nullopt, "", "", "C:\\Program Files\\Vantorix"},
        {"", "", "E:\\", "E:\\Vantorix"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProposedFolder(c.instdir, c.previous, c.programFiles), c.proposed);
}

TEST(InstallFolder, BrowseAddsTheProductFolderOnce) {
    // A trailing backslash is trimmed before "Vantorix" is added; a last part that already starts
    // with the product name, as in "Vantorix 2", is kept as chosen.
    EXPECT_EQ(BrowsedFolder("D:\\Tools\\"), "D:\\Tools\\Vantorix");
    EXPECT_EQ(BrowsedFolder("D:\\Tools"), "D:\\Tools\\Vantorix");
    EXPECT_EQ(BrowsedFolder("D:\\"), "D:\\Vantorix");
    EXPECT_EQ(BrowsedFolder("D:\\Vantorix 2\\"), "D:\\Vantorix 2");
}

TEST(InstallFolder, OnlyAnAbsoluteFolderIsInstalledTo) {
    // Accepted are a drive letter with a colon and a backslash, or a share path starting with two
    // backslashes. Refused are a drive-relative "C:VX", a path rooted without a drive, three
    // leading backslashes and a digit as the drive.
    for (const char* good : {"C:\\Tools\\VX", "d:\\", "\\\\server\\share\\VX"})
        EXPECT_TRUE(IsAbsoluteFolder(good)) << good;
    for (const char* bad : {"", " ", "VX", "C:VX", "\\VX", "\\\\\\x", "1:\\x"})
        EXPECT_FALSE(IsAbsoluteFolder(bad)) << bad;
}

TEST(UninstallEntry, WritesEveryValueTheSystemShows) {
    MemoryRegistry machine;
    // The folder is given with a trailing backslash; the entry quotes the exe path in
    // UninstallString but stores InstallLocation trimmed.
    ASSERT_TRUE(WriteUninstallEntry(machine, {"C:\\Tools\\VX\\", "1.0.7", 2345}));
    const auto text = [&](const char* name) { return ReadString(machine, kUninstallKey, name); };
    EXPECT_EQ(text("DisplayName"), "Brelling Vantorix");
    EXPECT_EQ(text("Publisher"), "Brelling");
    EXPECT_EQ(text("UninstallString"), "\"C:\\Tools\\VX\\VX.exe\" /UnInstall");
    EXPECT_EQ(text("DisplayIcon"), "C:\\Tools\\VX\\VX.exe,0");
    EXPECT_EQ(text("DisplayVersion"), "1.0.7");
    EXPECT_EQ(text("InstallLocation"), "C:\\Tools\\VX");
    EXPECT_EQ(ReadInteger(machine, kUninstallKey, "EstimatedSize"), 2345);
    EXPECT_EQ(ReadInteger(machine, kUninstallKey, "NoModify"), 1);
    EXPECT_EQ(ReadInteger(machine, kUninstallKey, "NoRepair"), 1);
    EXPECT_EQ(UninstallEntryLogLine(),
              "Reg:HKLMSOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brelling Vantorix");

    MemoryRegistry readOnly;
    // A read-only registry makes the write fail, and the failure is reported as false.
    readOnly.SetReadOnly(true);
    EXPECT_FALSE(WriteUninstallEntry(readOnly, {"C:\\VX", "1.0.0", 1}));
}

TEST(ProgramGroup, FourLinksWithTranslatedNames) {
    // The fields are the web-site name, the support name, an uninstall pattern whose %s takes the
    // product name, and a description.
    ShortcutTexts texts{"Sitio web", "Soporte", "Desinstalar %s", "Vantorix: Easy monitoring"};
    const auto links = ProgramGroupShortcuts("C:\\Tools\\VX", texts);
    ASSERT_EQ(links.size(), 4u);
    EXPECT_EQ(links[0].name, "Vantorix");
    EXPECT_EQ(links[0].target, "C:\\Tools\\VX\\VX.exe");
    // The first link's description is the product name, then "\n\r", then the description text.
    EXPECT_EQ(links[0].description, "Vantorix\n\rVantorix: Easy monitoring");
    EXPECT_EQ(links[1].name, "Brelling Sitio web");
    EXPECT_EQ(links[1].target, "C:\\Tools\\VX\\WebSite.url");
    EXPECT_EQ(links[2].name, "Soporte");
    EXPECT_EQ(links[2].target, "C:\\Tools\\VX\\Support.url");
    EXPECT_EQ(links[3].name, "Desinstalar Vantorix");
    EXPECT_EQ(links[3].parameters, "/UnInstall");
    EXPECT_EQ(links[3].iconIndex, 1);
    for (const auto& link : links) EXPECT_EQ(link.workingFolder, "C:\\Tools\\VX");
}

TEST(InternetShortcuts, AreInternetShortcutFiles) {
    // The time stamp is written as its eight bytes lowest first in hex, so 0x01D9000000000001
    // becomes "010000000000D901".
    const auto files = InternetShortcutFiles(0x01D9000000000001ull);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0].name, "WebSite.url");
    EXPECT_EQ(files[1].name, "Support.url");
    EXPECT_EQ(files[0].bytes.rfind("[InternetShortcut]\r\nURL=https://", 0), 0u);
    EXPECT_NE(files[1].bytes.find("URL=mailto:"), std::string::npos);
    EXPECT_NE(files[0].bytes.find("Modified=010000000000D901\r\n"), std::string::npos) << files[0].bytes;
}

TEST(InstallLog, OneLinePerEntry) {
    // Every entry, the last included, ends with CRLF.
    EXPECT_EQ(InstallLogText({"C:\\VX\\", "C:\\VX\\VX.exe"}), "C:\\VX\\\r\nC:\\VX\\VX.exe\r\n");
}

// Shell links in memory.
struct MemoryShortcuts : ShortcutFiles {
    // Links stored by path; a path in `failing` makes Create refuse it, and DeleteContents removes
    // every link inside the folder.
    std::map<std::string, ShortcutSpec> links;
    std::set<std::string> folders;
    std::set<std::string> failing;
    bool Exists(const std::string& path) override { return links.count(path) || folders.count(path); }
    bool CreateFolders(const std::string& folder) override {
        folders.insert(folder);
        return true;
    }
    bool Create(const std::string& path, const ShortcutSpec& link) override {
        if (failing.count(path)) return false;
        links[path] = link;
        return true;
    }
    void DeleteContents(const std::string& folder) override {
        std::erase_if(links, [&](const auto& item) { return IsInsideFolder(item.first, folder); });
    }
};

// Four shell folders; the last, "C:\\U\\QL", is where the tests look for the link that is only
// renewed.
const UserShellFolders kShell{"C:\\U\\Programs", "C:\\All\\Programs", "C:\\U\\Desktop", "C:\\U\\QL"};
const ShortcutTexts kTexts{"Web site", "Technical Support", "Uninstall %s", "Easy monitoring"};

TEST(UserShortcuts, GroupAndDesktopListedWithTheirFoldersOnce) {
    MemoryShortcuts files;
    std::vector<std::string> installed{"C:\\VX\\"};
    // With the first choice set, the desktop link is made, and with the second off, no link is
    // made in "C:\\U\\QL".
    CreateUserShortcuts(kShell, "C:\\VX", kTexts, {true, false}, files, installed);
    // Each link is listed before its folder, and each folder is listed only the first time a link
    // lands in it.
    const std::vector<std::string> expected{
        "C:\\VX\\",
        "C:\\U\\Programs\\Brelling Vantorix\\Vantorix.lnk",
        "C:\\U\\Programs\\Brelling Vantorix\\",
        "C:\\U\\Programs\\Brelling Vantorix\\Brelling Web site.lnk",
        "C:\\U\\Programs\\Brelling Vantorix\\Technical Support.lnk",
        "C:\\U\\Programs\\Brelling Vantorix\\Uninstall Vantorix.lnk",
        "C:\\U\\Desktop\\Vantorix.lnk",
        "C:\\U\\Desktop\\",
    };
    EXPECT_EQ(installed, expected);
    EXPECT_EQ(files.links.at("C:\\U\\Desktop\\Vantorix.lnk").description, "Easy monitoring");
    EXPECT_FALSE(files.links.count("C:\\U\\QL\\Vantorix.lnk"));
}

TEST(UserShortcuts, AnUncheckedBoxRenewsAnExistingLinkOnly) {
    MemoryShortcuts files;
    files.links["C:\\U\\QL\\Vantorix.lnk"] = {"old", "C:\\Old\\VX.exe", "", "", "", 0};
    std::vector<std::string> installed;
    // Both choices are off, yet an existing link in "C:\\U\\QL" is rewritten to the new target; no
    // desktop link is created.
    CreateUserShortcuts(kShell, "C:\\VX", kTexts, {false, false}, files, installed);
    EXPECT_EQ(files.links.at("C:\\U\\QL\\Vantorix.lnk").target, "C:\\VX\\VX.exe");
    EXPECT_FALSE(files.links.count("C:\\U\\Desktop\\Vantorix.lnk"));
}

TEST(UserShortcuts, ASecondInstallationReplacesTheOldGroup) {
    MemoryShortcuts files;
    std::vector<std::string> installed{"C:\\VX\\"};
    CreateUserShortcuts(kShell, "C:\\VX", kTexts, {false, false}, files, installed);
    // The earlier group has a link of another language, in the all-users menu too.
    files.folders.insert("C:\\All\\Programs\\Brelling Vantorix");
    files.links["C:\\All\\Programs\\Brelling Vantorix\\Old.lnk"] = {};
    files.links["C:\\U\\Programs\\Brelling Vantorix\\Sitio web.lnk"] = {};
    installed.push_back("C:\\U\\Programs\\Brelling Vantorix\\Sitio web.lnk");

    ShortcutTexts other = kTexts;
    other.webSite = "Webseite";
    // The group is cleared, in the all-users menu too, before the links are made under the new
    // texts, so only the "Webseite" link remains among the web-site links.
    CreateUserShortcuts(kShell, "C:\\VX", other, {false, false}, files, installed);
    EXPECT_FALSE(files.links.count("C:\\All\\Programs\\Brelling Vantorix\\Old.lnk"));
    EXPECT_FALSE(files.links.count("C:\\U\\Programs\\Brelling Vantorix\\Sitio web.lnk"));
    EXPECT_FALSE(files.links.count("C:\\U\\Programs\\Brelling Vantorix\\Brelling Web site.lnk"));
    EXPECT_TRUE(files.links.count("C:\\U\\Programs\\Brelling Vantorix\\Brelling Webseite.lnk"));
    // The group folder stays listed once, and the list holds the four current links only.
    EXPECT_EQ(std::count(installed.begin(), installed.end(), "C:\\U\\Programs\\Brelling Vantorix\\"), 1);
    EXPECT_EQ(std::count_if(installed.begin(), installed.end(),
                            [](const std::string& l) { return l.find(".lnk") != std::string::npos; }),
              4);
}

TEST(UserShortcuts, ALinkThatCannotBeSavedIsNotListed) {
    MemoryShortcuts files;
    // The desktop link cannot be saved, so neither it nor the desktop folder is listed.
    files.failing.insert("C:\\U\\Desktop\\Vantorix.lnk");
    std::vector<std::string> installed;
    CreateUserShortcuts(kShell, "C:\\VX", kTexts, {true, false}, files, installed);
    EXPECT_EQ(std::count(installed.begin(), installed.end(), "C:\\U\\Desktop\\"), 0);
    // What is left is the four group links and the group folder.
    EXPECT_EQ(installed.size(), 5u);
}

}  // namespace
}  // namespace vx
