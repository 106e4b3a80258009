// The distribution file installing itself: silently, over an earlier installation, from a damaged
// archive, and as the wizard a user steps through.
#include <windows.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <algorithm>

#include "control_ids.h"
#include "core/text.h"
#include "core/utf.h"
#include "e2e_fixture.h"
#include "install/archive_format.h"
#include "install/install_plan.h"
#include "install/lzhuf.h"
#include "platform/win/handles_win.h"
#include "platform/win/paths_win.h"
#include "test_folders_win.h"
#include "user_input.h"

namespace vx::e2e {
namespace {

// Installation folder passed as /instdir in every run. Clean removes it before and after each
// test.
const std::wstring kFolder = L"C:\\Tools\\VX";

// The distribution lies in a dist folder one level above the test program's folder.
std::wstring DistFolder() {
    return ExeDirectoryWithSlash() + L"..\\dist\\";
}

// True only for an existing file. A directory or a missing path gives false.
bool FileExists(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Gives an empty string when the file cannot be opened. Write sharing lets it read a file that
// another process still holds open for writing. It reads 64 KiB chunks until ReadFile fails or
// reads nothing.
std::string ReadAll(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::string bytes;
    char buffer[65536];
    DWORD got = 0;
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) bytes.append(buffer, got);
    CloseHandle(file);
    return bytes;
}

// Creates or truncates the file. Returns true only when WriteFile succeeded and every byte was
// written.
bool WriteAll(const std::wstring& path, const std::vector<uint8_t>& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

// Empty when the shell cannot resolve the folder.
std::wstring ShellFolder(int csidl) {
    wchar_t path[MAX_PATH];
    if (SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
    return path;
}

std::wstring ProgramGroup() {
    return ShellFolder(CSIDL_PROGRAMS) + L"\\Brelling Vantorix";
}

// Runs a program file with arguments and waits for its end; the exit code, or -1.
long RunAndWait(const std::wstring& program, const std::wstring& arguments, DWORD milliseconds = 120000) {
    // The program path is quoted at the head of the command line, so a path with spaces stays one
    // argument. CreateProcessW may modify the command line, hence the writable buffer.
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return -1;
    // Process takes over the handles of the started process.
    Process process(info);
    if (!process.WaitForExit(milliseconds)) {
        // A process still running after the wait is killed with code 99 and reported as -1. A hung
        // installer therefore never passes as exit code 0.
        TerminateProcess(process.Handle(), 99);
        return -1;
    }
    // The exit code of the ended process.
    return static_cast<long>(process.ExitCode());
}

// The names the distribution's archive holds, as the build listed them.
std::vector<std::string> ArchiveNames() {
    std::vector<std::string> names;
    // Empty lines, such as one after a final line break, are dropped.
    for (const std::string& line : SplitLines(ReadAll(DistFolder() + L"files.list")))
        if (!line.empty()) names.push_back(line);
    return names;
}

// The error logs of the installer in the temporary folder (the system's temporary names take the
// first three characters of the prefix "vxlog").
std::vector<std::wstring> ErrorLogs() {
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    std::vector<std::wstring> logs;
    WIN32_FIND_DATAW found;
    // Matches every file in the temporary folder whose name starts with "vxl" and ends in ".log".
    HANDLE search = FindFirstFileW((std::wstring(temp) + L"vxl*.log").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return logs;
    do {
        logs.push_back(std::wstring(temp) + found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return logs;
}

// Fixture for installer tests. Besides the settings key it also clears the installation folder,
// the helper folders, the program group, the desktop link and the uninstall entry in the machine
// hive.
class InstallTest : public MonitorTest {
protected:
    void SetUp() override {
        MonitorTest::SetUp();
        // Cleaning before each test means leftovers of an earlier failed run cannot satisfy this
        // test's checks.
        Clean();
        // Old error logs are deleted, so tests that count ErrorLogs see only the logs of their own
        // run.
        for (const std::wstring& log : ErrorLogs()) DeleteFileW(log.c_str());
    }
    void TearDown() override {
        // Monitors are closed before Clean, so no program started from the installed folder is
        // still running when the folder is removed.
        CloseAllMonitors();
        Clean();
        MonitorTest::TearDown();
    }
    void Clean() {
        tests::RemoveTree(kFolder);
        tests::RemoveTree(L"C:\\EvilTest");
        tests::RemoveTree(L"C:\\SlowSetup");
        tests::RemoveTree(ProgramGroup());
        DeleteFileW((ShellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Vantorix.lnk").c_str());
        machine.DeleteKeyTree(kUninstallKey);
    }
    // The installation log, one path or entry per line.
    std::vector<std::string> InstallLog() { return SplitLines(ReadAll(kFolder + L"\\Install.alg")); }
    WinRegistry machine{Hive::LocalMachine};
};

TEST_F(InstallTest, SilentInstallWritesEveryFileTheRemovalEntryTheGroupAndTheLog) {
    const std::wstring setup = DistFolder() + L"VX-setup.exe";
    ASSERT_TRUE(FileExists(setup)) << "make build makes the distribution";
    // /S runs without the wizard. Exit code 0 means a complete installation.
    ASSERT_EQ(RunAndWait(setup, L"/S /instdir=C:\\Tools\\VX"), 0);

    const std::vector<std::string> names = ArchiveNames();
    ASSERT_GE(names.size(), 5u);
    for (const std::string& name : names) {
        // offsets%.dat is named in the archive list but is never installed, as the check below
        // confirms.
        if (name == "offsets%.dat") continue;
        EXPECT_TRUE(FileExists(kFolder + L"\\" + Widen(name))) << name;
    }
    for (const wchar_t* name : {L"VX.exe", L"WebSite.url", L"Support.url", L"Install.alg"})
        EXPECT_TRUE(FileExists(kFolder + L"\\" + name)) << Narrow(name);
    EXPECT_FALSE(FileExists(kFolder + L"\\offsets%.dat"));

    // The installed program is the image alone: no archive, so it runs as the monitor.
    const std::string installed = ReadAll(kFolder + L"\\VX.exe");
    const std::string distribution = ReadAll(setup);
    ASSERT_GT(distribution.size(), installed.size());
    ASSERT_GE(installed.size(), 4u);
    // The distribution is the program image followed by the archive, so it must be larger. The
    // installed copy ends with the image's own 32-bit trailer marker, read little-endian from its
    // last 4 bytes.
    EXPECT_EQ(ReadLittleEndian32(reinterpret_cast<const uint8_t*>(installed.data() + installed.size() - 4)),
              0xABBA1973u);

    EXPECT_EQ(ReadString(machine, kUninstallKey, "DisplayName"), "Brelling Vantorix");
    EXPECT_EQ(ReadString(machine, kUninstallKey, "Publisher"), "Brelling");
    EXPECT_EQ(ReadString(machine, kUninstallKey, "UninstallString"), "\"C:\\Tools\\VX\\VX.exe\" /UnInstall");
    EXPECT_EQ(ReadString(machine, kUninstallKey, "InstallLocation"), "C:\\Tools\\VX");
    EXPECT_EQ(ReadString(machine, kUninstallKey, "DisplayIcon"), "C:\\Tools\\VX\\VX.exe,0");
    EXPECT_FALSE(ReadString(machine, kUninstallKey, "DisplayVersion").empty());
    // The estimated size only has to be positive; its value depends on the build.
    EXPECT_GT(ReadInteger(machine, kUninstallKey, "EstimatedSize"), 0);
    EXPECT_EQ(ReadInteger(machine, kUninstallKey, "NoModify"), 1);
    EXPECT_EQ(ReadInteger(machine, kUninstallKey, "NoRepair"), 1);

    const std::string group = Narrow(ProgramGroup());
    const std::vector<std::string> links = {group + "\\Vantorix.lnk", group + "\\Brelling Web site.lnk",
                                            group + "\\Technical Support.lnk",
                                            group + "\\Uninstall Vantorix.lnk"};
    for (const std::string& link : links) EXPECT_TRUE(FileExists(Widen(link))) << link;
    EXPECT_TRUE(FileExists(ShellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Vantorix.lnk"));

    const std::vector<std::string> log = InstallLog();
    // At least the folder, the two URL files, the program, the uninstall entry, the group and the
    // log itself.
    ASSERT_GE(log.size(), 8u);
    // The log starts with the folder, marked by a trailing backslash, then the two URL files. It
    // ends with the log's own name.
    EXPECT_EQ(log.front(), "C:\\Tools\\VX\\");
    EXPECT_EQ(log[1], "C:\\Tools\\VX\\WebSite.url");
    EXPECT_EQ(log[2], "C:\\Tools\\VX\\Support.url");
    EXPECT_EQ(log.back(), "C:\\Tools\\VX\\Install.alg");
    // Lines are compared with SamePath rather than as exact strings.
    const auto listed = [&log](const std::string& line) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return SamePath(l, line); });
    };
    EXPECT_TRUE(listed("C:\\Tools\\VX\\VX.exe"));
    EXPECT_TRUE(listed(UninstallEntryLogLine()));
    EXPECT_TRUE(listed(group + "\\"));
    for (const std::string& link : links) EXPECT_TRUE(listed(link)) << link;
    for (const std::string& name : names) {
        if (name == "offsets%.dat") continue;
        EXPECT_TRUE(listed("C:\\Tools\\VX\\" + name)) << name;
    }
    // A successful installation leaves no error log.
    EXPECT_TRUE(ErrorLogs().empty());

    // The installed program starts as the monitor.
    PresetQuietStart();
    const std::wstring program = kFolder + L"\\VX.exe";
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // The installed folder is the working directory, so the program starts as it would from its
    // own folder.
    ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               kFolder.c_str(), &startup, &info));
    Process monitor(info);
    // Waits for the main window without requiring it to be visible.
    HWND window = WaitForMonitorWindow(monitor.Id());
    ASSERT_NE(window, nullptr) << "the installed program shows its main window";
    EXPECT_TRUE(Close(window, monitor));
}

// The archive carries the help, the libraries and the language files, then the tutorial in its
// usual order, then the licence; an installation builds the pages the Help menu and the wizard open.
TEST_F(InstallTest, TheTutorialIsPackedInOrderAndInstalledAsCompletePages) {
    const std::vector<std::string> names = ArchiveNames();
    std::vector<std::string> tutorial = {"tutorial\\images\\vx.css"};
    // Images 1 to 24 are PNG files except 7, 12, 16 and 19, which are GIFs.
    for (int n = 1; n <= 24; ++n)
        tutorial.push_back("tutorial\\images\\" + std::to_string(n) +
                           (n == 7 || n == 12 || n == 16 || n == 19 ? ".gif" : ".png"));
    tutorial.push_back("tutorial\\images\\vx-about.png");
    // The pages must appear in exactly this listed order.
    for (const char* page : {"fifth", "first", "fourth", "second", "sixth", "third", "seventh", "welcome"})
        tutorial.push_back(std::string("tutorial\\template\\") + page + ".htm");
    // Finds the first tutorial entry. From there, the whole tutorial list must follow as one
    // unbroken run.
    const auto first = std::find(names.begin(), names.end(), tutorial.front());
    ASSERT_NE(first, names.end()) << "the archive carries no tutorial";
    // Enough names must remain after the first tutorial entry to hold the whole list, or the slice
    // below would run past the end.
    ASSERT_GE(static_cast<size_t>(names.end() - first), tutorial.size());
    EXPECT_EQ(std::vector<std::string>(first, first + static_cast<long>(tutorial.size())), tutorial);
    // Before the tutorial: the help file, the two libraries and the language files, English first.
    ASSERT_GE(first - names.begin(), 4);
    // The first four entries are fixed: help file, two libraries, then the English language file.
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 4),
              (std::vector<std::string>{"Vantorix.chm", "vxmsg.dll", "vxc.dll", "vx_en.int"}));
    // Starting at the English language file (index 3), every entry up to the tutorial must end in
    // ".int", compared without regard to case.
    for (auto it = names.begin() + 3; it != first; ++it)
        EXPECT_TRUE(it->size() > 4 && EqualsIgnoreCase(it->substr(it->size() - 4), ".int")) << *it;
    // After it, the licence.
    const auto after = first + static_cast<long>(tutorial.size());
    ASSERT_NE(after, names.end());
    // The entry right after the tutorial must start with "Licen", whatever its spelling goes on
    // with.
    EXPECT_TRUE(StartsWithIgnoreCase(*after, "Licen")) << *after;

    const std::wstring setup = DistFolder() + L"VX-setup.exe";
    ASSERT_TRUE(FileExists(setup)) << "make build makes the distribution";
    ASSERT_EQ(RunAndWait(setup, L"/S /instdir=C:\\Tools\\VX"), 0);
    // The page the wizard's last page and the Help menu open, named as they name it.
    ASSERT_TRUE(FileExists(kFolder + L"\\Tutorial\\Welcome.htm"));
    // Lowercase names find the pages because file names on this file system ignore case. Each page
    // must be a complete HTML document, with no missing-string marker and no unfilled %s.
    for (const char* page : {"welcome", "first", "second", "third", "fourth", "fifth", "sixth", "seventh"}) {
        const std::string text = ReadAll(kFolder + L"\\Tutorial\\" + Widen(page) + L".htm");
        EXPECT_NE(text.find("</html>"), std::string::npos) << page;
        EXPECT_EQ(text.find("No string. Please check localization file"), std::string::npos) << page;
        EXPECT_EQ(text.find("%s"), std::string::npos) << page;
    }
    EXPECT_NE(ReadAll(kFolder + L"\\Tutorial\\Welcome.htm").find("Welcome to Vantorix"), std::string::npos);
}

TEST_F(InstallTest, ASecondInstallationReplacesTheProgramGroup) {
    const std::wstring setup = DistFolder() + L"VX-setup.exe";
    ASSERT_EQ(RunAndWait(setup, L"/S /instdir=C:\\Tools\\VX"), 0);
    // A link the first installation's group holds that the new one does not make.
    const std::wstring stale = ProgramGroup() + L"\\Vantorix Web site.lnk";
    // A copy of a real link under a name the new installation does not make. It survives only if
    // the group is not emptied first.
    ASSERT_TRUE(CopyFileW((ProgramGroup() + L"\\Vantorix.lnk").c_str(), stale.c_str(), FALSE));

    ASSERT_EQ(RunAndWait(setup, L"/S /instdir=C:\\Tools\\VX"), 0);
    EXPECT_FALSE(FileExists(stale)) << "the old group is emptied first";
    EXPECT_TRUE(FileExists(ProgramGroup() + L"\\Vantorix.lnk"));
    const std::vector<std::string> log = InstallLog();
    // The log must name exactly the four group links once each, and the log file itself once. A
    // log that was appended to rather than rewritten would show them twice.
    const auto groupLinks = std::count_if(log.begin(), log.end(), [](const std::string& line) {
        return line.find("\\Brelling Vantorix\\") != std::string::npos && line.ends_with(".lnk");
    });
    EXPECT_EQ(groupLinks, 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "C:\\Tools\\VX\\Install.alg"), 1);
}

TEST_F(InstallTest, TheInstalledProgramRemovesWhatItsInstallationLogNames) {
    const std::wstring setup = DistFolder() + L"VX-setup.exe";
    ASSERT_EQ(RunAndWait(setup, L"/S /instdir=C:\\Tools\\VX"), 0);
    const std::vector<std::string> log = InstallLog();
    ASSERT_FALSE(log.empty());
    const std::wstring own = kFolder + L"\\My notes.txt";
    // A file the installation never logged, used to check that removal deletes only logged files.
    ASSERT_TRUE(WriteAll(own, {'h', 'i'}));

    {
        const std::wstring program = kFolder + L"\\VX.exe";
        // The installed program itself removes the installation, silently.
        std::wstring commandLine = L"\"" + program + L"\" /UnInstall /S";
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                   L"C:\\", &startup, &info));
        Process remover(info);
        const bool ended = remover.WaitForExit(30000);
        // On a hang, the test keeps a screenshot and the text of each open message box as
        // failures, then kills the process so the test can go on.
        if (!ended) {
            SaveScreenshot(L"uninstall-hang");
            for (HWND box : VisibleMessageBoxes(remover.Id())) ADD_FAILURE() << Narrow(MessageBoxText(box));
            TerminateProcess(remover.Handle(), 9);
        }
        ASSERT_TRUE(ended);
        EXPECT_EQ(remover.ExitCode(), 0u);
    }
    for (const std::string& line : log) {
        // Folder lines (trailing backslash), registry lines and empty lines name no file to check.
        if (line.empty() || line.back() == '\\' || line.starts_with("Reg:")) continue;
        // The program file itself goes by the batch file once the process has ended.
        if (SamePath(line, "C:\\Tools\\VX\\VX.exe")) continue;
        EXPECT_FALSE(FileExists(Widen(line))) << line;
    }
    EXPECT_FALSE(machine.KeyExists(kUninstallKey));
    // The user's own file in the installed folder must survive the removal.
    EXPECT_TRUE(FileExists(own)) << "a file the user added stays";
}

TEST_F(InstallTest, AFileInUseWithTheNeverRestartPolicyEndsWithExitCodeTwo) {
    const std::wstring setup = DistFolder() + L"VX-setup.exe";
    ASSERT_EQ(RunAndWait(setup, L"/S /instdir=C:\\Tools\\VX"), 0);
    // The help file open in a viewer that lets nobody write it.
    HANDLE held = CreateFileW((kFolder + L"\\Vantorix.chm").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // /reboot=n forbids a restart. A file that cannot be replaced then ends the run with code 2,
    // not a restart.
    const long exitCode = RunAndWait(setup, L"/S /instdir=C:\\Tools\\VX /reboot=n");
    // The handle is held only for the length of the second run.
    CloseHandle(held);
    EXPECT_EQ(exitCode, 2);
    const auto logs = ErrorLogs();
    ASSERT_EQ(logs.size(), 1u);
    // The exact text of the single error log, including its trailing space and CRLF.
    EXPECT_EQ(ReadAll(logs.front()), "2. Need to restart computer in order to finish the process. \r\n");
    EXPECT_TRUE(FileExists(kFolder + L"\\Install.alg")) << "the rest of the installation is done";
}

// Declared here because this test uses it before its definition below.
Process LaunchSetup(const std::wstring& arguments);

TEST_F(InstallTest, ARunningMonitorIsClosedAfterItsQuestionOrKeptWithNoInstallation) {
    Process monitor;
    HWND window = Start(monitor);
    ASSERT_NE(window, nullptr);

    // Answering No leaves the monitor running and installs nothing.
    Process asking = LaunchSetup(L"/instdir=C:\\Tools\\VX");
    ASSERT_TRUE(asking.Started());
    // The question may take a while to show, hence the 60-second wait.
    HWND box = WaitForMessageBox(asking.Id(), 60000);
    ASSERT_NE(box, nullptr);
    EXPECT_NE(MessageBoxText(box).find(L"Vantorix is running on your system."), std::wstring::npos);
    SaveScreenshot(L"install-monitor-question");
    ClickDialogButton(box, IDNO);
    ASSERT_TRUE(asking.WaitForExit(20000));
    EXPECT_TRUE(monitor.Running());
    EXPECT_FALSE(FileExists(kFolder + L"\\VX.exe"));

    // A silent installation closes it without asking.
    ASSERT_EQ(RunAndWait(DistFolder() + L"VX-setup.exe", L"/S /instdir=C:\\Tools\\VX"), 0);
    // The silent run ends the running monitor as part of installing.
    EXPECT_TRUE(monitor.WaitForExit(20000));
    EXPECT_TRUE(FileExists(kFolder + L"\\Install.alg"));
}

// A distribution whose archive holds an entry that climbs out of the installation folder.
std::wstring MakeEvilDistribution() {
    // The test program's own build of the image is the base; the archive is appended after it.
    std::string bytes = ReadAll(ExeDirectoryWithSlash() + L"VX.exe");
    std::vector<uint8_t> file(bytes.begin(), bytes.end());
    // The archive starts where the image ends. This offset goes into the trailer.
    const uint32_t start = static_cast<uint32_t>(file.size());
    // Each entry is a header with the name and the packed and unpacked sizes, followed by the
    // packed bytes.
    const auto entry = [&file](const std::string& name, const std::string& data) {
        const auto packed =
            LzhufEncode(std::span(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
        const auto header =
            FormatEntryHeader({name, static_cast<int32_t>(packed.size()), static_cast<int32_t>(data.size())});
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), packed.begin(), packed.end());
    };
    entry("vx_en.int", ReadAll(ExeDirectoryWithSlash() + L"vx_en.int"));
    // A name with two parent steps, placed between two ordinary entries.
    entry("..\\..\\evil.dll", "not a library");
    entry("good.txt", "a plain file");
    // Trailer: the archive's start offset, then the archive marker, each 4 bytes little-endian.
    // MakeSlowDistribution reads them back from the last 8 bytes.
    AppendLittleEndian32(file, start);
    AppendLittleEndian32(file, 0xABC01973u);
    // Creating an existing folder fails harmlessly; the write below decides the result.
    CreateDirectoryW(L"C:\\EvilTest", nullptr);
    const std::wstring path = L"C:\\EvilTest\\evil-setup.exe";
    return WriteAll(path, file) ? path : std::wstring();
}

TEST_F(InstallTest, AnArchiveThatClimbsOutOfTheFolderInstallsNothingAndFails) {
    const std::wstring setup = MakeEvilDistribution();
    ASSERT_FALSE(setup.empty());
    // With /instdir two levels deep, the climbing entry would land in C:\EvilTest. Exit code 1 is
    // expected.
    EXPECT_EQ(RunAndWait(setup, L"/S /instdir=C:\\EvilTest\\A\\B"), 1);
    EXPECT_FALSE(FileExists(L"C:\\EvilTest\\evil.dll"));
    EXPECT_FALSE(FileExists(L"C:\\EvilTest\\A\\evil.dll"));
    EXPECT_FALSE(FileExists(L"C:\\evil.dll"));
    // Neither the entries after the climbing one nor the installation's own files may remain: the
    // run leaves nothing behind.
    EXPECT_FALSE(FileExists(L"C:\\EvilTest\\A\\B\\good.txt"));
    EXPECT_FALSE(FileExists(L"C:\\EvilTest\\A\\B\\VX.exe"));
    EXPECT_FALSE(FileExists(L"C:\\EvilTest\\A\\B\\Install.alg"));
    EXPECT_FALSE(machine.KeyExists(kUninstallKey));
    const auto logs = ErrorLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(ReadAll(logs.front()).find("Error 1. The installation cannot continue. Unpack problem."),
              std::string::npos);
}

// The wizard window of a process that `acceptProcess` takes, once it shows.
template <typename Accept>
HWND WaitForWizardOf(Accept acceptProcess) {
    // Both the process check and visibility must hold; the wait gives up after 60 s.
    return e2e::WaitForTopWindow(
        L"TdlgInstall",
        [&](HWND window) { return acceptProcess(WindowProcessId(window)) && IsWindowVisible(window); },
        60000);
}

HWND WaitForWizard(DWORD processId) {
    return WaitForWizardOf([processId](DWORD id) { return id == processId; });
}

// Returns a default Process, whose Started is false, when CreateProcessW fails.
Process LaunchProgram(const std::wstring& program, const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return Process();
    return Process(info);
}

Process LaunchSetup(const std::wstring& arguments) {
    return LaunchProgram(DistFolder() + L"VX-setup.exe", arguments);
}

// Drives one wizard window through real mouse clicks, finding its controls by name.
class WizardDriver {
public:
    explicit WizardDriver(HWND wizard) : wizard_(wizard) {}
    // Looks up a control by its name in the install dialog's id table.
    HWND Item(const std::string& name) const { return ControlIn(wizard_, Dialog::Install, name); }
    // Clicks the middle of the control's client area with the real mouse, after bringing the
    // wizard to the front so the click lands on it.
    void ClickItem(const std::string& name) {
        HWND item = Item(name);
        RECT rect{};
        GetClientRect(item, &rect);
        BringToFront(wizard_);
        Click(OnScreen(item, {rect.right / 2, rect.bottom / 2}));
    }
    // A page counts as shown once a control found only on that page is visible. The wait lasts up
    // to 20 s.
    bool OnPage(const std::string& name) {
        return WaitUntil([&] { return IsWindowVisible(Item(name)) != FALSE; }, 20000);
    }
    std::wstring Caption() const { return WindowText(wizard_); }

private:
    HWND wizard_;
};

TEST_F(InstallTest, TheWizardStepByStepWithKeysAndClicks) {
    Process setup = LaunchSetup(L"/instdir=C:\\Tools\\VX");
    ASSERT_TRUE(setup.Started());
    HWND wizard = WaitForWizard(setup.Id());
    ASSERT_NE(wizard, nullptr);
    WizardDriver driver(wizard);

    ASSERT_TRUE(driver.OnPage("cbLanguages"));
    EXPECT_EQ(driver.Caption(), L"Welcome");
    // The first page has no Back button.
    EXPECT_FALSE(IsWindowVisible(driver.Item("btnBack")));
    EXPECT_EQ(WindowText(driver.Item("Label1")), L"Welcome to the Vantorix Setup");
    SaveWindowScreenshot(L"install-0-welcome", wizard);

    driver.ClickItem("btnNext");
    ASSERT_TRUE(driver.OnPage("reLicense"));
    EXPECT_EQ(driver.Caption(), L"License Agreement");
    // The licence page starts with "do not accept" checked and Next disabled.
    EXPECT_FALSE(IsWindowEnabled(driver.Item("btnNext"))) << "Next waits for the acceptance";
    EXPECT_EQ(SendMessageW(driver.Item("rbDontAccept"), BM_GETCHECK, 0, 0), BST_CHECKED);
    SaveWindowScreenshot(L"install-1-license", wizard);
    // The arrow key moves from "do not accept" to "accept", as in every radio group.
    BringToFront(wizard);
    // The wizard must have the keyboard focus for the arrow keys below to reach it.
    SetForegroundWindow(wizard);
    // Clicking Accept both checks it and gives the radio group the focus.
    driver.ClickItem("rbAccept");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(driver.Item("btnNext")) != FALSE; }, 5000));
    PressKey(VK_DOWN);
    // Down moves the check back to "do not accept", which disables Next again.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(driver.Item("btnNext")) == FALSE; }, 5000))
        << "Down checks \"do not accept\" again";
    // Up checks "accept" again and re-enables Next.
    PressKey(VK_UP);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(driver.Item("btnNext")) != FALSE; }, 5000));

    driver.ClickItem("btnNext");
    ASSERT_TRUE(driver.OnPage("lblDir"));
    EXPECT_EQ(driver.Caption(), L"Choose Destination Location");
    // An edit of another process answers WM_GETTEXT; GetWindowText gives only its creation text.
    wchar_t folder[MAX_PATH] = {};
    SendMessageW(driver.Item("lblDir"), WM_GETTEXT, MAX_PATH, reinterpret_cast<LPARAM>(folder));
    // The default folder shown is the one given by /instdir.
    EXPECT_STREQ(folder, L"C:\\Tools\\VX");
    SaveWindowScreenshot(L"install-2-folder", wizard);

    driver.ClickItem("btnNext");
    ASSERT_TRUE(driver.OnPage("cbDesktop"));
    EXPECT_EQ(driver.Caption(), L"Start Installation");
    SaveWindowScreenshot(L"install-3-ready", wizard);
    driver.ClickItem("cbDesktop");  // no desktop link this time

    driver.ClickItem("btnNext");
    ASSERT_TRUE(driver.OnPage("cbRun"));
    // The page's controls show before its caption and buttons change: wait for them rather than
    // read them at once.
    EXPECT_TRUE(WaitUntil([&] { return driver.Caption() == L"Installation Complete"; }, 5000))
        << Narrow(driver.Caption());
    EXPECT_TRUE(WaitUntil([&] { return WindowText(driver.Item("btnNext")) == L"Finish"; }, 5000))
        << Narrow(WindowText(driver.Item("btnNext")));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(driver.Item("btnCancel")) == FALSE; }, 5000));
    SaveWindowScreenshot(L"install-6-finish", wizard);
    EXPECT_TRUE(FileExists(kFolder + L"\\Install.alg"));
    EXPECT_FALSE(FileExists(ShellFolder(CSIDL_DESKTOPDIRECTORY) + L"\\Vantorix.lnk"));

    // Run and Tutorial start checked; these clicks clear them, so Finish starts nothing.
    driver.ClickItem("cbRun");
    driver.ClickItem("cbTutorial");
    driver.ClickItem("btnNext");
    ASSERT_TRUE(setup.WaitForExit(30000));
    EXPECT_EQ(setup.ExitCode(), 0u);
    // With Run cleared, no monitor window may appear.
    EXPECT_TRUE(MonitorWindows().empty()) << "Run was unchecked";
}

