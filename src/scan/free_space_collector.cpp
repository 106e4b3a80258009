#include "scan/free_space_collector.h"

#include <algorithm>
#include <optional>

#include "scan/folder_walker.h"

namespace vx {

FreeSpaceCollector::FreeSpaceCollector(int16_t resultCount, bool searchTemp, std::string_view tempMasks,
                                       char separator)
    : bound_(static_cast<size_t>(std::max<int16_t>(resultCount, 0))),
      searchTemp_(searchTemp),
      masks_(ParseTempMasks(tempMasks)),
      separator_(separator) {}

template <typename Make>
void FreeSpaceCollector::OfferEntry(const DirEntry& entry, const Make& make) {
    // The record is made only for a file that enters a list.
    std::optional<TFound> found;
    const auto record = [&]() -> const TFound& {
        if (!found) found = make();
        return *found;
    };
    // Both lists: appended in the order found until full, then sorted; once full a file enters
    // only when it beats the last entry strictly, so of equals the one found first stays.
    const auto offer = [&](FoundList& list, auto before, auto beats) {
        if (list.size() < bound_) {
            list.push_back(record());
            if (list.size() == bound_) std::stable_sort(list.begin(), list.end(), before);
            return;
        }
        if (bound_ == 0 || !beats(list.back())) return;
        const auto at = std::upper_bound(list.begin(), list.end(), record(), before);
        list.insert(at, record());
        list.pop_back();
    };
    offer(
        results_.largest, [](const TFound& a, const TFound& b) { return a.Size > b.Size; },
        [&](const TFound& last) { return entry.size > last.Size; });
    offer(
        results_.oldest, [](const TFound& a, const TFound& b) { return a.LastAccessTime < b.LastAccessTime; },
        [&](const TFound& last) { return entry.times.lastAccess < last.LastAccessTime; });
    if (searchTemp_ && masks_.AnyMatches(entry.name)) results_.temporary.push_back(record());
}

void FreeSpaceCollector::File(const std::string& folder, const DirEntry& entry) {
    OfferEntry(entry, [&] { return FoundOf(folder, entry, separator_); });
}

void FreeSpaceCollector::Offer(const TFound& found, const std::string& name) {
    DirEntry entry;
    entry.name = name;
    entry.size = found.Size;
    entry.times.lastAccess = found.LastAccessTime;
    OfferEntry(entry, [&] { return found; });
}

}  // namespace vx
