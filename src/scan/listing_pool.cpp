/*
 * Holds each listing as compact items over one shared name text and runs the pool that lists
 * planned folders ahead of the walk. The walk calls PlanNext with a folder's subfolders, then Take
 * as it enters each one, and GiveBack when done, while Timed decides from listing times whether
 * threads list ahead at all. Every pool field (plan, spare listings, counters) is guarded by
 * lock_, except slowListings_, which the walk reads without it through ListsAhead. Listings move
 * between the plan, the walk and the spare list as unique_ptr, so each has one owner at a time.
 */
#include "scan/listing_pool.h"

#include <algorithm>

namespace vx {

namespace {

// Listings kept for later folders, and the size beyond which a listing's blocks are given back.
constexpr size_t kSpareListings = 8;
// Capacities beyond these are not kept in spare_, so one huge folder's memory does not stay with
// the pool.
constexpr size_t kReusableItems = 1024;
constexpr size_t kReusableNameBytes = 32 * 1024;

// A listing slower than this waited for the disk: cached entries list in about a microsecond
// each, a cold folder costs a disk request or more and about ten microseconds per entry. Two slow
// listings in a row are asked for, since one alone may only be the thread waiting for a processor.
constexpr auto kSlowListing = std::chrono::microseconds(200);
// For a listing of 100 entries the limit is 200 + 100 × 5 = 700 µs; a listing taking longer counts
// as slow.
constexpr auto kSlowPerEntry = std::chrono::microseconds(5);
constexpr int kSlowInARow = 2;
// The listings that go on ahead after slow ones, unless another slow one comes first.
constexpr int kSlowListingsAhead = 16;

}  // namespace

// clear() keeps the capacity of both containers, which is what reusing a listing depends on.
void Listing::Clear() {
    names_.clear();
    items_.clear();
    truncated_ = false;
}

// The name is appended after nameStart is taken, so each item's name is names_[nameStart,
// nameStart + nameSize).
void Listing::Add(const DirEntry& entry) {
    Item item;
    item.nameStart = names_.size();
    item.nameSize = static_cast<uint32_t>(entry.name.size());
    item.flags =
        static_cast<uint8_t>((entry.directory ? kDirectory : 0) | (entry.system ? kSystem : 0) |
                             (entry.hidden ? kHidden : 0) | (entry.reparse ? kReparse : 0) |
                             (entry.dataNotOnDisk ? kDataNotOnDisk : 0) | (entry.identity ? kIdentity : 0));
    item.size = entry.size;
    item.times = entry.times;
    if (entry.identity) item.identity = *entry.identity;
    names_.append(entry.name);
    items_.push_back(item);
}

// The identity is reset when absent, so a reused entry never keeps the previous item's identity.
void Listing::Get(size_t index, DirEntry& entry) const {
    const Item& item = items_[index];
    entry.name.assign(names_, item.nameStart, item.nameSize);
    entry.directory = (item.flags & kDirectory) != 0;
    entry.system = (item.flags & kSystem) != 0;
    entry.hidden = (item.flags & kHidden) != 0;
    entry.reparse = (item.flags & kReparse) != 0;
    entry.dataNotOnDisk = (item.flags & kDataNotOnDisk) != 0;
    entry.size = item.size;
    entry.times = item.times;
    if (item.flags & kIdentity) {
        entry.identity = item.identity;
    } else {
        entry.identity.reset();
    }
}

// The limit is checked before Add, so a folder of exactly `limit` entries fits without being
// Truncated; only a further entry sets it.
bool Listing::ListFrom(FileSystem& files, const std::string& folder, const std::atomic<bool>& cancel,
                       size_t limit) {
    Clear();
    const bool listed = files.List(folder, [&](const DirEntry& entry) {
        if (cancel) return false;
        if (items_.size() == limit) {
            truncated_ = true;
            return false;
        }
        Add(entry);
        return true;
    });
    if (!listed) Clear();
    return listed;
}

// Capacity rather than size is checked, since Clear leaves the blocks allocated.
bool Listing::Reusable() const {
    return items_.capacity() <= kReusableItems && names_.capacity() <= kReusableNameBytes;
}

// Without `always`, no thread starts here; Timed starts them at the first switch to listing ahead.
ListingPool::ListingPool(FileSystem& files, const std::atomic<bool>& cancel, unsigned threads, bool always)
    : files_(files), cancel_(cancel), always_(always), threadCount_(std::max(threads, 1u)) {
    if (always_) StartThreads();
}

void ListingPool::StartThreads() {
    // A walk the disk never makes wait starts none.
    threads_.reserve(threadCount_);
    while (threads_.size() < threadCount_) threads_.emplace_back([this] { Work(); });
}

// stopping_ is set under the lock so a thread cannot miss it between its check and its wait; a
// thread inside ListFrom finishes that listing first.
ListingPool::~ListingPool() {
    {
        std::lock_guard<std::mutex> guard(lock_);
        stopping_ = true;
    }
    work_.notify_all();
    for (auto& thread : threads_) thread.join();
}

// Each insert returns the new folder's position and the next goes after it, so the batch keeps its
// order ahead of older entries: plan [C] with [A, B] becomes [A, B, C].
void ListingPool::PlanNext(std::vector<std::string>& folders) {
    if (folders.empty()) return;
    bool wake = false;
    {
        std::lock_guard<std::mutex> guard(lock_);
        auto at = plan_.begin();
        for (auto& path : folders) {
            auto folder = std::make_shared<Folder>();
            folder->path = std::move(path);
            at = plan_.insert(at, std::move(folder)) + 1;
        }
        wake = idle_ > 0 && Ahead();
    }
    folders.clear();
    if (wake) work_.notify_all();
}

// Folders at the front that are not `folder` were planned but not entered, and are dropped. A
// Planned folder leaves the plan and is listed here, so no thread can begin it. ahead_ is
// decremented only for Listing or Ready folders, since Work counted just those.
std::unique_ptr<Listing> ListingPool::Take(const std::string& folder, bool planned) {
    std::unique_lock<std::mutex> guard(lock_);
    while (planned && !plan_.empty()) {
        std::shared_ptr<Folder> next = std::move(plan_.front());
        plan_.pop_front();
        if (next->path != folder) {
            Drop(next);
            continue;
        }
        if (next->state == State::Planned) break;
        const bool wasFull = Full();
        --ahead_;
        if (next->state == State::Listing) {
            // A thread is on it: listing it here too would only race it for the same disk blocks.
            next->awaited = true;
            // An awaited listing was never added to aheadEntries_ by Work, so nothing is
            // subtracted for it.
            ready_.wait(guard, [&] { return next->state == State::Ready; });
        } else if (next->listing) {
            aheadEntries_ -= next->listing->Size();
        }
        // Taking one folder from a full pool makes room, so idle threads may begin the next.
        if (wasFull && idle_ > 0 && Ahead()) work_.notify_all();
        if (!next->listing) break;  // the thread could not make it: listed here
        if (!next->listed) {
            Keep(std::move(next->listing));
            return nullptr;
        }
        return std::move(next->listing);
    }
    std::unique_ptr<Listing> listing = FreshListing();
    guard.unlock();
    const auto start = std::chrono::steady_clock::now();
    const bool listed = listing->ListFrom(files_, folder, cancel_, kMaxListing);
    const auto took = std::chrono::steady_clock::now() - start;
    guard.lock();
    Timed(listing->Size(), took);
    if (!listed) {
        Keep(std::move(listing));
        return nullptr;
    }
    return listing;
}

void ListingPool::Listed(size_t entries, std::chrono::steady_clock::duration took) {
    std::lock_guard<std::mutex> guard(lock_);
    Timed(entries, took);
}

void ListingPool::GiveBack(std::unique_ptr<Listing> listing) {
    if (!listing) return;
    std::lock_guard<std::mutex> guard(lock_);
    Keep(std::move(listing));
}

void ListingPool::Forget() {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& folder : plan_) Drop(folder);
    plan_.clear();
}

