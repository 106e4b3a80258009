/*
 * Checks whether a disk or folder the user ticks for a duplicates scan overlaps a root already
 * chosen. ResolveDiskPath first turns a bare network or substituted drive into the path it stands
 * for. Holds then compares the resolved paths by case-insensitive prefix at separator boundaries.
 * SameDiskRefusal builds the user's message from the first overlapping root it finds.
 */
#include "scan/same_disk.h"

#include "core/case_fold.h"
#include "intl/catalogue.h"
#include "intl/catalogue_entries.h"

namespace vx {

namespace {

const DriveRecord* DriveOf(const std::string& path, const std::vector<DriveRecord>& drives) {
    for (const auto& drive : drives) {
        // The whole path must equal the drive's name, ignoring case, so only bare drive paths
        // match.
        if (SameIgnoringCase(drive.Name, path)) return &drive;
    }
    return nullptr;
}

std::string WithoutTrailingSeparator(std::string path) {
    // Trailing separators are stripped, but the root backslash of "C:\" is kept by the loop and
    // dropped on the next line. So "C:\Dir\\" becomes "C:\Dir", and "C:\" becomes "C:". A single
    // "\" stays.
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/') &&
           !(path.size() == 3 && path[1] == ':'))
        path.pop_back();
    if (path.size() == 3 && path[1] == ':') path.pop_back();
    return path;
}

// `inner` is `outer` or lies in it.
bool Holds(const std::string& outer, const std::string& inner) {
    const std::string a = WithoutTrailingSeparator(outer), b = WithoutTrailingSeparator(inner);
    if (a.empty() || b.size() < a.size()) return false;
    if (!SameIgnoringCase(a, b.substr(0, a.size()))) return false;
    // The character after the shared prefix must be a separator. So "C:\Dir" holds "C:\Dir\Sub"
    // but not "C:\Dir2". An empty outer path holds nothing.
    return b.size() == a.size() || b[a.size()] == '\\' || b[a.size()] == '/';
}

}  // namespace

std::string ResolveDiskPath(const std::string& path, const std::vector<DriveRecord>& drives,
                            const DiskResolution& resolution) {
    // Only bare drives such as "N:" or "N:\" are resolved. Longer paths are compared as written.
    if (path.size() > 3) return path;
    const DriveRecord* drive = DriveOf(path, drives);
    if (!drive) return path;
    const std::string letter = drive->Name.substr(0, 2);
    if (drive->kind == DriveKind::Network && resolution.remoteName) {
        // An empty remote name is treated like none, and the path stays.
        if (auto remote = resolution.remoteName(letter); remote && !remote->empty()) return *remote;
    } else if (drive->kind == DriveKind::Fixed && resolution.deviceName) {
        // "\??\C:\Dir" names a substitute; "\Device\HarddiskVolume1" an ordinary drive.
        if (auto device = resolution.deviceName(letter)) {
            const size_t colon = device->find(':');
            if (colon != std::string::npos && colon > 0) return device->substr(colon - 1);
        }
    }
    return path;
}

std::optional<std::string> SameDiskRefusal(const std::string& candidate,
                                           const std::vector<std::string>& chosen,
                                           const std::vector<DriveRecord>& drives,
                                           const DiskResolution& resolution) {
    const std::string resolved = ResolveDiskPath(candidate, drives, resolution);
    for (const auto& other : chosen) {
        const std::string otherResolved = ResolveDiskPath(other, drives, resolution);
        // Either direction counts: a candidate inside a chosen root, or a chosen root inside the
        // candidate.
        if (!Holds(resolved, otherResolved) && !Holds(otherResolved, resolved)) continue;
        std::string message = CatalogueText(kEntryCannotSelectDisks) + " " + candidate + " " +
                              CatalogueText(kEntryAnd) + " " + other;
        // The resolved form is shown only when it differs from what the user ticked, so that an
        // alias's target is visible.
        if (otherResolved != other) message += " (" + otherResolved + ")";
        message += " " + CatalogueText(kEntrySamePhysicalDisk) + "\r\n";
        return message;
    }
    return std::nullopt;
}

}  // namespace vx
