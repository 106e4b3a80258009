#pragma once
// Folder listings made ahead of the walk on a few threads. The walk tells the lister which folders
// it will enter next, in its own order; the lister's threads list the nearest of them while the
// walk handles the files of the folder it is in, and the walk takes each listing as it enters the
// folder: ready, or awaited while a thread is on it, or made on the walk's own thread when no
// thread has begun it. So every folder is listed once, and the walk sees exactly the entries, in
// exactly the order, that listing the folder itself would give it.
//
// Only while the disk makes the walk wait: as long as folders list at the speed of cached data,
// the walk lists each folder itself as it goes (handing a folder to another thread would cost more
// than listing it) and no thread is started; slow listings set the threads to work on the folders
// that follow, until listings are quick again.
//
// Bounded: at most kMaxAhead folders and about kMaxAheadEntries entries lie listed ahead of the
// walk, and a listing holds at most kMaxListing entries; a scan of millions of files holds no more
// than that beside the listings of the folders being walked.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"

namespace vx {

// One folder's entries in the system's order. The names share one text, so a listing costs a few
// allocations however many entries it holds, and its blocks are used again for later folders.
class Listing {
public:
    void Clear();
    void Add(const DirEntry& entry);
    size_t Size() const { return items_.size(); }
    bool IsDirectory(size_t index) const { return (items_[index].flags & kDirectory) != 0; }
    // The folder held more entries than a listing keeps: only the first ones are here.
    bool Truncated() const { return truncated_; }
    // The entry at `index`, written into `entry`, whose name text is reused.
    void Get(size_t index, DirEntry& entry) const;
    // Lists `folder` through `files`, stopping once `cancel` is set or after `limit` entries
    // (Truncated). False when the folder cannot be listed (the listing is then empty).
    bool ListFrom(FileSystem& files, const std::string& folder, const std::atomic<bool>& cancel,
                  size_t limit);
    // Worth keeping for another folder (a huge folder's blocks are given back instead).
    bool Reusable() const;

private:
    enum Flag : uint8_t {
        kDirectory = 1,
        kSystem = 2,
        kHidden = 4,
        kReparse = 8,
        kDataNotOnDisk = 16,
        kIdentity = 32,
    };
    struct Item {
        size_t nameStart = 0;
        uint32_t nameSize = 0;
        uint8_t flags = 0;
        uint64_t size = 0;
        FileTimes times;
        FileIdentity identity;
    };
    std::string names_;
    std::vector<Item> items_;
    bool truncated_ = false;
};

class ListingPool {
public:
    static constexpr size_t kMaxAhead = 32;
    static constexpr size_t kMaxAheadEntries = 4096;
    // A folder with more entries is not held whole: the walk lists it again as it goes, so that a
    // folder of a million files costs no more memory than one of a thousand.
    static constexpr size_t kMaxListing = 2048;

    // `threads` listing threads (at least one); with `always`, they list ahead even while the disk
    // answers at once.
    ListingPool(FileSystem& files, const std::atomic<bool>& cancel, unsigned threads, bool always = false);
    ~ListingPool();
    ListingPool(const ListingPool&) = delete;
    ListingPool& operator=(const ListingPool&) = delete;

    // The folders the walk enters next, in its order; they come before every folder planned
    // earlier and not yet taken (depth first: a folder's subfolders before its next sibling).
    void PlanNext(std::vector<std::string>& folders);
    // The listing of `folder`. A `planned` folder is taken from the plan, after every planned
    // folder before it is let go (the walk did not enter them); one not planned, or not begun by
    // a thread, is listed here. Null when the folder cannot be listed.
    std::unique_ptr<Listing> Take(const std::string& folder, bool planned);
    // Whether the threads list ahead now: only then are the folders to come worth planning.
    bool ListsAhead() const { return Ahead(); }
    // A folder the walk listed itself as it went took `took` for its `entries`.
    void Listed(size_t entries, std::chrono::steady_clock::duration took);
    // A listing the walk is done with, kept for a later folder.
    void GiveBack(std::unique_ptr<Listing> listing);
    // Lets go of every planned folder (the end of a walk, or a cancel).
    void Forget();

private:
    enum class State { Planned, Listing, Ready };
    struct Folder {
        std::string path;
        State state = State::Planned;
        bool dropped = false;  // out of the plan while a thread lists it: the listing is let go
        bool awaited = false;  // the walk waits for this thread's listing
        bool listed = false;
        std::unique_ptr<Listing> listing;
    };

    void Work();
    void StartThreads();
    // Records how long a listing took, which sets whether the threads list ahead.
    void Timed(size_t entries, std::chrono::steady_clock::duration took);
    bool Ahead() const { return always_ || slowListings_.load(std::memory_order_relaxed) > 0; }
    // As many folders or entries lie listed ahead as the bounds allow.
    bool Full() const;
    // The nearest planned folder no thread has begun, when the bounds let one more be listed.
    std::shared_ptr<Folder> NextToList();
    void Drop(const std::shared_ptr<Folder>& folder);
    std::unique_ptr<Listing> FreshListing();
    void Keep(std::unique_ptr<Listing> listing);
    void WakeThreads();

    FileSystem& files_;
    const std::atomic<bool>& cancel_;
    const bool always_;
    const unsigned threadCount_;
    std::mutex lock_;
    std::condition_variable work_;   // threads wait for a folder to list
    std::condition_variable ready_;  // the walk waits for a listing a thread is making
    std::deque<std::shared_ptr<Folder>> plan_;
    std::vector<std::unique_ptr<Listing>> spare_;
    size_t ahead_ = 0;                  // folders being listed or listed, not yet taken
    size_t aheadEntries_ = 0;           // their entries
    size_t idle_ = 0;                   // threads waiting for work
    std::atomic<int> slowListings_{0};  // above 0 while recent listings waited for the disk
    int slowInARow_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace vx
