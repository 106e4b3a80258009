/*
 * Runs the uninstaller on Windows. RunUninstaller reads the switches and asks DecideUninstallGate
 * whether to relaunch elevated, refuse or ask. It then cleans up, removes what the install log
 * lists through WinRemovalSystem, and acts on DecideRemovalEnd's flags. WinRemovalSystem maps the
 * RemovalSystem calls onto Win32 file functions and two registry objects it owns, one per hive.
 * Paths are passed on as UTF-8 without the long-path prefix so they compare with log lines, and
 * error lines collect in a list written to a temporary log file before any restart.
 */
#include "install/uninstaller_win.h"

#include <windows.h>
#include <shellapi.h>

#include "core/text.h"
#include "core/utf.h"
#include "install/elevation_win.h"
#include "install/restart_operations.h"
#include "install/restart_operations_win.h"
#include "install/uninstaller.h"
#include "intl/language_file.h"
#include "intl/language_win.h"
#include "platform/data_folder.h"
#include "platform/win/files_win.h"
#include "platform/win/instance_mutex_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/registry_win.h"

namespace vx {

namespace {

// Strips the long-path prefix: "\\?\UNC\srv\s" becomes "\\srv\s" and "\\?\C:\x" becomes "C:\x", so
// the folder and program paths match the plain paths in the install log.
std::string PlainPath(std::wstring path) {
    if (path.starts_with(L"\\\\?\\UNC\\")) {
        path = L"\\\\" + path.substr(8);
    } else if (path.starts_with(L"\\\\?\\")) {
        path = path.substr(4);
    }
    return Narrow(path);
}

class WinRemovalSystem final : public RemovalSystem {
public:
    bool RemoveFile(const std::string& path) override {
        const std::wstring wide = Widen(path);
        if (DeleteFileW(wide.c_str())) return true;
        // A read-only file is the installation's own too.
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        // Only a read-only file gets a second try; any other failure, or a missing file, returns
        // false.
        if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return false;
        // Only the read-only flag is cleared; the other attributes are kept.
        SetFileAttributesW(wide.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
        return DeleteFileW(wide.c_str()) != 0;
    }
    bool FileExists(const std::string& path) override { return vx::FileExists(Widen(path)); }
    bool ScheduleDelete(const std::string& path) override { return ScheduleAtRestart(path, "NUL"); }
    bool RemoveFolder(const std::string& path) override {
        // RemoveDirectoryW fails on a folder that still has content, which is what makes
        // RemoveFolder remove only empty folders; an empty path is refused before the call.
        return !path.empty() && RemoveDirectoryW(Widen(path).c_str()) != 0;
    }
    void DeleteTree(const std::string& folder) override {
        DeleteTreeW(Widen(WithoutTrailingBackslash(folder)));
    }
    std::vector<std::string> FilesWithExtension(const std::string& folder,
                                                const std::string& extension) override {
        std::vector<std::string> names;
        // All names are listed with "*" and filtered below, skipping directories.
        const std::wstring pattern = Widen(WithTrailingBackslash(folder)) + L"*";
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(pattern.c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
            // The name must be strictly longer than the extension, so a file named just ".dat" is
            // not counted.
            const std::string name = Narrow(found.cFileName);
            // Compared here: the system's own pattern also matches the short names ("*.dat" finds
            // "report.data" through "REPORT~1.DAT").
            if (name.size() > extension.size() &&
                EqualsIgnoreCase(std::string_view(name).substr(name.size() - extension.size()), extension)) {
                names.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }
    bool SetArchiveAttribute(const std::string& path) override {
        // Setting the archive attribute alone also clears read-only, hidden and system.
        return SetFileAttributesW(Widen(path).c_str(), FILE_ATTRIBUTE_ARCHIVE) != 0;
    }
    Registry& CurrentUser() override { return user_; }
    Registry& LocalMachine() override { return machine_; }

private:
    static void DeleteTreeW(const std::wstring& folder) {
        // "C:\" is three characters, so a drive root, or anything shorter, is never emptied.
        if (folder.size() <= 3) return;  // never a drive root
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const std::wstring path = folder + L"\\" + name;
                if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                    !(found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
                    // Real subfolders are emptied depth first before the folder itself is removed
                    // below.
                    DeleteTreeW(path);
                } else if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveDirectoryW(path.c_str());  // a link: the link goes, never what it points at
                } else {
                    // Attributes are reset first so read-only files can be deleted. A failure on a
                    // single item is ignored and only leaves the folder in place.
                    SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                    DeleteFileW(path.c_str());
                }
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        // Removing the folder itself succeeds only when everything inside it went.
        RemoveDirectoryW(folder.c_str());
    }

    // One registry object per hive, owned for the system's lifetime and handed out by reference.
    WinRegistry user_{Hive::CurrentUser};
    WinRegistry machine_{Hive::LocalMachine};
};

UninstallTexts ReadTexts(const std::string& programFolder) {
    WinRegistry user(Hive::CurrentUser);
    // Reads the language file named in the user's settings, or the English one when none is set,
    // from the program folder.
    std::string fileName = ReadString(user, kSettingsKey, "CurrentLanguage");
    if (fileName.empty()) fileName = "vx_en.int";
    const std::optional<std::string> bytes =
        ReadWholeFile(Widen(WithTrailingBackslash(programFolder) + fileName));
    const int ansiCodePage = SystemAnsiCodePage();
    // When the file cannot be read, every lookup gives nothing, so all texts fall back to the
    // English defaults.
    return LoadUninstallTexts([&](const std::string& key) -> std::optional<std::string> {
        if (!bytes) return std::nullopt;
        return LookupLanguageText(*bytes, "dlgInstall", key, ansiCodePage, DecodeSingleByte);
    });
}

int Message(const std::string& text, const std::string& caption, UINT flags) {
    // No owner window is given; MB_SETFOREGROUND brings the box to the front.
    return MessageBoxW(nullptr, Widen(text).c_str(), Widen(caption).c_str(), flags | MB_SETFOREGROUND);
}

// The error lines, at the end, in a file "vxlog*.log" of the user's temporary folder.
void SaveErrorLog(const std::vector<std::string>& lines) {
    // Nothing is written when there are no error lines.
    if (lines.empty()) return;
    wchar_t tempFolder[MAX_PATH + 1] = {};
    wchar_t tempName[MAX_PATH + 1] = {};
    // GetTempFileNameW creates an empty, uniquely named file with the prefix and a .tmp ending,
    // which is then renamed to a .log ending.
    if (!GetTempPathW(MAX_PATH, tempFolder) || !GetTempFileNameW(tempFolder, L"vxlog", 0, tempName)) return;
    std::wstring logPath = tempName;
    logPath = logPath.substr(0, logPath.find_last_of(L'.')) + L".log";
    // If the rename fails, the lines go into the .tmp file instead.
    if (!MoveFileExW(tempName, logPath.c_str(), MOVEFILE_REPLACE_EXISTING)) logPath = tempName;
    WriteWholeFile(logPath, JoinLinesTerminated(lines));
}

}  // namespace

int FinishRemovalAtLogon() {
    // At logon, only the program file and its folder remain; the batch file that RemoveSelfLater
    // sets up deletes them after this process exits.
    RemoveSelfLater(RemoveFolderCommands(PlainPath(ExeDirectory())));
    return 0;
}

int RunUninstaller(const std::vector<std::string>& arguments, InstanceMutex& instanceMutex) {
    const SetupSwitches switches = ReadSetupSwitches(arguments);
    const std::string program = PlainPath(ExePath());
    const std::string folder = PlainPath(ExeDirectory());
    std::vector<std::string> errors;

    // The gate comes before anything is read or removed.
    const UninstallGate gate = DecideUninstallGate(IsVistaOrLater(), GetIntegrityClass(), switches.silent,
                                                   CanWriteMachineSettings());
    if (gate == UninstallGate::Elevate) {
        // The elevated copy must not take this process for another running instance.
        instanceMutex.Release();
        // The elevated copy gets this process's full command line as its parameters.
        const std::wstring parameters = GetCommandLineW();
        const auto started = reinterpret_cast<INT_PTR>(ShellExecuteW(
            nullptr, L"runas", Widen(program).c_str(), parameters.c_str(), nullptr, SW_SHOWNORMAL));
        // ShellExecuteW reports success with a value above 32. This process then ends with 0 and
        // leaves the work to the elevated copy.
        if (started > 32) return 0;
        // Elevation refused: nothing was removed, which must not pass for success.
        errors.push_back(kErrorLineRights);
        SaveErrorLog(errors);
        return 3;
    }
    // The texts are loaded only once this process will do the work itself or report the refusal.
    const UninstallTexts texts = ReadTexts(folder);
    if (gate == UninstallGate::NoRights) {
        if (!switches.silent) Message(texts.noRights, texts.caption, MB_ICONINFORMATION | MB_OK);
        errors.push_back(kErrorLineRights);
        SaveErrorLog(errors);
        return 3;
    }
    if (gate == UninstallGate::Ask &&
        Message(texts.removeQuestion, texts.caption, MB_ICONQUESTION | MB_YESNO) != IDYES) {
        return 0;
    }

    WinRemovalSystem system;
    const std::wstring localAppData = LocalAppDataFolder();
    // Without a local application data folder, the data folder is empty and CleanUp skips it.
    const std::string dataFolder =
        localAppData.empty() ? std::string() : Narrow(localAppData) + "\\" + kUserDataSubfolder;
    // The run-time clean-up comes before the logged removal.
    CleanUp(system, folder, dataFolder);

    const std::optional<std::string> logBytes =
        ReadWholeFile(Widen(WithTrailingBackslash(folder) + kInstallLogName));
    // A missing log leaves no lines, so only the clean-up happens.
    const std::vector<std::string> lines =
        logBytes ? ReadInstallLog(
                       *logBytes,
                       [](std::string_view bytes) { return DecodeSingleByte(bytes, SystemAnsiCodePage()); })
                 : std::vector<std::string>();
    // The running program is passed in so that it is left for the batch file or the logon run.
    const RemovalOutcome outcome = RemoveLoggedItems(system, lines, folder, program);

    const RemovalEnd end = DecideRemovalEnd(outcome.needRestart, switches.silent, switches.rebootPolicy);
    bool restart = end.restartAtEnd;
    // The RunOnce value goes under the machine hive, which the gate already required write access
    // to.
    if (end.writeRunOnce) {
        WinRegistry machine(Hive::LocalMachine);
        machine.WriteString(kRunOnceKey, kRunOnceRemovalValue, RunOnceRemovalCommand(program));
    }
    // The restart question can only add a restart; it never cancels one already decided.
    if (end.askRestart && Message(texts.rebootQuestion, texts.caption, MB_ICONQUESTION | MB_YESNO) == IDYES) {
        restart = true;
    }
    if (end.logRestartLine) errors.push_back(kErrorLineRestart);
    if (end.showRemoved) Message(texts.removed, texts.caption, MB_ICONINFORMATION | MB_OK);
    if (end.removeSelfNow) RemoveSelfLater(RemoveFolderCommands(folder));
    // The error lines, including the restart line, are on disk before any restart starts.
    SaveErrorLog(errors);
    if (restart) RestartComputer();
    return end.exitCode;
}

}  // namespace vx
