#pragma once
// The scan engine (TScan's work): walks the roots with the collector of the scan's kind (the
// free-space lists, the comparison with the disks' images, the duplicate finder) and writes the
// report. Portable: the same code runs in VX.exe, vxscan.exe and the native vxscan.
#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "disks/drive_record.h"
#include "platform/file_system.h"
#include "scan/changes_collector.h"
#include "scan/disk_images.h"
#include "scan/duplicates_collector.h"
#include "scan/folder_walker.h"
#include "scan/found.h"
#include "scan/free_space_collector.h"
#include "scan/scan_events.h"

namespace vx {

struct ScanInputs {
    ScanKind kind = ScanKind::FreeSpace;
    std::vector<std::string> roots;  // "C:" for a drive, a folder's full path without trailing separator
    int16_t resultCount = 100;
    std::string tempMasks;
    bool searchTemp = true;
    bool excludeSystem = true;
    std::string windowsDir;        // skipped by free-space scans with excludeSystem; empty for none
    std::string reportFolder;      // where the report and the images lie
    unsigned hashThreads = 0;      // threads reading and hashing the duplicates scan's files; 0: default
    int listThreads = -1;          // threads listing folders ahead of the walk; 0: none, -1: default
    bool listAheadAlways = false;  // they list ahead from the start, not only once the disk is slow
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
    std::string CurrentFolder() const { return walker_.CurrentFolder(); }

    // Results of the scan's kind, valid after Execute.
    const FreeSpaceResults& FreeSpace() const { return freeSpace_.Results(); }
    const ChangesResults& Changes() const { return changes_.Results(); }
    const DuplicateResults& Duplicates() const { return duplicates_.Results(); }
    uint32_t FileCount() const { return walker_.FileCount(); }
    bool ChangesFound() const { return changes_.ChangesFound(); }
    // The report could not be written whole: it is left empty, never cut short.
    bool ReportFailed() const { return reportFailed_; }
    // What went wrong with the files the scan writes (the report, the image candidates), one line
    // each ("path: reason"), for the user; empty when nothing did.
    std::string Faults() const;
    std::string ReportPath() const;

private:
    bool ScanForFreeSpace();
    bool ScanForChanges();
    bool ScanForDuplicates();
    bool WriteReport();
    void ReportLost();

    ScanInputs in_;
    ScanServices services_;
    ScanEvents& events_;
    std::atomic<bool> cancel_{false};
    FolderWalker walker_;
    FreeSpaceCollector freeSpace_;
    ChangesCollector changes_;
    DuplicatesCollector duplicates_;
    bool reportFailed_ = false;
    std::string reportFault_;
};

}  // namespace vx