TEST_F(InstallTest, CancelAsksAndNoKeepsTheWizard) {
    Process setup = LaunchSetup(L"/instdir=C:\\Tools\\VX");
    ASSERT_TRUE(setup.Started());
    HWND wizard = WaitForWizard(setup.Id());
    ASSERT_NE(wizard, nullptr);
    WizardDriver driver(wizard);
    ASSERT_TRUE(driver.OnPage("cbLanguages"));
    driver.ClickItem("btnCancel");
    HWND box = WaitForMessageBox(setup.Id());
    ASSERT_NE(box, nullptr);
    EXPECT_NE(MessageBoxText(box).find(L"Do you really want to cancel installation?"), std::wstring::npos);
    SaveScreenshot(L"install-cancel-question");
    ClickDialogButton(box, IDNO);
    // Answering No must close the question and leave the installer running.
    ASSERT_TRUE(WaitUntil([&] { return VisibleMessageBoxes(setup.Id()).empty(); }, 5000));
    EXPECT_TRUE(setup.Running());

    BringToFront(wizard);
    // Escape acts as Cancel and asks the same question.
    PressKey(VK_ESCAPE);
    box = WaitForMessageBox(setup.Id());
    ASSERT_NE(box, nullptr);
    ClickDialogButton(box, IDYES);
    ASSERT_TRUE(setup.WaitForExit(20000));
    // Cancelling ends the installer with code 0 and installs nothing.
    EXPECT_EQ(setup.ExitCode(), 0u);
    EXPECT_FALSE(FileExists(kFolder + L"\\VX.exe"));
}

