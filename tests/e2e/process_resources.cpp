/*
 * Samples a process's handle count, GDI and USER object counts, working set and private memory for
 * end-to-end tests. SampleProcess tries the system's own counters first and falls back per
 * resource: to ntdll's system-wide handle list, to reading the GDI handle table the target's PEB
 * points at, and to counting the process's windows. For each value it appends to the sample's how
 * string which route produced it. The handle and GDI fallbacks give -1 when their source cannot be
 * queried or read.
 */
#include "process_resources.h"

#include <psapi.h>

#include <algorithm>
#include <vector>

namespace vx::e2e {
namespace {

// ntdll's system and process queries, looked up at run time (the import library has them, but
// their structures are not in the public headers).
using NtQuerySystemInformationFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
using NtQueryInformationProcessFn = LONG(WINAPI*)(HANDLE, ULONG, PVOID, ULONG, PULONG);
constexpr ULONG kSystemExtendedHandleInformation = 64;
constexpr ULONG kProcessBasicInformation = 0;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004L);

// Layout of one record in the list returned for kSystemExtendedHandleInformation; only processId
// is read.
struct HandleEntry {
    PVOID object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG grantedAccess;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
// Header of that list: count records follow in entries, which is declared with one element and
// indexed up to count.
struct HandleList {
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleEntry entries[1];
};

// Result of the kProcessBasicInformation query; only pebBaseAddress is used, to locate the GDI
// table pointer.
struct BasicInformation {
    LONG exitStatus;
    PVOID pebBaseAddress;
    ULONG_PTR affinityMask;
    LONG basePriority;
    ULONG_PTR processId;
    ULONG_PTR parentProcessId;
};

// One entry of a GDI handle table; a used entry has a type.
struct GdiEntry {
    uint64_t object;
    uint32_t owner;
    uint16_t unique;
    uint8_t type;
    uint8_t flags;
    uint64_t user;
};
// The whole table is copied in one read and walked as an array, so the struct size must equal the
// table's entry stride.
static_assert(sizeof(GdiEntry) == 24);
constexpr size_t kGdiTableEntries = 0x10000;
#ifdef _WIN64
constexpr size_t kPebGdiTableOffset = 0xF8;
#else
constexpr size_t kPebGdiTableOffset = 0x94;
#endif

// Looks up an export of the already loaded ntdll by name; a missing export comes back null, which
// every caller checks.
template <typename Function>
Function Ntdll(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), name)));
}

// Counts records whose owner id matches. The buffer starts at 1 MiB; on a length mismatch it grows
// to the larger of double its size and the reported length (1 MiB becomes 2 MiB if less was
// reported), with at most 8 attempts before giving -1.
long HandlesFromSystemList(DWORD processId) {
    const auto query = Ntdll<NtQuerySystemInformationFn>("NtQuerySystemInformation");
    if (!query) return -1;
    std::vector<char> buffer(1 << 20);
    for (int attempt = 0; attempt < 8; ++attempt) {
        ULONG length = 0;
        const LONG status = query(kSystemExtendedHandleInformation, buffer.data(),
                                  static_cast<ULONG>(buffer.size()), &length);
        if (status == kInfoLengthMismatch) {
            buffer.resize(std::max<size_t>(buffer.size() * 2, length));
            continue;
        }
        if (status != 0) return -1;
        const auto* list = reinterpret_cast<const HandleList*>(buffer.data());
        long count = 0;
        for (ULONG_PTR i = 0; i < list->count; ++i)
            if (list->entries[i].processId == processId) ++count;
        return count;
    }
    return -1;
}

