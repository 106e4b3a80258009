#include "auxiliary/about.h"

namespace vx {

std::string VersionLabel(uint32_t versionMs, uint32_t versionLs) {
    return "Vantorix " + std::to_string(versionMs >> 16) + "." + std::to_string(versionMs & 0xFFFF) + "." +
           std::to_string(versionLs & 0xFFFF) + " ";
}

std::string SupportMailTo(const std::string& subject) {
    std::string encoded;
    for (char c : subject) {
        // Blanks as "%20"; the few other characters that would end
        // or split the subject are written the same way.
        switch (c) {
            case ' ':
                encoded += "%20";
                break;
            case '&':
                encoded += "%26";
                break;
            case '?':
                encoded += "%3F";
                break;
            case '#':
                encoded += "%23";
                break;
            case '%':
                encoded += "%25";
                break;
            default:
                encoded += c;
        }
    }
    return std::string("mailto:") + kSupportAddress + "?subject=" + encoded;
}

}  // namespace vx
