// The results browser's decisions: showing by kind, the loader's sections, the status texts and
// command states, Find, Select, Delete, Open, Explore, sorting by column and Export.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "intl/catalogue.h"
#include "scan/md5.h"
#include "scan/results_messages.h"
#include "scan/results_controller.h"

namespace vx {
namespace {

using Calls = std::vector<std::string>;

// Window double for the controller: it keeps every caption, count, mark and text the controller
// sets, logs the loader and window calls in order, and answers the controller's questions from
// queues the tests fill beforehand.
class RecordingView : public ResultsView {
public:
    // The captions of the window's table, as the view holds them.
    std::vector<std::vector<std::string>> captions = {
        {"File name", "Folder", "Size", "Change", "Last accessed", "Type"},
        {"File name", "Folder", "Size", "Last accessed", "Type"},
        {"File name", "Folder", "Size", "Last accessed", "Type"}};
    // Order matters: tests compare the whole log, so an extra or reordered loader call fails them.
    Calls calls;
    // -1 until the controller shows a page, so a test can tell "never shown" from page 0.
    int page = -1;
    std::string captionPanel;
    std::string groupCaption;
    std::map<int, size_t> rowCounts;
    // Keyed by list; a list with no key has never had a mark set, which one test checks with
    // count().
    std::map<int, std::pair<std::optional<int>, bool>> sortMarks;
    std::string status;
    // -1 until the controller first sets the gauge.
    int gauge = -1;
    std::string thirdPanel;
    // Read with operator[], so a command the controller never touched reads as false, the same as
    // a disabled one.
    std::map<ResultsCommand, bool> enabled;
    // FocusRow and FocusedRow share this, so a test can write it directly to stand for the user
    // moving the focus.
    std::optional<size_t> focused;
    // Counts the starts only; the status changes when a test calls SelectionTimer itself.
    int timerStarts = 0;
    std::vector<std::string> questions;
    std::vector<bool> answers;  // in turn; yes when none is left
    std::vector<std::string> informations;
    std::vector<std::optional<std::string>> searchAnswers;  // in turn; Cancel when none is left
    std::vector<std::string> searchInitials;
    // Empty stands for a cancelled file dialog: Export must then write nothing.
    std::optional<std::string> exportFile;
    std::vector<std::string> exportFailures;

    void ShowPage(int category) override { page = category; }
    void SetCaptionPanel(const std::string& text) override { captionPanel = text; }
    void SetCategoryGroupCaption(const std::string& text) override { groupCaption = text; }
    // at() throws on a list or position outside the captions, so a wrong index fails the test
    // instead of reading past the table.
    std::string ColumnCaption(int list, int position) const override {
        return captions.at(static_cast<size_t>(list)).at(static_cast<size_t>(position));
    }
    void SetColumnCaption(int list, int position, const std::string& caption) override {
        captions.at(static_cast<size_t>(list)).at(static_cast<size_t>(position)) = caption;
    }
    // Later captions shift one place left, which is how the Changes kind's third list ends without
    // its "Last accessed" caption.
    void RemoveColumn(int list, int position) override {
        auto& row = captions.at(static_cast<size_t>(list));
        row.erase(row.begin() + position);
    }
    void SetRowCount(int list, size_t rows) override { rowCounts[list] = rows; }
    void SetSortMark(int list, std::optional<int> position, bool ascending) override {
        sortMarks[list] = {position, ascending};
    }
    // Deliberately empty: tests check the selection through the lists, not through this call.
    void ShowSelection(int) override {}
    void FocusRow(int, size_t row) override { focused = row; }
    std::optional<size_t> FocusedRow(int) const override { return focused; }
    void SetStatusText(const std::string& text) override { status = text; }
    void SetGauge(int percent) override { gauge = percent; }
    void SetThirdPanel(const std::string& text) override { thirdPanel = text; }
    void EnableCommand(ResultsCommand command, bool on) override { enabled[command] = on; }
    void StartSelectionTimer() override { ++timerStarts; }
    void PostLoad() override { calls.push_back("PostLoad"); }
    void StartLoader() override { calls.push_back("StartLoader"); }
    void CancelLoader() override { calls.push_back("CancelLoader"); }
    void FreeLoader() override { calls.push_back("FreeLoader"); }
    void PostFinalSections(int count) override {
        calls.push_back("PostFinalSections " + std::to_string(count));
    }
    void CloseWindow() override { calls.push_back("CloseWindow"); }
    // Every Find and By Mask prompt must carry this exact text; the initial text is kept so tests
    // can check what Find remembered.
    std::optional<std::string> AskSearchText(const std::string& prompt, const std::string& initial) override {
        EXPECT_EQ(prompt, "Please enter search substring of file mask");
        searchInitials.push_back(initial);
        if (searchAnswers.empty()) return std::nullopt;
        auto answer = searchAnswers.front();
        searchAnswers.erase(searchAnswers.begin());
        return answer;
    }
    // Each question is kept so tests can count them; the first queued answer is used and dropped.
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        if (answers.empty()) return true;
        const bool answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
    void ShowInformation(const std::string& text) override { informations.push_back(text); }
    // Short fixed texts; the information strings the Delete and cut-short tests expect are built
    // from them.
    std::string Text(ResultsText text) const override {
        switch (text) {
            case ResultsText::EmptyGroupQuestion:
                return "Delete every copy?";
            case ResultsText::SpaceGivenBack:
                return "To give back:";
            case ResultsText::NotOnDisk:
                return "online only";
            case ResultsText::KeptFiles:
                return "Kept:";
            case ResultsText::KeptChanged:
                return "changed";
            case ResultsText::KeptNoEqualCopy:
                return "no equal copy stays";
            case ResultsText::ReportCutShort:
                return "cut short";
        }
        return {};
    }
    // Returns the same file each time, so repeated Export calls write to one path.
    std::optional<std::string> AskExportFile() override { return exportFile; }
    void ReportExportFailed(const std::string& path) override { exportFailures.push_back(path); }
};

// Files and folders by path.
class FakeShell : public ResultsShell {
public:
    // IsFile answers from this set only, so a path listed in folders exists but is not a file.
    std::set<std::string> files;
    std::set<std::string> folders;
    std::set<std::string> stuck;  // files in use: the shell leaves them
    // One inner vector per Recycle call, so a test can check that a delete used a single operation
    // and which paths it passed.
    std::vector<std::vector<std::string>> recycled;
    std::vector<std::string> opened;
    bool openSucceeds = true;
    std::vector<std::string> explored;
    // Path to bytes of the last successful write.
    std::map<std::string, std::string> written;
    bool writeSucceeds = true;
    std::map<std::string, FileContent> contents;  // what a file holds now; unreadable when missing
    // One inner vector per ContentsOf call, so tests see which files a delete read again and in
    // how many calls.
    std::vector<std::vector<std::string>> reread;

