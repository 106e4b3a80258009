/*
 * Makes the uninstaller's decisions apart from the system calls: switches come from the command
 * line, texts from a lookup with English fallbacks, and the gate chooses elevation, refusal,
 * confirmation or silent work. The removal runs through a RemovalSystem. CleanUp first deletes
 * what the program made at run time. ReadInstallLog and RemoveLoggedItems then undo what the
 * installer recorded, each line passing IsRemovableLogEntry first. DecideRemovalEnd turns the
 * outcome and switches into flags that the caller acts on; nothing here keeps state between calls.
 */
#include "install/uninstaller.h"

#include "core/text.h"
#include "core/utf.h"
#include "disks/free_history_file.h"
#include "install/elevation.h"
#include "install/uninstall_texts.h"
#include "platform/data_folder.h"

namespace vx {

// A later "/reboot" overrides an earlier one. Values other than p, n or f are ignored. An argument
// without "=" gets an empty value, so a bare "/reboot" changes nothing.
SetupSwitches ReadSetupSwitches(const std::vector<std::string>& arguments) {
    SetupSwitches switches;
    char policy = 'p';
    for (const auto& argument : arguments) {
        const size_t equals = argument.find('=');
        const std::string name = argument.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : argument.substr(equals + 1);
        if (name == "/S") {
            switches.silent = true;
        } else if (name == "/UnInstall") {
            switches.uninstall = true;
        } else if (name == "/removeapp") {
            switches.removeApp = true;
        } else if (name == "/reboot" && (value == "p" || value == "n" || value == "f")) {
            policy = value.front();
        }
    }
    // The policy counts only in silent mode: "/reboot=n" with "/S" gives 'n', and without "/S" it
    // gives 'p'.
    switches.rebootPolicy = switches.silent ? policy : 'p';
    return switches;
}

namespace {

std::string FillProductName(std::string text) {
    for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 1)) {
        text.replace(at, 2, kProductName);
    }
    return text;
}

std::string RestoreLineBreaks(std::string text) {
    // Turns the two characters backslash and n, as stored in language files, into CR LF; the
    // search resumes after the two inserted characters, so "a\nb" becomes "a", CR, LF, "b".
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2)) {
        text.replace(at, 2, "\r\n");
    }
    return text;
}

}  // namespace

UninstallTexts LoadUninstallTexts(
    const std::function<std::optional<std::string>(const std::string& key)>& lookup) {
    // A key's text comes from the lookup only when it gives a non-empty string; a missing lookup,
    // no value or an empty value falls back to the English default for that name.
    const auto text = [&lookup](const char* name) {
        std::string fallback;
        for (const UninstallTextDefault& entry : UninstallTextDefaults())
            if (std::string_view(entry.name) == name) fallback = entry.text;
        std::optional<std::string> value = lookup ? lookup(std::string(name) + ".Caption") : std::nullopt;
        return FillProductName(value && !value->empty() ? *value : fallback);
    };
    UninstallTexts texts;
    texts.caption = text("ilUninstCapt");
    texts.removeQuestion = text("ilRemoveQ");
    texts.removed = text("ilRemoved");
    texts.rebootQuestion = text("ilRebootQ");
    // Only the rights text gets its line breaks restored, and of the shown defaults only that one
    // carries an escaped break.
    texts.noRights = RestoreLineBreaks(text("ilNoEnoughRights"));
    return texts;
}

std::string UninstallTitle(const UninstallTexts& texts) {
    return " " + texts.caption;
}

UninstallGate DecideUninstallGate(bool vistaOrLater, int integrityClass, bool silent,
                                  bool canWriteMachineSettings) {
    // Elevation is checked first. A silent run is never elevated and ends as NoRights instead.
    if (vistaOrLater && MustElevate(integrityClass))
        return silent ? UninstallGate::NoRights : UninstallGate::Elevate;
    // When no elevation is needed, lacking write access to machine settings still refuses the
    // removal, silent or not.
    if (!canWriteMachineSettings) return UninstallGate::NoRights;
    return silent ? UninstallGate::Proceed : UninstallGate::Ask;
}

bool DeleteRegistryKey(Registry& registry, std::string_view key, bool withSubkeys) {
    // An empty or absent key is refused and reports false without touching the registry.
    if (key.empty() || !registry.KeyExists(key)) return false;
    // Without withSubkeys, a key holding any subkey is left untouched and reports false.
    if (!withSubkeys && !registry.SubKeyNames(key).empty()) return false;
    registry.DeleteKeyTree(key);
    // DeleteKeyTree reports nothing, so success is read back from whether the key still exists.
    return !registry.KeyExists(key);
}

