#include "scan/scan_engine.h"

#include <algorithm>
#include <cstdio>

#include "core/case_fold.h"
#include "core/text.h"
#include "scan/masks.h"
#include "scan/report.h"
#include "scan/zip_archive.h"

namespace vx {

namespace {

uint64_t SizeOfLine(std::string_view line) {
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) return 0;
    return ParseWhole<uint64_t>(line.substr(tab + 1)).value_or(0);
}

std::string_view PathOfLine(std::string_view line) {
    return line.substr(0, line.find('\t'));
}

int64_t RoundHalfEven(double value) {
    const double floor = static_cast<double>(static_cast<int64_t>(value));
    const double rest = value - floor;
    if (rest > 0.5) return static_cast<int64_t>(floor) + 1;
    if (rest < 0.5) return static_cast<int64_t>(floor);
    return static_cast<int64_t>(floor) % 2 == 0 ? static_cast<int64_t>(floor) : static_cast<int64_t>(floor) + 1;
}

}  // namespace

ScanEngine::ScanEngine(ScanInputs inputs, ScanServices services, ScanEvents& events)
    : in_(std::move(inputs)),
      services_(std::move(services)),
      events_(events),
      separator_(services_.files ? services_.files->Separator() : '\\'),
      pathMap_(separator_) {}

std::string ScanEngine::CurrentFolder() const {
    std::lock_guard<std::mutex> lock(folderLock_);
    return currentFolder_;
}

std::string ScanEngine::Join(const std::string& folder, const std::string& name) const {
    if (!folder.empty() && folder.back() == separator_) return folder + name;
    return folder + separator_ + name;
}

std::string ScanEngine::ReportPath() const {
    return Join(in_.reportFolder, ReportFileName(in_.kind));
}

std::string ScanEngine::ImagePath(const std::string& root) const {
    return Join(in_.reportFolder, services_.imageName(root) + ".dat");
}

std::string ScanEngine::CandidatePath(const std::string& root) const {
    return Join(in_.reportFolder, services_.imageName(root) + ".tmp");
}

bool ScanEngine::Execute() {
    bool resultsFlag = false;
    FileSystem& files = *services_.files;
    // The report of this kind is emptied first: an empty file stands for a scan still running.
    if (!files.WriteWhole(ReportPath(), "")) {
        reportFailed_ = true;
        return false;
    }
    if (in_.kind == ScanKind::FreeSpace) masks_ = MaskSet(ParseTempMasks(in_.tempMasks));
    bytesDone_ = 0;
    changesFound_ = false;

    for (const auto& root : in_.roots) {
        if (cancel_) break;
        if (in_.kind == ScanKind::Changes) {
            events_.Status(0, kStatusNewDisk);
            events_.Percent(0);
            lastPercent_ = 0;
            bytesDone_ = 0;
            pathMap_.Clear();
            const DriveRecord record = services_.measure ? services_.measure(root) : DriveRecord{};
            expectedPer100_ =
                record.Capacity > 0 ? static_cast<uint64_t>(std::max<int64_t>(record.Capacity - record.Free, 0)) / 100 : 0;
        }
        events_.PathOn();
        // The relative path of a file is its path below the root.
        const size_t rootLength = Join(root, "").size();
        Walk(root, rootLength);
        events_.PathOff();
        if (cancel_) break;
        if (in_.kind == ScanKind::Changes) {
            pathMap_.Compact();
            CompareWithImage(root);
        }
    }

    events_.Status(fileCount_, kStatusFileCount);
    switch (in_.kind) {
        case ScanKind::FreeSpace:
            WriteReport();
            break;
        case ScanKind::Changes:
            resultsFlag = true;
            if (changesFound_) WriteReport();
            break;
        case ScanKind::Duplicates:
            FindDuplicates();
            if (!largest_.empty() && !cancel_) resultsFlag = WriteReport();
            break;
    }
    return resultsFlag;
}

bool ScanEngine::InWindowsDir(const std::string& folder) const {
    if (in_.windowsDir.empty()) return false;
    const std::string& windows = in_.windowsDir;
    if (folder.size() < windows.size()) return false;
    if (!SameIgnoringCase(std::string_view(folder).substr(0, windows.size()), windows)) return false;
    return folder.size() == windows.size() || folder[windows.size()] == separator_;
}

