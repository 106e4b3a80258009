/*
 * Decides what the scan wizard shows and does, leaving all drawing to a WizardView. ScanWizard
 * moves through step 1 (choosing disks), step 2 (the running scan) and step 3 (results), and sets
 * step 4 while Finish runs. Open fills the disk tree, or the disk rows for a changes scan, and
 * Next starts the scan through the view. The scan's posted messages then arrive as ScanPercent,
 * ScanStatus and ScanDone, and ScanDone moves to the results page. The options held in the context
 * are read on Open and written back by KeepFields. The free functions check the results-quantity
 * field, compute the hashing percentage and say which page controls belong to which kind of scan.
 */
#include "scan/scan_wizard.h"

#include <algorithm>

#include "core/case_fold.h"
#include "intl/catalogue.h"
#include "intl/catalogue_entries.h"
#include "scan/results_messages.h"
#include "scan/scan_events.h"

namespace vx {

namespace {

// These are the limits of the results quantity; the form's up-down uses the same 10 and 500, so
// the field and its arrows agree.
constexpr int kResultsMinimum = 10;
constexpr int kResultsMaximum = 500;
constexpr const char* kAppTitle = "Vantorix";

// Only plain decimal digits parse: an empty text, a sign, a space or more than 9 characters gives
// none. Nine digits keep the value below 10^9, so it fits a 32-bit long; "0042" reads 42 and "12a"
// reads none.
std::optional<long> NumberOf(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// A separator goes before each digit whose remaining count, itself included, is a multiple of
// three, and never before the first. For 1234567 and ",", the size is 7, so separators go before
// index 1 (6 left) and index 4 (3 left), giving 1,234,567.
std::string Grouped(uint64_t value, const std::string& separator) {
    std::string digits = std::to_string(value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

std::string Lines(int first, int second) {
    return CatalogueText(first) + "\r\n" + CatalogueText(second);
}

// A page control tied to scan kinds; the three flags say whether it shows for a free-space, a
// changes or a duplicates scan.
struct KindControl {
    const char* name;
    bool space, changes, duplicates;
};

// Each name must match a control name in the form design. The tree serves the free-space and
// duplicates scans, and the list serves only the changes scan.
constexpr KindControl kKindControls[] = {
    {"lblTitleSpace", true, false, false},
    {"lblTitleChanges", false, true, false},
    {"lblTitleDuplicates", false, false, true},
    {"lblInfoSpace", true, false, false},
    {"lblInfoTemporary", true, false, false},
    {"lblInfoChanges", false, true, false},
    {"lblInfoImage", false, true, false},
    {"lblInfoDuplicates", false, false, true},
    {"tvDisks", true, false, true},
    {"lvDisks", false, true, false},
    {"lblResultsQuantity", true, false, false},
    {"edtResults", true, false, false},
    {"udResults", true, false, false},
    {"cbTemporary", true, false, false},
    {"btnSettings", true, false, false},
};

}  // namespace

// Character 8 is Backspace; any other key, a minus sign or a space included, is refused.
bool ResultsKeyAccepted(uint32_t character) {
    return (character >= '0' && character <= '9') || character == 8;
}

// A blank text is empty or only spaces; it is left so that ResultsQuantityOf falls back on the
// up-down. No upper bound applies here: "7" becomes "10", "abc" or "12 " becomes "100", and "600"
// stays until it is read and cut to 500.
std::string ResultsTextOnLeave(const std::string& text) {
    if (text.find_first_not_of(' ') == std::string::npos) return text;
    const auto number = NumberOf(text);
    if (!number) return "100";
    if (*number < kResultsMinimum) return "10";
    return text;
}

// Examples: "" with the up-down at 250 gives 250, "9" gives 10 and "900" gives 500; the clamped
// value always fits int16_t.
int16_t ResultsQuantityOf(const std::string& text, int upDown) {
    const auto number = NumberOf(text);
    const long value = number ? *number : upDown;
    return static_cast<int16_t>(std::clamp<long>(value, kResultsMinimum, kResultsMaximum));
}

// done x 100 / total, exactly, without a wider integer (32-bit builds have none): the whole
// multiples first, then the remainder added a hundred times modulo total.
int HashPercent(uint64_t done, uint64_t total) {
    // With no total yet, before both halves of it have arrived, the share is 0 rather than a
    // division by zero.
    if (total == 0) return 0;
    const uint64_t whole = done / total;
    // From 10000 whole multiples on, the result is capped at 1000000, which keeps the int result
    // bounded.
    if (whole >= 10000) return 1000000;
    const uint64_t part = done % total;
    uint64_t percent = whole * 100;
    uint64_t rest = 0;  // always below total
    // Taking total away whenever adding part would reach it means rest + part is never formed, so
    // nothing overflows even near 2^64; each take-away counts one more percent.
    for (int i = 0; i < 100; ++i) {
        if (rest >= total - part) {
            rest -= total - part;
            ++percent;
        } else {
            rest += part;
        }
    }
    // Halves to even: compare the remainder with what it lacks to the next whole percent.
    const uint64_t lacking = total - rest;
    // For done 3 and total 8, the loop ends at percent 37 with rest 4 (300 = 37 * 8 + 4); lacking
    // is also 4 and 37 is odd, so 37.5 becomes 38. For done 1 and total 8, it ends at 12 with rest
    // 4 and stays 12.
    if (rest > lacking || (rest == lacking && percent % 2 == 1)) ++percent;
    return static_cast<int>(percent);
}

// The names come back in table order, for the view to show or hide each one with KindControlShown.
std::vector<std::string> KindControls() {
    std::vector<std::string> names;
    for (const auto& control : kKindControls) names.emplace_back(control.name);
    return names;
}

// A name missing from the table is shown for every kind.
bool KindControlShown(ScanKind kind, const std::string& name) {
    for (const auto& control : kKindControls) {
        if (name != control.name) continue;
        switch (kind) {
            case ScanKind::FreeSpace:
                return control.space;
            case ScanKind::Changes:
                return control.changes;
            case ScanKind::Duplicates:
                return control.duplicates;
        }
    }
    return true;
}

// tree_ is built from context_ after the move, which works because context_ is declared before
// tree_. Without options, the tree excludes system files.
ScanWizard::ScanWizard(ScanKind kind, Context context, WizardView& view)
    : kind_(kind),
      context_(std::move(context)),
      view_(view),
      tree_(context_.listFolders, context_.options ? context_.options->ExcludeSystemFiles : true) {}

// context_.options must be set: it is dereferenced here and in KeepFields, StartScan and Finish.
void ScanWizard::Open() {
    const Options& options = *context_.options;
    const auto enabled = [&](const std::string& path) {
        return std::any_of(options.EnabledDisks.begin(), options.EnabledDisks.end(),
                           [&](const std::string& name) { return SameIgnoringCase(name, path); });
    };
    if (kind_ == ScanKind::Changes) {
        for (const auto& drive : context_.drives) {
            ChangesDiskRow row;
            row.path = drive.Name;
            row.caption = context_.displayName ? context_.displayName(drive) : drive.Name;
            // A disk with no stored image shows the catalogue's no-image text in the time column.
            const auto time = context_.imageTime ? context_.imageTime(drive) : std::nullopt;
            row.imageTime = time ? *time : CatalogueText(kEntryNoImage);
            row.selected = enabled(drive.Name);
            rows_.push_back(std::move(row));
        }
    } else {
        // Image indexes are handed out from 1 in the drives' order, before the roots are sorted.
        int image = 1;
        for (const auto& drive : context_.drives) {
            // Removable drives start unticked even when the options enable them.
            const bool ticked = enabled(drive.Name) && drive.kind != DriveKind::Removable;
            tree_.AddRoot(drive.Name, context_.displayName ? context_.displayName(drive) : drive.Name,
                          image++, ticked);
        }
        tree_.SortRoots();
    }
    step_ = 1;
    // The keep-image box takes its tick from the stored option but shows only for a changes scan.
    view_.SetKeepImage(options.StoreCurrentResult, kind_ == ScanKind::Changes);
    view_.SetProcessedText("");
    view_.EnableSettings(options.SearchForTempFiles);
    view_.ShowPage(WizardPage::Default);
    view_.SetStepText(CatalogueText(kEntryWizardStep) + " 1 of 3");
    // Back and Next start disabled; DiskSelectionChanged then enables Next if the opening
    // selection already holds a disk.
    view_.EnableButtons(false, false, true);
    DiskSelectionChanged();
}

void ScanWizard::DiskSelectionChanged() {
    if (step_ != 1) return;
    if (kind_ == ScanKind::Changes)
        view_.EnableNext(!view_.SelectedDiskPaths().empty());
    else
        view_.EnableNext(tree_.AnyTicked());
}

void ScanWizard::TemporaryClicked() {
    view_.EnableSettings(view_.TemporaryTicked());
}

// Only a duplicates scan refuses a disk: the same files under two names would be reported as
// copies of themselves. Roots below the node itself are not in its way: they merge into it.
void ScanWizard::ToggleNode(NodeId id) {
    // Unknown nodes and any step but 1 are ignored, so the tree cannot change during or after a
    // scan.
    if (!tree_.Valid(id) || step_ != 1) return;
    // Only a node whose state is Unticked is checked; every other toggle goes through at once.
    if (kind_ == ScanKind::Duplicates && tree_.Node(id).state == TickState::Unticked) {
        std::vector<std::string> others;
        for (NodeId root : tree_.TopmostTicked()) {
            if (!tree_.Within(root, id)) others.push_back(tree_.Node(root).path);
        }
        if (auto refusal =
                SameDiskRefusal(tree_.Node(id).path, others, context_.drives, context_.resolution)) {
            view_.ShowMessage(*refusal);
            return;
        }
    }
    // After Toggle, the view redraws the changed state images and Next is judged again.
    tree_.Toggle(id);
    view_.RefreshTreeStates();
    DiskSelectionChanged();
}

// Step 1 enables Next and Cancel, step 2 only Cancel, and step 3 Back and Next; steps outside 1 to
// 3 leave the label as it was.
void ScanWizard::SetStep(int step) {
    step_ = step;
    if (step_ >= 1 && step_ <= 3)
        view_.SetStepText(CatalogueText(kEntryWizardStep) + " " + std::to_string(step_) + " of 3");
    view_.EnableButtons(step_ == 3, step_ != 2, step_ == 1 || step_ == 2);
}

// Step 2 ignores Next. Step 4 is set without SetStep, so the label and buttons stay while Finish
// runs, and later Next, Back or Cancel calls do nothing.
void ScanWizard::Next() {
    if (step_ == 1) {
        SetStep(2);
        StartScan();
    } else if (step_ == 3) {
        step_ = 4;
        Finish();
    }
}

// The tree or list is left as the user set it, and a new Next runs a fresh scan.
void ScanWizard::Back() {
    if (step_ != 3) return;
    view_.SetTrayTip(context_.mainCaption);
    view_.ShowPage(WizardPage::Default);
    view_.SetNextCaption(CatalogueText(kEntryWizardNext));
    SetStep(1);
    DiskSelectionChanged();
}

std::vector<std::string> ScanWizard::Roots() const {
    if (kind_ == ScanKind::Changes) return view_.SelectedDiskPaths();
    return tree_.TopmostTickedPaths();
}

// The temporary-files tick and the clamped quantity are written back to the options before a scan
// starts and whenever the wizard closes.
void ScanWizard::KeepFields() {
    Options& options = *context_.options;
    options.SearchForTempFiles = view_.TemporaryTicked();
    options.ResQuanity = ResultsQuantityOf(view_.ResultsText(), view_.ResultsUpDown());
}

// Only a changes scan shows its bar from the start; the others show the file-list text until the
// hashing status turns the bar on.
void ScanWizard::StartScan() {
    const bool bar = kind_ == ScanKind::Changes;
    view_.ShowProgressBar(bar);
    if (!bar) {
        view_.SetPercentText(CatalogueText(kEntryCreatingFileList));
        view_.SetTrayTip(std::string(kAppTitle) + " - " + CatalogueText(kEntryCreatingFileList));
    } else {
        view_.SetPercentText("");
    }
    view_.SetPathText("");
    view_.SetProcessedText("");
    view_.ShowPage(WizardPage::Scanning);
    // The fields are stored before start is filled below, so the scan gets the values now on the
    // page.
    KeepFields();
    scanFinished_ = false;
    view_.SetViewResults(false, false);
    cancelled_ = false;
    bar_ = 0;
    view_.SetProgress(0);
    // The previous run's counters are cleared, so a scan run again after Back starts from zero.
    hashTotal_ = hashDone_ = hashPending_ = 0;

    // The digest library is loaded only for scans that hash; digestLoaded_ lets ShowResults free
    // it once.
    if (kind_ != ScanKind::Changes) {
        const auto address = view_.LoadDigestLibrary();
        digestLoaded_ = address.has_value();
        view_.Log(address ? "+OK LoadLibrary success; CalcFileMD5=" + std::to_string(*address)
                          : "-ERR LoadLibrary failed!");
    }
    const Options& options = *context_.options;
    WizardScanStart start;
    start.kind = kind_;
    start.roots = Roots();
    start.resultCount = options.ResQuanity;
    start.tempMasks = options.TempFilesExts;
    start.searchTemp = options.SearchForTempFiles;
    start.excludeSystem = options.ExcludeSystemFiles;
    scanning_ = view_.StartScan(start);
    // A scan that could not start ends at once, with nothing found.
    if (!scanning_) ScanDone(false);
}

// bar_ keeps the shown percent, so hashing updates can skip repeats and the image-saving step can
// move on from it.
void ScanWizard::ShowPercent(int percent) {
    bar_ = percent;
    view_.SetProgress(percent);
    const std::string text = CatalogueText(kEntryScanCompletedCount) + " " + std::to_string(percent) + "%";
    view_.SetPercentText(text);
    view_.SetTrayTip(std::string(kAppTitle) + " - " + text);
}

void ScanWizard::ScanPercent(int percent) {
    // Messages that arrive after ScanDone cleared scanning_ are dropped and cannot overwrite the
    // results page.
    if (!scanning_) return;
    ShowPercent(percent);
}

void ScanWizard::ScanStatus(uint32_t value, int code) {
    if (!scanning_) return;
    switch (code) {
        case kStatusComparing:
            view_.SetPathText(CatalogueText(kEntryComparing));
            break;
        case kStatusLoadingImage:
            view_.SetPathText(CatalogueText(kEntryLoadingImage));
            break;
        case kStatusSavingImage:
            // This moves the bar halfway to 100: 40 becomes 70, 90 becomes 95, and 99 stays 99
            // because 1 / 2 is 0 in integers.
            if (bar_ < 100) ShowPercent(bar_ + (100 - bar_) / 2);
            view_.SetPathText(CatalogueText(kEntrySavingImage));
            break;
        case kStatusGroupsFinal:
            view_.SetPathText(CatalogueText(kEntryStoringResults));
            break;
        case kStatusHashing:
            view_.ShowProgressBar(true);
            view_.SetPercentText(CatalogueText(kEntryScanCompletedCount) + " 0%");
            view_.SetPathText(CatalogueText(kEntryComparing) + " " + CatalogueText(kEntryCalculatingMd5));
            hashTotal_ = hashDone_ = hashPending_ = 0;
            break;
        case kStatusNewDisk:
            bar_ = 0;
            view_.SetProgress(0);
            break;
        case kStatusHashTotalHigh:
            // The 64-bit total comes as two 32-bit halves. The high half must come first because
            // it overwrites the total; the low half is added, so high 1 and low 5 give 4294967301.
            hashTotal_ = static_cast<uint64_t>(value) << 32;
            break;
        case kStatusHashTotalLow:
            hashTotal_ += value;
            break;
        case kStatusHashedHigh:
            // The done count comes the same way: the high half first, then the low half that
            // completes it.
            hashPending_ = static_cast<uint64_t>(value) << 32;
            break;
        case kStatusHashedLow: {
            hashPending_ += value;
            // Each completed pair is an increment added to hashDone_, and the bar is redrawn only
            // when the rounded percent changes.
            hashDone_ += hashPending_;
            hashPending_ = 0;
            const int percent = HashPercent(hashDone_, hashTotal_);
            if (percent != bar_) ShowPercent(percent);
            break;
        }
        case kStatusFileCount:
            // The count is grouped with the context's thousands separator; 1234567 with a comma
            // reads 1,234,567.
            view_.SetProcessedText(Grouped(value, context_.format.thousands));
            break;
        default:
            break;
    }
}

// StartScan also calls this when a scan could not start. Clearing scanning_ drops later messages,
// and setting scanFinished_ makes a cancel question answered later do nothing.
void ScanWizard::ScanDone(bool results, const std::string& faults, bool reportLost) {
    faults_ = faults;
    reportLost_ = reportLost;
    view_.ForgetScan();
    view_.StopPathTimer();
    scanning_ = false;
    // View results starts ticked and enabled here; ShowResults then narrows it for each kind.
    if (!cancelled_) view_.SetViewResults(true, true);
    scanResults_ = results;
    bar_ = 0;
    view_.SetProgress(0);
    view_.SetPercentText("");
    view_.SetPathText("");
    scanFinished_ = true;
    // The step label changes last: whoever watches it sees the results page complete.
    ShowResults();
    SetStep(3);
}

void ScanWizard::ShowResults() {
    view_.SetTrayTip(kAppTitle);
    view_.ShowPage(WizardPage::Results);
    view_.SetNextCaption(CatalogueText(kEntryWizardFinish));
    // The library loaded in StartScan is released before the results show, and the flag stops a
    // second release.
    if (digestLoaded_) {
        view_.FreeDigestLibrary();
        digestLoaded_ = false;
        view_.Log("Free Library and etc");
    }
    const std::string cancelledText = Lines(kEntryScanCancelled, kEntryScanCancelledHint);
    switch (kind_) {
        case ScanKind::FreeSpace:
            if (cancelled_) {
                view_.SetResultText(cancelledText);
                view_.SetViewResults(false, false);
            } else {
                view_.SetResultText(Lines(kEntryScanCompleted, kEntryScanSavedHint));
                view_.SetViewResults(view_.ViewResultsTicked(), true);
            }
            break;
        case ScanKind::Changes:
            if (cancelled_) {
                view_.SetResultText(cancelledText);
                view_.SetViewResults(false, false);
                // After a cancel, the keep-image box keeps its tick but is hidden, so Finish drops
                // the new images.
                view_.SetKeepImage(view_.KeepImageTicked(), false);
            } else {
                // When there are changes, the empty text lets the label show its designed caption;
                // when there are none, View results is off and keeping the image is offered,
                // ticked.
                const bool changes = !view_.ChangesReportEmpty();
                view_.SetViewResults(changes, changes);
                view_.SetResultText(changes ? "" : Lines(kEntryNoChangesFound, kEntryStoreImageHint));
                view_.SetKeepImage(!changes, true);
            }
            break;
        case ScanKind::Duplicates:
            if (cancelled_) {
                view_.SetResultText(cancelledText);
                view_.SetViewResults(false, false);
            } else if (scanResults_) {
                view_.SetResultText(Lines(kEntryScanCompleted, kEntryResultsSavedHint));
                view_.SetViewResults(view_.ViewResultsTicked(), true);
            } else {
                // With no duplicates found, View results keeps its tick but is disabled, and
                // Finish posts nothing because scanResults_ is false.
                view_.SetResultText(Lines(kEntryScanCompleted, kEntryNoDuplicatesFound) + " " +
                                    CatalogueText(kEntryScanCancelledHint));
                view_.SetViewResults(view_.ViewResultsTicked(), false);
            }
            break;
    }
    // Never "results saved" when they were not: the page says what could not be written and why.
    if (!cancelled_ && !faults_.empty()) {
        // The faults replace the kind's text, and a lost report also unticks and disables View
        // results.
        view_.SetResultText(faults_);
        if (reportLost_) view_.SetViewResults(false, false);
        view_.Log(faults_);
    }
}

void ScanWizard::Finish() {
    switch (kind_) {
        case ScanKind::FreeSpace:
            // Free-space results are posted whenever View results is ticked, whatever scanResults_
            // is.
            if (view_.ViewResultsTicked()) view_.PostToMainWindow(UM_SHOW_SEARCH_RESULTS);
            break;
        case ScanKind::Changes: {
            // Images are kept only when the box is both ticked and shown, while the option stores
            // the tick alone.
            const bool keep = view_.KeepImageTicked() && view_.KeepImageShown();
            const std::string faults = view_.KeepOrDropNewImages(keep);
            if (!faults.empty()) {
                view_.Log(faults);
                view_.ShowMessage(faults);
            }
            context_.options->StoreCurrentResult = view_.KeepImageTicked();
            if (scanResults_ && view_.ViewResultsTicked()) view_.PostToMainWindow(UM_SHOW_CHANGES_RESULTS);
            break;
        }
        case ScanKind::Duplicates:
            if (scanResults_ && view_.ViewResultsTicked()) view_.PostToMainWindow(UM_SHOW_DUPLICATES_RESULTS);
            break;
    }
    KeepFields();
    view_.Close();
}

// The question may stay open until after the scan has ended by itself: its answer then comes too
// late to cancel anything.
void ScanWizard::AskToCancel() {
    // Once the scan is cancelled, further requests are ignored.
    if (cancelled_) return;
    const bool yes = view_.AskCancel();
    // step_ and scanFinished_ are read after the question returns, because ScanDone may have run
    // while it was open.
    if (!yes || step_ != 2 || scanFinished_) return;
    view_.CancelScan();
    cancelled_ = true;
    view_.SetPathText(CatalogueText(kEntryCancelingOperation));
}

// Step 1 closes at once and keeps the fields, and step 2 asks. Steps 3 and 4 do nothing, and
// Cancel is disabled on step 3.
void ScanWizard::Cancel() {
    if (step_ == 1) {
        KeepFields();
        view_.Close();
    } else if (step_ == 2) {
        AskToCancel();
    }
}

// A running scan keeps the window open: the user is asked and the close is refused, and the window
// closes only once the scan has finished.
bool ScanWizard::CloseQuery() {
    if (step_ == 2 && !scanFinished_) {
        AskToCancel();
        return false;
    }
    KeepFields();
    return true;
}

}  // namespace vx
