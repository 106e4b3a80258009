#pragma once
// What a running process holds of the system: kernel handles, GDI objects, USER objects and
// memory, read from outside as a leak hunt does.
//
// Windows answers all four through GetProcessHandleCount, GetGuiResources and
// GetProcessMemoryInfo. Wine 8 answers only the last (and without private bytes): the handle
// count is 0 there, and GetGuiResources fails with ERROR_CALL_NOT_IMPLEMENTED. Where a call gives
// nothing, the figure is counted another way: the process's entries of the system's handle list
// (SystemExtendedHandleInformation), the used entries of its GDI handle table (the table that
// its PEB names), its windows (top-level and children), and the page-file share of its memory.
// `how` says which way each figure was taken.
#include <windows.h>

#include <cstdint>
#include <string>

namespace vx::e2e {

struct ProcessResources {
    long handles = -1;
    long gdiObjects = -1;
    long userObjects = -1;
    int64_t privateBytes = -1;
    int64_t workingSet = -1;
    std::string how;  // e.g. "handles: system list, gdi: handle table, user: windows, private: page file"
};

// `process` needs PROCESS_QUERY_INFORMATION and PROCESS_VM_READ.
ProcessResources SampleProcess(HANDLE process);

}  // namespace vx::e2e
