#pragma once
// The folder walk of every scan kind: depth first over the FileSystem interface, each physical
// folder once, ending at the next entry once cancelled, with the file count and the percentage of
// the expected bytes as progress. Each file goes to a collector, whose File(folder, entry) is
// called directly (the walk is a template over the collector: no indirect call per file).
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "scan/found.h"
#include "scan/scan_events.h"

namespace vx {

// A folder path and a name below it, with one separator between them.
std::string JoinPath(const std::string& folder, const std::string& name, char separator);

// The record of a listed file, its path built from its folder.
TFound FoundOf(const std::string& folder, const DirEntry& entry, char separator);

struct WalkRules {
    // System files are counted but not collected, system folders not entered.
    bool excludeSystem = true;
    // A folder skipped with everything below it (letter case ignored); empty for none.
    std::string skippedFolder;
};

class FolderWalker {
public:
    FolderWalker(FileSystem& files, ScanEvents& events, const std::atomic<bool>& cancel, WalkRules rules);

    // Percentages from now on count the bytes walked against `expectedBytes` (none when 0),
    // starting again from 0 %.
    void ExpectBytes(uint64_t expectedBytes);

    // One root's walk, between the PathOn and PathOff events.
    template <typename Collector>
    void Walk(const std::string& root, Collector& collector) {
        events_.PathOn();
        WalkFolder(root, std::nullopt, collector);
        events_.PathOff();
    }

    char Separator() const { return separator_; }
    uint32_t FileCount() const { return fileCount_; }
    // The folder being walked; may be asked from another thread.
    std::string CurrentFolder() const;

private:
    template <typename Collector>
    void WalkFolder(const std::string& folder, const std::optional<FileIdentity>& listed, Collector& collector) {
        if (!Enter(folder, listed)) return;
        files_.List(folder, [&](const DirEntry& entry) {
            if (cancel_) return false;
            if (entry.directory) {
                if (!Descends(entry)) return true;
                // Depth first, at once, before the next entry.
                WalkFolder(JoinPath(folder, entry.name, separator_), entry.identity, collector);
                SetCurrentFolder(folder);
                return !cancel_;
            }
            bytesDone_ += entry.size;
            if (!(entry.system && rules_.excludeSystem)) collector.File(folder, entry);
            Counted();
            return !cancel_;
        });
    }

    // False when the folder is skipped or was walked before; its identity is asked for when its
    // listing did not tell it.
    bool Enter(const std::string& folder, const std::optional<FileIdentity>& listed);
    bool Descends(const DirEntry& entry) const;
    bool Skipped(const std::string& folder) const;
    void SetCurrentFolder(const std::string& folder);
    // Progress after each file.
    void Counted();

    FileSystem& files_;
    ScanEvents& events_;
    const std::atomic<bool>& cancel_;
    WalkRules rules_;
    char separator_;
    std::set<FileIdentity> walkedFolders_;
    mutable std::mutex folderLock_;
    std::string currentFolder_;
    uint64_t bytesDone_ = 0;
    uint64_t expectedPer100_ = 0;
    int lastPercent_ = 0;
    uint32_t fileCount_ = 0;
};

}  // namespace vx
