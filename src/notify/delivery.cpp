#include "notify/delivery.h"

namespace vx {

bool HasFolderPart(const std::string& path) {
    return path.find_first_of("\\/:") != std::string::npos;
}

std::string SoundPath(const std::string& param, const std::string& windowsFolder) {
    if (HasFolderPart(param)) return param;
    if (windowsFolder.empty()) return param;
    std::string path = windowsFolder + "\\MEDIA\\" + param;
    for (size_t at = path.find("\\\\"); at != std::string::npos; at = path.find("\\\\", at)) path.erase(at, 1);
    return path;
}

namespace {

// The UTF-16 units of a UTF-8 text: one for every character, two for a code point beyond the
// 16-bit range.
size_t Utf16Length(const std::string& utf8) {
    size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80) continue;  // inside a sequence
        units += byte >= 0xF0 && byte <= 0xF4 ? 2 : 1;
    }
    return units;
}

}  // namespace

std::string NetSendRecipient(const std::string& name) {
    return Utf16Length(name) <= kNetSendNameLimit ? name : std::string();
}

std::string CommandLineFor(const std::string& param,
                           const std::function<std::optional<std::string>(const std::string& part)>& locate) {
    if (param.empty() || param.front() == '"') return param;
    // Longest first: "C:\Program Files\tool.exe /x" tries the whole text, then up to each blank.
    for (size_t end = param.size(); end > 0;) {
        const std::string part = param.substr(0, end);
        if (const auto found = locate(part)) {
            const std::string program = found->find(' ') != std::string::npos ? "\"" + *found + "\"" : *found;
            return program + param.substr(end);
        }
        const size_t blank = param.rfind(' ', end - 1);
        if (blank == std::string::npos) break;
        end = blank;
        while (end > 0 && param[end - 1] == ' ') --end;
    }
    return param;
}

}  // namespace vx
