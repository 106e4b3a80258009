#pragma once
// What an installation writes besides the archive's files: the proposed folder, the removal
// entry, the shortcuts of the program group and the installation log "Install.alg".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace vx {

inline constexpr const char* kProductName = "Vantorix";
inline constexpr const char* kProgramGroup = "Brelling Vantorix";
inline constexpr const char* kInstallLogName = "Install.alg";
inline constexpr std::string_view kUninstallKey =
    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Brelling Vantorix";
inline constexpr std::string_view kAppPathsKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VX.exe";
inline constexpr std::string_view kRunOnceKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
inline constexpr const char* kRunOnceValue = "VX Uninstall (Vantorix)";
inline constexpr const char* kRebootAtom = "VX Atom: Need reboot";

// The folder a path names, with a trailing "\" ("C:\" stays as it is).
std::string WithSlash(std::string_view folder);
std::string WithoutSlash(std::string_view folder);

// The folder the wizard proposes: "/instdir" as given, else the previous installation folder, else
// the machine's program files folder (or "C:\Program Files") with "\Vantorix" added.
std::string ProposedFolder(const std::optional<std::string>& instdir, std::string_view previousFolder,
                           std::string_view programFilesFolder);

// A folder chosen with Browse: "\Vantorix" is added unless the name holds it already.
std::string BrowsedFolder(std::string_view chosen);

// The removal entry's values; `estimatedKilobytes` is the size of the installed files.
struct UninstallEntry {
    std::string folder;   // the installation folder
    std::string version;  // major.minor.build
    uint32_t estimatedKilobytes = 0;
};
// Writes the key's values; false when one could not be written.
bool WriteUninstallEntry(Registry& machine, const UninstallEntry& entry);
// The log line that lets the uninstaller delete the key.
std::string UninstallEntryLogLine();

// One shell link of the installation.
struct ShortcutSpec {
    std::string name;  // file name without ".lnk"
    std::string target;
    std::string parameters;
    std::string workingFolder;
    std::string description;
    int iconIndex = 0;
};

// The translated texts the shortcuts are named and described with.
struct ShortcutTexts {
    std::string webSite = "Web site";               // ilWebSite
    std::string techSupport = "Technical Support";  // ilTechSupp
    std::string uninstall = "Uninstall %s";         // ilUninstall
    std::string description;                        // catalogue entry 146
};

// The four links of the program group, in their order.
std::vector<ShortcutSpec> ProgramGroupShortcuts(std::string_view folder, const ShortcutTexts& texts);
// The link of the desktop, the Quick Launch folder and the Startup folder.
ShortcutSpec ProgramShortcut(std::string_view folder, const ShortcutTexts& texts);

// The internet shortcut files written before the archive's files.
struct InternetShortcut {
    std::string name;
    std::string bytes;
};
// `modified` is the FILETIME the files carry, written as the format keeps it (its eight bytes in hex).
std::vector<InternetShortcut> InternetShortcutFiles(uint64_t modified);

// "Install.alg": one entry per line, UTF-8, lines separated by CR LF.
std::string InstallLogText(const std::vector<std::string>& lines);

// A folder with a drive ("C:\...") or a network path ("\\server\share...").
bool IsAbsoluteFolder(std::string_view folder);

// Case-insensitive comparison of paths as Windows makes it for ASCII names.
bool SamePath(std::string_view a, std::string_view b);
// Whether `path` lies inside `folder` (a folder path with or without its trailing "\").
bool IsInsideFolder(std::string_view path, std::string_view folder);

}  // namespace vx
