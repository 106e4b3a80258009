#pragma once
// TScan: the scan engine on a thread of its own, for the scan wizard. Progress reaches the
// wizard's window only by posted messages; UM_SCAN_DONE comes last, once everything is gone.
#include <windows.h>

#include <memory>
#include <string>
#include <thread>

#include "platform/win/file_system_win.h"
#include "platform/win/volumes_win.h"
#include "scan/digest_library_win.h"
#include "scan/scan_engine.h"

namespace vx {

inline constexpr UINT UM_SCAN_PERCENT = WM_USER + 2;
inline constexpr UINT UM_SCAN_DONE = WM_USER + 4;
inline constexpr UINT UM_SCAN_STATUS = WM_USER + 16;
inline constexpr UINT UM_SCAN_PATH_ON = WM_USER + 17;
inline constexpr UINT UM_SCAN_PATH_OFF = WM_USER + 18;

struct ScanRequest {
    ScanKind kind = ScanKind::FreeSpace;
    std::vector<std::string> roots;  // "C:" for a drive, a folder's full path without trailing backslash
    int16_t resultCount = 100;
    std::string tempMasks;
    bool searchTemp = true;
    bool excludeSystem = true;
    HWND notifyWindow = nullptr;
    std::wstring digestLibrary;  // vxc.dll; empty or missing: the engine computes the digests
};

class TScan {
public:
    // Starts at once; one scan at a time is the wizard's rule.
    explicit TScan(ScanRequest request);
    // Asks the scan to end and waits for it.
    ~TScan();
    TScan(const TScan&) = delete;
    TScan& operator=(const TScan&) = delete;

    void Cancel();
    // The folder being walked, for the wizard's 250 ms timer.
    std::string CurrentFolder() const;
    // Once UM_SCAN_DONE came: what the scan could not write (ScanEngine::Faults).
    std::string Faults() const { return engine_->Faults(); }
    bool ReportFailed() const { return engine_->ReportFailed(); }

private:
    class Messages;

    ScanRequest request_;
    WinFileSystem files_;
    WinVolumes volumes_;
    std::unique_ptr<DigestLibrary> digests_;
    std::unique_ptr<Messages> messages_;
    // Made before the thread starts and gone after it ended: Cancel and CurrentFolder may always use it.
    std::unique_ptr<ScanEngine> engine_;
    std::thread thread_;
};

}  // namespace vx