// The delivered distribution with, behind its files, entries big enough that copying them takes
// seconds: incompressible bytes, packed once by the program's own encoder, stored under several
// names.
std::wstring MakeSlowDistribution() {
    const std::string dist = ReadAll(DistFolder() + L"VX-setup.exe");
    if (dist.size() < 8) return {};
    const auto* tail = reinterpret_cast<const uint8_t*>(dist.data() + dist.size() - 8);
    // Unsigned trailer marker; any other value gives an empty path and fails the test.
    if (ReadLittleEndian32(tail + 4) != 0xABC01973u) return {};  // a signed trailer is not expected here
    // The original archive's start offset is kept, so the added entries read as part of the same
    // archive.
    const uint32_t start = ReadLittleEndian32(tail);
    // The 8-byte trailer is cut off here and written again after the new entries.
    std::vector<uint8_t> file(dist.begin(), dist.end() - 8);

    // 3 << 20 is 3,145,728 bytes, 3 MiB per entry.
    std::vector<uint8_t> data(3 << 20);
    uint32_t state = 0x9E3779B9u;
    // A xorshift generator with shifts of 13, 17 and 5. From a non-zero start it never reaches
    // zero, and its bytes barely compress, so each entry stays large when packed.
    for (uint8_t& byte : data) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    // Packed once and stored under twelve names: 36 MiB to unpack in total.
    const std::vector<uint8_t> packed = LzhufEncode(data);
    for (int part = 1; part <= 12; ++part) {
        const std::string name = "media\\part" + std::to_string(part) + ".bin";
        const auto header =
            FormatEntryHeader({name, static_cast<int32_t>(packed.size()), static_cast<int32_t>(data.size())});
        file.insert(file.end(), header.begin(), header.end());
        file.insert(file.end(), packed.begin(), packed.end());
    }
    AppendLittleEndian32(file, start);
    AppendLittleEndian32(file, 0xABC01973u);
    CreateDirectoryW(L"C:\\SlowSetup", nullptr);
    const std::wstring path = L"C:\\SlowSetup\\VX-setup.exe";
    return WriteAll(path, file) ? path : std::wstring();
}

