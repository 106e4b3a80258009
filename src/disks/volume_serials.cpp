/*
 * Caches volume serials per root path; only nonzero answers are stored, so a failed query is
 * repeated on the next call.
 */
#include "disks/volume_serials.h"

namespace vx {

uint32_t VolumeSerials::Of(Volumes& volumes, const std::string& root) {
    if (const auto known = known_.find(root); known != known_.end()) return known->second;
    const auto serial = volumes.VolumeSerial(root);
    if (!serial) return 0;
    known_.emplace(root, *serial);
    return *serial;
}

}  // namespace vx
