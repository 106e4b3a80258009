/*
 * Pure string logic behind restart-time file operations. It turns the registry's flat
 * pending-rename string list into source/destination pairs and back, and it filters out pairs or
 * wininit.ini lines that name given paths. It also picks a free numbered name for a replacement
 * copy and builds the text of the self-deleting batch file. Nothing here touches the system:
 * whether a file exists and the random numbers both arrive as callbacks from the caller.
 */
#include "install/restart_operations.h"

#include "core/text.h"

namespace vx {

bool IsDeleteDestination(std::string_view destination) {
    // The test is on the prefix, so "NUL", "nul:" and "nulx" all count as deletions.
    return StartsWithIgnoreCase(destination, "nul");
}

std::vector<PendingRename> PairPendingRenames(const std::vector<std::string>& strings) {
    std::vector<PendingRename> pairs;
    // Steps two at a time. With five strings the pairs are (0,1), (2,3) and (4, empty), so an odd
    // count never reads past the end.
    for (size_t i = 0; i < strings.size(); i += 2) {
        pairs.push_back({strings[i], i + 1 < strings.size() ? strings[i + 1] : std::string()});
    }
    return pairs;
}

std::vector<std::string> FlattenPendingRenames(const std::vector<PendingRename>& pairs) {
    std::vector<std::string> strings;
    // This reverses PairPendingRenames, except that an odd trailing string comes back followed by
    // an empty one, which makes the count even.
    for (const auto& pair : pairs) {
        strings.push_back(pair.source);
        strings.push_back(pair.destination);
    }
    return strings;
}

std::string PlainPendingPath(std::string_view stored) {
    if (!stored.empty() && stored.front() == '!') stored.remove_prefix(1);
    if (stored.starts_with("\\??\\")) stored.remove_prefix(4);
    return std::string(stored);
}

namespace {

bool NamesOneOf(std::string_view stored, const std::vector<std::string>& paths) {
    const std::string plain = PlainPendingPath(stored);
    // An empty stored string, such as the empty destination of a deletion, matches nothing, and
    // empty paths in the list are skipped. A pair is therefore never dropped just for having no
    // destination.
    if (plain.empty()) return false;
    for (const auto& path : paths) {
        if (!path.empty() && EqualsIgnoreCase(plain, path)) return true;
    }
    return false;
}

}  // namespace

size_t CancelPendingRenames(std::vector<PendingRename>& pairs, const std::vector<std::string>& paths) {
    const size_t before = pairs.size();
    std::erase_if(pairs, [&paths](const PendingRename& pair) {
        return NamesOneOf(pair.source, paths) || NamesOneOf(pair.destination, paths);
    });
    // Returns the count dropped: five pairs before and three after gives 2. Zero tells the caller
    // nothing changed.
    return before - pairs.size();
}

std::string ReplacementCopyName(const std::string& destination,
                                const std::function<uint32_t()>& randomBelow10000,
                                const std::function<bool(const std::string&)>& exists) {
    // Random numbers first; should they keep hitting taken names, every number in turn.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The modulo keeps the suffix below 10000 even if the callback returns more: 12345 gives
        // ".2345".
        const std::string name = destination + "." + std::to_string(randomBelow10000() % 10000);
        if (!exists(name)) return name;
    }
    // After up to 100 random tries, every number from 0 to 9999 is tried in turn. An empty result
    // therefore means all 10000 names were taken when checked.
    for (int number = 0; number < 10000; ++number) {
        const std::string name = destination + "." + std::to_string(number);
        if (!exists(name)) return name;
    }
    return {};
}

std::vector<std::string> AddWininitRename(std::vector<std::string> lines, const std::string& destination,
                                          const std::string& source) {
    const std::string entry = destination + "=" + source;
    for (size_t i = 0; i < lines.size(); ++i) {
        // Only the first [RENAME] section gets the entry, placed directly after its header, so
        // each new entry sits above the ones added before it.
        if (EqualsIgnoreCase(lines[i], "[RENAME]")) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i) + 1, entry);
            return lines;
        }
    }
    lines.push_back("[RENAME]");
    lines.push_back(entry);
    return lines;
}

std::vector<std::string> CancelWininitRenames(std::vector<std::string> lines,
                                              const std::vector<std::string>& paths) {
    std::erase_if(lines, [&paths](const std::string& line) {
        // Only deletion lines are candidates; a replacement line naming the same path stays. The
        // path is compared with everything after the four-character prefix.
        if (!StartsWithIgnoreCase(line, "nul=")) return false;
        const std::string_view named = std::string_view(line).substr(4);
        for (const auto& path : paths) {
            if (!path.empty() && EqualsIgnoreCase(named, path)) return true;
        }
        return false;
    });
    return lines;
}

std::vector<std::string> RemoveFolderCommands(std::string_view programFolder) {
    while (programFolder.size() > 3 && programFolder.back() == '\\') programFolder.remove_suffix(1);
    // Changing to the root first keeps the interpreter's current folder out of the folder being
    // removed.
    return {"cd \\", "rd \"" + std::string(programFolder) + "\""};
}

std::string RemoveSelfBatchText(std::string_view programPath, std::string_view batchPath,
                                const std::vector<std::string>& extraCommands) {
    const std::string program = "\"" + std::string(programPath) + "\"";
    // The batch loops on del until the file is gone, which waits out the running program that
    // keeps the file in use.
    std::vector<std::string> lines = {"@echo off", ":try", "del " + program,
                                      "if exist " + program + " goto try"};
    // No extra commands still leave their line, empty.
    if (extraCommands.empty()) lines.emplace_back();
    lines.insert(lines.end(), extraCommands.begin(), extraCommands.end());
    // The batch file deletes itself after the extra commands, then clears the screen.
    lines.push_back("del \"" + std::string(batchPath) + "\"");
    lines.push_back("cls");
    return JoinLinesSeparated(lines);
}

}  // namespace vx
