/*
 * Reads and builds the tools string. Each record is "name|path|icon|flag" followed by "||".
 * GetToolsList probes the folder that fits the system family for the known disk tools and writes a
 * record for each one found. ToolForCaption finds the record behind a menu caption. ToolArgument
 * builds the disk argument that a tool is started with.
 */
#include "options/tools_menu.h"

#include "core/text.h"
#include "intl/catalogue.h"

namespace vx {

const std::string& ToolRecord::IconSource() const {
    // An icon file that is empty or a single space means the program's own path supplies the icon.
    return iconFile.empty() || iconFile == " " ? path : iconFile;
}

std::vector<ToolRecord> ParseToolsString(const std::string& text) {
    std::vector<ToolRecord> records;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("||", start);
        // Text after the last "||" is never read.
        if (end == std::string::npos) break;
        const std::string record = text.substr(start, end - start);
        start = end + 2;
        // A record without any "|" is skipped.
        if (record.find('|') == std::string::npos) continue;
        std::vector<std::string> fields;
        size_t from = 0;
        for (;;) {
            const size_t bar = record.find('|', from);
            fields.push_back(record.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        // Missing fields are padded empty. For example, "A|B" gives name A, path B, an empty icon
        // and an empty flag, which counts as true because only "FALSE" means false.
        fields.resize(std::max<size_t>(fields.size(), 4));
        records.push_back({fields[0], fields[1], fields[2], fields[3] != "FALSE", fields[3]});
    }
    return records;
}

std::string GetToolsList(const ToolsSystem& system, const std::function<bool(const std::string&)>& exists,
                         const std::function<void(const std::string& path)>& found) {
    struct Probe {
        const char* file;
        int nameEntry;
        const char* iconFile;  // in the same folder; null: " "
        bool passDisk;
    };
    const auto withSlash = [](std::string folder) {
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        return folder;
    };
    std::string folder;
    std::vector<Probe> probes;
    // Only NT major version 5 and non-NT systems are probed; any other system yields an empty
    // string.
    if (system.nt && system.major == 5 && !system.systemFolder.empty()) {
        folder = withSlash(system.systemFolder);
        probes = {{"dfrg.msc", kEntryToolDefragmenter, "dfrgres.dll", true},
                  {"Cleanmgr.exe", kEntryToolCleanManager, nullptr, true},
                  {"diskmgmt.msc", kEntryToolDiskManagement, "dmdskres.dll", false}};
    } else if (!system.nt && !system.windowsFolder.empty()) {
        folder = withSlash(system.windowsFolder);
        probes = {{"Scandskw.exe", kEntryToolScanDisk, nullptr, true},
                  {"Defrag.exe", kEntryToolDefragmenter, nullptr, true},
                  {"Cleanmgr.exe", kEntryToolCleanManager, nullptr, true}};
    }
    std::string text;
    for (const auto& probe : probes) {
        const std::string path = folder + probe.file;
        // Only files that exist become records, and each found path is reported to found when that
        // callback is given.
        if (!exists(path)) continue;
        if (found) found(path);
        std::string name = CatalogueText(probe.nameEntry);
        // The file name stands in when the catalogue has no text for the entry.
        if (name.empty()) name = probe.file;
        const std::string icon = probe.iconFile ? folder + probe.iconFile : " ";
        // Each record is put in front of the earlier ones, so the result lists the probes in
        // reverse order. On a non-NT system with all three found, Cleanmgr.exe comes first and
        // Scandskw.exe last.
        text = name + "|" + path + "|" + icon + (probe.passDisk ? "|TRUE||" : "|FALSE||") + text;
    }
    return text;
}

std::optional<ToolRecord> ToolForCaption(const std::string& toolsString, const std::string& caption) {
    std::string name;
    for (char c : caption) {
        // Every '&' is dropped, so "&Defrag" matches a record named "Defrag".
        if (c != '&') name += c;
    }
    for (const auto& record : ParseToolsString(toolsString)) {
        if (record.name == name) return record;
    }
    return std::nullopt;
}

std::string ToolArgument(const std::string& path, const std::vector<std::string>& selectedDisks,
                         const std::string& pointedDisk) {
    std::string argument;
    for (const auto& disk : selectedDisks) {
        const std::string trimmed = Trim(disk);
        if (trimmed.empty()) continue;
        // Selected disks are joined with single spaces, and blank entries are skipped.
        if (!argument.empty()) argument += ' ';
        argument += trimmed;
    }
    // The pointed disk is used only when no selected disk has text.
    if (argument.empty()) argument = Trim(pointedDisk);
    const size_t slash = path.find_last_of("\\/");
    const std::string file = AsciiLower(slash == std::string::npos ? path : path.substr(slash + 1));
    // The cleanmgr.exe comparison ignores case, and "/d" is put directly before the disks, so "C:"
    // becomes "/dC:".
    if (file == "cleanmgr.exe") argument = "/d" + argument;
    return argument;
}

}  // namespace vx
