/*
 * Compares each walked root with the image saved by that root's previous scan. BeginRoot resets
 * the per-root state and measures the root prefix. File then adds one "relative path TAB size"
 * line per file. CompareWithImage saves the walk as the candidate image and drains both maps: walk
 * lines with no matching image line become added or resized entries, and image lines left over
 * become removed entries. Results build up across roots, and changesFound_ records whether any
 * root added to them.
 */
#include "scan/changes_collector.h"

#include <algorithm>

#include "core/text.h"
#include "scan/disk_images.h"
#include "scan/folder_walker.h"

namespace vx {

namespace {

// Reads the size after the first tab, so "a\b.txt\t120" gives 120. A line with no tab, or with
// text after the tab that does not parse, gives 0.
uint64_t SizeOfLine(std::string_view line) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return 0;
    return ParseWhole<uint64_t>(line.substr(tab + 1)).value_or(0);
}

// A line with no tab is all path.
std::string_view PathOfLine(std::string_view line) {
    return line.substr(0, line.find('\t'));
}

// Rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4 and 2.6 gives 3. The cast
// truncates toward zero, which matches floor for the non-negative ratios passed here.
int64_t RoundHalfEven(double value) {
    const double floor = static_cast<double>(static_cast<int64_t>(value));
    const double rest = value - floor;
    if (rest > 0.5) return static_cast<int64_t>(floor) + 1;
    if (rest < 0.5) return static_cast<int64_t>(floor);
    return static_cast<int64_t>(floor) % 2 == 0 ? static_cast<int64_t>(floor)
                                                : static_cast<int64_t>(floor) + 1;
}

}  // namespace

// walked_ is built from separator_. That works only because separator_ is declared before walked_
// in the class.
ChangesCollector::ChangesCollector(FileSystem& files, ScanEvents& events, const std::atomic<bool>& cancel,
                                   ImageServices images)
    : files_(files),
      events_(events),
      cancel_(cancel),
      images_(std::move(images)),
      separator_(files.Separator()),
      walked_(separator_) {}

std::string ChangesCollector::ImagePath(const std::string& root) const {
    return JoinPath(images_.folder, images_.imageName(root) + ".dat", separator_);
}

std::string ChangesCollector::CandidatePath(const std::string& root) const {
    return JoinPath(images_.folder, images_.imageName(root) + ".tmp", separator_);
}

void ChangesCollector::BeginRoot(const std::string& root) {
    walked_.Clear();
    notOnDisk_.clear();
    // Joining with an empty name measures the root as it begins a joined path. File then cuts
    // exactly this prefix off each path.
    rootLength_ = JoinPath(root, "", separator_).size();
}

void ChangesCollector::File(const std::string& folder, const DirEntry& entry) {
    std::string line = JoinPath(folder, entry.name, separator_);
    // The min keeps the cut from reaching into the name. With root "C:\" (length 3), "C:\a\b.txt"
    // becomes "a\b.txt".
    line.erase(0, std::min(rootLength_, line.size() - entry.name.size()));
    // Keyed by path alone, without the size, to match the lookup by relative path when comparing.
    if (entry.dataNotOnDisk) notOnDisk_[line] = entry.times;
    line += '\t';
    line += std::to_string(entry.size);
    walked_.Add(line);
}

void ChangesCollector::CompareWithImage(const std::string& root) {
    walked_.Compact();
    // Cancelled before loading: no candidate is written and no results are added.
    if (cancel_) return;
    events_.Status(0, kStatusLoadingImage);
    const std::string member = images_.imageName(root) + ".tmp";
    auto image = ReadImage(files_, ImagePath(root), member, cancel_);
    const auto saveCandidate = [&] {
        events_.Status(0, kStatusSavingImage);
        const std::string candidate = CandidatePath(root);
        // On failure the error is recorded and the partial file is removed.
        if (WriteImage(files_, candidate, member, walked_)) return;
        // A cut-short candidate must never become the image.
        if (!imageFaults_.empty()) imageFaults_ += '\n';
        imageFaults_ += candidate + ": " + files_.LastError();
        files_.Remove(candidate);
    };
    // With no usable image, or when cancelled while loading, the walk is only stored as the
    // candidate and nothing is reported.
    if (!image || image->Empty() || cancel_) {
        saveCandidate();
        return;
    }
    // An empty walk against a real image writes no candidate and reports nothing, so the old image
    // stays.
    if (walked_.Empty()) return;
    saveCandidate();
    events_.Status(0, kStatusComparing);
    // One percent per `step` lines. 1,000 files give a step of 10, while fewer than 150 files give
    // a step of 1 (149/100 rounds to 1, and 150/100 rounds to 2).
    const int64_t step = std::max<int64_t>(1, RoundHalfEven(static_cast<double>(walked_.Count()) / 100.0));
    int lastPercent = 0;
    int64_t counted = 0;
    const size_t noted = results_.resized.size() + results_.added.size() + results_.removed.size();
    const auto toLocal = [&](uint64_t time) {
        return images_.toLocalTime ? images_.toLocalTime(time) : time;
    };
    while (auto line = walked_.TakeFirst()) {
        // A match means the same path with the same size is in the image, and the file counts as
        // unchanged. Otherwise it is new or resized.
        if (!image->RemoveLine(*line)) {
            const std::string relative(PathOfLine(*line));
            TFound found;
            found.Path = JoinPath(root, relative, separator_);
            const auto listed = notOnDisk_.find(relative);
            // Files listed as having no data on disk use their listed times. Others are asked of
            // the file system, and when neither gives times they stay unset.
            const auto times = listed != notOnDisk_.end() ? std::optional<FileTimes>(listed->second)
                                                          : files_.TimesOf(found.Path);
            if (times) {
                found.LastAccessTime = toLocal(times->lastAccess);
                found.CreationTime = toLocal(times->creation);
                found.LastWriteTime = toLocal(times->lastWrite);
            }
            found.Size = SizeOfLine(*line);
            // Same path with another size: the old line leaves the image here, so it is not also
            // reported as removed.
            if (const auto old = image->RemoveName(relative)) {
                // Unsigned difference cast to signed, so a shrink gives a negative delta: 100 now
                // against 150 before gives -50.
                found.SizeDelta = static_cast<int64_t>(found.Size - SizeOfLine(*old));
                results_.resized.push_back(std::move(found));
            } else {
                results_.added.push_back(std::move(found));
            }
        }
        // Checked after the line is handled, so a cancelled compare keeps what it found so far.
        if (cancel_) break;
        ++counted;
        const auto percent = static_cast<int>(counted / step);
        if (percent != lastPercent) {
            events_.Percent(percent);
            lastPercent = percent;
        }
    }
    // Lines still in the image had no file in the walk. They carry the image's size and no times,
    // and are skipped entirely once cancelled.
    while (!cancel_) {
        const auto line = image->TakeFirst();
        if (!line) break;
        TFound found;
        found.Path = JoinPath(root, std::string(PathOfLine(*line)), separator_);
        found.Size = SizeOfLine(*line);
        results_.removed.push_back(std::move(found));
    }
    if (results_.resized.size() + results_.added.size() + results_.removed.size() != noted)
        changesFound_ = true;
}

}  // namespace vx
