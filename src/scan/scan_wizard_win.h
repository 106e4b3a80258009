#pragma once
// The scan wizard's window (TdlgSearch): the pages of the form table, the disk tree with the
// shell's icons and folders read from disk, the changes scan's disk list, and TScan. What it
// shows and when is the ScanWizard's decision.
#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/once_at_a_time.h"
#include "disks/drive_record.h"
#include "disks/sizes.h"
#include "platform/volumes.h"
#include "scan/digest_library_win.h"
#include "scan/scan_wizard.h"
#include "settings/options.h"
#include "ui/form_win.h"

namespace vx {

// A scan under way, as the wizard sees it.
class RunningScan {
public:
    virtual ~RunningScan() = default;
    virtual void Cancel() = 0;
    virtual std::string CurrentFolder() const = 0;
    // After the scan's end: what it could not write, and whether the report was among it.
    virtual std::string Faults() const { return {}; }
    virtual bool ReportLost() const { return false; }
};
// Starts a scan that reports to `window` by its messages; none when it could not start.
using ScanStarter = std::function<std::unique_ptr<RunningScan>(const WizardScanStart& start, HWND window,
                                                               const std::wstring& digestLibrary)>;
// TScan on its own thread.
std::unique_ptr<RunningScan> StartThreadScan(const WizardScanStart& start, HWND window,
                                             const std::wstring& digestLibrary);

struct ScanWizardContext {
    Options* options = nullptr;
    std::vector<DriveRecord> drives;  // the main window's drive list, in its order
    Volumes* volumes = nullptr;
    NumberFormat format;
    HWND mainWindow = nullptr;  // receives the results messages
    std::string mainCaption = "Vantorix";
    std::function<void(const std::string& tip)> setTrayTip;
    ScanStarter startScan = StartThreadScan;
    UINT dpi = 0;  // 0: the monitor's
};

class ScanWizardWindow : public WizardView {
public:
    ScanWizardWindow(HWND owner, ScanKind kind, ScanWizardContext context);
    ~ScanWizardWindow() override;
    ScanWizardWindow(const ScanWizardWindow&) = delete;
    ScanWizardWindow& operator=(const ScanWizardWindow&) = delete;

    bool Valid() const { return form_ != nullptr; }
    // Shown centred, modal to the owner, until Finish or a close.
    int ShowModal();
    Form& Window() { return *form_; }
    ScanWizard& Controller() { return wizard_; }

    // WizardView
    void ShowPage(WizardPage page) override;
    void SetStepText(const std::string& text) override;
    void SetNextCaption(const std::string& text) override;
    void EnableButtons(bool back, bool next, bool cancel) override;
    void EnableNext(bool enabled) override;
    void EnableSettings(bool enabled) override;
    void ShowProgressBar(bool shown) override;
    void SetProgress(int percent) override;
    void SetPercentText(const std::string& text) override;
    void SetPathText(const std::string& text) override;
    void SetProcessedText(const std::string& text) override;
    void StartPathTimer() override;
    void StopPathTimer() override;
    void SetResultText(const std::string& text) override;
    void SetViewResults(bool ticked, bool enabled) override;
    void SetKeepImage(bool ticked, bool shown) override;
    bool TemporaryTicked() const override;
    std::string ResultsText() const override;
    int ResultsUpDown() const override;
    std::vector<std::string> SelectedDiskPaths() const override;
    bool ViewResultsTicked() const override;
    bool KeepImageTicked() const override;
    bool KeepImageShown() const override;
    void RefreshTreeStates() override;
    void ShowMessage(const std::string& text) override;
    bool AskCancel() override;
    bool StartScan(const WizardScanStart& start) override;
    void CancelScan() override;
    void ForgetScan() override;
    std::optional<uintptr_t> LoadDigestLibrary() override;
    void FreeDigestLibrary() override;
    bool ChangesReportEmpty() override;
    std::string KeepOrDropNewImages(bool keep) override;
    void SetTrayTip(const std::string& text) override;
    void PostToMainWindow(uint32_t message) override;
    void Log(const std::string& line) override;
    void Close() override;

private:
    static ScanWizard::Context ControllerContext(const ScanWizardContext& context);
    HWND Item(const char* name) const { return form_->ControlHandle(name); }
    void Fill();
    void FillImages();
    void FillTree();
    void InsertNode(NodeId id, HTREEITEM parent);
    void FillDiskList();
    void OnCommand(const std::string& name);
    std::optional<LRESULT> OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> OnNotify(const std::string& control, NMHDR* header);
    void NodeExpanding(HTREEITEM item);
    void Centre();

    ScanWizardContext context_;
    ScanKind kind_;
    std::unique_ptr<Form> form_;
    ScanWizard wizard_;
    std::unique_ptr<RunningScan> scan_;
    std::unique_ptr<DigestLibrary> digests_;
    HIMAGELIST images_ = nullptr;
    HIMAGELIST states_ = nullptr;
    std::map<NodeId, HTREEITEM> items_;
    std::string designedChangesText_;
    std::wstring digestPath_;
    OnceAtATime masks_;
};

// Opens the wizard on a kind of scan and returns once it has closed.
void RunScanWizard(HWND owner, ScanKind kind, ScanWizardContext context);

}  // namespace vx
