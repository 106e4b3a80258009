// The real VX.exe removing a prepared installation: the files, the log, the keys and the shortcuts
// that the installer writes, then "/UnInstall" as the removal entry starts it.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/text.h"
#include "core/utf.h"
#include "e2e_fixture.h"
#include "install/restart_operations.h"
#include "install/restart_operations_win.h"
#include "install/uninstaller.h"
#include "monitor_driver.h"
#include "pending_renames_win.h"
#include "platform/win/files_win.h"
#include "platform/win/handles_win.h"
#include "platform/win/paths_win.h"
#include "test_folders_win.h"

namespace vx::e2e {
namespace {

constexpr const char* kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brelling Vantorix";

// Any readable attributes count as existing, so this check works for folders (Tutorial, the
// program group, the program folder) as well as for files.
bool Exists(const std::string& path) {
    return GetFileAttributesW(Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// True only for an entry whose destination is empty, which means a deletion at restart rather than
// a move. The source is compared without regard to case, after PlainPendingPath has turned it into
// a plain path.
bool PendingDeletionOf(const std::string& path) {
    for (const auto& pair : PairPendingRenames(tests::PendingRenameStrings())) {
        if (EqualsIgnoreCase(PlainPendingPath(pair.source), path) && pair.destination.empty()) return true;
    }
    return false;
}

class UninstallTest : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        // GetTempPathW returns a path that ends in a backslash, so the folder name is appended
        // directly. Any tree left by an earlier run is removed first, so stale files cannot decide
        // the checks.
        root_ = Narrow(temp) + "vx-uninstall-e2e";
        tests::RemoveTree(Widen(root_));
        folder_ = root_ + "\\Vantorix";
        group_ = root_ + "\\Programs\\Brelling Vantorix";
        desktop_ = root_ + "\\Desktop";
        program_ = folder_ + "\\VX.exe";
        // Parents come before their children because CreateDirectoryW makes one level at a time.
        // Failures are ignored, and a folder that already exists is fine.
        for (const auto& folder :
             {root_, folder_, folder_ + "\\Tutorial", root_ + "\\Programs", group_, desktop_})
            CreateDirectoryW(Widen(folder).c_str(), nullptr);
        // The built program runs from inside the folder it is about to remove, as an installed
        // copy would. FALSE lets it overwrite an existing copy.
        ASSERT_TRUE(CopyFileW((ExeDirectoryWithSlash() + L"VX.exe").c_str(), Widen(program_).c_str(), FALSE));

        // What the installer wrote, in the order of its log.
        installed_ = {
            folder_ + "\\WebSite.url",  folder_ + "\\Support.url", folder_ + "\\Vantorix.chm",
            folder_ + "\\vxc.dll",      folder_ + "\\vxmsg.dll",   folder_ + "\\vx_en.int",
            folder_ + "\\Licence.rtf",  group_ + "\\Vantorix.lnk", group_ + "\\Uninstall Vantorix.lnk",
            desktop_ + "\\Vantorix.lnk"};
        for (const auto& file : installed_) ASSERT_TRUE(WriteWholeFile(Widen(file), "installed"));
        // The log lists folders with a trailing backslash, the program file, the uninstall key
        // behind a "Reg:HKLM\" prefix, and the log file itself last. program_ is in the log but
        // not in installed_, because the tests check it on its own: it goes later than the rest,
        // or not at all.
        const std::vector<std::string> log = {folder_ + "\\",
                                              folder_ + "\\WebSite.url",
                                              folder_ + "\\Support.url",
                                              folder_ + "\\Vantorix.chm",
                                              folder_ + "\\vxc.dll",
                                              folder_ + "\\vxmsg.dll",
                                              folder_ + "\\vx_en.int",
                                              folder_ + "\\Licence.rtf",
                                              program_,
                                              std::string("Reg:HKLM\\") + kUninstallKey,
                                              group_ + "\\Vantorix.lnk",
                                              group_ + "\\",
                                              group_ + "\\Uninstall Vantorix.lnk",
                                              desktop_ + "\\Vantorix.lnk",
                                              folder_ + "\\Install.alg"};
        ASSERT_TRUE(WriteWholeFile(Widen(folder_ + "\\Install.alg"), JoinLinesTerminated(log)));
        installed_.push_back(folder_ + "\\Install.alg");

        // What the program made while it ran.
        made_ = {folder_ + "\\Search.txt", folder_ + "\\Duplicates.txt", folder_ + "\\C.dat",
                 folder_ + "\\Tutorial\\Welcome.htm"};
        for (const auto& file : made_) ASSERT_TRUE(WriteWholeFile(Widen(file), "made"));

        // UninstallString holds the quoted program path with "/UnInstall", the command line the
        // tests themselves start.
        machine_.WriteString(kUninstallKey, "DisplayName", "Brelling Vantorix");
        machine_.WriteString(kUninstallKey, "UninstallString", "\"" + program_ + "\" /UnInstall");
        settings.WriteString(kSettingsKey, "CurrentLanguage", "vx_en.int");
    }
    // TearDown cancels the restart deletions scheduled for installed files and deletes the
    // uninstall key and the RunOnce value. It waits for any uninstaller still running before
    // removing the tree, so that process does not keep files in use. When no process was started,
    // the wait ends at once.
    void TearDown() override {
        std::vector<std::string> paths;
        for (const auto& file : installed_) paths.push_back(file);
        CancelScheduled(paths);
        machine_.DeleteKeyTree(kUninstallKey);
        UniqueHKey runOnce;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, Widen(kRunOnceKey).c_str(), 0, KEY_SET_VALUE, runOnce.put()) ==
            ERROR_SUCCESS) {
            RegDeleteValueW(runOnce.get(), Widen(kRunOnceRemovalValue).c_str());
        }
        WaitUntil([&] { return !uninstaller_.Started() || !uninstaller_.Running(); }, 5000);
        tests::RemoveTree(Widen(root_));
        MonitorTest::TearDown();
    }

