/*
 * Runs one scan of the kind given in ScanInputs. FolderWalker visits every root and feeds each
 * entry to the collector for that kind; after the walk, the engine writes the report text through
 * the FileSystem service. All four workers share the engine's cancel_ flag and ScanEvents. The
 * report file is emptied before any walk and is refilled only by WriteReport. Any write failure
 * goes through ReportLost, which leaves an empty or removed file and a fault line for Faults.
 */
#include "scan/scan_engine.h"

#include <algorithm>

#include "scan/report.h"

namespace vx {

namespace {

WalkRules RulesOf(const ScanInputs& in) {
    WalkRules rules;
    rules.excludeSystem = in.excludeSystem;
    // A negative thread count means the default. Zero and above are taken as given.
    rules.listThreads = in.listThreads < 0 ? DefaultListThreads() : static_cast<unsigned>(in.listThreads);
    rules.listAheadAlways = in.listAheadAlways;
    // Only a free-space scan leaves the Windows folder out, and only with the system files.
    if (in.kind == ScanKind::FreeSpace && in.excludeSystem) rules.skippedFolder = in.windowsDir;
    return rules;
}

}  // namespace

// The initializers read in_ and services_, not the moved-from parameters. This works because the
// header declares in_ and services_ before walker_ and the collectors, so they are built first.
ScanEngine::ScanEngine(ScanInputs inputs, ScanServices services, ScanEvents& events)
    : in_(std::move(inputs)),
      services_(std::move(services)),
      events_(events),
      walker_(*services_.files, events_, cancel_, RulesOf(in_)),
      freeSpace_(in_.resultCount, in_.searchTemp,
                 in_.kind == ScanKind::FreeSpace ? in_.tempMasks : std::string(), walker_.Separator()),
      changes_(*services_.files, events_, cancel_,
               ImageServices{services_.imageName, services_.toLocalTime, in_.reportFolder}),
      duplicates_(*services_.files, events_, cancel_, DigestServices{services_.calcFile, services_.log, in_.hashThreads}) {}

std::string ScanEngine::ReportPath() const {
    return JoinPath(in_.reportFolder, ReportFileName(in_.kind), walker_.Separator());
}

bool ScanEngine::Execute() {
    // The report of this kind is emptied first: an empty file stands for a scan still running.
    if (!services_.files->WriteWhole(ReportPath(), "")) {
        // Execute returns before any walk when even the empty report cannot be written.
        ReportLost();
        return false;
    }
    switch (in_.kind) {
        case ScanKind::FreeSpace:
            return ScanForFreeSpace();
        case ScanKind::Changes:
            return ScanForChanges();
        case ScanKind::Duplicates:
            return ScanForDuplicates();
    }
    return false;
}

bool ScanEngine::ScanForFreeSpace() {
    for (const auto& root : in_.roots) {
        if (cancel_) break;
        walker_.Walk(root, freeSpace_);
    }
    events_.Status(walker_.FileCount(), kStatusFileCount);
    WriteReport();
    return false;
}

bool ScanEngine::ScanForChanges() {
    for (const auto& root : in_.roots) {
        if (cancel_) break;
        // Each disk is walked and compared on its own, its progress from 0 % against its used bytes.
        events_.Status(0, kStatusNewDisk);
        events_.Percent(0);
        changes_.BeginRoot(root);
        // Without a measure service, or when Capacity is 0 or less, the walk expects 0 bytes.
        const DriveRecord record = services_.measure ? services_.measure(root) : DriveRecord{};
        walker_.ExpectBytes(record.Capacity > 0
                                ? static_cast<uint64_t>(std::max<int64_t>(record.Capacity - record.Free, 0))
                                : 0);
        walker_.Walk(root, changes_);
        // A cancel during the walk skips the comparison for that half-walked root, so it is never
        // compared with its image.
        if (cancel_) break;
        changes_.CompareWithImage(root);
    }
    events_.Status(walker_.FileCount(), kStatusFileCount);
    // The report file stays empty when no changes were found.
    if (changes_.ChangesFound()) WriteReport();
    return true;
}

bool ScanEngine::ScanForDuplicates() {
    for (const auto& root : in_.roots) {
        if (cancel_) break;
        walker_.Walk(root, duplicates_);
    }
    events_.Status(walker_.FileCount(), kStatusFileCount);
    duplicates_.FindGroups();
    // With no groups, or after a cancel, the report is left empty.
    if (Duplicates().groups.empty() || cancel_) return false;
    return WriteReport();
}

bool ScanEngine::WriteReport() {
    ReportContent content;
    content.kind = in_.kind;
    switch (in_.kind) {
        case ScanKind::FreeSpace:
            // The report holds pointers into the collectors' results. They stay valid only while
            // the engine lives, which is longer than this call.
            content.first = &FreeSpace().largest;
            content.second = &FreeSpace().oldest;
            content.third = &FreeSpace().temporary;
            break;
        case ScanKind::Changes:
            content.first = &Changes().resized;
            content.second = &Changes().added;
            content.third = &Changes().removed;
            break;
        case ScanKind::Duplicates:
            content.first = &Duplicates().groups;
            break;
    }
    content.fileCount = walker_.FileCount();
    // The duplicates counts are filled for every kind. For other kinds they come from a collector
    // that was never walked.
    content.hashCount = Duplicates().hashCount;
    content.doubleCount = Duplicates().doubleCount;
    content.notOnDisk = Duplicates().notOnDisk;
    content.creationTime = services_.now ? services_.now() : std::string();
    // The cancel check is passed in so that building a long text can stop when the user cancels.
    const std::string text = WriteReportText(content, [this] { return cancel_.load(); });
    const bool written = services_.files->WriteWhole(ReportPath(), text);
    if (!written) ReportLost();
    return written;
}

// A report cut short (a full disk) would read as a complete one with fewer entries: it is
// emptied, which frees its space, or deleted, and the reason kept for the user.
void ScanEngine::ReportLost() {
    reportFailed_ = true;
    reportFault_ = ReportPath() + ": " + services_.files->LastError();
    // When even emptying fails, the file is removed, so no cut-short report remains.
    if (!services_.files->WriteWhole(ReportPath(), "")) services_.files->Remove(ReportPath());
}

std::string ScanEngine::Faults() const {
    std::string faults = reportFault_;
    const std::string& images = changes_.ImageFaults();
    // A newline is added only between two non-empty parts, so neither side gains a blank line.
    if (!faults.empty() && !images.empty()) faults += '\n';
    return faults + images;
}

}  // namespace vx
