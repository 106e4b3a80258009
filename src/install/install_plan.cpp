/*
 * Builds what an installation writes besides the archive: folder paths with or without a trailing
 * backslash, the removal entry's registry values, shell link specifications, internet shortcut
 * file contents and the log text. Every function returns values and touches nothing else, except
 * WriteUninstallEntry, which writes through the given Registry. WithSlash and WithoutSlash are
 * used by the others, so file paths are always formed as folder plus "\" plus name.
 */
#include "install/install_plan.h"

#include <cctype>
#include <cstdio>

#include "core/text.h"

namespace vx {

namespace {

constexpr const char* kWebSiteAddress = "https://www.brelling.com/vantorix/";
constexpr const char* kSupportAddress = "mailto:support@brelling.com?subject=Vantorix";

// Only the first "%s" is replaced; text without one comes back unchanged.
std::string ReplaceProductName(std::string text) {
    const size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, kProductName);
    return text;
}

}  // namespace

// Example: "C:\Tools" becomes "C:\Tools\"; "C:\" stays; empty input gives "\".
std::string WithSlash(std::string_view folder) {
    std::string result(folder);
    if (result.empty() || result.back() != '\\') result += '\\';
    return result;
}

// Example: "D:\App" with two trailing backslashes becomes "D:\App"; "C:\" with two becomes "C:\".
std::string WithoutSlash(std::string_view folder) {
    std::string result(folder);
    // "C:\" keeps its backslash: "C:" alone names the drive's current folder.
    while (!result.empty() && result.back() == '\\' && !(result.size() == 3 && result[1] == ':'))
        result.pop_back();
    return result;
}

std::string ProposedFolder(const std::optional<std::string>& instdir, std::string_view previousFolder,
                           std::string_view programFilesFolder) {
    // Whitespace-only values count as not given, but a value that passes is returned untrimmed.
    if (instdir && !Trim(*instdir).empty()) return WithoutSlash(*instdir);
    if (!Trim(previousFolder).empty()) return WithoutSlash(previousFolder);
    const std::string base =
        Trim(programFilesFolder).empty() ? std::string("C:\\Program Files") : std::string(programFilesFolder);
    // Example: "C:\Program Files\" loses and regains one backslash, then the product name is
    // appended.
    return WithSlash(WithoutSlash(base)) + kProductName;
}

std::string BrowsedFolder(std::string_view chosen) {
    std::string folder(chosen);
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    // Case-sensitive search anywhere in the path, parent folders included.
    if (folder.find(kProductName) == std::string::npos) folder += std::string("\\") + kProductName;
    return folder;
}

bool WriteUninstallEntry(Registry& machine, const UninstallEntry& entry) {
    const std::string folder = WithSlash(entry.folder);
    const std::string program = folder + "VX.exe";
    // Every value is attempted even after a failure; `ok` only collects the results.
    bool ok = true;
    ok &= machine.WriteString(kUninstallKey, "DisplayName", kProgramGroup);
    ok &= machine.WriteString(kUninstallKey, "Publisher", "Brelling");
    ok &= machine.WriteString(kUninstallKey, "UninstallString", "\"" + program + "\" /UnInstall");
    ok &= machine.WriteString(kUninstallKey, "DisplayIcon", program + ",0");
    ok &= machine.WriteString(kUninstallKey, "DisplayVersion", entry.version);
    ok &= machine.WriteString(kUninstallKey, "InstallLocation", WithoutSlash(entry.folder));
    ok &=
        machine.WriteInteger(kUninstallKey, "EstimatedSize", static_cast<int32_t>(entry.estimatedKilobytes));
    ok &= machine.WriteInteger(kUninstallKey, "NoModify", 1);
    ok &= machine.WriteInteger(kUninstallKey, "NoRepair", 1);
    return ok;
}

std::string UninstallEntryLogLine() {
    return "Reg:HKLM" + std::string(kUninstallKey);
}

ShortcutSpec ProgramShortcut(std::string_view folder, const ShortcutTexts& texts) {
    const std::string base = WithSlash(folder);
    return {kProductName, base + "VX.exe", "", WithoutSlash(folder), texts.description, 0};
}

std::vector<ShortcutSpec> ProgramGroupShortcuts(std::string_view folder, const ShortcutTexts& texts) {
    const std::string base = WithSlash(folder);
    const std::string work = WithoutSlash(folder);
    const std::string webSite = std::string("Brelling ") + texts.webSite;
    const std::string uninstall = ReplaceProductName(texts.uninstall);
    // Four links in fixed order; the last reuses VX.exe with "/UnInstall" and icon index 1.
    return {
        {kProductName, base + "VX.exe", "", work, std::string(kProductName) + "\n\r" + texts.description, 0},
        {webSite, base + "WebSite.url", "", work, webSite, 0},
        {texts.techSupport, base + "Support.url", "", work, texts.techSupport, 0},
        {uninstall, base + "VX.exe", "/UnInstall", work, uninstall, 1},
    };
}

// Bytes are emitted least significant first. Example: 0x0102 gives "0201000000000000".
std::vector<InternetShortcut> InternetShortcutFiles(uint64_t modified) {
    std::string hex;
    char digits[3];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(digits, sizeof(digits), "%02X", static_cast<unsigned>((modified >> (8 * i)) & 0xFF));
        hex += digits;
    }
    const auto file = [&hex](const char* url) {
        // INI text with CR LF line ends.
        return std::string("[InternetShortcut]\r\nURL=") + url + "\r\nModified=" + hex + "\r\n";
    };
    return {{"WebSite.url", file(kWebSiteAddress)}, {"Support.url", file(kSupportAddress)}};
}

std::string InstallLogText(const std::vector<std::string>& lines) {
    return JoinLinesTerminated(lines);
}

// Drive form needs a letter, a colon and a backslash ("C:dir" fails); network form needs exactly
// two leading backslashes followed by something.
bool IsAbsoluteFolder(std::string_view folder) {
    if (folder.size() >= 3 && std::isalpha(static_cast<unsigned char>(folder[0])) && folder[1] == ':' &&
        folder[2] == '\\')
        return true;
    return folder.size() > 2 && folder[0] == '\\' && folder[1] == '\\' && folder[2] != '\\';
}

bool SamePath(std::string_view a, std::string_view b) {
    return EqualsIgnoreCase(a, b);
}

bool IsInsideFolder(std::string_view path, std::string_view folder) {
    const std::string base = WithSlash(folder);
    // The length test keeps the folder itself out. Example: folder "C:\App" becomes "C:\App\", so
    // "C:\App\x" is inside, "C:\AppData\x" and "C:\App\" are not.
    return path.size() > base.size() && StartsWithIgnoreCase(path, base);
}

}  // namespace vx
