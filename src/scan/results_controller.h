#pragma once
// The results browser's decisions, apart from Win32: the report's three lists, the categories,
// captions and columns by kind, the sections the loader hands over, the status texts, the
// enabled commands, Find, Select, Delete, Open, Explore and Export. The window (a ResultsView)
// and the shell (a ResultsShell) carry out what it decides.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "disks/sizes.h"
#include "scan/duplicate_recheck.h"
#include "scan/found.h"
#include "scan/result_list.h"

namespace vx {

inline constexpr int kResultsLists = 3;
// Lists are sorted on every partial section message only while they hold at most this many.
inline constexpr size_t kSortWhileLoadingUpTo = 100;

// The commands whose enabled state follows the lists and the selection.
enum class ResultsCommand { Delete, Explore, Find, Select, AllButOne, Export, Open };

// The window's own texts, translated with it.
enum class ResultsText {
    EmptyGroupQuestion,
    SpaceGivenBack,
    NotOnDisk,        // the mark of a file whose data is not on the disk
    KeptFiles,        // the title of the list of duplicates kept after reading them again
    KeptChanged,      // why: the file changed after the scan
    KeptNoEqualCopy,  // why: no file of its group that stays holds the same content
    ReportCutShort,   // the report ended before its last section was complete
};

// How values are shown: the size unit and separators, and the locale's date texts.
struct ResultsFormat {
    int showIn = 3;
    NumberFormat number;
    std::function<std::string(ResultDate)> shortDate;  // the system's short date, no time
    std::function<std::string(ResultDate)> dateTime;   // short date, a blank and the long time
};

class ResultsView {
public:
    virtual ~ResultsView() = default;

    // The page of a category: its list shown, its link chosen.
    virtual void ShowPage(int category) = 0;
    virtual void SetCaptionPanel(const std::string& text) = 0;
    virtual void SetCategoryGroupCaption(const std::string& text) = 0;
    virtual std::string ColumnCaption(int list, int position) const = 0;
    virtual void SetColumnCaption(int list, int position, const std::string& caption) = 0;
    virtual void RemoveColumn(int list, int position) = 0;
    // The list view's item count follows the list; rows are drawn again.
    virtual void SetRowCount(int list, size_t rows) = 0;
    // The header's sort mark on the column at `position`; none clears it.
    virtual void SetSortMark(int list, std::optional<int> position, bool ascending) = 0;
    // The list view's selection made that of the list; rows drawn again.
    virtual void ShowSelection(int list) = 0;
    // The row focused and scrolled into view.
    virtual void FocusRow(int list, size_t row) = 0;
    // The focused row of the list view; none when no row has the focus.
    virtual std::optional<size_t> FocusedRow(int list) const = 0;
    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetGauge(int percent) = 0;
    virtual void SetThirdPanel(const std::string& text) = 0;
    virtual void EnableCommand(ResultsCommand command, bool enabled) = 0;
    // The one-shot timer of 100 ms, started again by every change in a list.
    virtual void StartSelectionTimer() = 0;

    // The loader: created and started, asked to cancel, freed after its end.
    virtual void PostLoad() = 0;
    virtual void StartLoader() = 0;
    virtual void CancelLoader() = 0;
    virtual void FreeLoader() = 0;
    // Final section messages posted to the window itself, after what the queue holds already.
    virtual void PostFinalSections(int count) = 0;
    virtual void CloseWindow() = 0;

    // Questions and messages, owned by the window.
    virtual std::optional<std::string> AskSearchText(const std::string& prompt,
                                                     const std::string& initial) = 0;
    virtual bool AskYesNo(const std::string& question) = 0;
    virtual void ShowInformation(const std::string& text) = 0;
    virtual std::string Text(ResultsText text) const = 0;
    virtual std::optional<std::string> AskExportFile() = 0;
    virtual void ReportExportFailed(const std::string& path) = 0;
};

// What the browser asks of the system's shell and files.
class ResultsShell {
public:
    virtual ~ResultsShell() = default;
    // An existing file; false for folders and for anything missing.
    virtual bool IsFile(const std::string& path) = 0;
    // A file or a folder.
    virtual bool Exists(const std::string& path) = 0;
    // Moves the files to the Recycle Bin in one operation, owned by the window.
    virtual void Recycle(const std::vector<std::string>& files) = 0;
    // What each file holds now (its size and the MD5 digest of its content), in the order given;
    // none for a file that cannot be read or whose data is not on the disk. Reads whole files.
    virtual std::vector<std::optional<FileContent>> ContentsOf(const std::vector<std::string>& files) = 0;
    // Opens the file with its program, the folder as the working directory; false on failure.
    virtual bool Open(const std::string& path, const std::string& folder) = 0;
    // Explorer with the file selected.
    virtual void ExploreSelected(const std::string& path) = 0;
    // The folder in the shell's explore view.
    virtual void ExploreFolder(const std::string& folder) = 0;
    virtual bool WriteFile(const std::string& path, const std::string& bytes) = 0;
};

// The states of the lists' pop-up menu when it opens.
struct ResultsMenuStates {
    bool open = false;
    bool find = false;
    bool select = false;
    bool allButOne = false;
    bool explore = false;
    bool exportList = false;
    bool remove = false;
};

class ResultsController {
public:
    ResultsController(ScanKind kind, ResultsView& view, ResultsShell& shell, ResultsFormat format,
                      ResultTypeResolver types);
    ResultsController(const ResultsController&) = delete;
    ResultsController& operator=(const ResultsController&) = delete;

