#include "scan/duplicates_collector.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "scan/folder_walker.h"
#include "scan/md5.h"
#include "scan/md5_lanes.h"
#include "scan/quick_checksum.h"

namespace vx {

namespace {

constexpr size_t kShared = static_cast<size_t>(-1);
// Files per job: handing a single small file to another thread costs about as much as reading it.
constexpr size_t kHeadsPerJob = 64;
// Heads are gathered this many at a time and read in the order of their file numbers: on a cold
// disk that order is several times faster than the walk's, which is the order of the names.
constexpr size_t kHeadsPerWindow = 4096;
constexpr size_t kJobsPerWindow = kHeadsPerWindow / kHeadsPerJob;
// A job of digests also wants enough files to keep the MD5 lanes busy (16 of them with AVX2), and
// no more bytes than leave the other threads their share.
constexpr size_t kDigestsPerJob = 64;
constexpr uint64_t kJobBytes = 16 << 20;
// A thread reads a job's files of up to kWholeFileMax bytes whole, one after another, and hashes
// them side by side in MD5 lanes once they take kLanesBytes; longer files are hashed as they
// stream in. A file longer than the rest of its batch together would be hashed alone at the end
// of it anyway, at the speed of streaming, so it is not worth its memory.
constexpr uint64_t kWholeFileMax = 256 << 10;
constexpr size_t kLanesBytes = 256 << 10;
// The bytes of a file's head that its quick checksum covers.
constexpr size_t kHeadBytes = 1024;

// The order files are read in: by file number, the order the disk most likely holds them; files
// whose number is not known yet come after those, as they came.
bool ReadBefore(const std::optional<FileIdentity>& x, const std::optional<FileIdentity>& y) {
    return x && y ? *x < *y : x.has_value() > y.has_value();
}

// Keeps the runs of at least two neighbours that are `same`, in their order.
template <typename List, typename Same>
void KeepRuns(List& list, Same same) {
    List kept;
    for (size_t i = 0; i < list.size();) {
        size_t end = i + 1;
        while (end < list.size() && same(list[i], list[end])) ++end;
        if (end - i > 1) {
            for (size_t j = i; j < end; ++j) kept.push_back(std::move(list[j]));
        }
        i = end;
    }
    list = std::move(kept);
}

}  // namespace

// The files of a job read whole, one after another, until they are hashed together.
struct DuplicatesCollector::LaneBatch {
    struct Held {
        TFound* file;
        size_t at;  // where its bytes begin
        size_t size;
    };
    std::string bytes;
    std::vector<Held> held;
    std::vector<Md5Message> messages;
    std::vector<Md5Digest> digests;
};

DuplicatesCollector::DuplicatesCollector(FileSystem& files, ScanEvents& events,
                                         const std::atomic<bool>& cancel, DigestServices digests)
    : files_(files),
      events_(events),
      cancel_(cancel),
      digests_(std::move(digests)),
      separator_(files.Separator()) {}

DuplicatesCollector::~DuplicatesCollector() {
    // The jobs in flight write into the entries: they end first.
    if (pool_) pool_->Finished(0);
}

WorkPool& DuplicatesCollector::Pool() {
    if (!pool_) {
        // The external routine's safety between threads is not ours to assume.
        const unsigned threads = digests_.calcFile  ? 1u
                                 : digests_.threads ? digests_.threads
                                                    : WorkPool::DefaultThreads();
        pool_ = std::make_unique<WorkPool>(threads);
    }
    return *pool_;
}

void DuplicatesCollector::File(const std::string& folder, const DirEntry& entry) {
    // A file whose data is elsewhere cannot be compared without fetching it: never a candidate,
    // never opened.
    if (entry.dataNotOnDisk) {
        ++results_.notOnDisk;
        return;
    }
    walked_.push_back(Walked{FoundOf(folder, entry, separator_), entry.identity, false});
    const size_t index = walked_.size() - 1;
    const auto [size, first] = sizes_.try_emplace(entry.size, index);
    if (first) return;  // alone in its size so far: not opened
    if (size->second != kShared) {
        ReadHeadLater(size->second);
        size->second = kShared;
    }
    ReadHeadLater(index);
}

void DuplicatesCollector::ReadHeadLater(size_t index) {
    heads_.push_back(&walked_[index]);
    if (heads_.size() == kHeadsPerWindow) HandOutHeads();
}

void DuplicatesCollector::HandOutHeads() {
    if (heads_.empty()) return;
    WorkPool& pool = Pool();
    // None of these entries is with the pool yet, so their identities are read safely here.
    std::stable_sort(heads_.begin(), heads_.end(),
                     [](const Walked* a, const Walked* b) { return ReadBefore(a->identity, b->identity); });
    // At most one window waits while another is read: the walk goes on meanwhile.
    pool.Finished(kJobsPerWindow);
    for (size_t first = 0; first < heads_.size(); first += kHeadsPerJob) {
        std::vector<Walked*> heads(
            heads_.begin() + static_cast<std::ptrdiff_t>(first),
            heads_.begin() + static_cast<std::ptrdiff_t>(std::min(first + kHeadsPerJob, heads_.size())));
        pool.Submit(++handedOut_, [this, heads = std::move(heads)] {
            // The job's files are opened together, their heads asked of the disk at once.
            std::vector<const std::string*> paths;
            paths.reserve(heads.size());
            for (const Walked* walked : heads) paths.push_back(&walked->found.Path);
            if (!cancel_) files_.Prefetch(paths, kHeadBytes);
            // Heads that hold their whole files are their digests too, hashed side by side.
            std::vector<std::pair<Walked*, std::string>> whole;
            for (Walked* walked : heads) {
                if (auto bytes = ReadHead(*walked)) whole.emplace_back(walked, std::move(*bytes));
            }
            if (whole.empty()) return;
            std::vector<Md5Message> messages;
            messages.reserve(whole.size());
            for (const auto& [walked, bytes] : whole) messages.push_back({bytes.data(), bytes.size()});
            const std::vector<Md5Digest> digests = Md5Many(messages);
            for (size_t i = 0; i < whole.size(); ++i) whole[i].first->found.Digest = digests[i];
        });
    }
    heads_.clear();
}

std::optional<std::string> DuplicatesCollector::ReadHead(Walked& walked) {
    if (cancel_) return std::nullopt;
    auto head = files_.ReadHead(walked.found.Path, kHeadBytes);
    // An empty file cannot be mapped: it never becomes a candidate.
    if (!head || head->size == 0 || head->bytes.empty()) return std::nullopt;
    walked.found.QuickCrc = QuickChecksum(head->bytes);
    if (!walked.identity) walked.identity = head->identity;
    walked.readable = true;
    // A head that holds the whole file gives its digest too: the file is not opened again.
    if (head->bytes.size() == head->size && !digests_.calcFile) return std::move(head->bytes);
    return std::nullopt;
}

std::vector<size_t> DuplicatesCollector::FirstNamesOfReadable() const {
    // Two paths of one file (hard links, a folder reached twice) are never a pair: deleting the
    // "copy" would delete the only one. Of the names of one file the first walked stays.
    std::vector<std::pair<FileIdentity, size_t>> named;
    std::vector<bool> kept(walked_.size(), false);
    for (size_t i = 0; i < walked_.size(); ++i) {
        if (!walked_[i].readable) continue;
        kept[i] = true;
        if (walked_[i].identity) named.emplace_back(*walked_[i].identity, i);
    }
    std::sort(named.begin(), named.end());
    for (size_t i = 1; i < named.size(); ++i) {
        if (named[i].first == named[i - 1].first) kept[named[i].second] = false;
    }
    std::vector<size_t> indices;
    for (size_t i = 0; i < walked_.size(); ++i) {
        if (kept[i]) indices.push_back(i);
    }
    return indices;
}

std::optional<Md5Digest> DuplicatesCollector::Digest(const std::string& path) {
    if (digests_.calcFile) {
        if (auto digest = digests_.calcFile(path)) return digest;
    }
    Md5 md5;
    const bool read = files_.ReadAll(path, [&](const char* data, size_t size) {
        md5.Update(data, size);
        return !cancel_;  // a cancel ends even a long file at once
    });
    if (!read) return std::nullopt;
    return md5.Final();
}

void DuplicatesCollector::HashJob(const std::vector<TFound*>& files) {
    if (digests_.calcFile) {
        // The external routine takes one file at a time.
        for (TFound* file : files) {
            if (cancel_) return;
            if (!file->Digest) file->Digest = Digest(file->Path);
        }
        return;
    }
    std::vector<const std::string*> paths;
    for (const TFound* file : files) {
        if (!file->Digest) paths.push_back(&file->Path);
    }
    if (!paths.empty() && !cancel_) files_.Prefetch(paths, SIZE_MAX);
    // A batch of the pool's: no file costs an allocation of its own.
    std::unique_ptr<LaneBatch> batch;
    {
        std::lock_guard<std::mutex> guard(batchesLock_);
        if (!freeBatches_.empty()) {
            batch = std::move(freeBatches_.back());
            freeBatches_.pop_back();
        }
    }
    if (!batch) batch = std::make_unique<LaneBatch>();
    std::string& bytes = batch->bytes;
    auto& held = batch->held;
    bytes.clear();
    held.clear();
    // Reserved, not touched: only the pages the files fill are ever used.
    bytes.reserve(kLanesBytes + kWholeFileMax);
    const auto hashHeld = [&] {
        batch->messages.clear();
        for (const auto& [file, at, size] : held) batch->messages.push_back({bytes.data() + at, size});
        batch->digests.resize(held.size());
        Md5Many(batch->messages, batch->digests);
        for (size_t i = 0; i < held.size(); ++i) held[i].file->Digest = batch->digests[i];
        bytes.clear();
        held.clear();
    };
    for (TFound* file : files) {
        if (cancel_) break;
        if (file->Digest) continue;
        if (file->Size > kWholeFileMax) {
            file->Digest = Digest(file->Path);
            continue;
        }
        const size_t at = bytes.size();
        // A file that has grown since the walk is hashed as it streams in once it is longer than
        // files read whole: however long it has become, it never fills the memory.
        std::optional<Md5> streaming;
        const bool read = files_.ReadAll(file->Path, [&](const char* data, size_t size) {
            if (!streaming && bytes.size() - at + size > kWholeFileMax) {
                streaming.emplace();
                streaming->Update(bytes.data() + at, bytes.size() - at);
                bytes.resize(at);
            }
            if (streaming) {
                streaming->Update(data, size);
            } else {
                bytes.append(data, size);
            }
            return !cancel_;
        });
        if (!read) {
            bytes.resize(at);  // dropped without a word, as a file that cannot be read
            continue;
        }
        if (streaming) {
            file->Digest = streaming->Final();
            continue;
        }
        held.push_back({file, at, bytes.size() - at});
        if (bytes.size() >= kLanesBytes) hashHeld();
    }
    if (!cancel_ && !held.empty()) hashHeld();
    std::lock_guard<std::mutex> guard(batchesLock_);
    freeBatches_.push_back(std::move(batch));
}

void DuplicatesCollector::FindGroups() {
    HandOutHeads();
    if (pool_) pool_->Finished(0);
    if (cancel_) return;
    events_.Status(0, kStatusHashing);
    std::vector<size_t> candidates = FirstNamesOfReadable();
    const auto found = [this](size_t index) -> TFound& { return walked_[index].found; };
    {
        // Sorted by checksum and size, in the walk's order where both are equal: the keys sit
        // beside the indices, as a comparison that looks into the walked entries misses the
        // cache at almost every step.
        struct Keyed {
            uint64_t size;
            uint32_t crc;
            uint32_t index;  // ascending in `candidates`, so that it keeps the sort stable; a file
                             // costs over 100 bytes here, so 32 bits always hold it
            bool operator<(const Keyed& other) const {
                return crc != other.crc     ? crc < other.crc
                       : size != other.size ? size < other.size
                                            : index < other.index;
            }
        };
        std::vector<Keyed> keyed;
        keyed.reserve(candidates.size());
        for (const size_t index : candidates)
            keyed.push_back({found(index).Size, found(index).QuickCrc, static_cast<uint32_t>(index)});
        std::vector<size_t>().swap(candidates);
        std::sort(keyed.begin(), keyed.end());
        // First sieve: only runs of equal checksum and size stay.
        KeepRuns(keyed, [](const Keyed& a, const Keyed& b) { return a.crc == b.crc && a.size == b.size; });
        candidates.reserve(keyed.size());
        for (const Keyed& key : keyed) candidates.push_back(key.index);
    }
    if (cancel_) return;
    results_.hashCount = static_cast<uint32_t>(candidates.size());
    uint64_t total = 0;
    for (const size_t index : candidates) total += found(index).Size;
    events_.Status(static_cast<uint32_t>(total >> 32), kStatusHashTotalHigh);
    events_.Status(static_cast<uint32_t>(total), kStatusHashTotalLow);

    // Hashed in the order of the file numbers; the progress is told here as each one finishes.
    std::vector<size_t> order = candidates;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return ReadBefore(walked_[a].identity, walked_[b].identity);
    });
    uint32_t count = 0;
    const auto hashed = [&](size_t index) {
        const TFound& file = found(index);
        if (!file.Digest) return;  // dropped without a word
        events_.Status(static_cast<uint32_t>(file.Size >> 32), kStatusHashedHigh);
        events_.Status(static_cast<uint32_t>(file.Size), kStatusHashedLow);
        ++count;
        if (results_.hashCount < 200 || count < 20 || count % 10 == 0)
            events_.Status(count, kStatusFileCount);
    };
    WorkPool& pool = Pool();
    // Jobs of consecutive files in `order`, numbered in the order they are handed out; jobs[n] holds
    // the places of job n's first file and of the file after its last.
    std::vector<std::pair<size_t, size_t>> jobs;
    const auto hashedJob = [&](size_t job) {
        for (size_t i = jobs[job].first; i < jobs[job].second; ++i) hashed(order[i]);
    };
    for (size_t first = 0; first < order.size(); first = jobs.back().second) {
        if ((jobs.size() + 1) % pool.Threads() == 0) {
            for (const size_t done : pool.Finished(pool.Threads())) hashedJob(done);
        }
        if (cancel_) break;
        // Enough files for the lanes to hash side by side, but not so many bytes that one thread
        // is left with the work while the others wait.
        std::vector<TFound*> files;
        uint64_t bytes = 0;
        size_t end = first;
        for (; end < order.size() && files.size() < kDigestsPerJob && bytes < kJobBytes; ++end) {
            TFound* file = &found(order[end]);
            if (digests_.log) digests_.log("=MSG Start calc MD5 for file \"" + file->Path + "\"");
            files.push_back(file);
            if (!file->Digest) bytes += file->Size;
        }
        jobs.emplace_back(first, end);
        pool.Submit(jobs.size() - 1, [this, files = std::move(files)] { HashJob(files); });
    }
    for (const size_t done : pool.Finished(0)) hashedJob(done);
    freeBatches_.clear();  // the groups below need the memory more
    if (cancel_) return;

    FoundList groups;
    groups.reserve(candidates.size());
    for (const size_t index : candidates) {
        if (found(index).Digest) groups.push_back(std::move(found(index)));
    }
    walked_.clear();
    sizes_.clear();
    std::stable_sort(groups.begin(), groups.end(),
                     [](const TFound& a, const TFound& b) { return *a.Digest < *b.Digest; });
    KeepRuns(groups, [](const TFound& a, const TFound& b) { return *a.Digest == *b.Digest; });
    results_.doubleCount = static_cast<uint32_t>(groups.size());
    results_.groups = std::move(groups);
    events_.Status(0, kStatusGroupsFinal);
}

}  // namespace vx
