// The drives' serial numbers are asked once per drive, and again after the drives change.
#include <gtest/gtest.h>

#include "disks/volume_serials.h"
#include "platform/memory/memory_volumes.h"

namespace vx {
namespace {

struct CountingVolumes : MemoryVolumes {
    int asked = 0;
    std::optional<uint32_t> VolumeSerial(const std::string& root) override {
        ++asked;
        return MemoryVolumes::VolumeSerial(root);
    }
};

TEST(VolumeSerials, AskedOncePerDriveUntilTheDrivesChange) {
    CountingVolumes volumes;
    MemoryVolume fixed;
    fixed.serial = 0x1234;
    volumes.Add("C:\\", fixed);
    volumes.Add("E:\\", MemoryVolume{});  // the system cannot tell its serial
    VolumeSerials serials;
    for (int refresh = 0; refresh < 3; ++refresh) {
        EXPECT_EQ(serials.Of(volumes, "C:\\"), 0x1234u);
        EXPECT_EQ(serials.Of(volumes, "E:\\"), 0u);
    }
    EXPECT_EQ(volumes.asked, 1 + 3) << "C: once; E: at every refresh, since it told nothing";

    // Another disk under the same letter: the cached serial stands until a device change says so.
    volumes.At("C:\\").serial = 0x9999;
    volumes.At("E:\\").serial = 0x5555;
    EXPECT_EQ(serials.Of(volumes, "C:\\"), 0x1234u);
    EXPECT_EQ(serials.Of(volumes, "E:\\"), 0x5555u);
    serials.Forget();
    EXPECT_EQ(serials.Of(volumes, "C:\\"), 0x9999u);
}

}  // namespace
}  // namespace vx
