/*
 * Reads PendingFileRenameOperations from the registry with two queries, one for its size and one
 * for its data. It then splits the UTF-16 data at each null into narrowed strings, in stored
 * order.
 */
#include "pending_renames_win.h"

#include <windows.h>

#include "core/utf.h"
#include "platform/win/handles_win.h"

namespace vx::tests {

std::vector<std::string> PendingRenameStrings() {
    UniqueHKey key;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0,
                      KEY_QUERY_VALUE, key.put()) != ERROR_SUCCESS) {
        return {};
    }
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, &type, nullptr, &size) !=
        ERROR_SUCCESS)
        return {};
    std::wstring data(size / 2 + 1, L'\0');
    if (RegQueryValueExW(key.get(), L"PendingFileRenameOperations", nullptr, &type,
                         reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
        return {};
    data.resize(size / 2);
    std::vector<std::string> strings;
    size_t start = 0;
    while (start < data.size()) {
        size_t end = data.find(L'\0', start);
        if (end == std::wstring::npos) end = data.size();
        strings.push_back(Narrow(data.substr(start, end - start)));
        start = end + 1;
    }
    // The list's closing null gives one trailing empty string. Dropping it only on an odd count
    // keeps an empty destination: "src\0\0\0" splits to src, "", "" and leaves src, "".
    if (strings.size() % 2 == 1 && strings.back().empty()) strings.pop_back();
    return strings;
}

}  // namespace vx::tests
