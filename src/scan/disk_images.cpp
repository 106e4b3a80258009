/*
 * Reads and writes disk images as one-member ZIP archives that hold path-map text. It also settles
 * candidates at the end of a changes scan and derives image names for folder roots. ReadImage and
 * WriteImage are the two halves of the round trip. KeepOrDropNewImages uses IsImageCandidateName
 * to choose which files in the folder to rename over their .dat image or delete.
 */
#include "scan/disk_images.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "scan/zip_archive.h"

namespace vx {

std::optional<PathMap> ReadImage(FileSystem& files, const std::string& path, const std::string& member,
                                 const std::atomic<bool>& cancel) {
    if (cancel) return std::nullopt;
    // A missing image reads as nothing, like a damaged one.
    const auto archive = files.ReadWhole(path);
    if (!archive) return std::nullopt;
    const auto text = UnzipMember(*archive, member);
    // An archive whose member is missing or empty also counts as no image.
    if (!text || text->empty()) return std::nullopt;
    PathMap image(files.Separator());
    // CR LF, CR or LF end a line.
    const std::string_view all = *text;
    for (size_t at = 0; at < all.size();) {
        // A cancelled read breaks off here and still returns the lines read so far.
        if (cancel) break;
        size_t end = all.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = all.size();
        image.Add(all.substr(at, end - at));
        at = end + 1;
        // A CR directly followed by LF is one break. In "a\r\nb", "a" ends at 1, `at` skips to 3,
        // and "b" follows. Two LFs in a row add an empty line.
        if (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n') ++at;
    }
    image.Compact();
    return image;
}

bool WriteImage(FileSystem& files, const std::string& path, const std::string& member, const PathMap& map) {
    const auto zip = ZipOneMember(member, map.SaveText());
    return zip && files.WriteWhole(path, *zip);
}

bool IsImageCandidateName(const std::string& name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    // Seven characters is the shortest form: a letter, "-", one character and ".tmp", as in
    // "D-E.tmp".
    if (name.size() < 7 || !letter(name[0]) || name[1] != '-') return false;
    // Only an all-lower or all-upper extension is accepted.
    if (name.compare(name.size() - 4, 4, ".tmp") != 0 && name.compare(name.size() - 4, 4, ".TMP") != 0)
        return false;
    // The part between "X-" and ".tmp": "C-1A2B3C4D.tmp" (14 characters) gives 8 characters,
    // "1A2B3C4D".
    const std::string id = name.substr(2, name.size() - 6);
    if (id.size() == 1) return letter(id[0]);
    return id.size() == 8 && std::all_of(id.begin(), id.end(), hex);
}

std::string KeepOrDropNewImages(FileSystem& files, const std::string& folder, bool keep) {
    std::vector<std::string> candidates;
    // Names are gathered first, so the folder is not renamed into or deleted from while it is
    // being listed.
    files.List(folder, [&](const DirEntry& entry) {
        if (!entry.directory && IsImageCandidateName(entry.name)) candidates.push_back(entry.name);
        return true;
    });
    const char separator = files.Separator();
    const std::string base = !folder.empty() && folder.back() == separator ? folder : folder + separator;
    std::string faults;
    for (const auto& name : candidates) {
        const std::string candidate = base + name;
        if (keep) {
            // Replaced in one step: the old image is never gone before the new one is in place.
            const std::string image = base + name.substr(0, name.size() - 4) + ".dat";
            if (files.Rename(candidate, image)) continue;
            faults += image + ": " + files.LastError() + "\n";
        }
        // Reached when dropping, and when the rename failed.
        files.Remove(candidate);
    }
    // Removes the newline after the last fault.
    if (!faults.empty()) faults.pop_back();
    return faults;
}

std::string FolderImageName(const std::string& root) {
    char id[9];
    // Eight upper-case hex digits. The mask keeps only 32 bits where unsigned long is wider.
    std::snprintf(id, sizeof(id), "%08lX", Crc32Of(root) & 0xFFFFFFFFul);
    // Only "X:" roots use their letter. A root such as "\\server\share" gets "F".
    const bool drive = root.size() >= 2 && root[1] == ':' &&
                       ((root[0] >= 'A' && root[0] <= 'Z') || (root[0] >= 'a' && root[0] <= 'z'));
    return std::string(1, drive ? root[0] : 'F') + "-" + id;
}

}  // namespace vx