    // The working directory is root_, outside the program folder, so the child's current directory
    // does not keep that folder in use. The command line is a mutable buffer because
    // CreateProcessW may write into it. A failed start returns an empty Process, and the tests
    // check it with Started().
    Process Uninstall(const std::wstring& arguments) {
        std::wstring commandLine = L"\"" + Widen(program_) + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        if (!CreateProcessW(Widen(program_).c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            Widen(root_).c_str(), &startup, &info)) {
            return Process();
        }
        return Process(info);
    }

    // This is the RunOnce value the uninstaller leaves when removal must finish at the next logon.
    // The silent test expects an empty string when none was set.
    std::string RunOnceValue() {
        WinRegistry machine(Hive::LocalMachine);
        return ReadString(machine, kRunOnceKey, kRunOnceRemovalValue);
    }

    std::string root_, folder_, group_, desktop_, program_;
    std::vector<std::string> installed_, made_;
    WinRegistry machine_{Hive::LocalMachine};
    Process uninstaller_;
};

// A file the user put in the program folder must survive, even though the folder around it is
// emptied.
TEST_F(UninstallTest, SilentRemovalTakesEverythingTheLogNamesAndKeepsTheUsersFile) {
    const std::string own = folder_ + "\\my notes.txt";
    ASSERT_TRUE(WriteWholeFile(Widen(own), "mine"));

    uninstaller_ = Uninstall(L"/UnInstall /S");
    ASSERT_TRUE(uninstaller_.Started());
    ASSERT_TRUE(uninstaller_.WaitForExit(30000));
    EXPECT_EQ(uninstaller_.ExitCode(), 0u);

    for (const auto& file : installed_) EXPECT_FALSE(Exists(file)) << file;
    for (const auto& file : made_) EXPECT_FALSE(Exists(file)) << file;
    EXPECT_FALSE(Exists(folder_ + "\\Tutorial"));
    EXPECT_FALSE(Exists(group_));
    EXPECT_FALSE(machine_.KeyExists(kUninstallKey));
    EXPECT_FALSE(settings.KeyExists(kSettingsKey));
    EXPECT_EQ(RunOnceValue(), "");
    // The batch file deletes the program file once its process has ended; the folder holding the
    // user's file stays, and so does the file.
    EXPECT_TRUE(WaitUntil([&] { return !Exists(program_); }, 30000));
    // Waits one second after the program file has gone, so that a batch file still deleting would
    // have reached the user's file by now.
    Sleep(1000);
    EXPECT_TRUE(Exists(own));
    EXPECT_EQ(ReadWholeFile(Widen(own)), "mine");
}

