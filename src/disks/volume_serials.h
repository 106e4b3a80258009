#pragma once
// The volume serial numbers of the local drives, asked once per drive: a serial changes only when
// the disk does, and a new disk arrives with a device change, after which they are asked again.
#include <cstdint>
#include <map>
#include <string>

#include "platform/volumes.h"

namespace vx {

class VolumeSerials {
public:
    // The serial of the volume at `root` ("C:\"); 0 when the system cannot tell, and then it is
    // asked again next time.
    uint32_t Of(Volumes& volumes, const std::string& root);
    // After a device change: every drive may hold another disk now.
    void Forget() { known_.clear(); }

private:
    std::map<std::string, uint32_t> known_;
};

}  // namespace vx