namespace {

// Trailing backslashes are dropped first, so "A\B\" and "A\B" both give "B"; a path without a
// backslash is returned whole.
std::string LastPart(std::string_view path) {
    while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
    const size_t slash = path.rfind('\\');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

void CleanUpFolder(RemovalSystem& system, const std::string& folder) {
    const std::string f = WithTrailingBackslash(folder);
    system.RemoveFile(f + "VX.fts");
    // The help index is deleted only once its attributes are reduced to archive, which clears a
    // read-only flag that would stop the deletion; if setting the attribute fails, the file is
    // left.
    if (system.SetArchiveAttribute(f + "VX.gid")) system.RemoveFile(f + "VX.gid");
    for (const char* report : {"Search.txt", "Changes.txt", "Duplicates.txt"}) system.RemoveFile(f + report);
    // Every ".dat" file in the folder goes, whatever its name.
    for (const auto& name : system.FilesWithExtension(f, ".dat")) system.RemoveFile(f + name);
    // Left by a program stopped while saving its free-space history.
    system.RemoveFile(f + kFreeHistoryFileName + kFreeHistoryTemporaryEnding);
    // The tutorial subfolder is deleted with everything in it, unlike the folders named in the
    // log, which go only when empty.
    system.DeleteTree(f + "Tutorial");
}

}  // namespace

void CleanUp(RemovalSystem& system, const std::string& programFolder, const std::string& dataFolder) {
    // Both keys go only when they have no subkeys. Failures are ignored, and each later step runs
    // regardless.
    DeleteRegistryKey(system.CurrentUser(), kSettingsKey, false);
    DeleteRegistryKey(system.LocalMachine(), kAppPathsKey, false);
    CleanUpFolder(system, programFolder);
    // The folders are compared case-insensitively without trailing backslashes, so "C:\P\" and
    // "c:\p" count as the same folder and it is not cleaned twice; an empty data folder path skips
    // the data part.
    const bool separateData =
        !dataFolder.empty() &&
        !EqualsIgnoreCase(WithoutTrailingBackslash(dataFolder), WithoutTrailingBackslash(programFolder));
    if (separateData) {
        CleanUpFolder(system, dataFolder);
        const std::string data = WithoutTrailingBackslash(dataFolder);
        // The data folder is "...\Brelling\Vantorix": both go when nothing else is in them.
        if (system.RemoveFolder(data)) {
            const size_t slash = data.rfind('\\');
            const std::string parent = slash == std::string::npos ? std::string() : data.substr(0, slash);
            if (!parent.empty() && EqualsIgnoreCase(LastPart(parent), "Brelling"))
                system.RemoveFolder(parent);
        }
    }
    // The event-log source key goes last, with all its subkeys.
    DeleteRegistryKey(system.LocalMachine(), kEventSourceKey, true);
}

std::vector<std::string> ReadInstallLog(std::string_view bytes,
                                        const std::function<std::string(std::string_view)>& decodeAnsi) {
    // A UTF-8 byte-order mark is dropped before the encoding test, so it never ends up in the
    // first line.
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    // Valid UTF-8 is split as is. Otherwise the bytes are decoded from the ANSI code page, unless
    // no decoder is given, in which case the raw bytes are split.
    if (IsValidUtf8(bytes) || !decodeAnsi) return SplitLines(bytes);
    return SplitLines(decodeAnsi(bytes));
}

namespace {

bool IsAbsolutePath(std::string_view path) {
    // A drive path needs a letter, a colon and a backslash, as in "c:\x"; "C:x" or "C:" alone are
    // not absolute.
    const bool drive = path.size() >= 3 && path[1] == ':' && path[2] == '\\' &&
                       ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
    // A UNC path needs two leading backslashes and at least one more character.
    const bool unc = path.size() > 2 && path.starts_with("\\\\");
    return drive || unc;
}

bool HasDotDotPart(std::string_view path) {
    size_t start = 0;
    // Running while start equals the size also checks the last part. "a\..\b" and "a\.." are
    // found, but "a..b" and "...\b" are not. A trailing backslash leaves an empty last part, after
    // which start passes the end and the loop stops.
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

bool IsInsideFolder(std::string_view path, std::string_view folder) {
    const std::string prefix = WithTrailingBackslash(std::string(folder));
    // The path must be longer than the folder plus backslash, so the folder itself does not count
    // as inside itself; case is ignored.
    return path.size() > prefix.size() && StartsWithIgnoreCase(path, prefix);
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && EqualsIgnoreCase(text.substr(text.size() - suffix.size()), suffix);
}

struct RegistryLine {
    bool machine = false;
    std::string key;
};

// Accepts only "Reg:" followed by HKLM or HKCU, and trims backslashes around the rest. For
// example, "Reg:HKCU\Software\X\" gives the user hive and key "Software\X".
std::optional<RegistryLine> ParseRegistryLine(std::string_view line) {
    if (!line.starts_with("Reg:")) return std::nullopt;
    std::string_view rest = line.substr(4);
    RegistryLine parsed;
    if (rest.starts_with("HKLM")) {
        parsed.machine = true;
    } else if (!rest.starts_with("HKCU")) {
        return std::nullopt;
    }
    rest.remove_prefix(4);
    while (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    while (!rest.empty() && rest.back() == '\\') rest.remove_suffix(1);
    parsed.key = std::string(rest);
    return parsed;
}

}  // namespace

bool IsRemovableLogEntry(std::string_view line, std::string_view programFolder) {
    // A registry line is refused when its key is empty or has ".." parts. Otherwise only its last
    // part decides: it must contain the lower-case name searched for or equal the executable name,
    // so a parent key is never matched.
    if (line.starts_with("Reg:")) {
        const auto parsed = ParseRegistryLine(line);
        if (!parsed || parsed->key.empty() || HasDotDotPart(parsed->key)) return false;
        const std::string name = LastPart(parsed->key);
        return AsciiLower(name).find("vantorix") != std::string::npos || EqualsIgnoreCase(name, "VX.exe");
    }
    // File and folder lines must be absolute and free of ".." parts before anything else is
    // checked.
    if (!IsAbsolutePath(line) || HasDotDotPart(line)) return false;
    if (line.ends_with('\\')) return true;  // folders go only when empty
    // Any file inside the program folder may go; outside it, only shortcut files do.
    if (IsInsideFolder(line, programFolder)) return true;
    return EndsWithIgnoreCase(line, ".lnk") || EndsWithIgnoreCase(line, ".url");
}

RemovalOutcome RemoveLoggedItems(RemovalSystem& system, const std::vector<std::string>& lines,
                                 const std::string& programFolder, const std::string& runningProgram) {
    RemovalOutcome outcome;
    std::vector<std::string> folders;
    // Lines are handled in log order, but folders are only collected here and removed after every
    // file, so a folder that later lines empty can still go.
    for (const auto& line : lines) {
        if (line.empty()) continue;
        if (!IsRemovableLogEntry(line, programFolder)) continue;
        if (const auto key = ParseRegistryLine(line)) {
            // Logged keys go with their subkeys, unlike the clean-up's keys, and the result is not
            // checked.
            DeleteRegistryKey(key->machine ? system.LocalMachine() : system.CurrentUser(), key->key, true);
            continue;
        }
        if (line.ends_with('\\')) {
            folders.push_back(line);
            continue;
        }
        // The running program file is the batch file's to delete once this process has ended; it
        // must also survive until the next logon when that finishes the removal.
        if (EqualsIgnoreCase(line, runningProgram)) continue;
        // A file that was deleted or is already gone needs nothing more.
        if (system.RemoveFile(line) || !system.FileExists(line)) continue;
        // A file that still exists after a failed delete is scheduled for the restart. needRestart
        // is set even when scheduling fails, but only the files actually scheduled are listed.
        if (system.ScheduleDelete(line)) outcome.scheduled.push_back(line);
        outcome.needRestart = true;
    }
    // Folders are removed in log order and only when empty; failures are ignored.
    for (const auto& folder : folders) system.RemoveFolder(WithoutTrailingBackslash(folder));
    return outcome;
}

// When a restart is needed, an interactive run asks; a silent run with 'n' exits with 2 and logs
// the restart line without restarting; a silent run with 'p' or 'f' restarts. RunOnce is written
// in all three cases, and removeSelfNow stays false, so the next logon's "/removeapp" run finishes
// instead. Without a pending restart, the program removes itself now, and only silent 'f'
// restarts.
RemovalEnd DecideRemovalEnd(bool needRestart, bool silent, char rebootPolicy) {
    RemovalEnd end;
    if (needRestart) {
        end.writeRunOnce = true;
        if (!silent) {
            end.askRestart = true;
        } else if (rebootPolicy == 'n') {
            end.exitCode = 2;
            end.logRestartLine = true;
        } else {
            end.restartAtEnd = true;
        }
        return end;
    }
    end.showRemoved = !silent;
    end.removeSelfNow = true;
    end.restartAtEnd = silent && rebootPolicy == 'f';
    return end;
}

std::string RunOnceRemovalCommand(std::string_view programPath) {
    // The quotes keep a path with blanks as one argument: C:\Program Files\P\p.exe gives
    // "C:\Program Files\P\p.exe" /removeapp.
    return "\"" + std::string(programPath) + "\" /removeapp";
}

}  // namespace vx
