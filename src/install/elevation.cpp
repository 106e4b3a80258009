/*
 * Holds the elevation decisions as plain functions: the integrity class from a level's identifier,
 * whether to relaunch elevated, and which file and parameters the elevated start uses. It also
 * packs run requests into bytes for the relay window and reads them back. ToUtf16 and FromUtf16
 * convert through the platform's wchar_t text, so the packed form is UTF-16 whatever wchar_t's
 * width.
 */
#include "install/elevation.h"

#include "core/text.h"
#include "core/utf.h"

namespace vx {

namespace {

// UTF-16 code units of a text, whatever the width of wchar_t.
std::u16string ToUtf16(std::string_view utf8) {
    std::u16string units;
    for (const wchar_t c : Widen(utf8)) {
        const auto cp = static_cast<uint32_t>(c);
        // Code points above 0xFFFF become a surrogate pair: 0x1F600 gives 0xD83D, then 0xDE00.
        if (cp > 0xFFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(cp));
        }
    }
    return units;
}

std::string FromUtf16(std::u16string_view units) {
    std::wstring wide;
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t unit = units[i];
        // With a 2-byte wchar_t each unit, pairs included, is copied as it is; only a 4-byte
        // wchar_t needs pairs joined. A lone surrogate passes through unchanged.
        if constexpr (sizeof(wchar_t) == 4) {
            if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                units[i + 1] < 0xE000) {
                wide.push_back(
                    static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
                ++i;
                continue;
            }
        }
        wide.push_back(static_cast<wchar_t>(unit));
    }
    return Narrow(wide);
}

}  // namespace

int IntegrityClassFromRid(std::optional<uint32_t> rid) {
    if (!rid) return kIntegrityUnknown;
    // 0x1FFF is still low and 0x2000 already medium; every value from 0x3000 up counts as high.
    if (*rid < 0x2000) return kIntegrityLow;
    if (*rid < 0x3000) return kIntegrityMedium;
    return kIntegrityHigh;
}

bool MustElevate(int integrityClass) {
    return integrityClass == kIntegrityLow || integrityClass == kIntegrityMedium;
}

ElevationStep DecideElevation(bool vistaOrLater, int integrityClass, bool silent, bool startedForElevation) {
    if (!vistaOrLater || !MustElevate(integrityClass)) return ElevationStep::Continue;
    if (silent || startedForElevation) return ElevationStep::NoRights;
    return ElevationStep::Relaunch;
}

std::vector<uint8_t> PackRunRequest(const RunRequest& request) {
    const std::u16string text =
        ToUtf16(request.file) + u"\r" + ToUtf16(request.parameters) + u"\r" + ToUtf16(request.folder) + u"\r";
    std::vector<uint8_t> bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        // Low byte first: the unit 0x0041 is stored as 41 00.
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    return bytes;
}

std::optional<RunRequest> UnpackRunRequest(const uint8_t* data, size_t size) {
    // Odd sizes cannot hold whole UTF-16 units, and the check keeps data[i + 1] within the buffer.
    if (!data || size % 2 != 0) return std::nullopt;
    std::u16string text;
    text.reserve(size / 2);
    for (size_t i = 0; i < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r') continue;
        parts.push_back(FromUtf16(std::u16string_view(text).substr(start, i - start)));
        start = i + 1;
    }
    // Only exactly three CR-ended parts with nothing after the last CR are accepted; a fourth
    // part, trailing text or an empty file name gives none.
    if (parts.size() != 3 || start != text.size() || parts[0].empty()) return std::nullopt;
    return RunRequest{parts[0], parts[1], parts[2]};
}

std::optional<uint64_t> RelayWindowArgument(const std::vector<std::string>& arguments) {
    for (const auto& argument : arguments) {
        const std::string_view text(argument);
        if (!text.starts_with("/hwnd=")) continue;
        // Only the first "/hwnd=" argument counts; if its number does not parse, the result is
        // none and later arguments are not examined.
        return ParseWhole<uint64_t>(text.substr(6));
    }
    return std::nullopt;
}

std::string ElevatedParameters(uint64_t relayWindow, std::string_view commandLine) {
    return "/hwnd=" + std::to_string(relayWindow) + " " + std::string(commandLine);
}

bool MustCopyBeforeElevating(std::string_view programFile, bool driveIsFixed) {
    const bool hasDriveLetter = programFile.size() >= 3 && programFile[1] == ':' && programFile[2] == '\\' &&
                                ((programFile[0] >= 'A' && programFile[0] <= 'Z') ||
                                 (programFile[0] >= 'a' && programFile[0] <= 'z'));
    // A copy is needed for any path without a drive letter, such as a network path, and for a
    // drive that is not fixed.
    return !(hasDriveLetter && driveIsFixed);
}

ElevatedStart PlanElevatedStart(std::string_view programFile, bool driveIsFixed, std::string_view tempFolder,
                                bool removeCopy, uint64_t relayWindow, std::string_view commandLine) {
    ElevatedStart start;
    start.parameters = ElevatedParameters(relayWindow, commandLine);
    if (!MustCopyBeforeElevating(programFile, driveIsFixed)) {
        start.program = std::string(programFile);
        return start;
    }
    // The colon is among the separators so that a path like "C:setup.exe" still yields only the
    // file name for the copy.
    const size_t slash = programFile.find_last_of("\\/:");
    const std::string_view name =
        slash == std::string_view::npos ? programFile : programFile.substr(slash + 1);
    start.program = std::string(tempFolder) + std::string(name);
    start.copyFirst = true;
    if (removeCopy) start.parameters = "/remapp " + start.parameters;
    return start;
}

}  // namespace vx
