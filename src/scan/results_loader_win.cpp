#include "scan/results_loader_win.h"

#include <objbase.h>

#include <array>
#include <chrono>

#include "core/utf.h"
#include "platform/win/files_win.h"
#include "platform/win/paths_win.h"
#include "scan/report.h"
#include "scan/report_loader.h"
#include "scan/results_messages.h"
#include "scan/results_shell_win.h"

namespace vx {

std::wstring ReportPath(ScanKind kind) {
    const std::wstring name = Widen(ReportFileName(kind));
    const std::wstring inData = DataFolder() + L"\\" + name;
    if (GetFileAttributesW(inData.c_str()) != INVALID_FILE_ATTRIBUTES) return inData;
    const std::wstring besideProgram = ExeDirectoryWithSlash() + name;
    if (GetFileAttributesW(besideProgram.c_str()) != INVALID_FILE_ATTRIBUTES) return besideProgram;
    return inData;
}

TLoadRes::TLoadRes(HWND window, ScanKind kind, std::shared_ptr<ResultTypes> types, std::wstring report)
    : window_(window), kind_(kind), types_(std::move(types)), report_(std::move(report)) {}

TLoadRes::~TLoadRes() {
    Cancel();
    if (!thread_.joinable()) return;
    // The loader may be waiting in a section message to this thread: answer sent messages until
    // it has ended.
    while (running_) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_SENDMESSAGE);
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    thread_.join();
}

void TLoadRes::Start() {
    if (thread_.joinable()) return;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void TLoadRes::TakeHandOver(const std::function<void(int section, ResultList& batch)>& take) {
    std::lock_guard lock(mutex_);
    if (pending_) take(pendingSection_, *pending_);
}

void TLoadRes::Run() {
    // The shell's file types need COM on this thread.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    PostMessageW(window_, UM_RESULTS_PROGRESS, 0, 0);
    // Read whole into memory; a report that cannot be read is an empty one.
    const std::string bytes = ReadWholeFile(report_).value_or(std::string());
    ResultLoadEvents events;
    events.cancelled = [this] { return cancel_.load(); };
    int lastPercent = 0;
    events.progress = [&](int percent) {
        if (percent == lastPercent) return;
        lastPercent = percent;
        PostMessageW(window_, UM_RESULTS_PROGRESS, static_cast<WPARAM>(percent), percent);
    };
    // Every hand-over is a round trip to the window's thread, which costs far more than the 100
    // entries of a batch: batches are gathered here and handed over at most every
    // kHandOverEvery, but the first of each section at once and every section's end.
    std::array<std::unique_ptr<ResultList>, 3> gathered;
    std::array<bool, 3> handedOnce{};
    auto lastHandOver = std::chrono::steady_clock::now();
    const auto handOver = [&](int section, bool final) {
        ResultList& entries = *gathered[static_cast<size_t>(section)];
        {
            std::lock_guard lock(mutex_);
            pendingSection_ = section;
            pending_ = &entries;
        }
        SendMessageW(window_, UM_RESULTS_SECTION, 0, final ? kResultsSectionFinal : kResultsSectionPartial);
        std::lock_guard lock(mutex_);
        pending_ = nullptr;
        pendingSection_ = -1;
        // Entries the window did not take (it is closing) are dropped.
        entries.Clear();
        handedOnce[static_cast<size_t>(section)] = true;
        lastHandOver = std::chrono::steady_clock::now();
    };
    events.section = [&](int section, ResultList& batch, bool final) {
        if (section < 0 || section > 2) return;
        auto& entries = gathered[static_cast<size_t>(section)];
        if (!entries) entries = std::make_unique<ResultList>(types_, batch.Grouped());
        entries->AppendFrom(batch);
        if (!final && handedOnce[static_cast<size_t>(section)] &&
            std::chrono::steady_clock::now() - lastHandOver < kHandOverEvery)
            return;
        handOver(section, final);
    };
    events.exists = [](const std::string& path) {
        const DWORD attributes = GetFileAttributesW(FilePathForSystem(path).c_str());
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
    };
    const ResultLoadEnd end = LoadResults(bytes, kind_, types_, events);
    if (end == ResultLoadEnd::Cancelled) {
        // What was read and not yet handed over still goes to the lists.
        for (int section = 0; section < 3; ++section) {
            if (gathered[static_cast<size_t>(section)] && !gathered[static_cast<size_t>(section)]->Empty())
                handOver(section, false);
        }
    }
    if (SUCCEEDED(com)) CoUninitialize();
    running_ = false;
    const int ended = end == ResultLoadEnd::CutShort ? kResultsLoadCutShort : kResultsLoadEnded;
    PostMessageW(window_, UM_RESULTS_PROGRESS, static_cast<WPARAM>(ended), ended);
}

}  // namespace vx