// A folder still Listing keeps its listing with the thread, which lets it go on seeing `dropped`.
void ListingPool::Drop(const std::shared_ptr<Folder>& folder) {
    if (folder->state == State::Planned) return;
    --ahead_;
    if (folder->state == State::Listing) {
        folder->dropped = true;
        return;
    }
    if (folder->listing) {
        aheadEntries_ -= folder->listing->Size();
        Keep(std::move(folder->listing));
    }
    if (idle_ > 0 && Ahead()) work_.notify_all();
}

// Two slow listings in a row set 16 listings ahead; each quick one takes one away. Only the switch
// from not ahead to ahead starts threads or wakes them. Every caller holds lock_; slowListings_ is
// atomic only for ListsAhead's reads without it.
void ListingPool::Timed(size_t entries, std::chrono::steady_clock::duration took) {
    const bool wasAhead = Ahead();
    if (took > kSlowListing + kSlowPerEntry * static_cast<int64_t>(entries)) {
        if (++slowInARow_ >= kSlowInARow) slowListings_ = kSlowListingsAhead;
    } else {
        slowInARow_ = 0;
        if (slowListings_ > 0) slowListings_.store(slowListings_ - 1, std::memory_order_relaxed);
    }
    if (wasAhead || !Ahead()) return;
    // If none could start, threads_ stays empty and the next switch to listing ahead tries again.
    if (threads_.empty()) {
        // Started under the lock: they wait for it before they look for work.
        try {
            StartThreads();
        } catch (...) {
            // No thread to be had: whatever was started lists; with none, the walk lists alone.
        }
    }
    if (idle_ > 0) work_.notify_all();
}

