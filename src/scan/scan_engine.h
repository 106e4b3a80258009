#pragma once
// The scan engine (TScan's work): walks the roots, collects what the kind asks for, compares a
// changes scan with the disk's image, finds duplicates, and writes the report. Portable: the same
// code runs in VX.exe, vxscan.exe and the native vxscan.
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "disks/drive_record.h"
#include "platform/file_system.h"
#include "scan/found.h"
#include "scan/masks.h"
#include "scan/path_map.h"

namespace vx {

// Status codes of UM_SCAN_STATUS.
enum ScanStatus : int {
    kStatusComparing = 0,
    kStatusLoadingImage = 1,
    kStatusSavingImage = 2,
    kStatusGroupsFinal = 3,
    kStatusHashing = 5,
    kStatusNewDisk = 7,
    kStatusHashTotalHigh = 10,
    kStatusHashTotalLow = 11,
    kStatusHashedHigh = 12,
    kStatusHashedLow = 13,
    kStatusFileCount = 14,
};

// What the wizard (or the console) hears; every call comes from the scanning thread.
class ScanEvents {
public:
    virtual ~ScanEvents() = default;
    virtual void Percent(int percent) = 0;
    virtual void Status(uint32_t value, int code) = 0;
    virtual void PathOn() = 0;
    virtual void PathOff() = 0;
};

struct ScanInputs {
    ScanKind kind = ScanKind::FreeSpace;
    std::vector<std::string> roots;  // "C:" for a drive, a folder's full path without trailing separator
    int16_t resultCount = 100;
    std::string tempMasks;
    bool searchTemp = true;
    bool excludeSystem = true;
    std::string windowsDir;  // skipped by free-space scans with excludeSystem; empty for none
    std::string reportFolder;  // where the report and the images lie
};

// What the engine needs of its surroundings besides the files.
struct ScanServices {
    FileSystem* files = nullptr;
    // A root's figures; Capacity not above 0 when it cannot be measured.
    std::function<DriveRecord(const std::string& root)> measure;
    // The image name of a root ("C-1A2B3C4D").
    std::function<std::string(const std::string& root)> imageName;
    // The local date and time for the report header.
    std::function<std::string()> now;
    // A file's times turned into local time (changes reports carry local times).
    std::function<uint64_t(uint64_t fileTime)> toLocalTime;
    // The external digest routine (CalcFile of vxc.dll); none, or an empty result, and the engine
    // computes the digest itself.
    std::function<std::optional<Md5Digest>(const std::string& path)> calcFile;
    std::function<void(const std::string& line)> log;
};

class ScanEngine {
public:
    ScanEngine(ScanInputs inputs, ScanServices services, ScanEvents& events);

    // The whole run; returns ResultsFlag.
    bool Execute();
    void Cancel() { cancel_ = true; }
    // The folder being walked, for the wizard's timer.
    std::string CurrentFolder() const;

    // Results, valid after Execute.
    const FoundList& Largest() const { return largest_; }
    const FoundList& Oldest() const { return oldest_; }
    const FoundList& Temporary() const { return temporary_; }
    uint32_t FileCount() const { return fileCount_; }
    uint32_t HashCount() const { return hashCount_; }
    uint32_t DoubleCount() const { return doubleCount_; }
    bool ChangesFound() const { return changesFound_; }
    bool ReportFailed() const { return reportFailed_; }
    std::string ReportPath() const;

    // Offering a file to the free-space lists (exposed for the tie-rule tests).
    void OfferToFreeSpaceLists(const TFound& found, const std::string& name);
    // The same from the listing: `make` gives the record once the file enters a list.
    void OfferToFreeSpaceLists(const DirEntry& entry, const std::function<TFound()>& make);

    // The image files of a root, in the report folder.
    std::string ImagePath(const std::string& root) const;
    std::string CandidatePath(const std::string& root) const;

private:
    std::string Join(const std::string& folder, const std::string& name) const;
    void Walk(const std::string& folder, size_t rootLength);
    void FileSeen(const std::string& folder, const DirEntry& entry, size_t rootLength);
    bool InWindowsDir(const std::string& folder) const;
    bool ComputeQuickCrc(TFound& found, const std::optional<FileIdentity>& listed);
    void FindDuplicates();
    std::optional<Md5Digest> Digest(const std::string& path);
    void CompareWithImage(const std::string& root);
    std::optional<PathMap> LoadImage(const std::string& root);
    bool WriteReport();

    ScanInputs in_;
    ScanServices services_;
    ScanEvents& events_;
    std::atomic<bool> cancel_{false};
    mutable std::mutex folderLock_;
    std::string currentFolder_;
    char separator_;

    FoundList largest_, oldest_, temporary_, candidates_;
    MaskSet masks_{{}};
    PathMap pathMap_;
    std::set<FileIdentity> walkedFolders_;
    std::set<FileIdentity> seenFiles_;
    uint64_t bytesDone_ = 0;
    uint64_t expectedPer100_ = 0;
    int lastPercent_ = 0;
    uint32_t fileCount_ = 0;
    uint32_t hashCount_ = 0;
    uint32_t doubleCount_ = 0;
    bool changesFound_ = false;
    bool reportFailed_ = false;
};

// Finish of a changes scan: every image candidate of the folder ("C-1A2B3C4D.tmp") becomes its
// disk's image, or is deleted. Other ".tmp" files are never touched.
void KeepOrDropNewImages(FileSystem& files, const std::string& folder, bool keep);
bool IsImageCandidateName(const std::string& name);

// The image name of a folder root: its drive's first character (or "F"), "-" and the CRC-32 of
// its full path in eight hex digits.
std::string FolderImageName(const std::string& root);

}  // namespace vx