    bool IsFile(const std::string& path) override { return files.count(path) > 0; }
    bool Exists(const std::string& path) override { return files.count(path) > 0 || folders.count(path) > 0; }
    // Stuck files stay in files, so a later existence check by the controller still finds them and
    // keeps their rows.
    void Recycle(const std::vector<std::string>& paths) override {
        recycled.push_back(paths);
        for (const auto& path : paths) {
            if (!stuck.count(path)) files.erase(path);
        }
    }
    // The result lines up with paths index by index; a path missing from contents comes back
    // empty, meaning it cannot be read.
    std::vector<std::optional<FileContent>> ContentsOf(const std::vector<std::string>& paths) override {
        reread.push_back(paths);
        std::vector<std::optional<FileContent>> found;
        for (const auto& path : paths) {
            const auto it = contents.find(path);
            found.push_back(it == contents.end() ? std::nullopt : std::optional<FileContent>(it->second));
        }
        return found;
    }
    // Records the folder with the path so a test can check the folder the controller derived,
    // trailing backslash included.
    bool Open(const std::string& path, const std::string& folder) override {
        opened.push_back(path + " in " + folder);
        return openSucceeds;
    }
    // The "/select," prefix marks the calls that point at a file rather than opening its folder.
    void ExploreSelected(const std::string& path) override { explored.push_back("/select," + path); }
    void ExploreFolder(const std::string& folder) override { explored.push_back(folder); }
    // A failed write stores nothing, so written still holds any earlier output.
    bool WriteFile(const std::string& path, const std::string& bytes) override {
        if (!writeSucceeds) return false;
        written[path] = bytes;
        return true;
    }
};

// Aggregate in this field order, so brace lists fill it positionally: {"C:\\o.txt", 1, 40000} is
// size 1, last accessed 40000; {…, 9, 0, 0, 1} is size 9 in group 1.
struct Entry {
    std::string path;
    int64_t size = 0;
    double access = 0;
    int64_t delta = 0;
    int64_t group = 0;
    double modified = 0;
    bool notOnDisk = false;
};

// Formatter with exact byte figures and dates shown as their day number, so tests can predict cell
// and status text without a calendar.
ResultsFormat BytesFormat() {
    ResultsFormat format;
    format.showIn = 0;  // bytes: exact figures
    // The cast truncates: 45000.5 shows as "day 45000".
    format.shortDate = [](ResultDate date) { return "day " + std::to_string(static_cast<int>(date)); };
    format.dateTime = [](ResultDate date) { return "day+time " + std::to_string(static_cast<int>(date)); };
    return format;
}

// Each test builds the controller through Make, hands it entries through Hand and LoadAll, and
// checks the view and shell doubles.
struct ResultsControllerTest : ::testing::Test {
    RecordingView view;
    FakeShell shell;
    std::unique_ptr<ResultsController> controller;

    // Creates, shows and loads in the order a window opens; with the view double this logs
    // PostLoad then StartLoader.
    void Make(ScanKind kind) {
        controller =
            std::make_unique<ResultsController>(kind, view, shell, BytesFormat(), [](std::string_view name) {
                // The last dot decides the type: "x.txt.bak" is a "bak file", "C:\\dir\\b" with no
                // dot is "File".
                const auto dot = name.rfind('.');
                return ResultType{
                    dot == std::string_view::npos ? "File" : std::string(name.substr(dot + 1)) + " file", 1};
            });
        controller->Create();
        controller->Show();
        controller->Load();
    }

    // Hands entries over as the loader does and tells the controller.
    void Hand(int section, const std::vector<Entry>& entries, bool partial) {
        // Built with the controller's type table and the target list's grouping, so the batch can
        // be taken into that list.
        ResultList batch(controller->Types(), controller->List(section).Grouped());
        // Shading parity flips each time the group changes, starting true: groups 1,1,2,2,3,3 give
        // true,true,false,false,true,true.
        bool parity = true;
        // Starting from the first entry's group keeps the first entry from flipping the parity.
        int64_t lastGroup = entries.empty() ? 0 : entries.front().group;
        for (const auto& e : entries) {
            if (e.group != lastGroup) parity = !parity;
            lastGroup = e.group;
            ResultEntry entry;
            entry.path = e.path;
            entry.size = e.size;
            entry.accessDate = e.access;
            entry.sizeDelta = e.delta;
            entry.group = e.group;
            entry.modifiedDate = e.modified;
            entry.parity = parity;
            entry.notOnDisk = e.notOnDisk;
            // Interned through the controller's own table so the type ids match those the list
            // already holds.
            entry.type = controller->Types()->Intern(e.path);
            batch.Append(entry);
        }
        // partial true leaves the section open; false ends it, which is when larger lists get
        // sorted.
        controller->TakeBatch(section, batch);
        controller->Section(partial);
    }

    // Three complete sections and the loader's end.
    void LoadAll(const std::vector<Entry>& first, const std::vector<Entry>& second = {},
                 const std::vector<Entry>& third = {}) {
        Hand(0, first, false);
        Hand(1, second, false);
        Hand(2, third, false);
        // Ends the load: after it the gauge is 0, the third panel is empty and Loading() is false.
        controller->Progress(-2);
    }

    std::vector<std::string> Paths(int list) const {
        std::vector<std::string> paths;
        const ResultList& l = controller->List(list);
        for (size_t row = 0; row < l.Size(); ++row) paths.emplace_back(l.Path(row));
        return paths;
    }

    // Every file of the first list exists and still holds what the scan found: the size of the
    // report and the content of its group.
    void Unchanged() {
        const ResultList& l = controller->List(0);
        for (size_t row = 0; row < l.Size(); ++row) {
            const std::string path(l.Path(row));
            shell.files.insert(path);
            shell.contents[path] = {static_cast<uint64_t>(l.FileSize(row)),
                                    Md5Of("group " + std::to_string(l.Group(row)))};
        }
    }

