#pragma once
// The duplicates scan: every file of the walk whose first kilobyte could be read becomes a
// candidate; candidates alike in that kilobyte's checksum and in size are hashed whole, and files
// of equal digest form the groups.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "platform/file_system.h"
#include "scan/found.h"
#include "scan/scan_events.h"

namespace vx {

struct DuplicateResults {
    // Every file that has a double, grouped: the files of one group follow one another, in the
    // order of their digests.
    FoundList groups;
    uint32_t hashCount = 0;    // candidates hashed whole
    uint32_t doubleCount = 0;  // files in the groups
    uint32_t notOnDisk = 0;    // files left out because their data is not on the disk
};

struct DigestServices {
    // The external digest routine; none, or an empty result, and the file is hashed here.
    std::function<std::optional<Md5Digest>(const std::string& path)> calcFile;
    std::function<void(const std::string& line)> log;
};

class DuplicatesCollector {
public:
    DuplicatesCollector(FileSystem& files, ScanEvents& events, const std::atomic<bool>& cancel,
                        DigestServices digests);

    // A file of the walk.
    void File(const std::string& folder, const DirEntry& entry);
    // Once every root is walked: hashes the likely doubles and groups the true ones.
    void FindGroups();

    const DuplicateResults& Results() const { return results_; }

private:
    // The checksum of the file's head; false when the file cannot be a candidate.
    bool ComputeQuickCrc(TFound& found, const std::optional<FileIdentity>& listed);
    std::optional<Md5Digest> Digest(const std::string& path);

    FileSystem& files_;
    ScanEvents& events_;
    const std::atomic<bool>& cancel_;
    DigestServices digests_;
    char separator_;
    FoundList candidates_;
    std::set<FileIdentity> seenFiles_;
    DuplicateResults results_;
};

}  // namespace vx
