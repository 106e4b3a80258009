#pragma once
// The uninstaller's decisions: its switches and texts, whether it may run here, the clean-up of
// what the program created, the removal of what "Install.alg" names, and how it ends.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace vx {

inline constexpr const char* kProductName = "Vantorix";
inline constexpr const char* kInstallLogName = "Install.alg";
inline constexpr const char* kRunOnceKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr const char* kRunOnceRemovalValue = "VX Uninstall (Vantorix)";
inline constexpr const char* kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VX.exe";
inline constexpr const char* kEventSourceKey =
    "SYSTEM\\CurrentControlSet\\Services\\EventLog\\Application\\Brelling Vantorix";

inline constexpr const char* kErrorLineRights =
    "Error 3. The installer do not have enough rights to complete this operation. The installation cannot "
    "continue. ";
inline constexpr const char* kErrorLineRestart =
    "2. Need to restart computer in order to finish the process. ";

// The installer's and uninstaller's switches: each argument split at its first "=", compared
// exactly. The restart policy is 'p', 'n' or 'f', and always 'p' without "/S".
struct SetupSwitches {
    bool silent = false;
    bool uninstall = false;
    bool removeApp = false;
    char rebootPolicy = 'p';
};
SetupSwitches ReadSetupSwitches(const std::vector<std::string>& arguments);

// The uninstaller's texts, "%s" filled with the product name and "\n" of the no-rights text
// made a line break.
struct UninstallTexts {
    std::string caption;  // "Uninstall Vantorix"
    std::string removeQuestion;
    std::string removed;
    std::string rebootQuestion;
    std::string noRights;
};
// `lookup` gives a key's text from section "dlgInstall" of the language file, or none.
UninstallTexts LoadUninstallTexts(
    const std::function<std::optional<std::string>(const std::string& key)>& lookup);
// The application title of the uninstaller: a blank, then the caption.
std::string UninstallTitle(const UninstallTexts& texts);

// What happens before any removal.
enum class UninstallGate {
    Elevate,   // start again with elevation, end this process
    NoRights,  // exit code 3 and the rights line (a message unless silent); nothing removed
    Ask,       // ask the user to confirm
    Proceed,   // silent: go on
};
UninstallGate DecideUninstallGate(bool vistaOrLater, int integrityClass, bool silent,
                                  bool canWriteMachineSettings);

// The file system and registry as the removal sees them. Paths are UTF-8 with "\".
class RemovalSystem {
public:
    virtual ~RemovalSystem() = default;
    virtual bool RemoveFile(const std::string& path) = 0;
    virtual bool FileExists(const std::string& path) = 0;
    // Deleted at the next restart.
    virtual bool ScheduleDelete(const std::string& path) = 0;
    // Removes a folder only when it is empty.
    virtual bool RemoveFolder(const std::string& path) = 0;
    // Deletes a folder with everything in it, silently.
    virtual void DeleteTree(const std::string& folder) = 0;
    // Names of the files of a folder whose names end with the extension (".dat"), any case.
    virtual std::vector<std::string> FilesWithExtension(const std::string& folder,
                                                        const std::string& extension) = 0;
    // Leaves the file with the plain archive attribute; false when that fails.
    virtual bool SetArchiveAttribute(const std::string& path) = 0;
    virtual Registry& CurrentUser() = 0;
    virtual Registry& LocalMachine() = 0;
};

// Deletes a key: when it has subkeys and `withSubkeys` is false nothing is deleted. True when
// the key itself was deleted.
bool DeleteRegistryKey(Registry& registry, std::string_view key, bool withSubkeys);

// What the program itself created: the settings and App Paths keys (only without subkeys), the
// help indexes, reports, disk images and tutorial pages of each folder (the program folder and
// the per-user data folder), and the event-log source. An emptied data folder other than the
// program folder is removed too.
void CleanUp(RemovalSystem& system, const std::string& programFolder, const std::string& dataFolder);

// The lines of "Install.alg" (UTF-8, or the ANSI code page through `decodeAnsi` when the bytes are
// not UTF-8).
std::vector<std::string> ReadInstallLog(std::string_view bytes,
                                        const std::function<std::string(std::string_view)>& decodeAnsi);

// Whether a line of the log may be acted upon: an absolute path without ".." parts; a file outside
// the program folder only when it is a shortcut (".lnk", ".url"); a registry key of one of the
// program's own names (it contains "Vantorix" or is "VX.exe"), never a hive or a shared key.
bool IsRemovableLogEntry(std::string_view line, std::string_view programFolder);

struct RemovalOutcome {
    bool needRestart = false;
    std::vector<std::string> scheduled;  // files left for the next restart
};
// Registry keys, then files (a file that cannot be deleted is scheduled for the next restart;
// the running program file is left alone), then the folders that are empty.
RemovalOutcome RemoveLoggedItems(RemovalSystem& system, const std::vector<std::string>& lines,
                                 const std::string& programFolder, const std::string& runningProgram);

// How the removal ends.
struct RemovalEnd {
    bool writeRunOnce = false;    // "/removeapp" at the next logon
    bool askRestart = false;      // the restart question (Yes restarts at the end)
    bool restartAtEnd = false;    // restart without asking
    bool showRemoved = false;     // the "successfully removed" message
    bool removeSelfNow = false;   // the batch file that deletes the program file and folder
    bool logRestartLine = false;  // the error log's restart line
    int exitCode = 0;
};
RemovalEnd DecideRemovalEnd(bool needRestart, bool silent, char rebootPolicy);

// The RunOnce value's data: the program path in quotes, a blank and "/removeapp".
std::string RunOnceRemovalCommand(std::string_view programPath);

}  // namespace vx
