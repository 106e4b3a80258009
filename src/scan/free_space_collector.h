#pragma once
// The free-space scan's lists: the largest files, the least recently used ones and the temporary
// files (those a mask of the setting matches).
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "scan/found.h"
#include "scan/masks.h"

namespace vx {

struct FreeSpaceResults {
    FoundList largest;    // largest first
    FoundList oldest;     // least recently accessed first
    FoundList temporary;  // in the order found
};

class FreeSpaceCollector {
public:
    // `resultCount` bounds the largest and oldest lists; no temporary list without `searchTemp`.
    FreeSpaceCollector(int16_t resultCount, bool searchTemp, std::string_view tempMasks, char separator);

    // A file of the walk.
    void File(const std::string& folder, const DirEntry& entry);
    // A file offered by its record; `name` is what the masks see.
    void Offer(const TFound& found, const std::string& name);

    const FreeSpaceResults& Results() const { return results_; }

private:
    // `make` gives the record once the file enters a list.
    template <typename Make>
    void OfferEntry(const DirEntry& entry, const Make& make);

    size_t bound_;
    bool searchTemp_;
    MaskSet masks_;
    char separator_;
    FreeSpaceResults results_;
};

}  // namespace vx