// Called under the lock from the threads' wait; the front-most Planned folder is the one the walk
// reaches first.
std::shared_ptr<ListingPool::Folder> ListingPool::NextToList() {
    if (!Ahead() || cancel_) return nullptr;
    if (Full()) return nullptr;
    for (const auto& folder : plan_) {
        if (folder->state == State::Planned) return folder;
    }
    return nullptr;
}

bool ListingPool::Full() const {
    return ahead_ >= kMaxAhead || aheadEntries_ >= kMaxAheadEntries;
}

std::unique_ptr<Listing> ListingPool::FreshListing() {
    if (spare_.empty()) return std::make_unique<Listing>();
    std::unique_ptr<Listing> listing = std::move(spare_.back());
    spare_.pop_back();
    return listing;
}

// A listing not kept is freed when `listing` goes out of scope.
void ListingPool::Keep(std::unique_ptr<Listing> listing) {
    if (spare_.size() < kSpareListings && listing->Reusable()) spare_.push_back(std::move(listing));
}

// idle_ counts threads in the wait, so notifiers wake them only when one waits. State and ahead_
// change before the unlock, so Take sees the folder as begun.
void ListingPool::Work() {
    std::unique_lock<std::mutex> guard(lock_);
    for (;;) {
        std::shared_ptr<Folder> folder;
        ++idle_;
        work_.wait(guard, [&] { return stopping_ || (folder = NextToList()) != nullptr; });
        --idle_;
        if (stopping_) return;
        folder->state = State::Listing;
        ++ahead_;
        std::unique_ptr<Listing> listing;
        bool listed = false;
        std::chrono::steady_clock::duration took{};
        try {
            listing = FreshListing();
            guard.unlock();
            const auto start = std::chrono::steady_clock::now();
            listed = listing->ListFrom(files_, folder->path, cancel_, kMaxListing);
            took = std::chrono::steady_clock::now() - start;
        } catch (...) {
            // Out of memory: the walk lists the folder itself when it comes to it.
            listing.reset();
        }
        // FreshListing may throw before the unlock, leaving the lock still held.
        if (!guard.owns_lock()) guard.lock();
        if (listing) Timed(listing->Size(), took);
        folder->state = State::Ready;
        if (folder->dropped) {
            if (listing) Keep(std::move(listing));
            continue;
        }
        folder->listed = listed;
        // An awaited listing goes straight to the walk, so it is not counted as lying ahead.
        if (!folder->awaited && listing) aheadEntries_ += listing->Size();
        folder->listing = std::move(listing);
        if (folder->awaited) ready_.notify_all();
    }
}

}  // namespace vx
