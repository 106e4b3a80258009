// The scan wizard's steps, texts, scan messages, cancel and close rules and Finish, with a view
// that records what it is asked to show.
#include <gtest/gtest.h>

#include <map>

#include "intl/catalogue.h"
#include "scan/results_messages.h"
#include "scan/scan_events.h"
#include "scan/scan_wizard.h"

namespace vx {
namespace {

// Stands in for the wizard's window: every setter records what it was asked to show, the getters
// hand back what a test put in the public fields, and the scan, library and image calls count or
// record their use and return the answer a test chose.
class RecordingView : public WizardView {
public:
    WizardPage page = WizardPage::Default;
    // resultText starts as "designed", and SetResultText records "designed" for an empty text too,
    // so a test reading "designed" knows the wizard set no result text of its own.
    std::string step, nextCaption, percentText, pathText, processed, resultText = "designed", trayTip;
    bool back = false, next = false, cancel = false, settings = false, bar = false;
    int progress = -1;
    bool viewTicked = false, viewEnabled = false, keepTicked = false, keepShown = false;
    bool temporary = true;
    std::string resultsText = "100";
    int upDown = 100;
    std::vector<std::string> selectedDisks;
    std::vector<std::string> messages, log;
    bool answerYes = false;
    // Runs inside AskCancel before the answer is returned, so a test can make the scan end while
    // the question is still open.
    std::function<void()> whileAsking;
    int questions = 0;
    std::vector<WizardScanStart> starts;
    bool startSucceeds = true;
    int cancels = 0, forgets = 0, frees = 0;
    // LoadDigestLibrary returns this value, and it shows up in the wizard's log line; a test
    // resets it to make the load fail.
    std::optional<uintptr_t> library = 4096;
    bool reportEmpty = false;
    // Records each keep argument passed to KeepOrDropNewImages, in call order; keepFaults is the
    // text every call returns, and an empty string means no file failed.
    std::vector<bool> keeps;
    std::string keepFaults;
    std::vector<uint32_t> posted;
    bool closed = false, timer = false;
    int treeRefreshes = 0;

    void ShowPage(WizardPage shown) override { page = shown; }
    void SetStepText(const std::string& text) override { step = text; }
    void SetNextCaption(const std::string& text) override { nextCaption = text; }
    void EnableButtons(bool b, bool n, bool c) override { back = b, next = n, cancel = c; }
    void EnableNext(bool enabled) override { next = enabled; }
    void EnableSettings(bool enabled) override { settings = enabled; }
    void ShowProgressBar(bool shown) override { bar = shown; }
    void SetProgress(int percent) override { progress = percent; }
    void SetPercentText(const std::string& text) override { percentText = text; }
    void SetPathText(const std::string& text) override { pathText = text; }
    void SetProcessedText(const std::string& text) override { processed = text; }
    void StartPathTimer() override { timer = true; }
    void StopPathTimer() override { timer = false; }
    void SetResultText(const std::string& text) override { resultText = text.empty() ? "designed" : text; }
    void SetViewResults(bool ticked, bool enabled) override { viewTicked = ticked, viewEnabled = enabled; }
    void SetKeepImage(bool ticked, bool shown) override { keepTicked = ticked, keepShown = shown; }
    bool TemporaryTicked() const override { return temporary; }
    std::string ResultsText() const override { return resultsText; }
    int ResultsUpDown() const override { return upDown; }
    std::vector<std::string> SelectedDiskPaths() const override { return selectedDisks; }
    bool ViewResultsTicked() const override { return viewTicked; }
    bool KeepImageTicked() const override { return keepTicked; }
    bool KeepImageShown() const override { return keepShown; }
    void RefreshTreeStates() override { ++treeRefreshes; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    // Counts each question before running whileAsking, so the count includes a question during
    // which the scan ended.
    bool AskCancel() override {
        ++questions;
        if (whileAsking) whileAsking();
        return answerYes;
    }
    // Records every start request even when startSucceeds is false, so a test can count starts
    // across Back and Next.
    bool StartScan(const WizardScanStart& start) override {
        starts.push_back(start);
        return startSucceeds;
    }
    void CancelScan() override { ++cancels; }
    void ForgetScan() override { ++forgets; }
    std::optional<uintptr_t> LoadDigestLibrary() override { return library; }
    void FreeDigestLibrary() override { ++frees; }
    bool ChangesReportEmpty() override { return reportEmpty; }
    std::string KeepOrDropNewImages(bool keep) override {
        keeps.push_back(keep);
        return keepFaults;
    }
    void SetTrayTip(const std::string& text) override { trayTip = text; }
    void PostToMainWindow(uint32_t message) override { posted.push_back(message); }
    void Log(const std::string& line) override { log.push_back(line); }
    void Close() override { closed = true; }
};

// Builds a wizard over three drives and opens it on step 1; the Options and the view live in the
// rig so tests can change the fields between wizard calls and read what the wizard stored.
struct WizardRig {
    Options options;
    RecordingView view;
    std::map<std::string, std::vector<FolderEntry>> folders;
    std::unique_ptr<ScanWizard> wizard;

