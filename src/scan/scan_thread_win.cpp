/*
 * Runs a ScanEngine on its own thread for the wizard's window. TScan builds the engine's inputs
 * and Windows services from a ScanRequest and starts the thread at the end of its constructor.
 * Messages turns the engine's events into posted window messages. UM_SCAN_DONE carries the results
 * flag once Execute returns. The destructor cancels and joins, so the thread never outlives the
 * members its lambdas use.
 */
#include "scan/scan_thread_win.h"

#include "core/log.h"
#include "core/utf.h"
#include "disks/drive_list.h"
#include "platform/win/file_system_win.h"
#include "platform/win/paths_win.h"
#include "platform/win/volumes_win.h"
#include "scan/digest_library_win.h"
#include "scan/scan_services_win.h"

namespace vx {

// The engine's events as posted window messages.
class TScan::Messages : public ScanEvents {
public:
    explicit Messages(HWND window) : window_(window) {}
    // The percentage goes in both wParam and lParam.
    void Percent(int percent) override { PostMessageW(window_, UM_SCAN_PERCENT, percent, percent); }
    void Status(uint32_t value, int code) override { PostMessageW(window_, UM_SCAN_STATUS, value, code); }
    void PathOn() override { PostMessageW(window_, UM_SCAN_PATH_ON, 0, 0); }
    void PathOff() override { PostMessageW(window_, UM_SCAN_PATH_OFF, 0, 0); }

private:
    HWND window_;
};

TScan::TScan(ScanRequest request)
    : request_(std::move(request)), messages_(std::make_unique<Messages>(request_.notifyWindow)) {
    // The digest library is loaded only when a path is given. A failed load is logged and the scan
    // goes on without it.
    if (!request_.digestLibrary.empty()) {
        digests_ = std::make_unique<DigestLibrary>(request_.digestLibrary);
        if (!digests_->Loaded()) LogLine("The digest library could not be loaded");
    }
    ScanInputs inputs;
    inputs.kind = request_.kind;
    inputs.roots = request_.roots;
    inputs.resultCount = request_.resultCount;
    inputs.tempMasks = request_.tempMasks;
    inputs.searchTemp = request_.searchTemp;
    inputs.excludeSystem = request_.excludeSystem;
    inputs.windowsDir = WindowsFolderPath();
    inputs.reportFolder = Narrow(DataFolder());
    ScanServices services;
    services.files = &files_;
    services.measure = [this](const std::string& root) { return MeasureDrive(volumes_, root, DriveRecord{}); };
    services.imageName = [this](const std::string& root) { return ImageNameOf(volumes_, root); };
    services.now = ReportDateTime;
    services.toLocalTime = LocalFileTime;
    // calcFile stays unset unless the library loaded, so the engine then computes every digest
    // itself.
    if (digests_ && digests_->Loaded())
        services.calcFile = [this](const std::string& path) { return digests_->Calc(path); };
    services.log = [](const std::string& line) { LogLine(line); };
    // The engine is built before the thread starts. The thread's first call therefore finds
    // engine_ set.
    engine_ = std::make_unique<ScanEngine>(inputs, services, *messages_);
    thread_ = std::thread([this] {
        const bool results = engine_->Execute();
        // lParam is 1 when Execute reported results, 0 otherwise.
        PostMessageW(request_.notifyWindow, UM_SCAN_DONE, 0, results ? 1 : 0);
    });
}

TScan::~TScan() {
    // Cancelling first lets the engine stop at its next check, so the join does not wait for a
    // whole scan.
    Cancel();
    if (thread_.joinable()) thread_.join();
}

void TScan::Cancel() {
    engine_->Cancel();
}

std::string TScan::CurrentFolder() const {
    return engine_->CurrentFolder();
}

}  // namespace vx
