#pragma once
// The duplicates scan: every file of the walk whose first kilobyte could be read becomes a
// candidate; candidates alike in that kilobyte's checksum and in size are hashed whole, and files
// of equal digest form the groups.
//
// Only files that share their size with another one can have a double, so only they are opened:
// their heads are read by a pool of threads while the walk goes on, and the candidates are hashed
// by the same pool in the order of their file numbers (the order the disk most likely holds them).
// The groups do not depend on the pool: every order that matters is the walk's.
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/file_system.h"
#include "scan/found.h"
#include "scan/scan_events.h"
#include "scan/work_pool.h"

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
    // The external digest routine; none, or an empty result, and the file is hashed here. It is
    // called for one file at a time.
    std::function<std::optional<Md5Digest>(const std::string& path)> calcFile;
    std::function<void(const std::string& line)> log;
    // Threads that read and hash files; 0 for WorkPool::DefaultThreads.
    unsigned threads = 0;
};

class DuplicatesCollector {
public:
    DuplicatesCollector(FileSystem& files, ScanEvents& events, const std::atomic<bool>& cancel,
                        DigestServices digests);
    ~DuplicatesCollector();

    // A file of the walk.
    void File(const std::string& folder, const DirEntry& entry);
    // Once every root is walked: hashes the likely doubles and groups the true ones.
    void FindGroups();

    const DuplicateResults& Results() const { return results_; }

private:
    // A file of the walk; the pool writes the fields of its head while the walk goes on.
    struct Walked {
        TFound found;
        std::optional<FileIdentity> identity;
        bool readable = false;  // its head was read and it is not empty
    };

    WorkPool& Pool();
    // Hands a file's head to the pool, with no more jobs in flight than the pool needs.
    void ReadHeadLater(size_t index);
    void HandOutHeads();
    // Reads the file's head for its quick checksum; gives the head when it holds the whole file,
    // whose digest it then is.
    std::optional<std::string> ReadHead(Walked& walked);
    std::optional<Md5Digest> Digest(const std::string& path);
    // Hashes a job's files that have no digest yet, on a thread of the pool.
    void HashJob(const std::vector<TFound*>& files);
    // Indices of the readable files, in the walk's order, each physical file under its first name.
    std::vector<size_t> FirstNamesOfReadable() const;

    FileSystem& files_;
    ScanEvents& events_;
    const std::atomic<bool>& cancel_;
    DigestServices digests_;
    char separator_;
    // Stable addresses while the walk appends: the pool writes into entries already handed out.
    std::deque<Walked> walked_;
    // Every size met: the index of its only file so far, or kShared once its files go to the pool.
    std::unordered_map<uint64_t, size_t> sizes_;
    std::vector<Walked*> heads_;  // the next job's heads
    size_t handedOut_ = 0;        // jobs of heads handed to the pool
    DuplicateResults results_;
    // The buffers of the jobs that read files whole, one per thread at most, kept from job to job.
    struct LaneBatch;
    std::mutex batchesLock_;
    std::vector<std::unique_ptr<LaneBatch>> freeBatches_;
    // Last: its threads end before the entries they write go.
    std::unique_ptr<WorkPool> pool_;
};

}  // namespace vx
