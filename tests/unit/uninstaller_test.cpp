/*
 * Runs the uninstaller against a machine held in memory: MemoryRemovalSystem stands in for the
 * file system and both registry hives, so CleanUp and RemoveLoggedItems can run and their effects
 * can be read back from plain sets. Other tests drive the pure decisions directly through tables
 * of cases: switch parsing, text loading, the gate before removal, which log entries may be acted
 * on, log decoding and how a removal ends. The Installed fixture builds one installation log and
 * seeds the system with each file entry of that log, so the removal tests start from a state that
 * agrees with the log.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "core/text.h"
#include "install/uninstaller.h"
#include "platform/memory/memory_registry.h"

namespace vx {
namespace {

// Files and folders of a machine in memory; a file in `locked` cannot be deleted.
class MemoryRemovalSystem : public RemovalSystem {
public:
    // Every lookup lower-cases the path first, so the fake ignores case; a test that fills these
    // sets directly must insert lower-cased strings, as the tests below do with AsciiLower.
    std::set<std::string> files;    // lower-cased full paths
    // Filled only through AddFile, which derives each ancestor of a file; there are no empty
    // folders unless a test inserts them.
    std::set<std::string> folders;  // lower-cased, without trailing backslash
    // A path here makes RemoveFile fail although the file exists, which is how a test drives the
    // uninstaller into scheduling a delete.
    std::set<std::string> locked;
    // Paths for which SetArchiveAttribute reports failure while the file still exists.
    std::set<std::string> noAttributes;
    // Paths given to ScheduleDelete, in call order and in the caller's casing, not lower-cased.
    std::vector<std::string> scheduled;
    MemoryRegistry user;
    MemoryRegistry machine;

    void AddFile(const std::string& path) {
        files.insert(AsciiLower(path));
        for (size_t slash = path.rfind('\\'); slash != std::string::npos && slash > 2;
             slash = path.rfind('\\', slash - 1)) {
            folders.insert(AsciiLower(path.substr(0, slash)));
        }
    }
    bool Has(const std::string& path) const { return files.count(AsciiLower(path)) > 0; }
    bool HasFolder(const std::string& path) const { return folders.count(AsciiLower(path)) > 0; }

    // Fails for locked or unknown paths and leaves the set unchanged; it never removes folders, so
    // an emptied folder stays until RemoveFolder or DeleteTree.
    bool RemoveFile(const std::string& path) override {
        const std::string key = AsciiLower(path);
        if (locked.count(key) || !files.count(key)) return false;
        files.erase(key);
        return true;
    }
    bool FileExists(const std::string& path) override { return Has(path); }
    bool ScheduleDelete(const std::string& path) override {
        scheduled.push_back(path);
        return true;
    }
    // Only an empty folder can go: any file or folder whose path continues with the key plus a
    // backslash keeps it. The backslash keeps a sibling whose name merely starts with the same
    // letters from counting as content.
    bool RemoveFolder(const std::string& path) override {
        const std::string key = AsciiLower(path);
        if (!folders.count(key)) return false;
        for (const auto& item : files) {
            if (item.starts_with(key + "\\")) return false;
        }
        for (const auto& item : folders) {
            if (item.starts_with(key + "\\")) return false;
        }
        folders.erase(key);
        return true;
    }
    // Removes the folder and everything below it in one step; unlike RemoveFile it does not look
    // at the locked set.
    void DeleteTree(const std::string& folder) override {
        const std::string key = AsciiLower(folder);
        std::erase_if(files, [&](const std::string& item) { return item.starts_with(key + "\\"); });
        std::erase_if(folders,
                      [&](const std::string& item) { return item == key || item.starts_with(key + "\\"); });
    }
    std::vector<std::string> FilesWithExtension(const std::string& folder,
                                                const std::string& extension) override {
        std::vector<std::string> names;
        const std::string prefix = AsciiLower(folder);
        for (const auto& item : files) {
            if (!item.starts_with(prefix) || item.find('\\', prefix.size()) != std::string::npos) continue;
            if (item.ends_with(AsciiLower(extension))) names.push_back(item.substr(prefix.size()));
        }
        return names;
    }
    // Changes nothing; it only reports success for an existing file that is not in noAttributes.
    bool SetArchiveAttribute(const std::string& path) override {
        return Has(path) && !noAttributes.count(AsciiLower(path));
    }
    Registry& CurrentUser() override { return user; }
    Registry& LocalMachine() override { return machine; }
};

constexpr const char* kFolder = "C:\\Program Files\\Vantorix";
constexpr const char* kProgram = "C:\\Program Files\\Vantorix\\VX.exe";
// The data folder lies apart from the program folder, two levels below Local, so the cleanup test
// can check which emptied parents go.
constexpr const char* kData = "C:\\Users\\ann\\AppData\\Local\\Brelling\\Vantorix";
constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brelling Vantorix";

// Switch names compare with their case: /UnInstall counts, /s is not silent and /removeapp counts
// only in lower case. A /reboot= value is taken only together with /S and only for an accepted
// letter such as n or f; without /S, or with x, the policy stays 'p'.
TEST(Uninstaller, SwitchesCompareExactlyAndThePolicyNeedsSilence) {
    const auto s = ReadSetupSwitches({"/S", "/UnInstall", "/reboot=n"});
    EXPECT_TRUE(s.silent);
    EXPECT_TRUE(s.uninstall);
    EXPECT_EQ(s.rebootPolicy, 'n');
    EXPECT_EQ(ReadSetupSwitches({"/UnInstall", "/reboot=n"}).rebootPolicy, 'p');
    EXPECT_EQ(ReadSetupSwitches({"/S", "/reboot=x"}).rebootPolicy, 'p');
    EXPECT_EQ(ReadSetupSwitches({"/S", "/reboot=f"}).rebootPolicy, 'f');
    EXPECT_FALSE(ReadSetupSwitches({"/s"}).silent);
    EXPECT_TRUE(ReadSetupSwitches({"/removeapp"}).removeApp);
    EXPECT_FALSE(ReadSetupSwitches({"/RemoveApp"}).removeApp);
}

// The callback answers by key, and a key it does not know gets the English default. The caption's
// %s receives the product name, UninstallTitle puts a space in front, and a backslash followed by
// n in a file value becomes CR LF; a null callback gives the defaults for every text.
TEST(Uninstaller, TextsFromTheLanguageFileOrTheDefaults) {
    const std::map<std::string, std::string> german = {
        {"ilUninstCapt.Caption", "%s entfernen"},
        {"ilNoEnoughRights.Caption", "Keine Rechte.\\nFragen Sie."}};
    const auto texts = LoadUninstallTexts([&](const std::string& key) -> std::optional<std::string> {
        const auto found = german.find(key);
        if (found == german.end()) return std::nullopt;
        return found->second;
    });
    EXPECT_EQ(texts.caption, "Vantorix entfernen");
    EXPECT_EQ(UninstallTitle(texts), " Vantorix entfernen");
    EXPECT_EQ(texts.noRights, "Keine Rechte.\r\nFragen Sie.");
    EXPECT_EQ(texts.removeQuestion, "Do you really want to completely remove Vantorix?");

    const auto english = LoadUninstallTexts(nullptr);
    EXPECT_EQ(UninstallTitle(english), " Uninstall Vantorix");
    EXPECT_EQ(english.removed, "Vantorix successfully removed from your system.");
    EXPECT_EQ(english.noRights,
              "Sorry, but you do not have enough rights to complete this operation.\r\n"
              "Please ask your administrator to perform the operation.");
}

// Each row gives the platform flag, an integer level, silence, write access and the expected gate.
// With the flag set, levels 3 and 2 lead a non-silent run to Elevate whatever the write access,
// while a silent run at 3 gets NoRights. Level 4 asks when interactive and proceeds when silent,
// but only with write access; otherwise NoRights. Level 0 behaves like 4 in the silent rows.
// Without the flag, level 3 with write access leads to Ask.
TEST(Uninstaller, Gate) {
    struct Case {
        bool vista;
        int integrity;
        bool silent;
        bool canWrite;
        UninstallGate gate;
    };
    const Case cases[] = {
        {true, 3, false, false, UninstallGate::Elevate}, {true, 2, false, true, UninstallGate::Elevate},
        {true, 3, true, true, UninstallGate::NoRights},  {true, 4, false, true, UninstallGate::Ask},
        {true, 4, true, true, UninstallGate::Proceed},   {true, 4, false, false, UninstallGate::NoRights},
        {false, 3, false, true, UninstallGate::Ask},     {true, 0, true, true, UninstallGate::Proceed},
        {true, 0, true, false, UninstallGate::NoRights},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecideUninstallGate(c.vista, c.integrity, c.silent, c.canWrite), c.gate)
            << c.vista << c.integrity << c.silent << c.canWrite;
    }
}

// DeleteRegistryKey leaves a key with subkeys in place, returning false, unless the third argument
// allows them to go, and then the whole subtree disappears; a missing key or an empty path also
// returns false.
TEST(Uninstaller, KeyWithSubkeysStaysUnlessTheyMayGo) {
    MemoryRegistry registry;
    registry.WriteString("SOFTWARE\\Brelling\\Vantorix", "a", "1");
    registry.WriteString("SOFTWARE\\Brelling\\Vantorix\\Sub", "b", "2");
    EXPECT_FALSE(DeleteRegistryKey(registry, "SOFTWARE\\Brelling\\Vantorix", false));
    EXPECT_TRUE(registry.KeyExists("SOFTWARE\\Brelling\\Vantorix\\Sub"));
    EXPECT_TRUE(DeleteRegistryKey(registry, "SOFTWARE\\Brelling\\Vantorix", true));
    EXPECT_FALSE(registry.KeyExists("SOFTWARE\\Brelling\\Vantorix"));
    EXPECT_FALSE(DeleteRegistryKey(registry, "SOFTWARE\\Brelling\\Missing", true));
    EXPECT_FALSE(DeleteRegistryKey(registry, "", true));
}

// The same generated files go into both folders, next to the program and two user files whose
// names resemble generated ones. Only the generated files, the Tutorial folder, the emptied data
// folder with its parent and the three registry keys may go; Disk D.DAT in upper case shows that
// the extension match ignores case.
TEST(Uninstaller, CleanUpRemovesWhatTheProgramMadeInBothFolders) {
    MemoryRemovalSystem system;
    const std::string f = std::string(kFolder) + "\\";
    const std::string d = std::string(kData) + "\\";
    for (const auto& base : {f, d}) {
        for (const char* name : {"VX.fts", "VX.gid", "Search.txt", "Changes.txt", "Duplicates.txt", "C.dat",
                                 "Disk D.DAT", "vxfree.dat", "vxfree.dat.new", "Tutorial\\Welcome.htm",
                                 "Tutorial\\img\\a.gif"}) {
            system.AddFile(base + name);
        }
    }
    system.AddFile(f + "VX.exe");
    system.AddFile(f + "notes.txt");  // the user's own
    // Contains .dat without ending in it, so an extension match has to leave it alone.
    system.AddFile(f + "data.dat.txt");
    system.user.WriteString(kSettingsKey, "ShowIn", "2");
    system.machine.WriteString(kAppPathsKey, "Path", kFolder);
    system.machine.WriteString(kEventSourceKey, "EventMessageFile", "vxmsg.dll");
    // A subkey under the event source key: that key must still vanish, while the settings key in
    // the next test survives with a subkey, so the two keys are deleted under different rules.
    system.machine.WriteString(std::string(kEventSourceKey) + "\\Sub", "x", "y");

    // The program folder is passed with a trailing backslash and the data folder without one; both
    // must be cleaned.
    CleanUp(system, f, kData);

    for (const auto& base : {f, d}) {
        for (const char* name : {"VX.fts", "VX.gid", "Search.txt", "Changes.txt", "Duplicates.txt", "C.dat",
                                 "Disk D.DAT", "vxfree.dat", "vxfree.dat.new", "Tutorial\\Welcome.htm"}) {
            EXPECT_FALSE(system.Has(base + name)) << base + name;
        }
    }
    EXPECT_FALSE(system.HasFolder(f + "Tutorial"));
    EXPECT_TRUE(system.Has(f + "VX.exe"));
    EXPECT_TRUE(system.Has(f + "notes.txt"));
    EXPECT_TRUE(system.Has(f + "data.dat.txt"));
    // The emptied data folder goes, and "Brelling" above it.
    EXPECT_FALSE(system.HasFolder(kData));
    EXPECT_FALSE(system.HasFolder("C:\\Users\\ann\\AppData\\Local\\Brelling"));
    // Local is empty in this fake as well, so its survival shows that the upward removal stops at
    // the data folder's parent instead of climbing while folders are empty.
    EXPECT_TRUE(system.HasFolder("C:\\Users\\ann\\AppData\\Local"));
    EXPECT_FALSE(system.user.KeyExists(kSettingsKey));
    EXPECT_FALSE(system.machine.KeyExists(kAppPathsKey));
    EXPECT_FALSE(system.machine.KeyExists(kEventSourceKey));
}

// A gid file whose attribute cannot be set stays, a settings key with a subkey stays, and when the
// data folder is the program folder that folder remains.
TEST(Uninstaller, CleanUpKeepsSettingsWithSubkeysAndAGidFileItCannotReset) {
    MemoryRemovalSystem system;
    const std::string f = std::string(kFolder) + "\\";
    system.AddFile(f + "VX.gid");
    system.noAttributes.insert(AsciiLower(f + "VX.gid"));
    system.user.WriteString(std::string(kSettingsKey) + "\\Columns", "a", "1");
    CleanUp(system, f, kFolder);  // the data folder is the program folder
    EXPECT_TRUE(system.Has(f + "VX.gid"));
    EXPECT_TRUE(system.user.KeyExists(kSettingsKey));
    EXPECT_TRUE(system.HasFolder(kFolder));
}

// A prepared installation: the files, shortcuts and keys that the installer lists in its log.
struct Installed {
    MemoryRemovalSystem system;
    std::vector<std::string> log;
    std::string group = "C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Brelling Vantorix";

    Installed() {
        const std::string f = std::string(kFolder) + "\\";
        // Files, folder entries ending in a backslash, a Reg: key, start-menu shortcuts with their
        // group folder, a desktop shortcut, an empty line and the log file itself. The group
        // folder entry comes before its second shortcut, yet the test below expects the group
        // gone, so folders cannot simply be removed at their place in the log.
        log = {f,
               f + "WebSite.url",
               f + "Support.url",
               f + "Vantorix.chm",
               f + "vxc.dll",
               f + "Tutorial\\Intro.htm",
               f + "Tutorial\\",
               kProgram,
               std::string("Reg:HKLM\\") + kUninstallKey,
               group + "\\Vantorix.lnk",
               group + "\\",
               group + "\\Uninstall Vantorix.lnk",
               "C:\\Users\\ann\\Desktop\\Vantorix.lnk",
               "",
               f + "Install.alg"};
        // Only file entries become files; their folders then exist through AddFile.
        for (const auto& line : log) {
            if (!line.empty() && !line.ends_with('\\') && !line.starts_with("Reg:")) system.AddFile(line);
        }
        // Gives the Reg: entry of the log an existing key to delete.
        system.machine.WriteString(kUninstallKey, "DisplayName", "Brelling Vantorix");
    }
};

// Nothing is locked, so nothing is scheduled and no restart is needed. Every logged file goes
// except the running program; the user's extra file keeps the program folder, while the emptied
// Tutorial and start-menu group folders go.
TEST(Uninstaller, RemovalFromTheLogKeepsTheUsersFileAndItsFolder) {
    Installed installed;
    auto& system = installed.system;
    const std::string f = std::string(kFolder) + "\\";
    system.AddFile(f + "my notes.txt");

    const auto outcome = RemoveLoggedItems(system, installed.log, kFolder, kProgram);

    EXPECT_FALSE(outcome.needRestart);
    EXPECT_TRUE(system.scheduled.empty());
    for (const auto& line : installed.log) {
        if (line.empty() || line.ends_with('\\') || line.starts_with("Reg:") || line == kProgram) continue;
        EXPECT_FALSE(system.Has(line)) << line;
    }
    EXPECT_FALSE(system.machine.KeyExists(kUninstallKey));
    EXPECT_FALSE(system.HasFolder(installed.group));
    EXPECT_FALSE(system.HasFolder(f + "Tutorial"));
    // The running program is the batch file's; the user's file keeps the folder.
    EXPECT_TRUE(system.Has(kProgram));
    EXPECT_TRUE(system.Has(f + "my notes.txt"));
    EXPECT_TRUE(system.HasFolder(kFolder));
}

// Only the locked help file resists; it is passed once to ScheduleDelete in the casing of the log,
// reported in outcome.scheduled and sets needRestart, while the other files are still removed.
// RunOnceRemovalCommand quotes the program path and adds /removeapp, the lower-case switch that
// ReadSetupSwitches recognises.
TEST(Uninstaller, AFileInUseIsScheduledAndAskesForARestart) {
    Installed installed;
    auto& system = installed.system;
    const std::string help = std::string(kFolder) + "\\Vantorix.chm";
    system.locked.insert(AsciiLower(help));

    const auto outcome = RemoveLoggedItems(system, installed.log, kFolder, kProgram);

    EXPECT_TRUE(outcome.needRestart);
    EXPECT_EQ(system.scheduled, std::vector<std::string>{help});
    EXPECT_EQ(outcome.scheduled, std::vector<std::string>{help});
    EXPECT_FALSE(system.Has(std::string(kFolder) + "\\vxc.dll"));
    EXPECT_EQ(RunOnceRemovalCommand(kProgram), "\"C:\\Program Files\\Vantorix\\VX.exe\" /removeapp");
}

// The program is passed in other casing and is locked; the comparison with the log entry ignores
// case, so it is neither scheduled nor a reason to restart.
TEST(Uninstaller, ARunningProgramFileIsNeverScheduledEvenInOtherCase) {
    Installed installed;
    installed.system.locked.insert(AsciiLower(kProgram));
    const auto outcome =
        RemoveLoggedItems(installed.system, installed.log, kFolder, "C:\\PROGRAM FILES\\VANTORIX\\vx.EXE");
    EXPECT_FALSE(outcome.needRestart);
    EXPECT_TRUE(installed.system.scheduled.empty());
}

// RemoveFile fails for the erased dll, but since the file is missing it is neither scheduled nor a
// reason to restart.
TEST(Uninstaller, AMissingFileIsNotScheduled) {
    Installed installed;
    installed.system.files.erase(AsciiLower(std::string(kFolder) + "\\vxc.dll"));
    EXPECT_FALSE(RemoveLoggedItems(installed.system, installed.log, kFolder, kProgram).needRestart);
}

// A system file, a path that climbs out with .., a relative name, a foreign document, Reg: lines
// without a backslash or with only a hive, a hive outside HKLM and HKCU, a key that climbs with ..
// and keys outside the allowed places: the log names all of them, and every one must be left
// untouched.
TEST(Uninstaller, ALogThatNamesForeignThingsTouchesNothingOfThem) {
    MemoryRemovalSystem system;
    const std::vector<std::string> foreign = {
        "C:\\Windows\\System32\\kernel32.dll",            // outside the folder, not a shortcut
        "C:\\Program Files\\Vantorix\\..\\Other\\a.dll",  // climbs out
        "Vantorix.chm",                                   // relative
        "C:\\Users\\ann\\Documents\\budget.xls",
    };
    for (const auto& path : foreign) system.AddFile(path);
    system.machine.WriteString("SOFTWARE\\Microsoft\\Windows", "x", "1");
    system.user.WriteString("Software\\Other", "x", "1");
    std::vector<std::string> log = foreign;
    for (const char* key :
         {"Reg:HKLM", "Reg:HKLM\\", "Reg:HKLMSOFTWARE\\Microsoft\\Windows", "Reg:HKCU\\Software\\Other",
          "Reg:HKCR\\Vantorix", "Reg:HKLM\\SOFTWARE\\Vantorix\\..\\..\\Microsoft"}) {
        log.push_back(key);
    }

    const auto outcome = RemoveLoggedItems(system, log, kFolder, kProgram);

    EXPECT_FALSE(outcome.needRestart);
    for (const auto& path : foreign) EXPECT_TRUE(system.Has(path)) << path;
    EXPECT_TRUE(system.machine.KeyExists("SOFTWARE\\Microsoft\\Windows"));
    EXPECT_TRUE(system.user.KeyExists("Software\\Other"));
}

// Files must lie strictly inside the folder, compared without case: the folder itself and a
// sibling with a longer name are refused. Shortcuts ending in .lnk or .url and folder entries may
// lie elsewhere, UNC paths included. Reg: keys are accepted at the uninstall entry, the App Paths
// entry and one level under the vendor key, but not at their parents.
TEST(Uninstaller, LogEntriesThatMayBeActedUpon) {
    const std::pair<const char*, bool> cases[] = {
        {"C:\\Program Files\\Vantorix\\vxc.dll", true},
        {"c:\\program files\\vantorix\\sub\\x.int", true},
        {"C:\\Program Files\\Vantorix", false},  // the folder itself as a file
        {"C:\\Program Files\\VantorixOther\\a.dll", false},
        {"C:\\Users\\ann\\Desktop\\Vantorix.lnk", true},
        {"C:\\Users\\ann\\Favorites\\Vantorix.URL", true},
        {"C:\\Users\\ann\\Desktop\\", true},  // folders go only when empty
        {"\\\\server\\share\\Vantorix\\x.lnk", true},
        {"Reg:HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brelling Vantorix", true},
        {"Reg:HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VX.exe", true},
        {"Reg:HKCU\\SOFTWARE\\Brelling\\Vantorix\\", true},
        {"Reg:HKCU\\SOFTWARE\\Brelling", false},
        {"Reg:HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall", false},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(IsRemovableLogEntry(line, kFolder), expected) << line;
    }
}

// With a leading UTF-8 BOM the bytes are taken as UTF-8 and the BOM is dropped; without it each
// line goes through the given converter, here one that turns byte E9 into C3 A9. Lines split at CR
// LF, empty lines in between are kept, a final CR LF adds no empty line, and empty input gives no
// lines.
TEST(Uninstaller, InstallLogIsUtf8OrTheAnsiCodePage) {
    const auto ansi = [](std::string_view bytes) {
        std::string out;
        for (char c : bytes) out += c == '\xE9' ? std::string("\xC3\xA9") : std::string(1, c);
        return out;
    };
    EXPECT_EQ(ReadInstallLog("\xEF\xBB\xBF"
                             "C:\\Caf\xC3\xA9\\\r\n\r\nC:\\Caf\xC3\xA9\\a.dll\r\n",
                             ansi),
              (std::vector<std::string>{"C:\\Caf\xC3\xA9\\", "", "C:\\Caf\xC3\xA9\\a.dll"}));
    EXPECT_EQ(ReadInstallLog("C:\\Caf\xE9\\\r\n", ansi), std::vector<std::string>{"C:\\Caf\xC3\xA9\\"});
    EXPECT_TRUE(ReadInstallLog("", ansi).empty());
}

// Whenever a restart is needed, RunOnce is written: an interactive run asks, a silent one restarts
// at the end unless the policy is n, which logs a line and exits with 2. Without a restart the
// uninstaller removes itself at once; only an interactive run shows the removed message, and a
// silent run with policy f restarts anyway.
TEST(Uninstaller, HowTheRemovalEnds) {
    struct Case {
        bool needRestart;
        bool silent;
        char policy;
        bool runOnce, ask, restart, removed, removeSelf, logLine;
        int exitCode;
    };
    const Case cases[] = {
        {true, false, 'p', true, true, false, false, false, false, 0},
        {true, true, 'p', true, false, true, false, false, false, 0},
        {true, true, 'f', true, false, true, false, false, false, 0},
        {true, true, 'n', true, false, false, false, false, true, 2},
        {false, false, 'p', false, false, false, true, true, false, 0},
        {false, true, 'p', false, false, false, false, true, false, 0},
        {false, true, 'f', false, false, true, false, true, false, 0},
    };
    for (const auto& c : cases) {
        const auto end = DecideRemovalEnd(c.needRestart, c.silent, c.policy);
        SCOPED_TRACE(std::string(1, c.policy) + (c.needRestart ? " restart" : "") +
                     (c.silent ? " silent" : ""));
        EXPECT_EQ(end.writeRunOnce, c.runOnce);
        EXPECT_EQ(end.askRestart, c.ask);
        EXPECT_EQ(end.restartAtEnd, c.restart);
        EXPECT_EQ(end.showRemoved, c.removed);
        EXPECT_EQ(end.removeSelfNow, c.removeSelf);
        EXPECT_EQ(end.logRestartLine, c.logLine);
        EXPECT_EQ(end.exitCode, c.exitCode);
    }
}

}  // namespace
}  // namespace vx