// Without a user file, the folder is empty once the program file goes, and the batch file also
// removes the folder.
TEST_F(UninstallTest, AnEmptiedProgramFolderIsRemovedByTheBatchFile) {
    uninstaller_ = Uninstall(L"/UnInstall /S");
    ASSERT_TRUE(uninstaller_.WaitForExit(30000));
    EXPECT_EQ(uninstaller_.ExitCode(), 0u);
    EXPECT_TRUE(WaitUntil([&] { return !Exists(folder_); }, 30000));
}

TEST_F(UninstallTest, AFileHeldOpenIsScheduledAndRunOnceFinishesTheRemoval) {
    const std::string held = folder_ + "\\Vantorix.chm";
    // With only FILE_SHARE_READ, the uninstaller cannot delete this file while the handle is open,
    // so the file has to be scheduled for deletion at restart.
    UniqueFile open(
        CreateFileW(Widen(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(open);

    uninstaller_ = Uninstall(L"/UnInstall /S /reboot=n");
    ASSERT_TRUE(uninstaller_.WaitForExit(30000));
    // With /reboot=n and /S, a needed restart gives exit code 2. vxc.dll is gone, which shows the
    // removal went on past the held file.
    EXPECT_EQ(uninstaller_.ExitCode(), 2u);  // a needed restart not made

    EXPECT_TRUE(Exists(held));
    EXPECT_TRUE(PendingDeletionOf(held));
    EXPECT_FALSE(Exists(folder_ + "\\vxc.dll"));
    EXPECT_EQ(RunOnceValue(), "\"" + program_ + "\" /removeapp");
    // The program file waits for the next logon's "/removeapp".
    Sleep(2000);
    EXPECT_TRUE(Exists(program_));

    // That run removes the program file and the emptied folder.
    open.reset();
    // The pending deletion would act only at a restart, which never comes under test. So the test
    // deletes the file itself before "/removeapp" clears the rest.
    ASSERT_TRUE(DeleteFileW(Widen(held).c_str()));
    uninstaller_ = Uninstall(L"/removeapp");
    ASSERT_TRUE(uninstaller_.WaitForExit(30000));
    EXPECT_TRUE(WaitUntil([&] { return !Exists(folder_); }, 30000));
}

// Answering No to the question must leave files, keys and settings untouched, and the exit code is
// 0.
TEST_F(UninstallTest, AnsweringNoChangesNothing) {
    uninstaller_ = Uninstall(L"/UnInstall");
    HWND box = WaitForMessageBox(uninstaller_.Id());
    ASSERT_TRUE(box);
    EXPECT_EQ(WindowText(box), L"Uninstall Vantorix");
    EXPECT_EQ(MessageBoxText(box), L"Do you really want to completely remove Vantorix?");
    ClickDialogButton(box, IDNO);
    ASSERT_TRUE(uninstaller_.WaitForExit(15000));
    EXPECT_EQ(uninstaller_.ExitCode(), 0u);
    for (const auto& file : installed_) EXPECT_TRUE(Exists(file)) << file;
    for (const auto& file : made_) EXPECT_TRUE(Exists(file)) << file;
    EXPECT_TRUE(Exists(program_));
    EXPECT_TRUE(machine_.KeyExists(kUninstallKey));
    EXPECT_TRUE(settings.KeyExists(kSettingsKey));
}

// In an interactive run, a file in use leads to a restart question instead of exit code 2.
// Answering No still gives exit code 0, with the deletion scheduled and the RunOnce value set.
TEST_F(UninstallTest, ConfirmedRemovalWithAFileInUseAsksForTheRestart) {
    const std::string held = folder_ + "\\vxc.dll";
    UniqueFile open(
        CreateFileW(Widen(held).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(open);
    uninstaller_ = Uninstall(L"/UnInstall");
    HWND question = WaitForMessageBox(uninstaller_.Id());
    ASSERT_TRUE(question);
    ClickDialogButton(question, IDYES);

    HWND restart = nullptr;
    // The search goes by text because the process may show other message boxes. The last match
    // wins, and the default timeout of WaitUntil applies.
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND box : VisibleMessageBoxes(uninstaller_.Id())) {
            if (MessageBoxText(box).find(L"restart your computer") != std::wstring::npos) restart = box;
        }
        return restart != nullptr;
    }));
    EXPECT_EQ(WindowText(restart), L"Uninstall Vantorix");
    ClickDialogButton(restart, IDNO);  // no restart under test
    ASSERT_TRUE(uninstaller_.WaitForExit(15000));
    EXPECT_EQ(uninstaller_.ExitCode(), 0u);
    EXPECT_TRUE(PendingDeletionOf(held));
    EXPECT_EQ(RunOnceValue(), "\"" + program_ + "\" /removeapp");
    EXPECT_FALSE(Exists(folder_ + "\\Vantorix.chm"));
}

// Wine runs every process elevated; the program's test switch makes the first process take itself
// for a medium-integrity one (and only that process: it drops the switch from its environment).
TEST_F(UninstallTest, WithoutElevationAnElevatedCopyAsksOrASilentRunEndsWithNoRights) {
    {
        // UnelevatedStart only covers the start of the process. A silent run cannot ask for
        // elevation, so it ends with code 3 and removes nothing.
        UnelevatedStart unelevated;
        uninstaller_ = Uninstall(L"/UnInstall /S");
    }
    ASSERT_TRUE(uninstaller_.WaitForExit(30000));
    EXPECT_EQ(uninstaller_.ExitCode(), 3u) << "silent: no elevated copy, and no removal";
    EXPECT_TRUE(Exists(program_));
    EXPECT_TRUE(machine_.KeyExists(kUninstallKey));

    {
        UnelevatedStart unelevated;
        uninstaller_ = Uninstall(L"/UnInstall");
    }
    ASSERT_TRUE(uninstaller_.Started());
    // The first process's id tells its windows apart from those of the elevated copy, which shows
    // the question.
    const DWORD first = uninstaller_.Id();
    // The question comes from the elevated copy, started with the whole command line.
    HWND box = e2e::WaitForTopWindow(
        L"#32770",
        [&](HWND window) {
            return WindowProcessId(window) != first && IsWindowVisible(window) &&
                   WindowText(window) == L"Uninstall Vantorix";
        },
        30000);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(MessageBoxText(box), L"Do you really want to completely remove Vantorix?");
    EXPECT_TRUE(uninstaller_.WaitForExit(15000)) << "the first process does not wait for the copy";
    EXPECT_EQ(uninstaller_.ExitCode(), 0u);
    // The copy is opened by its window's process id before the click, so the test can wait for it
    // to exit. SYNCHRONIZE is all WaitForSingleObject needs.
    UniqueHandle copy(OpenProcess(SYNCHRONIZE, FALSE, WindowProcessId(box)));
    ASSERT_TRUE(copy);
    ClickDialogButton(box, IDNO);
    EXPECT_EQ(WaitForSingleObject(copy.get(), 15000), WAIT_OBJECT_0);
    for (const auto& file : installed_) EXPECT_TRUE(Exists(file)) << file;
    EXPECT_TRUE(Exists(program_));
}

}  // namespace
}  // namespace vx::e2e