    // One single-row range per row, each adding to the selection; every call starts the selection
    // timer once.
    void Select(int list, std::initializer_list<size_t> rows) {
        for (size_t row : rows)
            controller->RowsSelected(list, static_cast<int64_t>(row), static_cast<int64_t>(row), true);
    }
};

// Showing ------------------------------------------------------------------------------------------

TEST_F(ResultsControllerTest, ShowingSetsCaptionsAndColumnsByKind) {
    // What Show must leave in the captions and caption panel for one kind.
    struct Case {
        ScanKind kind;
        std::vector<std::vector<std::string>> captions;
        std::string panel;
    };
    // With exact bytes each Size caption gains "(bytes)"; Changes keeps "Change" in its first list
    // and drops "Last accessed" from its third; Duplicates renames the first list's fourth column
    // "Modified".
    const Case cases[] = {
        {ScanKind::FreeSpace,
         {{"File name", "Folder", "Size (bytes)", "Last accessed", "Type"},
          {"File name", "Folder", "Size (bytes)", "Last accessed", "Type"},
          {"File name", "Folder", "Size (bytes)", "Last accessed", "Type"}},
         " Largest files"},
        {ScanKind::Changes,
         {{"File name", "Folder", "Size (bytes)", "Change (bytes)", "Last accessed", "Type"},
          {"File name", "Folder", "Size (bytes)", "Last accessed", "Type"},
          {"File name", "Folder", "Size (bytes)", "Type"}},
         " Files with changed size"},
        {ScanKind::Duplicates,
         {{"File name", "Folder", "Size (bytes)", "Modified", "Last accessed", "Type"},
          {"File name", "Folder", "Size (bytes)", "Last accessed", "Type"},
          {"File name", "Folder", "Size (bytes)", "Last accessed", "Type"}},
         " Files with duplicates"},
    };
    for (const auto& c : cases) {
        // Resets the captions as well, because the previous Make rewrote them.
        view = RecordingView();
        Make(c.kind);
        EXPECT_EQ(view.captions, c.captions) << static_cast<int>(c.kind);
        EXPECT_EQ(view.captionPanel, c.panel) << static_cast<int>(c.kind);
        EXPECT_EQ(view.groupCaption, "Category");
        EXPECT_EQ(view.page, 0);
        // The loader is started but not yet freed.
        EXPECT_EQ(view.calls, (Calls{"PostLoad", "StartLoader"}));
        EXPECT_FALSE(view.enabled[ResultsCommand::Delete]);
        EXPECT_FALSE(view.enabled[ResultsCommand::Explore]);
        // The view's captions and the controller's columns agree, position by position.
        for (int list = 0; list < kResultsLists; ++list)
            EXPECT_EQ(controller->Columns(list).size(), view.captions[static_cast<size_t>(list)].size());
    }
}

// The view's stored caption carries an old unit; Show must replace it. After the first load a
// second Show and Load must leave the window as it is.
TEST_F(ResultsControllerTest, AStoredUnitInTheSizeCaptionIsReplacedAndLaterShowingsDoNothing) {
    view.captions[1][2] = "Size (Mb)";
    Make(ScanKind::FreeSpace);
    EXPECT_EQ(view.captions[1][2], "Size (bytes)");
    Hand(0, {{"C:\\a.txt", 10}}, true);
    view.calls.clear();
    controller->Show();
    controller->Load();
    EXPECT_TRUE(view.calls.empty()) << "loaded once, the window is not set up again";
    EXPECT_EQ(view.captions[1][2], "Size (bytes)");
}

// Sections -----------------------------------------------------------------------------------------

TEST_F(ResultsControllerTest, SectionsSortSmallListsWhileLoadingAndEveryListAtItsEnd) {
    Make(ScanKind::FreeSpace);
    std::vector<Entry> ascending;
    // Sizes 1 to 100 sum to 5,050, the total the status is expected to show.
    for (int i = 1; i <= 100; ++i) ascending.push_back({"C:\\f" + std::to_string(i) + ".bin", i});
    Hand(0, ascending, true);
    // At 100 entries the list is sorted during the load; at 101 the sort waits for the section's
    // end.
    EXPECT_EQ(Paths(0).front(), "C:\\f100.bin") << "100 entries: sorted, largest first";
    EXPECT_EQ(view.rowCounts[0], 100u);
    EXPECT_EQ(view.status, "Total: 100 file(s), 5,050 bytes.")
        << "section 0 shows its totals at every message";

    Hand(0, {{"C:\\big.bin", 1000}}, true);
    EXPECT_EQ(Paths(0).back(), "C:\\big.bin") << "101 entries: left unsorted until the section ends";
    EXPECT_EQ(view.rowCounts[0], 101u);
    EXPECT_EQ(view.sortMarks.count(0), 0u);

    // An empty closing hand-over ends section 0: the sort and its mark come now.
    Hand(0, {}, false);
    EXPECT_EQ(Paths(0).front(), "C:\\big.bin");
    EXPECT_EQ(view.sortMarks[0], (std::pair<std::optional<int>, bool>{2, false})) << "Size, descending";
    EXPECT_EQ(controller->SectionCounter(), 1);

    // Sizes 1 each, last accessed 45000 and 30000; the status keeps 5,050 + 1,000 = 6,050 because
    // only section 0 updates totals while loading.
    Hand(1, {{"C:\\new.txt", 1, 45000}, {"C:\\old.txt", 1, 30000}}, true);
    EXPECT_EQ(view.status, "Total: 101 file(s), 6,050 bytes.")
        << "sections 1 and 2 show totals only at the end";
    Hand(1, {}, false);
    // A second list is ordered by last access, ascending, marked on column 3.
    EXPECT_EQ(Paths(1), (std::vector<std::string>{"C:\\old.txt", "C:\\new.txt"})) << "oldest first";
    EXPECT_EQ(view.sortMarks[1], (std::pair<std::optional<int>, bool>{3, true}));

    // Sent complete at once, so it is sorted by size, largest first: b (9) before a (5).
    Hand(2, {{"C:\\t\\a.tmp", 5}, {"C:\\t\\b.tmp", 9}}, false);
    EXPECT_EQ(Paths(2), (std::vector<std::string>{"C:\\t\\b.tmp", "C:\\t\\a.tmp"}));
    EXPECT_EQ(controller->SectionCounter(), 3);
    EXPECT_EQ(view.page, 0) << "the largest files are there: the page stays";
    EXPECT_TRUE(controller->LoadedOnce());
}

// The first list is empty; the page moves to the first of lists 1 and 2 that has entries, and
// stays on 0 when none has.
TEST_F(ResultsControllerTest, AnEmptyFirstListOpensOnTheFirstListThatHasEntries) {
    struct Case {
        bool second;
        bool third;
        int page;
    };
    const Case cases[] = {{true, true, 1}, {false, true, 2}, {true, false, 1}, {false, false, 0}};
    for (const auto& c : cases) {
        view = RecordingView();
        Make(ScanKind::FreeSpace);
        LoadAll({}, c.second ? std::vector<Entry>{{"C:\\o.txt", 1, 40000}} : std::vector<Entry>{},
                c.third ? std::vector<Entry>{{"C:\\t.tmp", 2}} : std::vector<Entry>{});
        EXPECT_EQ(view.page, c.page) << c.second << c.third;
        EXPECT_EQ(controller->Category(), c.page);
    }
}

// Changes: the change column sorts descending and shows a sign, with colours for growth and
// shrinkage; other columns stay normal.
TEST_F(ResultsControllerTest, ChangesListsSortByChangeAndDuplicatesStayGrouped) {
    Make(ScanKind::Changes);
    Hand(0, {{"C:\\shrunk.txt", 10, 0, -50}, {"C:\\grown.txt", 10, 0, 50}}, false);
    EXPECT_EQ(Paths(0), (std::vector<std::string>{"C:\\grown.txt", "C:\\shrunk.txt"}));
    EXPECT_EQ(view.sortMarks[0], (std::pair<std::optional<int>, bool>{3, false})) << "Change, descending";
    EXPECT_EQ(controller->CellText(0, 0, 3), "+50");
    EXPECT_EQ(controller->CellText(0, 1, 3), "-50");
    EXPECT_EQ(controller->CellColourOf(0, 0, 3), ResultsController::CellColour::Growth);
    EXPECT_EQ(controller->CellColourOf(0, 1, 3), ResultsController::CellColour::Shrink);
    EXPECT_EQ(controller->CellColourOf(0, 0, 2), ResultsController::CellColour::Normal);

    view = RecordingView();
    // Shown order is by file name with each group kept together: group 3 (a.dat), then 1 (b.dat),
    // then 2 (c.dat).
    Make(ScanKind::Duplicates);
    Hand(0,
         {{"C:\\z\\b.dat", 7, 0, 0, 1},
          {"C:\\a\\b.dat", 7, 0, 0, 1},
          {"C:\\m\\c.dat", 3, 0, 0, 2},
          {"C:\\a\\c.dat", 3, 0, 0, 2},
          {"C:\\q\\a.dat", 1, 0, 0, 3},
          {"C:\\r\\a.dat", 1, 0, 0, 3}},
         false);
    // By file name, then regrouped: a.dat's group first, each group's entries kept together.
    const auto paths = Paths(0);
    ASSERT_EQ(paths.size(), 6u);
    EXPECT_EQ(paths[0].substr(paths[0].size() - 5), "a.dat");
    EXPECT_EQ(paths[1].substr(paths[1].size() - 5), "a.dat");
    EXPECT_EQ(paths[2].substr(paths[2].size() - 5), "b.dat");
    EXPECT_EQ(paths[4].substr(paths[4].size() - 5), "c.dat");
    // The loader's parity would shade groups 3,1,2 as true,true,false; the expected alternation
    // shows the shading is worked out again on the order shown.
    const bool shading[] = {true, true, false, false, true, true};
    for (size_t row = 0; row < 6; ++row) EXPECT_EQ(controller->RowShaded(0, row), shading[row]) << row;
    // No column matches the grouped order, so no sort mark is set.
    EXPECT_FALSE(view.sortMarks[0].first.has_value()) << "no column shows the grouped order";
    // List 1 is empty here: a row beyond a list reads as unshaded.
    EXPECT_FALSE(controller->RowShaded(1, 0));
}

// Escape and closing during a load -------------------------------------------------------------------

TEST_F(ResultsControllerTest, EscapeShowsWhatWasReadInEveryList) {
    Make(ScanKind::FreeSpace);
    // Progress during a load drives the gauge and shows the cancel hint.
    controller->Progress(40);
    EXPECT_EQ(view.gauge, 40);
    EXPECT_EQ(view.thirdPanel, "Press ESC to cancel");
    std::vector<Entry> many;
    // 150 entries is above the sorting limit, so the list stays unsorted until the load ends.
    for (int i = 0; i < 150; ++i) many.push_back({"C:\\f" + std::to_string(i), i});
    Hand(0, many, true);
    view.calls.clear();
    // Escape cancels the loader and posts one final section message per list.
    controller->Escape();
    EXPECT_EQ(view.calls, (Calls{"CancelLoader", "PostFinalSections 3"}));
    // The three posted finals.
    controller->Section(false);
    controller->Section(false);
    controller->Section(false);
    EXPECT_EQ(controller->SectionCounter(), 3);
    // The final section message sorted what had been read.
    EXPECT_EQ(Paths(0).front(), "C:\\f149") << "the list read so far is sorted";
    EXPECT_EQ(view.rowCounts[0], 150u);
    // The loader's own hand-over after the cancel comes late: its entries are sorted in.
    Hand(0, {{"C:\\late", 1000}}, true);
    EXPECT_EQ(controller->SectionCounter(), 3) << "a section message after the third is ignored";
    EXPECT_EQ(Paths(0).front(), "C:\\late");
    EXPECT_EQ(view.rowCounts[0], 151u);
    // The loader's end clears the gauge and the cancel hint.
    controller->Progress(-2);
    EXPECT_EQ(view.gauge, 0);
    EXPECT_EQ(view.thirdPanel, "");
    EXPECT_FALSE(controller->Loading());
    // With no load running Escape logs nothing, so FreeLoader stays the last call.
    controller->Escape();
    EXPECT_EQ(view.calls.back(), "FreeLoader") << "Escape after the load does nothing";
}

// Refusing the close cancels the load; the loader's end then frees it and closes the window.
TEST_F(ResultsControllerTest, ACloseDuringALoadWaitsForTheLoadersEnd) {
    Make(ScanKind::Duplicates);
    view.calls.clear();
    EXPECT_FALSE(controller->CloseQuery());
    EXPECT_EQ(view.calls, (Calls{"CancelLoader"}));
    controller->Progress(-2);
    EXPECT_EQ(view.calls, (Calls{"CancelLoader", "FreeLoader", "CloseWindow"}));
    EXPECT_TRUE(controller->CloseQuery()) << "nothing loads any more";

    // Without a pending close, the loader's end only frees the loader.
    view = RecordingView();
    Make(ScanKind::FreeSpace);
    controller->Progress(-2);
    EXPECT_EQ(view.calls, (Calls{"PostLoad", "StartLoader", "FreeLoader"})) << "no close was asked for";
}

// A cut-short end keeps the lists shown and tells the user once.
TEST_F(ResultsControllerTest, AReportCutShortIsToldOnceItsListsAreShown) {
    Make(ScanKind::FreeSpace);
    Hand(0, {{"C:\\big", 1000}}, false);
    Hand(1, {}, false);
    Hand(2, {}, false);
    controller->Progress(kResultsLoadCutShort);
    EXPECT_FALSE(controller->Loading());
    EXPECT_EQ(Paths(0), (std::vector<std::string>{"C:\\big"})) << "what was read stays shown";
    EXPECT_EQ(view.informations, (std::vector<std::string>{"cut short"}));

    // A whole report says nothing; a cut one whose window is closing says nothing either.
    view = RecordingView();
    Make(ScanKind::Duplicates);
    controller->Progress(kResultsLoadEnded);
    EXPECT_TRUE(view.informations.empty());
    // A cut-short end while a close is pending closes the window without telling.
    view = RecordingView();
    Make(ScanKind::Duplicates);
    EXPECT_FALSE(controller->CloseQuery());
    controller->Progress(kResultsLoadCutShort);
    EXPECT_TRUE(view.informations.empty());
    EXPECT_EQ(view.calls.back(), "CloseWindow");
}

// Status texts and command states ---------------------------------------------------------------------

TEST_F(ResultsControllerTest, TotalsSelectionTextAndTheSpaceTheSelectionGivesBack) {
    // 300 + 200 + 100 = 600 in total; rows 0 and 2 select 300 + 100 = 400.
    Make(ScanKind::FreeSpace);
    LoadAll({{"C:\\a", 300}, {"C:\\b", 200}, {"C:\\c", 100}});
    EXPECT_EQ(view.status, "Total: 3 file(s), 600 bytes.");
    Select(0, {0, 2});
    // Each Select call starts the timer; the status changes only when the timer fires.
    EXPECT_EQ(view.timerStarts, 2);
    controller->SelectionTimer();
    EXPECT_EQ(view.status, "Total: 3 file(s), 600 bytes. Selected: 2 file(s), 400 bytes.");
    EXPECT_EQ(view.thirdPanel, "To give back: 400 bytes");
    EXPECT_TRUE(view.enabled[ResultsCommand::Delete]);
    EXPECT_TRUE(view.enabled[ResultsCommand::Explore]);
    // Deselecting with -1 bounds leaves nothing selected, as the status then shows.
    controller->RowsSelected(0, -1, -1, false);
    controller->ShowSelectionText();
    EXPECT_EQ(view.status, "Total: 3 file(s), 600 bytes.");
    EXPECT_FALSE(view.enabled[ResultsCommand::Delete]);
    EXPECT_EQ(view.thirdPanel, "");
}

// The deleted-files list of a Changes report: Delete stays off although the shell still has the
// file, and Explore stays on.
TEST_F(ResultsControllerTest, DeletedFilesOfAChangesReportCannotBeDeleted) {
    Make(ScanKind::Changes);
    LoadAll({{"C:\\c.txt", 1, 0, 5}}, {{"C:\\n.txt", 1}}, {{"C:\\d.txt", 0}});
    shell.files = {"C:\\d.txt"};
    controller->ApplyCategory(2);
    EXPECT_EQ(view.captionPanel, " Deleted files");
    Select(2, {0});
    controller->SelectionTimer();
    EXPECT_FALSE(view.enabled[ResultsCommand::Delete]);
    EXPECT_TRUE(view.enabled[ResultsCommand::Explore]);
    EXPECT_FALSE(controller->MenuStates().remove);
    EXPECT_TRUE(controller->MenuStates().explore);
    // Nothing can be deleted there, so there is no space to give back.
    EXPECT_EQ(view.thirdPanel, "") << "nothing to give back";
    // Delete does nothing here: no question is asked and nothing is recycled.
    controller->Delete();
    EXPECT_TRUE(view.questions.empty());
    EXPECT_TRUE(shell.recycled.empty());

    // The new-files list of the same report allows deleting again.
    controller->ApplyCategory(1);
    EXPECT_EQ(view.captionPanel, " New files");
    EXPECT_TRUE(controller->DeleteAllowed());
}

// Duplicates with nothing selected: Find, Select, All But One and Export are on, Open and Delete
// off.
TEST_F(ResultsControllerTest, MenuAndButtonStatesFollowTheListOfTheCategory) {
    Make(ScanKind::Duplicates);
    LoadAll({{"C:\\a\\x", 1, 0, 0, 1}, {"C:\\b\\x", 1, 0, 0, 1}});
    ResultsMenuStates states = controller->MenuStates();
    EXPECT_TRUE(states.find);
    EXPECT_TRUE(states.select);
    EXPECT_TRUE(states.allButOne);
    EXPECT_TRUE(states.exportList);
    EXPECT_FALSE(states.open);
    EXPECT_FALSE(states.remove);
    controller->ApplyCategory(1);  // a duplicates report's second list is empty
    states = controller->MenuStates();
    EXPECT_FALSE(states.find);
    EXPECT_FALSE(states.select);
    EXPECT_FALSE(states.allButOne);
    EXPECT_FALSE(view.enabled[ResultsCommand::Find]);
    EXPECT_FALSE(view.enabled[ResultsCommand::Export]);
    // The status follows the list of the new category.
    EXPECT_EQ(view.status, "Total: 0 file(s), 0 bytes.");
}

// Find and Select -------------------------------------------------------------------------------------

TEST_F(ResultsControllerTest, FindMovesOnFromTheSelectedRowAndRemembersItsText) {
    // Find searches from the row after the selected one, without wrapping, and keeps the text as
    // the next prompt's initial text.
    Make(ScanKind::FreeSpace);
    LoadAll({{"C:\\docs\\readme.TXT", 50},
             {"C:\\txt\\image.png", 40},
             {"C:\\notes.txt", 30},
             {"C:\\x.txt.bak", 20}});
    struct Step {
        std::optional<std::string> answer;
        std::optional<size_t> selected;
    };
    // Plain text matches part of the path in any case: "txt" hits "readme.TXT", then
    // "C:\\txt\\image.png". A mask must match the whole path, so "x.txt.bak" never matches
    // "*.txt".
    const Step steps[] = {
        {"txt", 0},    // any letter case, anywhere in the path
        {"txt", 1},    // the selected row matches itself: one after it
        {"*.TXT", 2},  // a mask matches the whole path
        {"*.txt", 2},  // no row below matches: nothing changes, no wrap
        {std::nullopt, 2},
    };
    std::string remembered;
    for (const auto& step : steps) {
        view.searchAnswers = {step.answer};
        controller->Find();
        // The prompt is filled with the previous answer; Cancel leaves it unchanged.
        EXPECT_EQ(view.searchInitials.back(), remembered);
        if (step.answer) remembered = *step.answer;
        const ResultList& list = controller->List(0);
        // A hit replaces the selection by that one row.
        EXPECT_EQ(list.SelectedCount(), 1u) << remembered;
        EXPECT_EQ(list.FirstSelectedRow(), step.selected) << remembered;
        EXPECT_EQ(view.focused, step.selected) << remembered;
    }
    EXPECT_EQ(controller->LastSearch(), "*.txt");
    // Find updates the status itself: notes.txt, 30 bytes, is selected.
    EXPECT_EQ(view.status, "Total: 4 file(s), 140 bytes. Selected: 1 file(s), 30 bytes.");
}

// Sizes 4, 3, 2, 1 keep the order a.tmp, b.log, c.TMP, d.tmpx.
TEST_F(ResultsControllerTest, SelectCommandsWorkOnTheListOfTheCategory) {
    Make(ScanKind::FreeSpace);
    LoadAll({{"C:\\a.tmp", 4}, {"C:\\b.log", 3}, {"C:\\c.TMP", 2}, {"C:\\d.tmpx", 1}},
            {{"C:\\o.tmp", 1, 40000}});
    Select(0, {1});
    view.searchAnswers = {"*.tmp"};
    // The mask adds to row 1: "c.TMP" matches in any case, "d.tmpx" does not.
    controller->SelectByMask();
    EXPECT_EQ(controller->List(0).SelectedRows(), (std::vector<size_t>{0, 1, 2})) << "added to the selection";
    // Only the category's list is touched; list 1 also holds a .tmp file.
    EXPECT_EQ(controller->List(1).SelectedCount(), 0u);
    controller->SelectInvert();
    EXPECT_EQ(controller->List(0).SelectedRows(), (std::vector<size_t>{3}));
    controller->SelectAll();
    EXPECT_EQ(controller->List(0).SelectedCount(), 4u);
    EXPECT_EQ(view.status, "Total: 4 file(s), 10 bytes. Selected: 4 file(s), 10 bytes.");
    controller->SelectNone();
    EXPECT_EQ(controller->List(0).SelectedCount(), 0u);
    view.searchAnswers = {};
    controller->SelectByMask();  // Cancel
    EXPECT_EQ(controller->List(0).SelectedCount(), 0u);
    EXPECT_EQ(view.searchInitials.back(), "*.tmp") << "By Mask shares Find's remembered text";
    controller->SelectAllButOne(KeepInGroup::Oldest);
    // The first list of a FreeSpace report has no groups, so All But One selects nothing.
    EXPECT_EQ(controller->List(0).SelectedCount(), 0u) << "only lists of groups";
}

// Group 1 has modified dates 300, 100, 200 and group 2 has 50, 60.
TEST_F(ResultsControllerTest, AllButOneKeepsOneCopyOfEveryGroup) {
    Make(ScanKind::Duplicates);
    LoadAll({{"C:\\long\\path\\x.dat", 5, 0, 0, 1, 300},
             {"C:\\x.dat", 5, 0, 0, 1, 100},
             {"C:\\b\\x.dat", 5, 0, 0, 1, 200},
             {"C:\\y.dat", 2, 0, 0, 2, 50},
             {"C:\\yy\\y.dat", 2, 0, 0, 2, 60}});
    struct Case {
        KeepInGroup keep;
        std::set<std::string> kept;
    };
    const Case cases[] = {
        {KeepInGroup::Oldest, {"C:\\x.dat", "C:\\y.dat"}},
        {KeepInGroup::Newest, {"C:\\long\\path\\x.dat", "C:\\yy\\y.dat"}},
        {KeepInGroup::ShortestPath, {"C:\\x.dat", "C:\\y.dat"}},
    };
    for (const auto& c : cases) {
        // Each call replaces the selection: two copies of group 1 and one of group 2, 5 + 5 + 2 =
        // 12 bytes, of 19 in all.
        controller->SelectAllButOne(c.keep);
        const ResultList& list = controller->List(0);
        std::set<std::string> kept;
        for (size_t row = 0; row < list.Size(); ++row) {
            if (!list.Selected(row)) kept.emplace(list.Path(row));
        }
        EXPECT_EQ(kept, c.kept) << static_cast<int>(c.keep);
        EXPECT_EQ(view.status, "Total: 5 file(s), 19 bytes. Selected: 3 file(s), 12 bytes.");
    }
}

// Delete ----------------------------------------------------------------------------------------------

TEST_F(ResultsControllerTest, DeleteAsksThenRecyclesOnlyExistingFilesAndDropsTheirRows) {
    Make(ScanKind::FreeSpace);
    LoadAll({{"C:\\a", 50}, {"C:\\folder", 40}, {"C:\\gone", 30}, {"C:\\locked", 20}, {"C:\\e", 10}});
    // a, locked and e exist as files; folder is a folder; gone no longer exists; locked stays when
    // recycled.
    shell.files = {"C:\\a", "C:\\locked", "C:\\e"};
    shell.folders = {"C:\\folder"};
    shell.stuck = {"C:\\locked"};

    Select(0, {3});
    // The single-file wording is checked, then No keeps the file and its selection.
    view.answers = {false};
    controller->Delete();
    EXPECT_EQ(view.questions.back(),
              "Do you really want to move selected file to Recycle Bin?\r\n"
              "Please note that this file might be used by other applications.");
    EXPECT_TRUE(shell.recycled.empty()) << "No keeps everything";

    // Row 3 is still selected, so the delete covers a, folder, gone and locked.
    Select(0, {0, 1, 2});
    controller->Delete();
    EXPECT_EQ(view.questions.back(),
              "Do you really want to move selected files to Recycle Bin?\r\n"
              "Please note that some of these files might be used by other applications.");
    // One operation, files only: the folder and the missing file are not handed over.
    ASSERT_EQ(shell.recycled.size(), 1u);
    EXPECT_EQ(shell.recycled[0], (std::vector<std::string>{"C:\\a", "C:\\locked"}));
    // The rows of what is gone go; the folder and the file the shell left stay.
    EXPECT_EQ(Paths(0), (std::vector<std::string>{"C:\\folder", "C:\\locked", "C:\\e"}));
    // What stays is folder 40 + locked 20 + e 10 = 70 bytes.
    EXPECT_EQ(controller->List(0).Sum(), 70);
    EXPECT_EQ(view.rowCounts[0], 3u);
    EXPECT_EQ(view.focused, std::optional<size_t>(0)) << "the row now at the first selected row's place";
    EXPECT_EQ(view.status, "Total: 3 file(s), 70 bytes.");
    EXPECT_EQ(controller->List(0).SelectedCount(), 0u);
    EXPECT_FALSE(view.enabled[ResultsCommand::Delete]);
    EXPECT_EQ(view.informations,
              (std::vector<std::string>{"Please note that some of these files might be used by "
                                        "other applications.\r\nC:\\locked"}))
        << "the file the shell left is named";
    // Everything gone: nothing to tell.
    Select(0, {2});
    controller->Delete();
    EXPECT_EQ(view.informations.size(), 1u);
    EXPECT_EQ(Paths(0), (std::vector<std::string>{"C:\\folder", "C:\\locked"}));
}

// Seven files in three groups; b.dat's three copies sit at rows 2 to 4.
TEST_F(ResultsControllerTest, DeletingTwoOfThreeDuplicatesLeavesOneAndTheShadingAlternates) {
    Make(ScanKind::Duplicates);
    LoadAll({{"C:\\1\\a.dat", 9, 0, 0, 1},
             {"C:\\2\\a.dat", 9, 0, 0, 1},
             {"C:\\1\\b.dat", 8, 0, 0, 2},
             {"C:\\2\\b.dat", 8, 0, 0, 2},
             {"C:\\3\\b.dat", 8, 0, 0, 2},
             {"C:\\1\\c.dat", 7, 0, 0, 3},
             {"C:\\2\\c.dat", 7, 0, 0, 3}});
    Unchanged();
    ASSERT_EQ(Paths(0)[2], "C:\\1\\b.dat");
    // Two of b's three copies are chosen; the third stays, so only the usual question is asked.
    Select(0, {2, 3});
    controller->Delete();
    EXPECT_EQ(view.questions.size(), 1u) << "a copy of the group is left: one question";
    EXPECT_EQ(shell.recycled.back(), (std::vector<std::string>{"C:\\1\\b.dat", "C:\\2\\b.dat"}));
    EXPECT_EQ(Paths(0), (std::vector<std::string>{"C:\\1\\a.dat", "C:\\2\\a.dat", "C:\\3\\b.dat",
                                                  "C:\\1\\c.dat", "C:\\2\\c.dat"}));
    // The shading is worked out again: a's group, the remaining b copy, c's group alternate.
    const bool shading[] = {true, true, false, true, true};
    for (size_t row = 0; row < 5; ++row) EXPECT_EQ(controller->RowShaded(0, row), shading[row]) << row;
}

TEST_F(ResultsControllerTest, DeletingAWholeGroupAsksOnceMore) {
    Make(ScanKind::Duplicates);
    LoadAll({{"C:\\1\\a.dat", 9, 0, 0, 1},
             {"C:\\2\\a.dat", 9, 0, 0, 1},
             {"C:\\1\\b.dat", 8, 0, 0, 2},
             {"C:\\2\\b.dat", 8, 0, 0, 2}});
    Unchanged();
    // Rows 0 and 1 are all of a's group, so a second question follows; row 2 is one of b's two
    // copies.
    Select(0, {0, 1, 2});
    // No to the second question cancels the whole delete, b's copy included, and keeps the
    // selection.
    view.answers = {true, false};
    controller->Delete();
    ASSERT_EQ(view.questions.size(), 2u);
    EXPECT_EQ(view.questions[1], "Delete every copy?");
    EXPECT_TRUE(shell.recycled.empty()) << "No to the second question keeps every file";
    EXPECT_EQ(controller->List(0).Size(), 4u);

    // Yes twice recycles the three selected files in one operation.
    view.answers = {true, true};
    controller->Delete();
    EXPECT_EQ(shell.recycled.size(), 1u);
    EXPECT_EQ(Paths(0), (std::vector<std::string>{"C:\\2\\b.dat"}));
}

// Before duplicates go, they and the files their groups keep are read again: a duplicate goes only
// while a file that stays holds the same content.
TEST_F(ResultsControllerTest, ADuplicateGoesOnlyWhileAFileThatStaysHoldsTheSameContent) {
    // Each case starts from an unchanged group of three copies of a.dat, selects C:\\1\\a.dat and
    // states what the shell holds now.
    const Md5Digest same = Md5Of("group 1");
    const Md5Digest edited = Md5Of("edited after the scan");
    struct Case {
        const char* what;
        std::map<std::string, std::optional<FileContent>> now;  // none: cannot be read
        const char* told;                                       // empty: recycled, nothing told
    };
    const Case cases[] = {
        {"nothing changed", {}, ""},
        {"one of the two staying copies changed", {{"C:\\2\\a.dat", FileContent{9, edited}}}, ""},
        {"both staying copies changed their content",
         {{"C:\\2\\a.dat", FileContent{9, edited}}, {"C:\\3\\a.dat", FileContent{9, edited}}},
         "Kept:\r\nC:\\1\\a.dat - no equal copy stays"},
        {"both staying copies changed their size",
         {{"C:\\2\\a.dat", FileContent{12, edited}}, {"C:\\3\\a.dat", FileContent{5, same}}},
         "Kept:\r\nC:\\1\\a.dat - no equal copy stays"},
        {"the staying copies cannot be read",
         {{"C:\\2\\a.dat", std::nullopt}, {"C:\\3\\a.dat", std::nullopt}},
         "Kept:\r\nC:\\1\\a.dat - no equal copy stays"},
        {"the chosen file grew",
         {{"C:\\1\\a.dat", FileContent{10, edited}}},
         "Kept:\r\nC:\\1\\a.dat - changed"},
        {"the chosen file cannot be read",
         {{"C:\\1\\a.dat", std::nullopt}},
         "Kept:\r\nC:\\1\\a.dat - changed"},
        // Its new content exists nowhere else: recycling it would lose it.
        {"the chosen file was edited in place",
         {{"C:\\1\\a.dat", FileContent{9, edited}}},
         "Kept:\r\nC:\\1\\a.dat - no equal copy stays"},
    };
    for (const auto& c : cases) {
        view = RecordingView();
        shell = FakeShell();
        Make(ScanKind::Duplicates);
        LoadAll({{"C:\\1\\a.dat", 9, 0, 0, 1},
                 {"C:\\2\\a.dat", 9, 0, 0, 1},
                 {"C:\\3\\a.dat", 9, 0, 0, 1},
                 {"C:\\1\\b.dat", 8, 0, 0, 2},
                 {"C:\\2\\b.dat", 8, 0, 0, 2}});
        Unchanged();
        // An empty content removes the file from contents, so the shell reports it unreadable.
        for (const auto& [path, content] : c.now) {
            if (content) {
                shell.contents[path] = *content;
            } else {
                shell.contents.erase(path);
            }
        }
        Select(0, {0});
        controller->Delete();
        // One read covers the chosen file and the two copies of its group that stay.
        ASSERT_EQ(shell.reread.size(), 1u) << c.what;
        EXPECT_EQ(shell.reread[0], (std::vector<std::string>{"C:\\1\\a.dat", "C:\\2\\a.dat", "C:\\3\\a.dat"}))
            << c.what << ": the chosen file and its group, no other group";
        // An empty told text means the file is recycled and nothing is shown.
        const bool recycled = std::string(c.told).empty();
        EXPECT_EQ(shell.recycled, recycled ? std::vector<std::vector<std::string>>{{"C:\\1\\a.dat"}}
                                           : std::vector<std::vector<std::string>>{})
            << c.what;
        EXPECT_EQ(view.informations, recycled ? std::vector<std::string>{} : std::vector<std::string>{c.told})
            << c.what;
        // Recycled or kept, the selection is cleared afterwards.
        EXPECT_EQ(controller->List(0).Size(), recycled ? 4u : 5u) << c.what;
        EXPECT_EQ(controller->List(0).SelectedCount(), 0u) << c.what;
    }
}

// Three groups with one copy chosen in each: a's remaining copy is edited, c's chosen file has
// grown.
TEST_F(ResultsControllerTest, KeptDuplicatesAreToldTogetherAndTheOthersStillGo) {
    Make(ScanKind::Duplicates);
    LoadAll({{"C:\\1\\a.dat", 9, 0, 0, 1},
             {"C:\\2\\a.dat", 9, 0, 0, 1},
             {"C:\\1\\b.dat", 8, 0, 0, 2},
             {"C:\\2\\b.dat", 8, 0, 0, 2},
             {"C:\\1\\c.dat", 7, 0, 0, 3},
             {"C:\\2\\c.dat", 7, 0, 0, 3}});
    Unchanged();
    shell.contents["C:\\2\\a.dat"].digest = Md5Of("edited");  // a's partner
    shell.contents["C:\\1\\c.dat"].size = 70;                 // c itself
    Select(0, {0, 2, 4});
    controller->Delete();
    ASSERT_EQ(view.questions.size(), 1u) << "every group keeps a file: no second question";
    // Only b passes the reread; a and c are kept without asking again.
    EXPECT_EQ(shell.recycled, (std::vector<std::vector<std::string>>{{"C:\\1\\b.dat"}}));
    ASSERT_EQ(view.informations.size(), 1u);
    // The kept files are told in one message, in list order, each with its reason.
    EXPECT_EQ(view.informations[0], "Kept:\r\nC:\\1\\a.dat - no equal copy stays\r\nC:\\1\\c.dat - changed");
    EXPECT_EQ(Paths(0), (std::vector<std::string>{"C:\\1\\a.dat", "C:\\2\\a.dat", "C:\\2\\b.dat",
                                                  "C:\\1\\c.dat", "C:\\2\\c.dat"}));
    // What stays is 9 + 9 + 8 + 7 + 7 = 40 bytes.
    EXPECT_EQ(view.status, "Total: 5 file(s), 40 bytes.");
}

// Both copies are chosen and their contents are not set, so a reread would find them unreadable.
TEST_F(ResultsControllerTest, AGroupWhollyChosenIsNotReadAgain) {
    // The user agreed that no copy stays: what the files hold now changes nothing.
    Make(ScanKind::Duplicates);
    LoadAll({{"C:\\1\\a.dat", 9, 0, 0, 1}, {"C:\\2\\a.dat", 9, 0, 0, 1}});
    shell.files = {"C:\\1\\a.dat", "C:\\2\\a.dat"};
    Select(0, {0, 1});
    controller->Delete();
    ASSERT_EQ(view.questions.size(), 2u);
    // Either no read or an empty one: a wholly chosen group is not checked.
    EXPECT_TRUE(shell.reread.empty() || shell.reread[0].empty());
    EXPECT_EQ(shell.recycled, (std::vector<std::vector<std::string>>{{"C:\\1\\a.dat", "C:\\2\\a.dat"}}));
    EXPECT_TRUE(view.informations.empty());
}

// The type cell of a file whose data is not on the disk gains the NotOnDisk text in brackets.
TEST_F(ResultsControllerTest, FilesWhoseDataIsNotOnTheDiskAreMarkedInTheirType) {
    Make(ScanKind::FreeSpace);
    LoadAll({{"C:\\cloud\\film.mkv", 900, 0, 0, 0, 0, true}, {"C:\\local\\a.txt", 10}});
    EXPECT_EQ(controller->CellText(0, 0, 4), "mkv file (online only)");
    EXPECT_EQ(controller->CellText(0, 1, 4), "txt file");
    EXPECT_EQ(controller->List(0).Sum(), 910) << "counted by its logical size";
    Select(0, {0, 1});
    controller->SelectionTimer();
    EXPECT_EQ(view.status, "Total: 2 file(s), 910 bytes. Selected: 2 file(s), 910 bytes.");
    // Its 900 bytes count in the totals but not in the space a delete gives back.
    EXPECT_EQ(view.thirdPanel, "To give back: 10 bytes") << "deleting a placeholder frees nothing here";
}

// Open, Explore, column clicks, cells, Export --------------------------------------------------------

TEST_F(ResultsControllerTest, OpenAndExplore) {
    // Open acts on the first selected row only and does not check that the file still exists.
    Make(ScanKind::FreeSpace);
    LoadAll({{"C:\\dir\\a.txt", 3}, {"C:\\dir\\gone.txt", 2}, {"C:\\dir\\c.txt", 1}});
    shell.files = {"C:\\dir\\a.txt", "C:\\dir\\c.txt"};
    controller->Open();
    EXPECT_TRUE(shell.opened.empty()) << "nothing selected";
    Select(0, {1, 2});
    shell.openSucceeds = false;
    controller->Open();
    // The folder passed is the path up to and including its last backslash.
    EXPECT_EQ(shell.opened, (std::vector<std::string>{"C:\\dir\\gone.txt in C:\\dir\\"}));
    EXPECT_EQ(view.informations, (std::vector<std::string>{"Cannot open file\r\nC:\\dir\\gone.txt"}));

    struct Case {
        std::optional<size_t> focused;
        std::vector<std::string> explored;
    };
    // Explore acts on the focused row only if it is selected: an existing file is pointed at, a
    // missing one opens its folder.
    const Case cases[] = {
        {2, {"/select,C:\\dir\\c.txt"}},
        {1, {"C:\\dir\\"}},  // the file is gone: its folder
        {0, {}},             // focused but not selected
        {std::nullopt, {}},
    };
    for (const auto& c : cases) {
        shell.explored.clear();
        view.focused = c.focused;
        controller->Explore();
        EXPECT_EQ(shell.explored, c.explored);
    }
}

// Sizes 2, 3, 1 make the loaded order z, y, x; row 0 is z.
TEST_F(ResultsControllerTest, ColumnClicksToggleTheDirectionAndKeepTheSelection) {
    Make(ScanKind::FreeSpace);
    LoadAll({{"C:\\b\\y.txt", 2, 40000}, {"C:\\a\\z.txt", 3, 30000}, {"C:\\c\\x.txt", 1, 50000}});
    Select(0, {0});  // z.txt, the largest
    // A new column sorts ascending first.
    controller->ColumnClick(0, 0);
    EXPECT_EQ(Paths(0), (std::vector<std::string>{"C:\\c\\x.txt", "C:\\b\\y.txt", "C:\\a\\z.txt"}));
    EXPECT_EQ(view.sortMarks[0], (std::pair<std::optional<int>, bool>{0, true}));
    EXPECT_EQ(controller->List(0).SelectedRows(), (std::vector<size_t>{2}))
        << "the selection moves with its entry";
    // A second click on the same column reverses it.
    controller->ColumnClick(0, 0);
    EXPECT_EQ(Paths(0).front(), "C:\\a\\z.txt");
    EXPECT_EQ(view.sortMarks[0], (std::pair<std::optional<int>, bool>{0, false}));
    // Size keeps its last direction, descending from the load, so the click makes it ascending: x
    // (1) first.
    controller->ColumnClick(0, 2);  // Size was descending after the load: now ascending
    EXPECT_EQ(Paths(0).front(), "C:\\c\\x.txt");
    controller->ColumnClick(0, 3);
    // z was accessed at 30000, the oldest.
    EXPECT_EQ(Paths(0).front(), "C:\\a\\z.txt") << "Last accessed, oldest first";
    // An unknown column changes neither the order nor the mark.
    controller->ColumnClick(0, 9);
    EXPECT_EQ(view.sortMarks[0], (std::pair<std::optional<int>, bool>{3, true})) << "no such column";
}

// Column 2 groups digits, column 3 is the modified date with time, column 4 the last access as a
// short date, column 5 the type.
TEST_F(ResultsControllerTest, CellTexts) {
    Make(ScanKind::Duplicates);
    LoadAll({{"C:\\dir\\a.txt", 1234, 45000.5, 0, 1, 44000.25}, {"C:\\dir\\b", 0, 0, 0, 1, 0}});
    const char* first[] = {"a.txt", "C:\\dir\\", "1,234", "day+time 44000", "day 45000", "txt file"};
    for (int position = 0; position < 6; ++position)
        EXPECT_EQ(controller->CellText(0, 0, position), first[position]) << position;
    // No date shows nothing, not the calendar's first day.
    EXPECT_EQ(controller->CellText(0, 1, 3), "");
    EXPECT_EQ(controller->CellText(0, 1, 4), "");
    EXPECT_EQ(controller->CellText(0, 1, 2), "0");
    EXPECT_EQ(controller->CellText(0, 1, 5), "File");
    // Rows and columns outside the list give empty text.
    EXPECT_EQ(controller->CellText(0, 5, 0), "") << "beyond the list";
    EXPECT_EQ(controller->CellText(0, 0, 6), "");
}

// The first Export finds no file chosen and writes nothing.
TEST_F(ResultsControllerTest, ExportWritesTheShownListWithPlainCaptions) {
    Make(ScanKind::Changes);
    LoadAll({{"C:\\d\\a \"b\".txt", 2048, 0, -5}});
    controller->Export();
    EXPECT_TRUE(shell.written.empty()) << "no file chosen";
    view.exportFile = "C:\\out.csv";
    controller->Export();
    ASSERT_EQ(shell.written.count("C:\\out.csv"), 1u);
    const std::string& csv = shell.written["C:\\out.csv"];
    EXPECT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u) << "a byte-order mark first";
    EXPECT_NE(csv.find("\"Size\""), std::string::npos) << "captions without their unit";
    EXPECT_NE(csv.find("\"Change\""), std::string::npos);
    EXPECT_EQ(csv.find("(bytes)"), std::string::npos);
    // Quotes inside a field are doubled and every field is quoted.
    EXPECT_NE(csv.find("\"a \"\"b\"\".txt\""), std::string::npos) << csv;
    // Sizes are written as plain numbers, without the digit grouping of the cells.
    EXPECT_NE(csv.find("\"2048\""), std::string::npos) << csv;
    shell.writeSucceeds = false;
    controller->Export();
    // A failed write reports the chosen path.
    EXPECT_EQ(view.exportFailures, (std::vector<std::string>{"C:\\out.csv"}));
}

// Components above 30 lose 30 (255 to 225, 200 to 170, 31 to 1); 30 and 0 wrap to the top of the
// range instead.
TEST(ResultsHelpers, ShadeWrapsAndCaptionsLoseTheirUnit) {
    const std::pair<int, int> shades[] = {{255, 225}, {31, 1}, {30, 255}, {0, 225}, {200, 170}};
    for (const auto& [component, shaded] : shades)
        EXPECT_EQ(ShadedComponent(static_cast<uint8_t>(component)), shaded);
    const std::pair<const char*, const char*> captions[] = {
        {"Size (Gb)", "Size"}, {"Size", "Size"}, {" Size (Mb) ", "Size"}, {"Gr(o)ße (x)", "Grße"}, {"", ""}};
    for (const auto& [caption, plain] : captions) EXPECT_EQ(CaptionWithoutUnit(caption), plain);
}

}  // namespace
}  // namespace vx