// Steps from the welcome page to the page before the copying, accepting the licence.
void StepToTheReadyPage(WizardDriver& driver) {
    // A failed ASSERT only returns from this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE so
    // the test stops there.
    ASSERT_TRUE(driver.OnPage("cbLanguages"));
    driver.ClickItem("btnNext");
    ASSERT_TRUE(driver.OnPage("reLicense"));
    driver.ClickItem("rbAccept");
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(driver.Item("btnNext")) != FALSE; }, 5000));
    driver.ClickItem("btnNext");
    ASSERT_TRUE(driver.OnPage("lblDir"));
    driver.ClickItem("btnNext");
    ASSERT_TRUE(driver.OnPage("cbDesktop"));
}

TEST_F(InstallTest, TheCopyingPageShowsEachFileAndItsProgressWhileItIsWritten) {
    const std::wstring setupFile = MakeSlowDistribution();
    ASSERT_FALSE(setupFile.empty());
    Process setup = LaunchProgram(setupFile, L"/instdir=C:\\Tools\\VX");
    ASSERT_TRUE(setup.Started());
    HWND wizard = WaitForWizard(setup.Id());
    ASSERT_NE(wizard, nullptr);
    WizardDriver driver(wizard);
    ASSERT_NO_FATAL_FAILURE(StepToTheReadyPage(driver));
    driver.ClickItem("btnNext");

    // The window's own texts are read without a message, so the busy wizard can be watched.
    const auto copyingBigFile = [&] {
        const std::wstring file = WindowText(driver.Item("lblFile"));
        return IsWindowVisible(driver.Item("pbFile")) && file.find(L"\\media\\part") != std::wstring::npos &&
               file.find(L"\\media\\part12.bin") == std::wstring::npos;
    };
    ASSERT_TRUE(WaitUntil(copyingBigFile, 30000)) << Narrow(WindowText(driver.Item("lblFile")));
    EXPECT_EQ(driver.Caption(), L"Installing");
    // rfind with position 0 tests for a prefix: the label shows the full target path under the
    // installation folder.
    EXPECT_EQ(WindowText(driver.Item("lblFile")).rfind(L"C:\\Tools\\VX\\media\\part", 0), 0u);
    EXPECT_FALSE(IsWindowEnabled(driver.Item("btnNext"))) << "nothing to press while copying";
    SaveWindowScreenshot(L"install-4-copying", wizard);

    // The last page shows once all twelve parts are written.
    ASSERT_TRUE(driver.OnPage("cbRun"));
    EXPECT_TRUE(FileExists(kFolder + L"\\media\\part12.bin"));
    driver.ClickItem("cbRun");
    driver.ClickItem("cbTutorial");
    driver.ClickItem("btnNext");
    ASSERT_TRUE(setup.WaitForExit(30000));
    EXPECT_EQ(setup.ExitCode(), 0u);
}