// Reads the table pointer at kPebGdiTableOffset inside the target's PEB, copies kGdiTableEntries
// entries (65536 × 24 bytes, 1.5 MiB) and counts those with a nonzero type. A failed query, null
// pointer or short read gives -1.
long GdiObjectsFromTable(HANDLE process) {
    const auto query = Ntdll<NtQueryInformationProcessFn>("NtQueryInformationProcess");
    BasicInformation basic{};
    if (!query || query(process, kProcessBasicInformation, &basic, sizeof(basic), nullptr) != 0) return -1;
    ULONG_PTR table = 0;
    if (!ReadProcessMemory(process, static_cast<const char*>(basic.pebBaseAddress) + kPebGdiTableOffset,
                           &table, sizeof(table), nullptr) ||
        table == 0)
        return -1;
    std::vector<GdiEntry> entries(kGdiTableEntries);
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, reinterpret_cast<const void*>(table), entries.data(),
                           entries.size() * sizeof(GdiEntry), &read) ||
        read != entries.size() * sizeof(GdiEntry))
        return -1;
    long used = 0;
    for (const GdiEntry& entry : entries)
        if (entry.type != 0) ++used;
    return used;
}

struct WindowCount {
    DWORD processId;
    long count;
};

BOOL CALLBACK CountChild(HWND window, LPARAM data) {
    auto* windows = reinterpret_cast<WindowCount*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == windows->processId) ++windows->count;
    return TRUE;
}

// A top-level window owned by the process is counted, then its descendants via CountChild;
// children of other processes' top-level windows are never visited. Both callbacks return TRUE so
// enumeration runs to the end.
BOOL CALLBACK CountTop(HWND window, LPARAM data) {
    auto* windows = reinterpret_cast<WindowCount*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != windows->processId) return TRUE;
    ++windows->count;
    EnumChildWindows(window, CountChild, data);
    return TRUE;
}

long WindowsOf(DWORD processId) {
    WindowCount windows{processId, 0};
    EnumWindows(CountTop, reinterpret_cast<LPARAM>(&windows));
    // Message-only windows are not top-level windows: they are found under HWND_MESSAGE.
    HWND window = nullptr;
    // Passing the previous result as the child-after window walks every message-only window;
    // CountTop also counts their owned descendants.
    while ((window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) != nullptr)
        CountTop(window, reinterpret_cast<LPARAM>(&windows));
    return windows.count;
}

}  // namespace

ProcessResources SampleProcess(HANDLE process) {
    ProcessResources sample;
    const DWORD processId = GetProcessId(process);
    DWORD handles = 0;
    // A zero count is treated as unavailable, so the system list is used instead.
    if (GetProcessHandleCount(process, &handles) && handles > 0) {
        sample.handles = static_cast<long>(handles);
        sample.how += "handles: system count";
    } else {
        sample.handles = HandlesFromSystemList(processId);
        sample.how += "handles: system list";
    }
    // GetGuiResources returns 0 both for a real zero and on failure; clearing the last error first
    // lets ERROR_CALL_NOT_IMPLEMENTED single out the unsupported case.
    SetLastError(ERROR_SUCCESS);
    const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS);
    const bool guiCounts = !(gdi == 0 && GetLastError() == ERROR_CALL_NOT_IMPLEMENTED);
    if (guiCounts) {
        sample.gdiObjects = static_cast<long>(gdi);
        sample.userObjects = static_cast<long>(GetGuiResources(process, GR_USEROBJECTS));
        sample.how += ", gdi and user: system count";
    } else {
        sample.gdiObjects = GdiObjectsFromTable(process);
        sample.userObjects = WindowsOf(processId);
        sample.how += ", gdi: handle table, user: windows";
    }
    PROCESS_MEMORY_COUNTERS_EX memory{};
    memory.cb = sizeof(memory);
    // The EX structure is passed with its full size so PrivateUsage is filled; if the call fails,
    // workingSet and privateBytes are left untouched.
    if (K32GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory),
                                sizeof(memory))) {
        sample.workingSet = static_cast<int64_t>(memory.WorkingSetSize);
        // A zero PrivateUsage falls back to PagefileUsage, and how records which was used.
        if (memory.PrivateUsage > 0) {
            sample.privateBytes = static_cast<int64_t>(memory.PrivateUsage);
            sample.how += ", private: private bytes";
        } else {
            sample.privateBytes = static_cast<int64_t>(memory.PagefileUsage);
            sample.how += ", private: page file";
        }
    }
    return sample;
}

}  // namespace vx::e2e