    // The default drives are listed as D:, A:, C:, out of order, and A: is removable, so the
    // tree's sorting and its start state for removable drives both get tested.
    explicit WizardRig(ScanKind kind, std::vector<DriveRecord> drives = {}) {
        if (drives.empty()) {
            drives = {{.kind = DriveKind::Fixed, .Name = "D:"},
                      {.kind = DriveKind::Removable, .Name = "A:"},
                      {.kind = DriveKind::Fixed, .Name = "C:"}};
        }
        // A: is in the enabled list yet starts unticked in the tree, because it is removable.
        options.EnabledDisks = {"C:", "D:", "A:"};
        folders["C:"] = {{"Work"}, {"Temp"}};
        ScanWizard::Context context;
        context.options = &options;
        context.drives = std::move(drives);
        context.displayName = [](const DriveRecord& drive) { return "Disk (" + drive.Name + ")"; };
        // Only C: has folders; any other path yields an empty list, so only C:'s node gets
        // children.
        context.listFolders = [this](const std::string& path) {
            auto found = folders.find(path);
            return found == folders.end() ? std::vector<FolderEntry>{} : found->second;
        };
        // Only C: has an image time; the other drives get nullopt, which the changes rows show as
        // "No image".
        context.imageTime = [](const DriveRecord& drive) -> std::optional<std::string> {
            if (drive.Name == "C:") return "12/01/2026 10:00:00";
            return std::nullopt;
        };
        // With "." as the separator, a file count of 1234567 is shown as "1.234.567".
        context.format.thousands = ".";
        wizard = std::make_unique<ScanWizard>(kind, std::move(context), view);
        wizard->Open();
    }
    // Next on step 1, then the scan's end.
    void RunScan(bool results = true) {
        wizard->Next();
        wizard->ScanDone(results);
    }
};

// The roots come out sorted A:, C:, D: whatever the drive order; enabled fixed disks start ticked,
// and a ticked disk is filled with its folders at once.
TEST(ScanWizard, OpensOnStepOneWithTheEnabledDisksTicked) {
    WizardRig rig(ScanKind::FreeSpace);
    const DiskTree& tree = rig.wizard->Tree();
    ASSERT_EQ(tree.Roots().size(), 3u);
    std::vector<std::string> paths;
    for (NodeId root : tree.Roots()) paths.push_back(tree.Node(root).path);
    EXPECT_EQ(paths, (std::vector<std::string>{"A:", "C:", "D:"}));
    EXPECT_EQ(tree.Node(tree.Roots()[0]).state, TickState::Unticked) << "a removable drive starts unticked";
    EXPECT_EQ(tree.Node(tree.Roots()[1]).state, TickState::Ticked);
    EXPECT_EQ(tree.Node(tree.Roots()[1]).text, "Disk (C:)");
    EXPECT_EQ(tree.Node(tree.Roots()[1]).children.size(), 2u) << "a ticked disk gets its folders";
    EXPECT_EQ(rig.view.step, "Step: 1 of 3");
    EXPECT_EQ(rig.view.page, WizardPage::Default);
    EXPECT_TRUE(rig.view.next);
    EXPECT_FALSE(rig.view.back);
    EXPECT_TRUE(rig.view.cancel);
    EXPECT_TRUE(rig.view.settings);
    EXPECT_FALSE(rig.view.keepShown) << "the keep box belongs to changes scans";
}

// Unticking every ticked root must disable Next, and ticking any one, here the removable A:,
// enables it again.
TEST(ScanWizard, NextNeedsATickAndSettingsFollowsTheTemporaryBox) {
    WizardRig rig(ScanKind::FreeSpace);
    for (NodeId root : rig.wizard->Tree().Roots()) {
        if (rig.wizard->Tree().Node(root).state == TickState::Ticked) rig.wizard->ToggleNode(root);
    }
    EXPECT_FALSE(rig.view.next);
    rig.wizard->ToggleNode(rig.wizard->Tree().Roots()[0]);
    EXPECT_TRUE(rig.view.next);
    // The view is changed first and the click reported after, because the wizard reads the box
    // through TemporaryTicked.
    rig.view.temporary = false;
    rig.wizard->TemporaryClicked();
    EXPECT_FALSE(rig.view.settings);
}

// Lists, for each named control, the kinds that show it; every other kind must hide it, so a
// control left out of this map goes unchecked.
TEST(ScanWizard, TextsOfEachKindOnTheFirstPage) {
    const std::map<std::string, std::vector<ScanKind>> shownFor = {
        {"tvDisks", {ScanKind::FreeSpace, ScanKind::Duplicates}},
        {"lvDisks", {ScanKind::Changes}},
        {"edtResults", {ScanKind::FreeSpace}},
        {"cbTemporary", {ScanKind::FreeSpace}},
        {"btnSettings", {ScanKind::FreeSpace}},
        {"lblTitleChanges", {ScanKind::Changes}},
        {"lblInfoDuplicates", {ScanKind::Duplicates}},
    };
    for (const auto& [control, kinds] : shownFor) {
        for (ScanKind kind : {ScanKind::FreeSpace, ScanKind::Changes, ScanKind::Duplicates}) {
            const bool expected = std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
            EXPECT_EQ(KindControlShown(kind, control), expected)
                << control << " kind " << static_cast<int>(kind);
        }
    }
    // Counts the controls whose names begin with "lblTitle" that a kind shows; each kind must show
    // exactly one.
    for (ScanKind kind : {ScanKind::FreeSpace, ScanKind::Changes, ScanKind::Duplicates}) {
        int titles = 0;
        for (const auto& control : KindControls())
            titles += control.rfind("lblTitle", 0) == 0 && KindControlShown(kind, control);
        EXPECT_EQ(titles, 1) << "one title per kind";
    }
}

// Keys are filtered one by one; digits and the listed control code pass, while signs, letters,
// spaces, dots and the other listed code point are refused.
TEST(ScanWizard, ResultsQuantityField) {
    for (uint32_t c : {uint32_t{'0'}, uint32_t{'5'}, uint32_t{'9'}, uint32_t{8}})
        EXPECT_TRUE(ResultsKeyAccepted(c)) << c;
    for (uint32_t c : {uint32_t{'-'}, uint32_t{'a'}, uint32_t{' '}, uint32_t{'.'}, uint32_t{0x0661}})
        EXPECT_FALSE(ResultsKeyAccepted(c)) << c;
    // Leaving the field raises "7" and "0" to "10" and turns "abc" into "100"; "900" is left as
    // typed, since the cap of 500 is applied only when the quantity is taken, and blank text is
    // left unchanged.
    const std::pair<const char*, const char*> leaving[] = {
        {"7", "10"}, {"0", "10"}, {"10", "10"}, {"900", "900"}, {"abc", "100"}, {"", ""}, {"  ", "  "}};
    for (const auto& [typed, shown] : leaving) EXPECT_EQ(ResultsTextOnLeave(typed), shown) << typed;
    // Typed numbers are capped at 500 and raised to 10; text with no number falls back to the
    // up-down's value, and that is capped too, so "x" with 1000 gives 500.
    EXPECT_EQ(ResultsQuantityOf("900", 100), 500);
    EXPECT_EQ(ResultsQuantityOf("7", 100), 10);
    EXPECT_EQ(ResultsQuantityOf("", 40), 40) << "no number: the up-down's value";
    EXPECT_EQ(ResultsQuantityOf("x", 1000), 500);
}

// Next on step 1 takes the fields: "900" becomes 500 both in the start request and in Options, the
// unticked temporary box reaches both as false, the masks pass through untouched, and the roots
// are the ticked disks C: and D:.
TEST(ScanWizard, NextStartsTheScanWithTheFieldsAndStoresThem) {
    WizardRig rig(ScanKind::FreeSpace);
    rig.view.resultsText = "900";
    rig.view.temporary = false;
    rig.options.TempFilesExts = "*.BAK, ";
    rig.wizard->Next();
    ASSERT_EQ(rig.view.starts.size(), 1u);
    const auto& start = rig.view.starts[0];
    EXPECT_EQ(start.resultCount, 500);
    EXPECT_EQ(rig.options.ResQuanity, 500) << "stored as scanned";
    EXPECT_FALSE(start.searchTemp);
    EXPECT_FALSE(rig.options.SearchForTempFiles);
    EXPECT_EQ(start.tempMasks, "*.BAK, ");
    EXPECT_EQ(start.roots, (std::vector<std::string>{"C:", "D:"}));
    EXPECT_EQ(rig.view.page, WizardPage::Scanning);
    EXPECT_EQ(rig.view.step, "Step: 2 of 3");
    EXPECT_FALSE(rig.view.back);
    EXPECT_FALSE(rig.view.next);
    EXPECT_TRUE(rig.view.cancel);
    EXPECT_FALSE(rig.view.bar) << "a free-space scan shows no bar at first";
    EXPECT_EQ(rig.view.percentText, "Creating file list...");
    EXPECT_EQ(rig.view.trayTip, "Vantorix - Creating file list...");
    // The log line carries the value LoadDigestLibrary returned, 4096 here.
    EXPECT_EQ(rig.view.log, (std::vector<std::string>{"+OK LoadLibrary success; CalcFileMD5=4096"}));
}

// The library is freed only when a load succeeded, and only after ScanDone, since the scan may
// call it until it ends.
TEST(ScanWizard, TheDigestLibraryIsLoggedAndFreedAfterTheScan) {
    WizardRig rig(ScanKind::Duplicates);
    rig.view.library.reset();
    rig.wizard->Next();
    EXPECT_EQ(rig.view.log.back(), "-ERR LoadLibrary failed!");
    rig.wizard->ScanDone(true);
    EXPECT_EQ(rig.view.frees, 0) << "nothing was loaded";

    WizardRig loaded(ScanKind::Duplicates);
    loaded.wizard->Next();
    EXPECT_EQ(loaded.view.frees, 0) << "kept while the scan may call it";
    loaded.wizard->ScanDone(true);
    EXPECT_EQ(loaded.view.frees, 1);
    EXPECT_EQ(loaded.view.log.back(), "Free Library and etc");

    // A changes scan neither loads nor logs the library, and its bar shows from the start, while a
    // free-space scan starts without one.
    WizardRig changes(ScanKind::Changes);
    changes.view.selectedDisks = {"C:"};
    changes.wizard->Next();
    EXPECT_TRUE(changes.view.log.empty()) << "a changes scan computes no digests";
    EXPECT_TRUE(changes.view.bar);
}

// Each status code puts its own text on the path line; the processed count takes the scan's
// number, shown with the rig's separator.
TEST(ScanWizard, ScanMessagesOnTheSecondPage) {
    WizardRig rig(ScanKind::Duplicates);
    rig.wizard->Next();
    rig.wizard->ScanPercent(40);
    EXPECT_EQ(rig.view.progress, 40);
    EXPECT_EQ(rig.view.percentText, "Completed: 40%");
    EXPECT_EQ(rig.view.trayTip, "Vantorix - Completed: 40%");

    const std::pair<int, const char*> paths[] = {{kStatusComparing, "Comparing: "},
                                                 {kStatusLoadingImage, "Loading database..."},
                                                 {kStatusGroupsFinal, "Storing results..."}};
    for (const auto& [code, text] : paths) {
        rig.wizard->ScanStatus(0, code);
        EXPECT_EQ(rig.view.pathText, text) << code;
    }
    // Each saving-image status moves the bar half of what is left: 40 goes to 70, then 85. A
    // new-disk status puts it back to 0.
    rig.wizard->ScanStatus(0, kStatusSavingImage);
    EXPECT_EQ(rig.view.progress, 70) << "half of the way to 100";
    EXPECT_EQ(rig.view.pathText, "Saving new database...");
    rig.wizard->ScanStatus(0, kStatusSavingImage);
    EXPECT_EQ(rig.view.progress, 85);
    rig.wizard->ScanStatus(0, kStatusNewDisk);
    EXPECT_EQ(rig.view.progress, 0);

    rig.wizard->ScanStatus(1234567, kStatusFileCount);
    EXPECT_EQ(rig.view.processed, "1.234.567") << "with the user's thousands separator";

    rig.wizard->ScanPathOn();
    EXPECT_TRUE(rig.view.timer);
    rig.wizard->ScanPathOff();
    EXPECT_FALSE(rig.view.timer);
}

// The hashing status shows the bar at 0% and adds the hashing note to the comparing text, so the
// path line has two spaces.
TEST(ScanWizard, HashingProgressCountsBytesInTwoHalves) {
    WizardRig rig(ScanKind::Duplicates);
    rig.wizard->Next();
    rig.wizard->ScanStatus(0, kStatusHashing);
    EXPECT_TRUE(rig.view.bar);
    EXPECT_EQ(rig.view.percentText, "Completed: 0%");
    EXPECT_EQ(rig.view.pathText, "Comparing:  Calculating MD5 hash");
    // 8 GiB + 0 in all: more than 32 bits.
    rig.wizard->ScanStatus(2, kStatusHashTotalHigh);
    rig.wizard->ScanStatus(0, kStatusHashTotalLow);
    // 1 GiB + 128 MiB done, the high half first.
    rig.wizard->ScanStatus(0, kStatusHashedHigh);
    // 0x48000000 is 1.125 GiB, and 1.125 of 8 is 14.06%, shown as 14.
    rig.wizard->ScanStatus(0x48000000u, kStatusHashedLow);
    EXPECT_EQ(rig.view.progress, 14) << "1.125 GiB of 8 GiB is 14.06 %";
    // This pair adds to the bytes done so far: 2^32 plus 0x38000000 is 4.875 GiB, which with the
    // earlier 1.125 makes 6 of 8, 75%.
    rig.wizard->ScanStatus(1, kStatusHashedHigh);
    rig.wizard->ScanStatus(0x38000000u, kStatusHashedLow);
    EXPECT_EQ(rig.view.progress, 75) << "another 4.875 GiB: 6 GiB of 8";
    EXPECT_EQ(rig.view.percentText, "Completed: 75%");
}

TEST(ScanWizard, HashPercentRoundsHalvesToEven) {
    const struct {
        uint64_t done, total;
        int percent;
    } cases[] = {{0, 0, 0},
                 {1, 0, 0},
                 {1, 8, 12},
                 {3, 8, 38},
                 {5, 200, 2},
                 {7, 200, 4},
                 {1, 3, 33},
                 {2, 3, 67},
                 {8, 8, 100},
                 {UINT64_MAX / 2, UINT64_MAX, 50},
                 {UINT64_MAX - 1, UINT64_MAX, 100},
                 {UINT64_MAX / 8, UINT64_MAX, 12},
                 {UINT64_MAX / 400 * 3, UINT64_MAX / 400 * 400, 1},
                 {UINT64_MAX / 200, UINT64_MAX / 200 * 200, 0},
                 {UINT64_MAX / 200 * 3, UINT64_MAX / 200 * 200, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(HashPercent(c.done, c.total), c.percent) << c.done << "/" << c.total;
}

// At the scan's end the wizard forgets the scan once, clears the progress and both texts, goes to
// step 3 with Finish, Back and no Cancel, and puts back the bare tray title.
TEST(ScanWizard, TheScansEndLeadsToTheResultsPage) {
    WizardRig rig(ScanKind::FreeSpace);
    rig.wizard->Next();
    rig.wizard->ScanPercent(55);
    rig.wizard->ScanStatus(0, kStatusComparing);
    rig.wizard->ScanDone(true);
    EXPECT_EQ(rig.view.forgets, 1);
    EXPECT_EQ(rig.view.progress, 0);
    EXPECT_EQ(rig.view.percentText, "");
    EXPECT_EQ(rig.view.pathText, "");
    EXPECT_EQ(rig.view.page, WizardPage::Results);
    EXPECT_EQ(rig.view.step, "Step: 3 of 3");
    EXPECT_EQ(rig.view.nextCaption, "&Finish");
    EXPECT_TRUE(rig.view.back);
    EXPECT_TRUE(rig.view.next);
    EXPECT_FALSE(rig.view.cancel);
    EXPECT_EQ(rig.view.trayTip, "Vantorix");
    EXPECT_EQ(rig.view.resultText, "Operation completed.\r\n" + CatalogueText(kEntryScanSavedHint));
    EXPECT_TRUE(rig.view.viewTicked);
    EXPECT_TRUE(rig.view.viewEnabled);
    EXPECT_TRUE(rig.wizard->ScanFinished());
    // Finish with the view box ticked posts the free-space results message to the main window and
    // then closes.
    rig.wizard->Next();
    EXPECT_EQ(rig.view.posted, (std::vector<uint32_t>{UM_SHOW_SEARCH_RESULTS}));
    EXPECT_TRUE(rig.view.closed);
}

// Each block runs one scan to its end and checks the result text, the view box and what Finish
// then does.
TEST(ScanWizard, ResultsOfEachKind) {
    const std::string cancelled = "Operation cancelled.\r\n" + CatalogueText(kEntryScanCancelledHint);
    {
        WizardRig rig(ScanKind::Duplicates);
        // A duplicates scan that found nothing says so, followed by the cancelled-scan hint, and
        // leaves nothing to view.
        rig.RunScan(false);
        EXPECT_EQ(rig.view.resultText, "Operation completed.\r\nNo file duplicates found. " +
                                           CatalogueText(kEntryScanCancelledHint));
        EXPECT_FALSE(rig.view.viewEnabled);
        rig.wizard->Next();
        EXPECT_TRUE(rig.view.posted.empty()) << "nothing to show";
    }
    {
        WizardRig rig(ScanKind::Duplicates);
        rig.RunScan(true);
        EXPECT_EQ(rig.view.resultText, "Operation completed.\r\n" + CatalogueText(kEntryResultsSavedHint));
        EXPECT_TRUE(rig.view.viewEnabled);
        rig.wizard->Next();
        EXPECT_EQ(rig.view.posted, (std::vector<uint32_t>{UM_SHOW_DUPLICATES_RESULTS}));
    }
    {
        // An empty changes report hides nothing to view but shows the keep box ticked; Finish
        // keeps the new image and stores StoreCurrentResult.
        WizardRig rig(ScanKind::Changes);
        rig.view.selectedDisks = {"C:"};
        rig.view.reportEmpty = true;
        rig.RunScan(true);
        EXPECT_EQ(rig.view.resultText, "No changes found.\r\n" + CatalogueText(kEntryStoreImageHint));
        EXPECT_FALSE(rig.view.viewEnabled);
        EXPECT_FALSE(rig.view.viewTicked);
        EXPECT_TRUE(rig.view.keepShown);
        EXPECT_TRUE(rig.view.keepTicked) << "a disk without changes keeps its new image by default";
        rig.wizard->Next();
        EXPECT_EQ(rig.view.keeps, (std::vector<bool>{true}));
        EXPECT_TRUE(rig.options.StoreCurrentResult);
        EXPECT_TRUE(rig.view.posted.empty());
    }
    {
        // StoreCurrentResult is already true here, yet with changes found the keep box starts
        // unticked; the test ticks it itself so Finish passes true.
        WizardRig rig(ScanKind::Changes);
        rig.options.StoreCurrentResult = true;
        rig.view.selectedDisks = {"C:"};
        rig.RunScan(true);
        EXPECT_EQ(rig.view.resultText, "designed");
        EXPECT_TRUE(rig.view.viewTicked);
        EXPECT_TRUE(rig.view.viewEnabled);
        EXPECT_FALSE(rig.view.keepTicked)
            << "changes found: the old image stays unless the user ticks the box";
        rig.view.keepTicked = true;
        rig.wizard->Next();
        EXPECT_EQ(rig.view.keeps, (std::vector<bool>{true}));
        EXPECT_EQ(rig.view.posted, (std::vector<uint32_t>{UM_SHOW_CHANGES_RESULTS}));
    }
    // Each kind is cancelled by a yes and then ended with results; the cancelled text wins,
    // nothing can be viewed, and a changes scan's hidden keep box makes Finish pass false.
    for (ScanKind kind : {ScanKind::FreeSpace, ScanKind::Changes, ScanKind::Duplicates}) {
        WizardRig rig(kind);
        rig.view.selectedDisks = {"C:"};
        rig.view.answerYes = true;
        rig.wizard->Next();
        rig.wizard->Cancel();
        rig.wizard->ScanDone(true);
        EXPECT_EQ(rig.view.resultText, cancelled) << static_cast<int>(kind);
        EXPECT_FALSE(rig.view.viewEnabled);
        EXPECT_FALSE(rig.view.viewTicked);
        if (kind == ScanKind::Changes) {
            EXPECT_FALSE(rig.view.keepShown);
        }
        rig.wizard->Next();
        EXPECT_TRUE(rig.view.posted.empty());
        if (kind == ScanKind::Changes) {
            EXPECT_EQ(rig.view.keeps, (std::vector<bool>{false})) << "a hidden box keeps nothing";
        }
    }
}

// A no lets the scan run on; a yes asks the scan to stop once, shows the cancelling text and stays
// on step 2 until ScanDone.
TEST(ScanWizard, CancelAsksOnStepTwoAndNoLetsTheScanGoOn) {
    WizardRig rig(ScanKind::FreeSpace);
    rig.wizard->Next();
    rig.view.answerYes = false;
    rig.wizard->Cancel();
    EXPECT_EQ(rig.view.questions, 1);
    EXPECT_EQ(rig.view.cancels, 0);
    EXPECT_FALSE(rig.wizard->Cancelled());
    EXPECT_FALSE(rig.view.closed);
    rig.view.answerYes = true;
    rig.wizard->Cancel();
    EXPECT_EQ(rig.view.cancels, 1);
    EXPECT_TRUE(rig.wizard->Cancelled());
    EXPECT_EQ(rig.view.pathText, "Canceling operation...");
    EXPECT_EQ(rig.wizard->Step(), 2) << "the wizard waits for the scan's end";
    // Once the cancel is under way a further Cancel does not ask again, so the question count
    // stays at 2.
    rig.wizard->Cancel();
    EXPECT_EQ(rig.view.questions, 2) << "asked once the cancel is under way: not again";
    // CloseQuery refuses while a scan runs, and allows closing once ScanDone has arrived.
    EXPECT_FALSE(rig.wizard->CloseQuery()) << "the window never closes while the scan runs";
    rig.wizard->ScanDone(false);
    EXPECT_TRUE(rig.wizard->CloseQuery());
}

// The scan ends inside AskCancel; the yes that follows must neither stop a scan nor mark the
// wizard cancelled, and the completed text stays.
TEST(ScanWizard, AYesGivenAfterTheScanEndedCancelsNothing) {
    WizardRig rig(ScanKind::Duplicates);
    rig.wizard->Next();
    rig.view.answerYes = true;
    rig.view.whileAsking = [&] { rig.wizard->ScanDone(true); };  // the scan ends while the question shows
    rig.wizard->Cancel();
    EXPECT_EQ(rig.view.cancels, 0);
    EXPECT_FALSE(rig.wizard->Cancelled());
    EXPECT_EQ(rig.view.resultText, "Operation completed.\r\n" + CatalogueText(kEntryResultsSavedHint));
    EXPECT_EQ(rig.view.pathText, "");
}

// ScanDone's second argument is the text of the files that could not be written; with a true third
// argument the report itself is gone, so that text replaces the success text, the view box is
// cleared and disabled, and the text is logged.
TEST(ScanWizard, FilesTheScanCouldNotWriteAreShownInPlaceOfSuccess) {
    const std::string faults = "C:\\VX\\Search.txt: There is not enough space on the disk.";
    for (const ScanKind kind : {ScanKind::FreeSpace, ScanKind::Changes, ScanKind::Duplicates}) {
        SCOPED_TRACE(static_cast<int>(kind));
        WizardRig lost(kind);
        lost.view.viewTicked = true;
        lost.wizard->Next();
        lost.wizard->ScanDone(true, faults, true);
        EXPECT_EQ(lost.view.resultText, faults);
        EXPECT_FALSE(lost.view.viewEnabled) << "an emptied report has nothing to view";
        EXPECT_FALSE(lost.view.viewTicked);
        EXPECT_EQ(lost.view.log.back(), faults);
        lost.wizard->Next();
        EXPECT_TRUE(lost.view.posted.empty());
    }
    // Only an image candidate was lost: the report can still be viewed.
    WizardRig image(ScanKind::Changes);
    image.wizard->Next();
    // With false as the third argument the report is still there, so the fault text is shown yet
    // viewing stays enabled.
    image.wizard->ScanDone(true, "C:\\VX\\C-1234ABCD.tmp: Disk full", false);
    EXPECT_EQ(image.view.resultText, "C:\\VX\\C-1234ABCD.tmp: Disk full");
    EXPECT_TRUE(image.view.viewEnabled);
    // A cancelled scan says it was cancelled, whatever it could not write meanwhile.
    WizardRig cancelled(ScanKind::FreeSpace);
    cancelled.view.answerYes = true;
    cancelled.wizard->Next();
    cancelled.wizard->Cancel();
    // Cancellation takes precedence: the cancelled text is shown in place of the fault text.
    cancelled.wizard->ScanDone(false, faults, true);
    EXPECT_EQ(cancelled.view.resultText, "Operation cancelled.\r\n" + CatalogueText(kEntryScanCancelledHint));
}

// A failed keep at Finish is shown once as a message, and the wizard still closes.
TEST(ScanWizard, AnImageThatCouldNotBeKeptIsToldAtFinish) {
    WizardRig rig(ScanKind::Changes);
    rig.view.reportEmpty = true;
    rig.wizard->Next();
    rig.wizard->ScanDone(true);
    rig.view.keepFaults = "C:\\VX\\C-1234ABCD.dat: Disk full";
    rig.wizard->Next();
    EXPECT_EQ(rig.view.keeps, (std::vector<bool>{true}));
    EXPECT_EQ(rig.view.messages, (std::vector<std::string>{rig.view.keepFaults}));
    EXPECT_TRUE(rig.view.closed);
}

// Closing or cancelling on step 1 stores the fields without asking: "abc" falls back to the
// up-down's 250, and the later "30" is stored as typed.
TEST(ScanWizard, CloseAndCancelOnTheFirstStepKeepTheFields) {
    WizardRig rig(ScanKind::FreeSpace);
    rig.view.resultsText = "abc";
    rig.view.upDown = 250;
    rig.view.temporary = false;
    EXPECT_TRUE(rig.wizard->CloseQuery());
    EXPECT_EQ(rig.options.ResQuanity, 250);
    EXPECT_FALSE(rig.options.SearchForTempFiles);
    rig.view.resultsText = "30";
    rig.wizard->Cancel();
    EXPECT_TRUE(rig.view.closed);
    EXPECT_EQ(rig.options.ResQuanity, 30);
    EXPECT_EQ(rig.view.questions, 0);
}

// Back from the results returns to step 1 with the Next caption and the bare tray title; the next
// Next starts a second scan, and the cancelled and finished flags do not carry over to it.
TEST(ScanWizard, BackFromTheResultsThenNextRunsAFreshScan) {
    WizardRig rig(ScanKind::FreeSpace);
    rig.view.answerYes = true;
    rig.wizard->Next();
    rig.wizard->Cancel();
    rig.wizard->ScanDone(false);
    rig.wizard->Back();
    EXPECT_EQ(rig.view.page, WizardPage::Default);
    EXPECT_EQ(rig.view.step, "Step: 1 of 3");
    EXPECT_EQ(rig.view.nextCaption, "&Next >");
    EXPECT_EQ(rig.view.trayTip, "Vantorix");
    EXPECT_FALSE(rig.view.back);
    EXPECT_TRUE(rig.view.cancel);
    EXPECT_TRUE(rig.view.next);
    rig.wizard->Next();
    EXPECT_EQ(rig.view.starts.size(), 2u);
    EXPECT_FALSE(rig.wizard->Cancelled()) << "the new scan is not the cancelled one";
    EXPECT_FALSE(rig.wizard->ScanFinished());
    rig.wizard->ScanDone(true);
    EXPECT_TRUE(rig.view.viewTicked);
    EXPECT_EQ(rig.view.resultText, "Operation completed.\r\n" + CatalogueText(kEntryScanSavedHint));
}

// A refused start goes straight to step 3 and frees the library that Next loaded.
TEST(ScanWizard, AScanThatCannotStartEndsAtOnce) {
    WizardRig rig(ScanKind::FreeSpace);
    rig.view.startSucceeds = false;
    rig.wizard->Next();
    EXPECT_EQ(rig.wizard->Step(), 3);
    EXPECT_EQ(rig.view.frees, 1);
}

// The changes list shows one row per drive with its caption and image time; C: starts selected and
// E: does not, but Next waits until the view itself reports a selected row.
TEST(ScanWizard, ChangesDiskListWithImageTimesAndTheSelectedRowsAsRoots) {
    WizardRig rig(ScanKind::Changes, {{.kind = DriveKind::Fixed, .Name = "C:"},
                                      {.kind = DriveKind::Fixed, .Name = "E:"},
                                      {.kind = DriveKind::LocalFolder, .Name = "C:\\Data"}});
    const auto& rows = rig.wizard->DiskRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].caption, "Disk (C:)");
    EXPECT_EQ(rows[0].imageTime, "12/01/2026 10:00:00");
    EXPECT_EQ(rows[1].imageTime, "No image");
    EXPECT_TRUE(rows[0].selected);
    EXPECT_FALSE(rows[1].selected);
    EXPECT_FALSE(rig.view.next) << "the view has no selected row yet";
    // The roots come from the view's selected paths, so a local folder row is scanned as that
    // folder.
    rig.view.selectedDisks = {"C:\\Data"};
    rig.wizard->DiskSelectionChanged();
    EXPECT_TRUE(rig.view.next);
    rig.wizard->Next();
    ASSERT_EQ(rig.view.starts.size(), 1u);
    EXPECT_EQ(rig.view.starts[0].roots, (std::vector<std::string>{"C:\\Data"}))
        << "a folder is scanned as itself, not as the whole drive its caption names";
}

// Both network drives resolve to one remote name; a duplicates scan refuses to tick the second and
// names both drives and the share, while a free-space scan ticks it without a message.
TEST(ScanWizard, DuplicatesRefuseASecondNameOfAChosenDiskFreeSpaceDoesNot) {
    const std::vector<DriveRecord> drives = {{.kind = DriveKind::Network, .Name = "M:"},
                                             {.kind = DriveKind::Network, .Name = "N:"}};
    for (ScanKind kind : {ScanKind::Duplicates, ScanKind::FreeSpace}) {
        Options options;
        options.EnabledDisks = {"M:"};
        RecordingView view;
        ScanWizard::Context context;
        context.options = &options;
        context.drives = drives;
        // Every name resolves to the same share, so N: matches the already ticked M:.
        context.resolution.remoteName = [](const std::string&) -> std::optional<std::string> {
            return "\\\\srv\\share";
        };
        ScanWizard wizard(kind, context, view);
        wizard.Open();
        // Roots are sorted, so index 1 is N:, the drive that starts unticked.
        const NodeId n = wizard.Tree().Roots()[1];
        wizard.ToggleNode(n);
        if (kind == ScanKind::Duplicates) {
            ASSERT_EQ(view.messages.size(), 1u);
            EXPECT_EQ(view.messages[0],
                      "You cannot select disks N: and M: (\\\\srv\\share) because they refer to "
                      "the same physical disk drive. \r\n");
            EXPECT_EQ(wizard.Tree().Node(n).state, TickState::Unticked) << "everything stays as it was";
        } else {
            EXPECT_TRUE(view.messages.empty());
            EXPECT_EQ(wizard.Tree().Node(n).state, TickState::Ticked);
        }
    }
}

}  // namespace
}  // namespace vx
