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