// The process that started a process, from the system's process list; 0 when not found.
DWORD ParentProcessOf(DWORD processId) {
    // Walks every process entry and keeps the parent of the one with the given id. If the id
    // appears more than once, the last entry wins. Returns 0 if the snapshot fails or the id is
    // absent.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == processId) parent = entry.th32ParentProcessID;
    }
    CloseHandle(snapshot);
    return parent;
}

// The relay window of the given process, waited for up to 30 s; null when none shows.
HWND RelayWindowOf(DWORD processId) {
    return e2e::WaitForTopWindow(
        L"TVxRelayWindow", [&](HWND window) { return WindowProcessId(window) == processId; }, 30000);
}

// Wine runs every process elevated; the program's test switch makes the first process take itself
// for a medium-integrity one (and only that process: it drops the switch from its environment).
TEST_F(InstallTest, AnUnelevatedSetupLetsAnElevatedCopyInstallAndStartsTheProgramForIt) {
    // Quiet-start values written again, so the program that Run starts opens only its main window.
    settings.WriteInteger(kSettingsKey, "OnceStarted", 1);
    settings.WriteInteger(kSettingsKey, "DisplaySplash", 0);
    Process setup;
    {
        // Scoped so that only this launch happens under the unelevated test setting.
        UnelevatedStart unelevated;
        setup = LaunchSetup(L"/instdir=C:\\Tools\\VX");
    }
    ASSERT_TRUE(setup.Started());

    // The first process shows no wizard: it keeps a hidden relay window without a task-bar button.
    HWND relay = RelayWindowOf(setup.Id());
    ASSERT_NE(relay, nullptr);
    EXPECT_FALSE(IsWindowVisible(relay));
    EXPECT_TRUE(GetWindowLongPtrW(relay, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    // The elevated copy shows the wizard and announces its window to the relay named by "/hwnd=".
    HWND wizard = WaitForWizardOf([&](DWORD id) { return id != setup.Id(); });
    ASSERT_NE(wizard, nullptr);
    const DWORD copy = WindowProcessId(wizard);
    EXPECT_EQ(ParentProcessOf(copy), setup.Id());
    // The copy makes its wizard known by setting this window property on the relay.
    EXPECT_TRUE(WaitUntil([&] { return GetPropW(relay, L"VxAnnouncedWindow") == wizard; }, 10000));
    WizardDriver driver(wizard);
    ASSERT_TRUE(driver.OnPage("cbLanguages"));
    SaveWindowScreenshot(L"install-elevated-0-welcome", wizard);
    SaveScreenshot(L"install-elevated-screen");

    ASSERT_NO_FATAL_FAILURE(StepToTheReadyPage(driver));
    driver.ClickItem("btnNext");
    ASSERT_TRUE(driver.OnPage("cbRun"));
    EXPECT_TRUE(FileExists(kFolder + L"\\Install.alg"));
    // In this flow Run is left checked; only the tutorial is cleared.
    EXPECT_EQ(SendMessageW(driver.Item("cbRun"), BM_GETCHECK, 0, 0), BST_CHECKED);
    driver.ClickItem("cbTutorial");
    driver.ClickItem("btnNext");

    // "Run" goes through the relay: the unelevated process starts the installed program.
    HWND monitor = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const auto windows = MonitorWindows();
            // The first monitor window found, if any.
            monitor = windows.empty() ? nullptr : windows.front();
            return monitor != nullptr;
        },
        30000));
    const DWORD monitorProcess = WindowProcessId(monitor);
    // The monitor's parent must be the first, unelevated process, not the elevated copy.
    EXPECT_EQ(ParentProcessOf(monitorProcess), setup.Id()) << "started by the relay window";
    EXPECT_NE(ParentProcessOf(monitorProcess), copy);

    // Once the elevated copy has ended, the relay's 2-second check ends the first process too.
    ASSERT_TRUE(setup.WaitForExit(30000));
    EXPECT_EQ(setup.ExitCode(), 0u);
    // The relay window is gone along with its process.
    EXPECT_FALSE(IsWindow(relay));
}

