#pragma once
// TLoadRes: reads a report into the results browser on a thread of its own. It touches no window:
// it hands the entries it read over by a section message sent to the browser (so it waits while
// the window moves them into its list): the first 100 of a section at once, then what gathered
// meanwhile at most every 50 ms, and each section's end; it posts its progress, and a negative
// progress when it has ended.
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "scan/found.h"
#include "scan/result_list.h"

namespace vx {

// The loader hands its entries over at most this often (besides each section's first and last).
inline constexpr std::chrono::milliseconds kHandOverEvery{50};

class TLoadRes {
public:
    // `report`: the report file's path; `types` the browser's table of file types.
    TLoadRes(HWND window, ScanKind kind, std::shared_ptr<ResultTypes> types, std::wstring report);
    // Cancels and waits; the window's sent messages are answered meanwhile.
    ~TLoadRes();
    TLoadRes(const TLoadRes&) = delete;
    TLoadRes& operator=(const TLoadRes&) = delete;

    void Start();
    void Cancel() { cancel_ = true; }
    bool Running() const { return running_; }

    // In the window's section message: the batch the loader waits to hand over, given to `take`
    // with its section; nothing when no batch waits.
    void TakeHandOver(const std::function<void(int section, ResultList& batch)>& take);

private:
    void Run();

    HWND window_;
    ScanKind kind_;
    std::shared_ptr<ResultTypes> types_;
    std::wstring report_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
    std::mutex mutex_;
    int pendingSection_ = -1;
    ResultList* pending_ = nullptr;
    std::thread thread_;
};

// The report of a kind: in the data folder, else beside the program; the data folder's path when
// neither holds one.
std::wstring ReportPath(ScanKind kind);

}  // namespace vx
