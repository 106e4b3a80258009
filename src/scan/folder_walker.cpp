#include "scan/folder_walker.h"

#include <algorithm>

#include "core/case_fold.h"

namespace vx {

std::string JoinPath(const std::string& folder, const std::string& name, char separator) {
    if (!folder.empty() && folder.back() == separator) return folder + name;
    return folder + separator + name;
}

TFound FoundOf(const std::string& folder, const DirEntry& entry, char separator) {
    TFound found;
    found.Path = JoinPath(folder, entry.name, separator);
    found.LastAccessTime = entry.times.lastAccess;
    found.CreationTime = entry.times.creation;
    found.LastWriteTime = entry.times.lastWrite;
    found.Size = entry.size;
    found.DataNotOnDisk = entry.dataNotOnDisk;
    return found;
}

unsigned DefaultListThreads() {
#ifdef _WIN32
    // Under Wine a second listing thread made warm walks slower and cold ones no faster (every
    // file operation waits for the one wineserver); one still lets a cold disk work ahead.
    return 1;
#else
    // Of 2, 4, 6 and 8, six walked a cold tree of 200,000 files fastest on 2 cores (the disk and the
    // kernel's work on it take several requests at once). Warm they are never started.
    return 6;
#endif
}

FolderWalker::FolderWalker(FileSystem& files, ScanEvents& events, const std::atomic<bool>& cancel,
                           WalkRules rules)
    : files_(files),
      events_(events),
      cancel_(cancel),
      rules_(std::move(rules)),
      separator_(files.Separator()) {}

void FolderWalker::ExpectBytes(uint64_t expectedBytes) {
    bytesDone_ = 0;
    lastPercent_ = 0;
    expectedPer100_ = expectedBytes / 100;
}

std::string FolderWalker::CurrentFolder() const {
    std::lock_guard<std::mutex> lock(folderLock_);
    return currentFolder_;
}

void FolderWalker::SetCurrentFolder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(folderLock_);
    currentFolder_ = folder;
}

bool FolderWalker::Skipped(const std::string& folder) const {
    const std::string& skipped = rules_.skippedFolder;
    if (skipped.empty() || folder.size() < skipped.size()) return false;
    if (!SameIgnoringCase(std::string_view(folder).substr(0, skipped.size()), skipped)) return false;
    return folder.size() == skipped.size() || folder[skipped.size()] == separator_;
}

bool FolderWalker::Enter(const std::string& folder, const std::optional<FileIdentity>& listed) {
    SetCurrentFolder(folder);
    if (Skipped(folder)) return false;
    // Each physical folder once: a junction loop ends, and a second way into a folder adds nothing.
    if (const auto identity = listed ? listed : files_.Identity(folder)) {
        if (!walkedFolders_.insert(*identity).second) return false;
    }
    return true;
}

void FolderWalker::PlanSubfolders(const std::string& folder, const Listing& listing) {
    const size_t count = listing.Size();
    for (size_t i = 0; i < count; ++i) {
        if (!listing.IsDirectory(i)) continue;
        listing.Get(i, planEntry_);
        if (!Descends(planEntry_)) continue;
        // A way back into a folder walked already (a link to a parent) is never entered.
        if (planEntry_.identity && walkedFolders_.count(*planEntry_.identity)) continue;
        std::string path = JoinPath(folder, planEntry_.name, separator_);
        if (Skipped(path)) continue;
        planned_.push_back(std::move(path));
    }
    lister_->PlanNext(planned_);
}

bool FolderWalker::Descends(const DirEntry& entry) const {
    if (entry.name.empty() || entry.name[0] == '.') return false;
    return !(entry.system && rules_.excludeSystem);
}

void FolderWalker::Counted() {
    if (expectedPer100_ != 0) {
        const int percent = static_cast<int>(std::min<uint64_t>(bytesDone_ / expectedPer100_, 1000000));
        if (percent != lastPercent_) {
            events_.Percent(percent);
            lastPercent_ = percent;
        }
    }
    ++fileCount_;
    if (fileCount_ % 10 == 0) events_.Status(fileCount_, kStatusFileCount);
}

}  // namespace vx
