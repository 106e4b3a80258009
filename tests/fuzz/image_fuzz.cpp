// Disk images are ZIP archives in the program's folder: damaged, foreign or hostile ones must
// read as "no image", and whatever lines they hold must make a sound path map.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "scan/path_map.h"
#include "scan/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto member = vx::UnzipMember(bytes, "C-1A2B3C4D.tmp");
    // The map gets the member's lines, or the raw bytes' lines when there is no member.
    const std::string_view text = member ? std::string_view(*member) : bytes;
    vx::PathMap map;
    size_t lines = 0;
    for (size_t at = 0; at < text.size() && lines < 2000; ++lines) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) end = text.size();
        map.Add(text.substr(at, end - at));
        at = end + 1;
    }
    const size_t count = map.Count();
    for (size_t i = 0; i < count; i += 3) {
        const std::string line = map.Get(i);
        if (map.IndexOf(line) < 0) __builtin_trap();
        map.IndexOfName(line.substr(0, line.find('\t')));
    }
    while (!map.Empty()) {
        const auto first = map.TakeFirst();
        if (!first) __builtin_trap();
        map.RemoveName(first->substr(0, first->find('\t')));
    }
    return 0;
}
