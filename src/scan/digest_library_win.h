#pragma once
// vxc.dll loaded for a duplicates scan: its CalcFile takes only paths the system code page can
// spell; for the others, and when the library is missing, the engine computes the digest itself.
#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "scan/md5.h"

namespace vx {

class DigestLibrary {
public:
    // Loads the library from the file; `Loaded` tells whether it and its entry point were found.
    explicit DigestLibrary(const std::wstring& path);
    ~DigestLibrary();
    DigestLibrary(const DigestLibrary&) = delete;
    DigestLibrary& operator=(const DigestLibrary&) = delete;

    bool Loaded() const { return calcFile_ != nullptr; }
    // Where CalcFile lies in memory, for the log; 0 when it was not found.
    uintptr_t EntryAddress() const { return reinterpret_cast<uintptr_t>(calcFile_); }
    // The digest by CalcFile; empty when the library is missing, the path has no spelling in the
    // system code page, or CalcFile fails.
    std::optional<Md5Digest> Calc(const std::string& path) const;

private:
    using CalcFileProc = BOOLEAN(__stdcall*)(const char* path, unsigned char* digest);
    HMODULE module_ = nullptr;
    CalcFileProc calcFile_ = nullptr;
};

// The path in the system code page; empty when some character has no spelling in it.
std::optional<std::string> AnsiPathOf(const std::string& path);

}  // namespace vx
