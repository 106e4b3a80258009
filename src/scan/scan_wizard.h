#pragma once
// The scan wizard's decisions, apart from its window: the three steps and their buttons, the
// texts of each kind of scan, the disk tree and the disk list, what the scan's messages show,
// cancelling and closing, and what Finish does. The window (a WizardView) carries them out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "disks/drive_record.h"
#include "disks/sizes.h"
#include "scan/disk_tree.h"
#include "scan/found.h"
#include "scan/same_disk.h"
#include "settings/options.h"

namespace vx {

enum class WizardPage { Default = 0, Scanning = 1, Results = 2 };

// What a scan is started with.
struct WizardScanStart {
    ScanKind kind = ScanKind::FreeSpace;
    std::vector<std::string> roots;
    int16_t resultCount = 100;
    std::string tempMasks;
    bool searchTemp = true;
    bool excludeSystem = true;
};

// One row of the changes scan's disk list.
struct ChangesDiskRow {
    std::string path;
    std::string caption;
    std::string imageTime;  // the stored image's time, or "No image"
    bool selected = false;
};

class WizardView {
public:
    virtual ~WizardView() = default;

    virtual void ShowPage(WizardPage page) = 0;
    virtual void SetStepText(const std::string& text) = 0;
    virtual void SetNextCaption(const std::string& text) = 0;
    virtual void EnableButtons(bool back, bool next, bool cancel) = 0;
    virtual void EnableNext(bool enabled) = 0;
    virtual void EnableSettings(bool enabled) = 0;

    // Page "Scanning".
    virtual void ShowProgressBar(bool shown) = 0;
    virtual void SetProgress(int percent) = 0;
    virtual void SetPercentText(const std::string& text) = 0;
    virtual void SetPathText(const std::string& text) = 0;
    virtual void SetProcessedText(const std::string& text) = 0;
    virtual void StartPathTimer() = 0;
    virtual void StopPathTimer() = 0;

    // Page "Results". An empty text is the label's designed caption.
    virtual void SetResultText(const std::string& text) = 0;
    virtual void SetViewResults(bool ticked, bool enabled) = 0;
    virtual void SetKeepImage(bool ticked, bool shown) = 0;

    // What the user set on the pages.
    virtual bool TemporaryTicked() const = 0;
    virtual std::string ResultsText() const = 0;
    virtual int ResultsUpDown() const = 0;
    virtual std::vector<std::string> SelectedDiskPaths() const = 0;
    virtual bool ViewResultsTicked() const = 0;
    virtual bool KeepImageTicked() const = 0;
    virtual bool KeepImageShown() const = 0;

    // The tree's nodes whose state images changed.
    virtual void RefreshTreeStates() = 0;
    virtual void ShowMessage(const std::string& text) = 0;
    // "Do you want to cancel the scan?"; true on Yes.
    virtual bool AskCancel() = 0;

    // The scan and what it needs.
    virtual bool StartScan(const WizardScanStart& start) = 0;
    virtual void CancelScan() = 0;
    virtual void ForgetScan() = 0;
    // Loads vxc.dll; the address of its CalcFile, or none when it could not be loaded.
    virtual std::optional<uintptr_t> LoadDigestLibrary() = 0;
    virtual void FreeDigestLibrary() = 0;
    virtual bool ChangesReportEmpty() = 0;
    // What could not be kept, for the user; empty when all went well.
    virtual std::string KeepOrDropNewImages(bool keep) = 0;

    virtual void SetTrayTip(const std::string& text) = 0;
    virtual void PostToMainWindow(uint32_t message) = 0;
    virtual void Log(const std::string& line) = 0;
    virtual void Close() = 0;
};

// "Results quanity:" accepts the digits and Backspace only.
bool ResultsKeyAccepted(uint32_t character);
// The field's text once the user leaves it: below 10 reads "10", a text that is no number "100";
// a blank field stays blank.
std::string ResultsTextOnLeave(const std::string& text);
// The number of results a scan keeps: the field's number (the up-down's when it is none),
// within 10 to 500.
int16_t ResultsQuantityOf(const std::string& text, int upDown);
// The hashing phase's share done in whole percent, halves to even; 0 before the total is known.
int HashPercent(uint64_t done, uint64_t total);
// Page "Default"'s controls that belong to one kind and show for this one.
std::vector<std::string> KindControls();
bool KindControlShown(ScanKind kind, const std::string& control);

class ScanWizard {
public:
    struct Context {
        Options* options = nullptr;
        std::vector<DriveRecord> drives;
        std::function<std::string(const DriveRecord&)> displayName;
        FolderLister listFolders;
        DiskResolution resolution;
        // The local time of a disk's stored image; none when there is none.
        std::function<std::optional<std::string>(const DriveRecord&)> imageTime;
        NumberFormat format;
        std::string mainCaption = "Vantorix";
    };

    ScanWizard(ScanKind kind, Context context, WizardView& view);

    // Before the window shows: the tree or the disk list, the fields, the first page.
    void Open();
    ScanKind Kind() const { return kind_; }
    int Step() const { return step_; }
    bool Cancelled() const { return cancelled_; }
    bool ScanFinished() const { return scanFinished_; }
    const DiskTree& Tree() const { return tree_; }
    DiskTree& Tree() { return tree_; }
    const std::vector<ChangesDiskRow>& DiskRows() const { return rows_; }
    int Progress() const { return bar_; }

    // Page "Default".
    void ToggleNode(NodeId id);
    bool ExpandNode(NodeId id) { return tree_.Expand(id); }
    void TemporaryClicked();
    void DiskSelectionChanged();
    // Leaving "Results quanity:": the text it shows then.
    std::string ResultsLeft(const std::string& text) const { return ResultsTextOnLeave(text); }

    // Buttons.
    void Next();
    void Back();
    void Cancel();
    // The close box: true when the window may close now.
    bool CloseQuery();

    // The scan's messages.
    void ScanPercent(int percent);
    void ScanStatus(uint32_t value, int code);
    void ScanPathOn() { view_.StartPathTimer(); }
    void ScanPathOff() { view_.StopPathTimer(); }
    // `faults`: the files the scan could not write (a full disk), one line each; `reportLost`: the
    // report among them, so there is nothing to view.
    void ScanDone(bool results, const std::string& faults = {}, bool reportLost = false);

private:
    void SetStep(int step);
    void StartScan();
    void ShowResults();
    void Finish();
    void ShowPercent(int percent);
    void KeepFields();
    void AskToCancel();
    std::vector<std::string> Roots() const;

    ScanKind kind_;
    Context context_;
    WizardView& view_;
    DiskTree tree_;
    std::vector<ChangesDiskRow> rows_;
    int step_ = 1;
    bool cancelled_ = false;
    bool scanResults_ = false;
    std::string faults_;
    bool reportLost_ = false;
    bool scanFinished_ = false;
    bool digestLoaded_ = false;
    bool scanning_ = false;
    int bar_ = 0;
    uint64_t hashTotal_ = 0;
    uint64_t hashDone_ = 0;
    uint64_t hashPending_ = 0;
};

}  // namespace vx
