#pragma once
// The changes scan: the walk of a root makes its path map ("relative path TAB size" per file),
// which is compared with the image kept from the root's last scan and becomes the image candidate.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/file_system.h"
#include "scan/found.h"
#include "scan/path_map.h"
#include "scan/scan_events.h"

namespace vx {

struct ChangesResults {
    FoundList resized;  // in the image under the same name with another size; SizeDelta says by how much
    FoundList added;    // not in the image
    FoundList removed;  // in the image only; sizes from the image, no times
};

struct ImageServices {
    // The image name of a root ("C-1A2B3C4D").
    std::function<std::string(const std::string& root)> imageName;
    // A file's times turned into local time; none and the times stay as they are.
    std::function<uint64_t(uint64_t fileTime)> toLocalTime;
    // Where the images lie.
    std::string folder;
};

class ChangesCollector {
public:
    ChangesCollector(FileSystem& files, ScanEvents& events, const std::atomic<bool>& cancel,
                     ImageServices images);

    // Before a root's walk: its map starts empty.
    void BeginRoot(const std::string& root);
    // A file of the walk.
    void File(const std::string& folder, const DirEntry& entry);
    // After the root's walk: the differences with its image join the results, and the walk's map
    // is written as the image candidate (not when the walk found nothing to compare).
    void CompareWithImage(const std::string& root);

    const ChangesResults& Results() const { return results_; }
    // Whether any comparison found a difference.
    bool ChangesFound() const { return changesFound_; }
    // The candidates that could not be written (a full disk), one line each ("path: reason");
    // such a candidate is deleted, so that the disk's old image stays in force.
    const std::string& ImageFaults() const { return imageFaults_; }

private:
    std::string ImagePath(const std::string& root) const;
    std::string CandidatePath(const std::string& root) const;

    FileSystem& files_;
    ScanEvents& events_;
    const std::atomic<bool>& cancel_;
    ImageServices images_;
    char separator_;
    size_t rootLength_ = 0;  // a file's relative path starts after this many characters
    PathMap walked_;
    // The listed times of the walk's files whose data is not on the disk, by relative path: a
    // changed or new one takes its times from here instead of opening the file.
    std::unordered_map<std::string, FileTimes> notOnDisk_;
    ChangesResults results_;
    bool changesFound_ = false;
    std::string imageFaults_;
};

}  // namespace vx
