#pragma once
// The folder walk of every scan kind: depth first over the FileSystem interface, each physical
// folder once, ending at the next entry once cancelled, with the file count and the percentage of
// the expected bytes as progress. Each file goes to a collector, whose File(folder, entry) is
// called directly (the walk is a template over the collector: no indirect call per file).
//
// With listing threads, the folders the walk will enter next are listed ahead of it (a cold disk
// then answers several folders' requests at once), but the walk itself stays on the calling
// thread: the collector, the progress and the current folder see the same folders and entries in
// the same order as without them.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "scan/found.h"
#include "scan/listing_pool.h"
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
    // Threads listing folders ahead of the walk; 0: the walk lists every folder itself.
    unsigned listThreads = 0;
    // The threads list ahead from the first folder on, not only once listings wait for the disk.
    bool listAheadAlways = false;
};

// The listing threads a scan uses by default.
unsigned DefaultListThreads();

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
        if (rules_.listThreads > 0) {
            // Its threads start only once a listing waits for the disk, and end with the root's walk.
            ListingPool lister(files_, cancel_, rules_.listThreads, rules_.listAheadAlways);
            const ListerInUse inUse(*this, lister);
            WalkFolder(root, std::nullopt, collector);
        } else {
            WalkFolder(root, std::nullopt, collector);
        }
        events_.PathOff();
    }

    char Separator() const { return separator_; }
    uint32_t FileCount() const { return fileCount_; }
    // The folder being walked; may be asked from another thread.
    std::string CurrentFolder() const;

private:
    // One folder; `planned` tells whether the lister knows it is coming. While the lister lists
    // ahead, or holds the folder's listing, the folder is walked from a listing; otherwise as it is
    // listed, as without a lister, and the time the listing itself takes (the subfolders' walks
    // left out) tells the lister whether the disk makes the walk wait.
    template <typename Collector>
    void WalkFolder(const std::string& folder, const std::optional<FileIdentity>& listed,
                    Collector& collector, bool planned = false) {
        if (!Enter(folder, listed)) return;
        bool timed = lister_ != nullptr;
        if (lister_ && (planned || lister_->ListsAhead())) {
            std::unique_ptr<Listing> listing = lister_->Take(folder, planned);
            if (!listing) return;
            if (!listing->Truncated()) {
                WalkListing(folder, *listing, collector);
                lister_->GiveBack(std::move(listing));
                return;
            }
            // Too many entries to hold: walked as it is listed again, its subfolders not listed ahead.
            lister_->GiveBack(std::move(listing));
            timed = false;
        }
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = timed ? Clock::now() : Clock::time_point();
        Clock::duration inSubfolders{};
        size_t entries = 0;
        files_.List(folder, [&](const DirEntry& entry) {
            if (cancel_) return false;
            ++entries;
            if (timed && entry.directory) {
                const Clock::time_point subfolder = Clock::now();
                Handle(folder, entry, collector, false);
                inSubfolders += Clock::now() - subfolder;
            } else {
                Handle(folder, entry, collector, false);
            }
            return !cancel_;
        });
        if (timed) lister_->Listed(entries, Clock::now() - start - inSubfolders);
    }

    // Every entry of a listing, its subfolders handed to the lister first while it lists ahead.
    template <typename Collector>
    void WalkListing(const std::string& folder, const Listing& listing, Collector& collector) {
        const bool planned = lister_->ListsAhead();
        if (planned) PlanSubfolders(folder, listing);
        DirEntry entry;
        const size_t count = listing.Size();
        for (size_t i = 0; i < count && !cancel_; ++i) {
            listing.Get(i, entry);
            Handle(folder, entry, collector, planned);
        }
    }

    // A subfolder is walked at once, before the next entry; a file goes to the collector.
    template <typename Collector>
    void Handle(const std::string& folder, const DirEntry& entry, Collector& collector, bool planned) {
        if (entry.directory) {
            if (!Descends(entry)) return;
            WalkFolder(JoinPath(folder, entry.name, separator_), entry.identity, collector, planned);
            SetCurrentFolder(folder);
            return;
        }
        bytesDone_ += entry.size;
        if (!(entry.system && rules_.excludeSystem)) collector.File(folder, entry);
        Counted();
    }

    // The lister of the walk under way, for as long as it lasts.
    struct ListerInUse {
        ListerInUse(FolderWalker& walker, ListingPool& lister) : walker_(walker) {
            walker_.lister_ = &lister;
        }
        ~ListerInUse() {
            walker_.lister_->Forget();
            walker_.lister_ = nullptr;
        }
        ListerInUse(const ListerInUse&) = delete;
        ListerInUse& operator=(const ListerInUse&) = delete;
        FolderWalker& walker_;
    };

    // Hands the lister the subfolders of a listing that the walk may enter, in its order.
    void PlanSubfolders(const std::string& folder, const Listing& listing);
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
    ListingPool* lister_ = nullptr;
    std::vector<std::string> planned_;
    DirEntry planEntry_;
};

}  // namespace vx
