// vxc.dll: the file-digest library of the duplicate finder. CalcFile writes the MD5 digest of a
// whole file, named in the system code page, into a 16-byte buffer; stdcall, as system libraries.
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "scan/md5.h"

extern "C" __declspec(dllexport) BOOLEAN __stdcall CalcFile(const char* path, uint8_t* digest) {
    if (!path || !digest) return FALSE;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    vx::Md5 md5;
    std::vector<char> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        DWORD read = 0;
        if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
            ok = false;
            break;
        }
        if (read == 0) break;
        md5.Update(buffer.data(), read);
    }
    CloseHandle(file);
    if (!ok) return FALSE;
    const vx::Md5Digest result = md5.Final();
    std::memcpy(digest, result.data(), result.size());
    return TRUE;
}