TEST_F(InstallTest, ACopyStartedForElevationThatStillLacksRightsStartsNoOtherCopy) {
    long exitCode = -1;
    {
        UnelevatedStart unelevated;
        // /hwnd marks the run as a copy started for elevation. Under the unelevated setting it
        // still lacks rights, so it must fail rather than start another copy.
        exitCode = RunAndWait(DistFolder() + L"VX-setup.exe", L"/hwnd=1 /instdir=C:\\Tools\\VX", 30000);
    }
    // Exit code 3, no installation, and exactly one error log with the rights message.
    EXPECT_EQ(exitCode, 3);
    EXPECT_FALSE(FileExists(kFolder + L"\\VX.exe"));
    const auto logs = ErrorLogs();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(ReadAll(logs.front()),
              "Error 3. The installer do not have enough rights to complete this operation. The installation "
              "cannot continue. \r\n");
}

TEST_F(InstallTest, FromARemovableDiskTheElevatedCopyRunsFromTheTemporaryFolderAndRemovesItself) {
    const std::wstring onDisk = L"A:\\VX-setup.exe";
    // The test needs an A: drive that reports itself as removable.
    ASSERT_EQ(GetDriveTypeW(L"A:\\"), static_cast<UINT>(DRIVE_REMOVABLE));
    ASSERT_TRUE(CopyFileW((DistFolder() + L"VX-setup.exe").c_str(), onDisk.c_str(), FALSE));
    wchar_t temp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, temp);
    const std::wstring copyPath = std::wstring(temp) + L"VX-setup.exe";
    // Any copy left from an earlier run is removed, so the final wait sees this run's copy
    // disappear.
    DeleteFileW(copyPath.c_str());

    Process setup;
    {
        UnelevatedStart unelevated;
        setup = LaunchProgram(onDisk, L"/instdir=C:\\Tools\\VX");
    }
    ASSERT_TRUE(setup.Started());
    HWND wizard = WaitForWizardOf([&](DWORD id) { return id != setup.Id(); });
    ASSERT_NE(wizard, nullptr);
    {
        // The handle is closed at the end of this block.
        UniqueHandle copy(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, WindowProcessId(wizard)));
        ASSERT_TRUE(copy);
        wchar_t image[MAX_PATH + 1] = {};
        DWORD length = MAX_PATH + 1;
        // The length goes in as the buffer size and comes back as the path length.
        ASSERT_TRUE(QueryFullProcessImageNameW(copy.get(), 0, image, &length));
        // The copy must run from the temporary folder, compared without regard to case.
        EXPECT_TRUE(EqualsIgnoreCase(Narrow(image), Narrow(copyPath))) << Narrow(image);
    }

    WizardDriver driver(wizard);
    ASSERT_TRUE(driver.OnPage("cbLanguages"));
    driver.ClickItem("btnCancel");
    // The cancel question belongs to the copy's process, not the first process.
    HWND box = WaitForMessageBox(WindowProcessId(wizard));
    ASSERT_NE(box, nullptr);
    ClickDialogButton(box, IDYES);
    ASSERT_TRUE(setup.WaitForExit(30000));
    EXPECT_EQ(setup.ExitCode(), 0u);
    // The temporary copy must be deleted within 30 s of the first process ending.
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(copyPath); }, 30000))
        << "the copy deletes itself once it has ended";
    EXPECT_TRUE(FileExists(onDisk)) << "the file the user started stays";
    // Removes the file the test put on the removable disk.
    DeleteFileW(onDisk.c_str());
}

}  // namespace
}  // namespace vx::e2e