void ScanEngine::Walk(const std::string& folder, size_t rootLength) {
    {
        std::lock_guard<std::mutex> lock(folderLock_);
        currentFolder_ = folder;
    }
    if (in_.kind == ScanKind::FreeSpace && in_.excludeSystem && InWindowsDir(folder)) return;
    // Each physical folder once: a junction loop ends, and a second way into a folder adds nothing.
    if (const auto identity = services_.files->Identity(folder)) {
        if (!walkedFolders_.insert(*identity).second) return;
    }
    std::vector<std::string> subfolders;
    services_.files->List(folder, [&](const DirEntry& entry) {
        if (cancel_) return false;
        if (entry.directory) {
            if (entry.name.empty() || entry.name[0] == '.') return true;
            if (entry.system && in_.excludeSystem) return true;
            // Depth first, at once, before the next entry.
            Walk(Join(folder, entry.name), rootLength);
            {
                std::lock_guard<std::mutex> lock(folderLock_);
                currentFolder_ = folder;
            }
            return !cancel_;
        }
        FileSeen(folder, entry, rootLength);
        return !cancel_;
    });
}

void ScanEngine::FileSeen(const std::string& folder, const DirEntry& entry, size_t rootLength) {
    bytesDone_ += entry.size;
    if (!(entry.system && in_.excludeSystem)) {
        const auto found = [&] {
            TFound made;
            made.Path = Join(folder, entry.name);
            made.LastAccessTime = entry.times.lastAccess;
            made.CreationTime = entry.times.creation;
            made.LastWriteTime = entry.times.lastWrite;
            made.Size = entry.size;
            return made;
        };
        switch (in_.kind) {
            case ScanKind::FreeSpace:
                OfferToFreeSpaceLists(entry, [&] { return found(); });
                break;
            case ScanKind::Duplicates: {
                TFound candidate = found();
                if (ComputeQuickCrc(candidate, entry.identity)) candidates_.push_back(std::move(candidate));
                break;
            }
            case ScanKind::Changes: {
                std::string line = Join(folder, entry.name);
                line.erase(0, std::min(rootLength, line.size() - entry.name.size()));
                line += '\t';
                line += std::to_string(entry.size);
                pathMap_.Add(line);
                break;
            }
        }
    }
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

void ScanEngine::OfferToFreeSpaceLists(const TFound& found, const std::string& name) {
    DirEntry entry;
    entry.name = name;
    entry.size = found.Size;
    entry.times.lastAccess = found.LastAccessTime;
    OfferToFreeSpaceLists(entry, [&] { return found; });
}

void ScanEngine::OfferToFreeSpaceLists(const DirEntry& entry, const std::function<TFound()>& make) {
    const auto bound = static_cast<size_t>(std::max<int16_t>(in_.resultCount, 0));
    // The record is made only for a file that enters a list.
    std::optional<TFound> found;
    const auto record = [&]() -> const TFound& {
        if (!found) found = make();
        return *found;
    };
    // Both lists: appended in the order found until full, then sorted; once full a file enters
    // only when it beats the last entry strictly, so of equals the one found first stays.
    const auto offer = [&](FoundList& list, auto before, auto beats) {
        if (list.size() < bound) {
            list.push_back(record());
            if (list.size() == bound) std::stable_sort(list.begin(), list.end(), before);
            return;
        }
        if (bound == 0 || !beats(list.back())) return;
        const auto at = std::upper_bound(list.begin(), list.end(), record(), before);
        list.insert(at, record());
        list.pop_back();
    };
    offer(largest_, [](const TFound& a, const TFound& b) { return a.Size > b.Size; },
          [&](const TFound& last) { return entry.size > last.Size; });
    offer(oldest_, [](const TFound& a, const TFound& b) { return a.LastAccessTime < b.LastAccessTime; },
          [&](const TFound& last) { return entry.times.lastAccess < last.LastAccessTime; });
    if (in_.searchTemp && masks_.AnyMatches(entry.name)) temporary_.push_back(record());
}

bool ScanEngine::ComputeQuickCrc(TFound& found, const std::optional<FileIdentity>& listed) {
    const auto head = services_.files->ReadHead(found.Path, 1024);
    // An empty file cannot be mapped: it never becomes a candidate.
    if (!head || head->size == 0 || head->bytes.empty()) return false;
    found.QuickCrc = static_cast<uint32_t>(Crc32Of(head->bytes));
    // Two paths of one file (hard links, a folder reached twice) are never a pair: deleting the
    // "copy" would delete the only one.
    const auto identity = listed ? listed : head->identity;
    if (identity && !seenFiles_.insert(*identity).second) return false;
    return true;
}

std::optional<Md5Digest> ScanEngine::Digest(const std::string& path) {
    if (services_.calcFile) {
        if (auto digest = services_.calcFile(path)) return digest;
    }
    Md5 md5;
    if (!services_.files->ReadAll(path, [&](const char* data, size_t size) { md5.Update(data, size); }))
        return std::nullopt;
    return md5.Final();
}

void ScanEngine::FindDuplicates() {
    if (cancel_) return;
    events_.Status(0, kStatusHashing);
    std::stable_sort(candidates_.begin(), candidates_.end(), [](const TFound& a, const TFound& b) {
        return a.QuickCrc != b.QuickCrc ? a.QuickCrc < b.QuickCrc : a.Size < b.Size;
    });
    // First sieve: only runs of equal checksum and size stay.
    const auto keepRuns = [](FoundList& list, auto same) {
        FoundList kept;
        for (size_t i = 0; i < list.size();) {
            size_t end = i + 1;
            while (end < list.size() && same(list[i], list[end])) ++end;
            if (end - i > 1) {
                for (size_t j = i; j < end; ++j) kept.push_back(std::move(list[j]));
            }
            i = end;
        }
        list = std::move(kept);
    };
    keepRuns(candidates_, [](const TFound& a, const TFound& b) { return a.QuickCrc == b.QuickCrc && a.Size == b.Size; });
    if (cancel_) {
        candidates_.clear();
        return;
    }
    hashCount_ = static_cast<uint32_t>(candidates_.size());
    uint64_t total = 0;
    for (const auto& found : candidates_) total += found.Size;
    events_.Status(static_cast<uint32_t>(total >> 32), kStatusHashTotalHigh);
    events_.Status(static_cast<uint32_t>(total), kStatusHashTotalLow);
    uint32_t count = 0;
    FoundList hashed;
    hashed.reserve(candidates_.size());
    for (auto& found : candidates_) {
        if (cancel_) break;
        if (services_.log) services_.log("=MSG Start calc MD5 for file \"" + found.Path + "\"");
        found.Digest = Digest(found.Path);
        if (!found.Digest) continue;  // dropped without a word
        events_.Status(static_cast<uint32_t>(found.Size >> 32), kStatusHashedHigh);
        events_.Status(static_cast<uint32_t>(found.Size), kStatusHashedLow);
        ++count;
        if (hashCount_ < 200 || count < 20 || count % 10 == 0) events_.Status(count, kStatusFileCount);
        hashed.push_back(std::move(found));
    }
    candidates_.clear();
    if (cancel_) return;
    std::stable_sort(hashed.begin(), hashed.end(),
                     [](const TFound& a, const TFound& b) { return *a.Digest < *b.Digest; });
    keepRuns(hashed, [](const TFound& a, const TFound& b) { return *a.Digest == *b.Digest; });
    doubleCount_ = static_cast<uint32_t>(hashed.size());
    largest_ = std::move(hashed);
    events_.Status(0, kStatusGroupsFinal);
}

std::optional<PathMap> ScanEngine::LoadImage(const std::string& root) {
    if (cancel_) return std::nullopt;
    // A missing image reads as nothing, like a damaged one.
    const auto archive = services_.files->ReadWhole(ImagePath(root));
    if (!archive) return std::nullopt;
    const auto text = UnzipMember(*archive, services_.imageName(root) + ".tmp");
    if (!text || text->empty()) return std::nullopt;
    PathMap image(separator_);
    // CR LF, CR or LF end a line.
    const std::string_view all = *text;
    for (size_t at = 0; at < all.size();) {
        if (cancel_) break;
        size_t end = all.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = all.size();
        image.Add(all.substr(at, end - at));
        at = end + 1;
        if (end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n') ++at;
    }
    image.Compact();
    return image;
}

void ScanEngine::CompareWithImage(const std::string& root) {
    if (cancel_) return;
    events_.Status(0, kStatusLoadingImage);
    auto image = LoadImage(root);
    const auto saveCandidate = [&] {
        events_.Status(0, kStatusSavingImage);
        if (const auto zip = ZipOneMember(services_.imageName(root) + ".tmp", pathMap_.SaveText()))
            services_.files->WriteWhole(CandidatePath(root), *zip);
    };
    if (!image || image->Empty() || cancel_) {
        saveCandidate();
        return;
    }
    if (pathMap_.Empty()) return;
    saveCandidate();
    events_.Status(0, kStatusComparing);
    const int64_t step = std::max<int64_t>(1, RoundHalfEven(static_cast<double>(pathMap_.Count()) / 100.0));
    int lastPercent = 0;
    int64_t counted = 0;
    const size_t noted = largest_.size() + oldest_.size() + temporary_.size();
    const auto toLocal = [&](uint64_t time) { return services_.toLocalTime ? services_.toLocalTime(time) : time; };
    while (auto line = pathMap_.TakeFirst()) {
        if (!image->RemoveLine(*line)) {
            const std::string relative(PathOfLine(*line));
            TFound found;
            found.Path = Join(root, relative);
            if (const auto times = services_.files->TimesOf(found.Path)) {
                found.LastAccessTime = toLocal(times->lastAccess);
                found.CreationTime = toLocal(times->creation);
                found.LastWriteTime = toLocal(times->lastWrite);
            }
            found.Size = SizeOfLine(*line);
            if (const auto old = image->RemoveName(relative)) {
                found.SizeDelta = static_cast<int64_t>(found.Size - SizeOfLine(*old));
                largest_.push_back(std::move(found));
            } else {
                oldest_.push_back(std::move(found));
            }
        }
        if (cancel_) break;
        ++counted;
        const auto percent = static_cast<int>(counted / step);
        if (percent != lastPercent) {
            events_.Percent(percent);
            lastPercent = percent;
        }
    }
    while (!cancel_) {
        const auto line = image->TakeFirst();
        if (!line) break;
        TFound found;
        found.Path = Join(root, std::string(PathOfLine(*line)));
        found.Size = SizeOfLine(*line);
        temporary_.push_back(std::move(found));
    }
    if (largest_.size() + oldest_.size() + temporary_.size() != noted) changesFound_ = true;
}

bool ScanEngine::WriteReport() {
    ReportContent content;
    content.kind = in_.kind;
    content.first = &largest_;
    content.second = &oldest_;
    content.third = &temporary_;
    content.fileCount = fileCount_;
    content.hashCount = hashCount_;
    content.doubleCount = doubleCount_;
    content.creationTime = services_.now ? services_.now() : std::string();
    const std::string text = WriteReportText(content, [this] { return cancel_.load(); });
    const bool written = services_.files->WriteWhole(ReportPath(), text);
    if (!written) reportFailed_ = true;
    return written;
}

bool IsImageCandidateName(const std::string& name) {
    const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const auto hex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); };
    if (name.size() < 7 || !letter(name[0]) || name[1] != '-') return false;
    if (name.compare(name.size() - 4, 4, ".tmp") != 0 && name.compare(name.size() - 4, 4, ".TMP") != 0) return false;
    const std::string id = name.substr(2, name.size() - 6);
    if (id.size() == 1) return letter(id[0]);
    return id.size() == 8 && std::all_of(id.begin(), id.end(), hex);
}

void KeepOrDropNewImages(FileSystem& files, const std::string& folder, bool keep) {
    std::vector<std::string> candidates;
    files.List(folder, [&](const DirEntry& entry) {
        if (!entry.directory && IsImageCandidateName(entry.name)) candidates.push_back(entry.name);
        return true;
    });
    const char separator = files.Separator();
    const std::string base = !folder.empty() && folder.back() == separator ? folder : folder + separator;
    for (const auto& name : candidates) {
        const std::string candidate = base + name;
        if (keep) {
            const std::string image = base + name.substr(0, name.size() - 4) + ".dat";
            files.Remove(image);
            files.Rename(candidate, image);
        } else {
            files.Remove(candidate);
        }
    }
}

std::string FolderImageName(const std::string& root) {
    char id[9];
    std::snprintf(id, sizeof(id), "%08lX", Crc32Of(root) & 0xFFFFFFFFul);
    const bool drive = root.size() >= 2 && root[1] == ':' &&
                       ((root[0] >= 'A' && root[0] <= 'Z') || (root[0] >= 'a' && root[0] <= 'z'));
    return std::string(1, drive ? root[0] : 'F') + "-" + id;
}

}  // namespace vx
