/*
 * Finds the folders whose files take more bytes now than in a stored path map. Each line "path TAB
 * size" adds to or subtracts from its folder's sum, in a map that ignores letter case: older lines
 * subtract, newer lines add. FoldersThatGrewSinceImage reads the stored image and walks the root
 * with MapCollector, which writes lines of the same form and stops the walk at a deadline. It then
 * compares the two maps. GrowthListText turns the result into a comma-separated text.
 */
#include "scan/folder_growth.h"

#include <algorithm>
#include <map>

#include "core/case_fold.h"
#include "core/text.h"
#include "scan/disk_images.h"
#include "scan/folder_walker.h"

namespace vx {

namespace {

// Folder keys ignore letter case, so "Dir" in one map and "dir" in the other sum into one entry.
struct IgnoreCaseLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareIgnoreCase(a, b) < 0; }
};

struct FolderSum {
    // The folder's spelling as the newer map gives it, used when the folder is listed.
    std::string shown;
    int64_t bytes = 0;
};
using FolderSums = std::map<std::string, FolderSum, IgnoreCaseLess>;

// "folder\name TAB size" adds its size (times `sign`) to its folder.
void AddLine(FolderSums& sums, const std::string& line, char separator, int sign) {
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos) return;
    const auto size = ParseWhole<int64_t>(std::string_view(line).substr(tab + 1));
    // A line without a whole, non-negative size after its last tab adds nothing.
    if (!size || *size < 0) return;
    // The last separator before the tab ends the folder. For example, "Dir\Sub\a.txt\t10" adds 10
    // to "Dir\Sub". A line with no separator belongs to the root, under the empty key.
    const size_t cut = line.rfind(separator, tab);
    const std::string folder = cut == std::string::npos ? std::string() : line.substr(0, cut);
    FolderSum& sum = sums[folder];
    // Only newer lines set the spelling. A folder met only in the older map has a sum of zero or
    // less, so it is never listed with an empty name.
    if (sign > 0) sum.shown = folder;
    sum.bytes += sign * *size;
}

class NoEvents : public ScanEvents {
public:
    void Percent(int) override {}
    void Status(uint32_t, int) override {}
    void PathOn() override {}
    void PathOff() override {}
};

// The walk's files as path-map lines relative to the root; it stops the walk once time is up.
class MapCollector {
public:
    MapCollector(size_t rootLength, char separator, std::chrono::steady_clock::time_point deadline,
                 std::atomic<bool>& stop)
        : rootLength_(rootLength), separator_(separator), deadline_(deadline), stop_(stop), map_(separator) {}
    void File(const std::string& folder, const DirEntry& entry) {
        std::string line = JoinPath(folder, entry.name, separator_);
        // Removes the root's prefix but never cuts into the file name. With the root "C:\Data\"
        // (length 8), "C:\Data\Sub\a" becomes "Sub\a".
        line.erase(0, std::min(rootLength_, line.size() - entry.name.size()));
        line += '\t';
        line += std::to_string(entry.size);
        map_.Add(line);
        // The clock is read only once every 256 files. Setting `stop` ends the walker's loop,
        // since the walker was given that flag.
        if ((++files_ & 255) == 0 && std::chrono::steady_clock::now() > deadline_) stop_ = true;
    }
    PathMap& Map() { return map_; }

private:
    size_t rootLength_;
    char separator_;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool>& stop_;
    PathMap map_;
    size_t files_ = 0;
};

}  // namespace

std::vector<FolderGrowth> FoldersThatGrew(const PathMap& before, const PathMap& now, char separator,
                                          size_t count) {
    FolderSums sums;
    before.ForEach([&](const std::string& line) { AddLine(sums, line, separator, -1); });
    now.ForEach([&](const std::string& line) { AddLine(sums, line, separator, +1); });
    std::vector<FolderGrowth> grown;
    for (const auto& [key, sum] : sums) {
        if (sum.bytes > 0) grown.push_back(FolderGrowth{sum.shown, sum.bytes});
    }
    // Largest growth first; stable, so equal growths keep the case-ignoring folder order.
    std::stable_sort(grown.begin(), grown.end(),
                     [](const FolderGrowth& a, const FolderGrowth& b) { return a.grew > b.grew; });
    if (grown.size() > count) grown.resize(count);
    return grown;
}

std::optional<std::vector<FolderGrowth>> FoldersThatGrewSinceImage(FileSystem& files, const std::string& root,
                                                                   const std::string& imagePath,
                                                                   const std::string& imageMember,
                                                                   std::chrono::milliseconds timeLimit,
                                                                   const std::atomic<bool>& cancel) {
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    auto image = ReadImage(files, imagePath, imageMember, cancel);
    if (!image || cancel) return std::nullopt;
    std::atomic<bool> stop{false};
    NoEvents events;
    const char separator = files.Separator();
    // The root joined with an empty name ends in a separator, so the lines start below the root,
    // as the stored map's lines are compared by folder.
    MapCollector collector(JoinPath(root, "", separator).size(), separator, deadline, stop);
    // The same walk as a changes scan (system files left out), so that the two maps compare.
    FolderWalker walker(files, events, stop, WalkRules{});
    // The caller's cancel reaches the walk through the walk's own flag.
    struct Forward {
        MapCollector& inner;
        const std::atomic<bool>& cancel;
        std::atomic<bool>& stop;
        void File(const std::string& folder, const DirEntry& entry) {
            if (cancel) stop = true;
            inner.File(folder, entry);
        }
    } forward{collector, cancel, stop};
    walker.Walk(root, forward);
    // A walk cut short by the deadline or by a cancel gives no answer: a partial map would make
    // the unread folders look as if they shrank.
    if (stop || cancel) return std::nullopt;
    return FoldersThatGrew(*image, collector.Map(), separator);
}

std::string GrowthListText(const std::string& root, const std::vector<FolderGrowth>& growth, char separator,
                           const std::function<std::string(int64_t bytes)>& size) {
    std::string text;
    for (const auto& folder : growth) {
        if (!text.empty()) text += ", ";
        // The empty folder stands for files directly in the root, shown as the root itself.
        text += folder.folder.empty() ? root : JoinPath(root, folder.folder, separator);
        text += " (+" + size(folder.grew) + ")";
    }
    return text;
}

}  // namespace vx
