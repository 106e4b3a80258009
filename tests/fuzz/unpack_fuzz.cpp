// A distribution file is untrusted: walking its archive must never crash, never write outside
// the installation folder or the temporary folder, and report success only for a sound archive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "../unit/memory_install_target.h"
#include "install/archive_locator.h"
#include "install/unpacker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const vx::FileRangeReader read = [&](uint64_t offset,
                                         size_t length) -> std::optional<std::vector<uint8_t>> {
        if (offset > size) return std::nullopt;
        const size_t n = std::min<uint64_t>(length, size - offset);
        return std::vector<uint8_t>(data + offset, data + offset + n);
    };
    const auto found = vx::LocateAppendedArchive(size, read);
    if (!found) return 0;
    for (const char* filter : {"", "INT"}) {
        vx::UnpackRequest request;
        request.archive = *found;
        request.folder = "C:\\VX";
        request.tempFolder = "C:\\Temp";
        request.filter = filter;
        vx::MemoryInstallTarget target;
        const auto result = vx::UnpackArchive(request, read, target, nullptr);
        for (const auto& [path, file] : target.files) {
            if (path.rfind("C:\\VX\\", 0) != 0 && path.rfind("C:\\Temp\\", 0) != 0) std::abort();
            if (path.find("\\..\\") != std::string::npos) std::abort();
        }
        if (result.ok == !result.problem.empty()) std::abort();
        // The program copy is exactly the image in front of the archive.
        const auto program = target.files.find("C:\\VX\\VX.exe");
        if (result.ok && *filter == '\0' && program->second.bytes.size() != found->start - 4) std::abort();
    }
    return 0;
}