    ScanKind Kind() const { return kind_; }
    ResultList& List(int list) { return *lists_[Index(list)]; }
    const ResultList& List(int list) const { return *lists_[Index(list)]; }
    const std::shared_ptr<ResultTypes>& Types() const { return types_; }
    int Category() const { return category_; }
    int SectionCounter() const { return sectionCounter_; }
    bool Loading() const { return loading_; }
    bool LoadedOnce() const { return loadedOnce_; }
    bool DeleteAllowed() const { return deleteAllowed_; }
    const std::string& StatusText() const { return status_; }
    const std::string& LastSearch() const { return lastSearch_; }

    // Creation: the first category, "Delete" and "Explore" off.
    void Create();
    // The first showing: captions and columns by kind, then the load is posted.
    void Show();
    // UM_RESULTS_LOAD.
    void Load();
    // The loader's entries of a section moved into its list (before Section is told). Entries
    // that come after the list was shown complete (a load cancelled meanwhile) are sorted in.
    void TakeBatch(int section, ResultList& batch);
    // UM_RESULTS_SECTION, after the loader's entries were moved into the lists.
    void Section(bool partial);
    // UM_RESULTS_PROGRESS; a negative value: the loader has ended (kResultsLoadCutShort: the report
    // ended too early, and the user is told so once the lists are shown).
    void Progress(int percent);
    // Escape: while loading, the loader is cancelled and every list shows what was read.
    void Escape();
    // A close request; false refuses it (the window closes once the loader has stopped).
    bool CloseQuery();

    // A click on a category link.
    void ApplyCategory(int category);
    // The user changed the selection of a list view: rows `from` to `to` (inclusive); -1 for all.
    void RowsSelected(int list, int64_t from, int64_t to, bool selected);
    // A click in a list and the timer's tick.
    void ShowSelectionText();
    void SelectionTimer();
    void ColumnClick(int list, int position);

    void Find();
    void SelectAll();
    void SelectNone();
    void SelectInvert();
    void SelectByMask();
    void SelectAllButOne(KeepInGroup keep);
    void Delete();
    void Open();
    void Explore();
    void Export();
    ResultsMenuStates MenuStates() const;

    // Cell texts of every list; the colours of lvBiggest.
    std::string CellText(int list, size_t row, int position) const;
    std::vector<ResultColumn> Columns(int list) const { return ResultListColumns(kind_, list); }
    // The Change column: blue for growth and 0, red for a shrink; none for other cells.
    enum class CellColour { Normal, Growth, Shrink };
    CellColour CellColourOf(int list, size_t row, int position) const;
    // A row of a shaded duplicates group.
    bool RowShaded(int list, size_t row) const;

    std::string TotalsText(int list) const;
    std::string SelectionText(int list) const;

private:
    static size_t Index(int list) {
        return list < 0 || list >= kResultsLists ? 0 : static_cast<size_t>(list);
    }
    std::string CategoryCaption(int category) const;
    void UpdateCommandStates();
    void SetStatus(const std::string& text);
    void SelectionChangedByCommand();
    std::string SpaceGivenBackText() const;
    // Duplicates: the selected files that may go after reading them and their groups again; the
    // user is told about the others.
    std::vector<std::string> RecheckedDuplicates(const ResultList& list);

    ScanKind kind_;
    ResultsView& view_;
    ResultsShell& shell_;
    ResultsFormat format_;
    std::shared_ptr<ResultTypes> types_;
    std::array<std::unique_ptr<ResultList>, kResultsLists> lists_;
    struct SortState {
        std::optional<int> position;
        bool ascending = true;
    };
    std::array<SortState, kResultsLists> sort_{};
    int category_ = 0;
    int sectionCounter_ = 0;
    std::string lastSearch_;
    std::string status_;
    bool loading_ = false;
    bool loadedOnce_ = false;
    bool closeRequested_ = false;
    bool deleteAllowed_ = true;
    std::string keptMessage_;  // duplicates kept by the last delete, told once the list is shown
};

// The shade of a duplicates group: each of red, green and blue lowered by 30; a component of 30 or
// less wraps around (plus 225).
uint8_t ShadedComponent(uint8_t component);
// A caption without any text in parentheses, trimmed: "Size (Gb)" -> "Size".
std::string CaptionWithoutUnit(const std::string& caption);

}  // namespace vx
