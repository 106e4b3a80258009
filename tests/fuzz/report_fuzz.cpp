// Report files are read back from disk, where anyone may have edited them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "scan/report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    for (auto kind : {vx::ScanKind::FreeSpace, vx::ScanKind::Changes, vx::ScanKind::Duplicates}) {
        const auto lists = vx::ReadReportText(bytes, kind, [](const std::string& path) { return path.size() % 2 == 0; });
        (void)lists;
    }
    return 0;
}
