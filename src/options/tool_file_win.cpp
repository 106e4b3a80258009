/*
 * Names a program from its version resource. It tries each translation that the resource lists,
 * then US English in Unicode, and returns the first FileDescription that is not blank after
 * trimming. When the file has no version information, or none of the tried descriptions has text,
 * it returns the file name.
 */
#include "options/tool_file_win.h"

#include <windows.h>

#include <cstdio>
#include <vector>

#include "core/text.h"
#include "core/utf.h"

namespace vx {

std::string ToolNameOf(const std::string& path) {
    const std::wstring file = Widen(path);
    const size_t slash = path.find_last_of("\\/");
    // Both slash kinds end the folder part, so "C:\\Tools\\x.exe" gives "x.exe".
    const std::string fileName = slash == std::string::npos ? path : path.substr(slash + 1);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    if (size == 0) return fileName;
    std::vector<BYTE> info(size);
    if (!GetFileVersionInfoW(file.c_str(), 0, size, info.data())) return fileName;
    struct Translation {
        WORD language;
        WORD codePage;
    };
    Translation* translations = nullptr;
    UINT length = 0;
    std::vector<Translation> tried;
    if (VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translations), &length))
        tried.assign(translations, translations + length / sizeof(Translation));
    // US English in Unicode, which most files carry even without a translation table.
    tried.push_back({0x0409, 0x04B0});
    for (const auto& translation : tried) {
        wchar_t key[64];
        // Each field is written as four hex digits; {0x0409, 0x04B0} gives
        // "\\StringFileInfo\\040904b0\\FileDescription".
        swprintf(key, 64, L"\\StringFileInfo\\%04x%04x\\FileDescription", translation.language, translation.codePage);
        wchar_t* text = nullptr;
        UINT textLength = 0;
        if (VerQueryValueW(info.data(), key, reinterpret_cast<void**>(&text), &textLength) && text && textLength > 0) {
            const std::string description = Trim(Narrow(text));
            // A blank description moves on to the next translation.
            if (!description.empty()) return description;
        }
    }
    return fileName;
}

}  // namespace vx
