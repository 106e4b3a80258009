#include "scan/duplicates_collector.h"

#include <algorithm>

#include "scan/folder_walker.h"
#include "scan/md5.h"
#include "scan/zip_archive.h"

namespace vx {

namespace {

// Keeps the runs of at least two neighbours that are `same`, in their order.
template <typename Same>
void KeepRuns(FoundList& list, Same same) {
    FoundList kept;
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

DuplicatesCollector::DuplicatesCollector(FileSystem& files, ScanEvents& events,
                                         const std::atomic<bool>& cancel, DigestServices digests)
    : files_(files),
      events_(events),
      cancel_(cancel),
      digests_(std::move(digests)),
      separator_(files.Separator()) {}

void DuplicatesCollector::File(const std::string& folder, const DirEntry& entry) {
    // A file whose data is elsewhere cannot be compared without fetching it: never a candidate,
    // never opened.
    if (entry.dataNotOnDisk) {
        ++results_.notOnDisk;
        return;
    }
    TFound candidate = FoundOf(folder, entry, separator_);
    if (ComputeQuickCrc(candidate, entry.identity)) candidates_.push_back(std::move(candidate));
}

bool DuplicatesCollector::ComputeQuickCrc(TFound& found, const std::optional<FileIdentity>& listed) {
    const auto head = files_.ReadHead(found.Path, 1024);
    // An empty file cannot be mapped: it never becomes a candidate.
    if (!head || head->size == 0 || head->bytes.empty()) return false;
    found.QuickCrc = static_cast<uint32_t>(Crc32Of(head->bytes));
    // Two paths of one file (hard links, a folder reached twice) are never a pair: deleting the
    // "copy" would delete the only one.
    const auto identity = listed ? listed : head->identity;
    if (identity && !seenFiles_.insert(*identity).second) return false;
    return true;
}

std::optional<Md5Digest> DuplicatesCollector::Digest(const std::string& path) {
    if (digests_.calcFile) {
        if (auto digest = digests_.calcFile(path)) return digest;
    }
    Md5 md5;
    if (!files_.ReadAll(path, [&](const char* data, size_t size) { md5.Update(data, size); }))
        return std::nullopt;
    return md5.Final();
}

void DuplicatesCollector::FindGroups() {
    if (cancel_) return;
    events_.Status(0, kStatusHashing);
    std::stable_sort(candidates_.begin(), candidates_.end(), [](const TFound& a, const TFound& b) {
        return a.QuickCrc != b.QuickCrc ? a.QuickCrc < b.QuickCrc : a.Size < b.Size;
    });
    // First sieve: only runs of equal checksum and size stay.
    KeepRuns(candidates_,
             [](const TFound& a, const TFound& b) { return a.QuickCrc == b.QuickCrc && a.Size == b.Size; });
    if (cancel_) {
        candidates_.clear();
        return;
    }
    results_.hashCount = static_cast<uint32_t>(candidates_.size());
    uint64_t total = 0;
    for (const auto& found : candidates_) total += found.Size;
    events_.Status(static_cast<uint32_t>(total >> 32), kStatusHashTotalHigh);
    events_.Status(static_cast<uint32_t>(total), kStatusHashTotalLow);
    uint32_t count = 0;
    FoundList hashed;
    hashed.reserve(candidates_.size());
    for (auto& found : candidates_) {
        if (cancel_) break;
        if (digests_.log) digests_.log("=MSG Start calc MD5 for file \"" + found.Path + "\"");
        found.Digest = Digest(found.Path);
        if (!found.Digest) continue;  // dropped without a word
        events_.Status(static_cast<uint32_t>(found.Size >> 32), kStatusHashedHigh);
        events_.Status(static_cast<uint32_t>(found.Size), kStatusHashedLow);
        ++count;
        if (results_.hashCount < 200 || count < 20 || count % 10 == 0)
            events_.Status(count, kStatusFileCount);
        hashed.push_back(std::move(found));
    }
    candidates_.clear();
    if (cancel_) return;
    std::stable_sort(hashed.begin(), hashed.end(),
                     [](const TFound& a, const TFound& b) { return *a.Digest < *b.Digest; });
    KeepRuns(hashed, [](const TFound& a, const TFound& b) { return *a.Digest == *b.Digest; });
    results_.doubleCount = static_cast<uint32_t>(hashed.size());
    results_.groups = std::move(hashed);
    events_.Status(0, kStatusGroupsFinal);
}

}  // namespace vx
