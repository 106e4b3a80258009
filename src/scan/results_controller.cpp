/*
 * ResultsController runs the results browser through the ResultsView and ResultsShell it is given,
 * keeping three ResultLists (largest, oldest, temporary or their renamed kinds) and the sort
 * state, current category and selection logic for them. Create and Show set up the page and column
 * captions, then PostLoad leads to Load, which starts the loader. The loader feeds TakeBatch,
 * Section and Progress, and sectionCounter_ tells which lists are final. Commands (find, select,
 * delete, open, explore, export) act on the list of the current category. CellText, CellColourOf
 * and RowShaded give the view what it draws for each cell.
 */
#include "scan/results_controller.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/text.h"
#include "intl/catalogue.h"
#include "intl/catalogue_entries.h"
#include "scan/result_csv.h"
#include "scan/results_messages.h"

namespace vx {

namespace {

// These indices serve as list, category and page numbers alike, and the loader's sections arrive
// in this order.
constexpr int kLargest = 0;
constexpr int kOldest = 1;
constexpr int kTemporary = 2;
// The Change column of lvBiggest as the window's table has it, before a kind removes or renames it.
constexpr int kChangeColumn = 3;
// lvTemporary's "Last accessed" column as the table has it.
constexpr int kTemporaryAccessColumn = 3;

// Drops every '&' wherever it stands, so "&Largest files" becomes "Largest files".
std::string WithoutAmpersands(const std::string& text) {
    std::string plain;
    for (char c : text) {
        if (c != '&') plain += c;
    }
    return plain;
}

// Plain decimal digits with no grouping, unlike the sizes, which go through format_.number.
std::string Count(size_t n) {
    return std::to_string(n);
}

}  // namespace

// Values above 30 are darkened by 30 (200 becomes 170); values of 30 or less wrap up by 225 (10
// becomes 235). Because 30 + 225 is 255, the result always fits in a byte.
uint8_t ShadedComponent(uint8_t component) {
    return static_cast<uint8_t>(component > 30 ? component - 30 : component + 225);
}

// Drops every parenthesised part, counting nesting, then trims what is left. "Size (KB)" keeps
// "Size " before the trim. A ')' with no open '(' is kept, and an unclosed '(' drops the rest of
// the caption.
std::string CaptionWithoutUnit(const std::string& caption) {
    std::string kept;
    int depth = 0;
    for (char c : caption) {
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            kept += c;
        }
    }
    return Trim(kept);
}

// All three lists share one type resolver. The second argument is true only for list 0 of a
// Duplicates report.
ResultsController::ResultsController(ScanKind kind, ResultsView& view, ResultsShell& shell,
                                     ResultsFormat format, ResultTypeResolver types)
    : kind_(kind),
      view_(view),
      shell_(shell),
      format_(std::move(format)),
      types_(std::make_shared<ResultTypes>(std::move(types))) {
    for (int i = 0; i < kResultsLists; ++i)
        lists_[Index(i)] =
            std::make_unique<ResultList>(types_, kind == ScanKind::Duplicates && i == kLargest);
}

// Starts on the first category with no sections counted. Delete and Explore start disabled
// whatever ApplyCategory computed.
void ResultsController::Create() {
    category_ = kLargest;
    sectionCounter_ = 0;
    ApplyCategory(kLargest);
    view_.EnableCommand(ResultsCommand::Delete, false);
    view_.EnableCommand(ResultsCommand::Explore, false);
}

// Once any section has arrived (loadedOnce_), Show does nothing, so the column edits below and the
// load request belong to the first showing.
void ResultsController::Show() {
    if (loadedOnce_) return;
    view_.SetCategoryGroupCaption(CatalogueText(kEntryCategory));
    switch (kind_) {
        case ScanKind::FreeSpace:
            view_.RemoveColumn(kLargest, kChangeColumn);
            break;
        case ScanKind::Changes:
            view_.SetCaptionPanel(" " + CatalogueText(kEntryFilesWithChangedSize));
            view_.RemoveColumn(kTemporary, kTemporaryAccessColumn);
            break;
        case ScanKind::Duplicates:
            view_.SetColumnCaption(kLargest, kChangeColumn, CatalogueText(kEntryModified));
            view_.SetCaptionPanel(" " + CatalogueText(kEntryFilesWithDuplicates));
            break;
    }
    // Size captions lose any parenthesised unit and take the suffix of showIn; Change captions get
    // the bytes suffix appended.
    for (int list = 0; list < kResultsLists; ++list) {
        const auto columns = Columns(list);
        for (size_t position = 0; position < columns.size(); ++position) {
            const int at = static_cast<int>(position);
            if (columns[position] == ResultColumn::Size) {
                view_.SetColumnCaption(
                    list, at,
                    CaptionWithoutUnit(view_.ColumnCaption(list, at)) + UnitSuffix(format_.showIn, true));
            } else if (columns[position] == ResultColumn::Change) {
                view_.SetColumnCaption(
                    list, at, view_.ColumnCaption(list, at) + " " + CatalogueText(kEntrySuffixBytes));
            }
        }
    }
    // The load is only posted here. Load runs later, when the view handles the posted request.
    view_.PostLoad();
}

void ResultsController::Load() {
    // A second request is ignored while loading, once a section has arrived, or once any section
    // is final.
    if (loading_ || loadedOnce_ || sectionCounter_ > 0) return;
    loading_ = true;
    view_.StartLoader();
}

// The batch is always appended. While its section is still loading (section >= sectionCounter_),
// nothing is sorted or shown; Section does that. For an already final section, the list is
// re-sorted by the user's sort column if that column has a key, otherwise by the default order.
// With sectionCounter_ at 1, a batch for section 0 is re-sorted and shown, while a batch for
// section 1 is only appended.
void ResultsController::TakeBatch(int section, ResultList& batch) {
    ResultList& list = List(section);
    list.AppendFrom(batch);
    if (section >= sectionCounter_) return;
    const SortState& state = sort_[Index(section)];
    const auto key = state.position ? ResultColumnKey(kind_, section, *state.position) : std::nullopt;
    const ResultOrder order = ResultDefaultOrder(kind_, section);
    list.Sort(key ? *key : order.key, key ? state.ascending : order.ascending);
    view_.SetRowCount(section, list.Size());
    view_.ShowSelection(section);
    if (section == category_) {
        SetStatus(TotalsText(section));
        UpdateCommandStates();
    }
}

// Works on the section that sectionCounter_ names. A partial call shows the rows so far; a final
// call also fixes the sort state and moves on to the next section.
void ResultsController::Section(bool partial) {
    if (sectionCounter_ >= kResultsLists) return;  // after an Escape, the loader's own are late
    const int section = sectionCounter_;
    ResultList& list = List(section);
    const ResultOrder order = ResultDefaultOrder(kind_, section);
    view_.SetRowCount(section, list.Size());
    // On a partial call the list is sorted only while it holds at most kSortWhileLoadingUpTo rows;
    // larger lists wait for the final call.
    if (!partial || list.Size() <= kSortWhileLoadingUpTo) {
        list.Sort(order.key, order.ascending);
        view_.ShowSelection(section);
    }
    loadedOnce_ = true;
    // For a partial section, only the first list updates the status; the others wait until they
    // are final.
    if (section == category_ && (section == kLargest || !partial)) {
        SetStatus(TotalsText(section));
        UpdateCommandStates();
    }
    if (partial) return;
    // The default order becomes the recorded sort state. Advancing the counter sends later batches
    // for this section down TakeBatch's re-sort path.
    sort_[Index(section)] = {order.sortColumn, order.ascending};
    view_.SetSortMark(section, order.sortColumn, order.ascending);
    ++sectionCounter_;
    if (section == kLargest) ApplyCategory(category_);
    // When the last section ends with the first list empty, the page moves to the first non-empty
    // of the other two; if all three are empty, it stays.
    if (section == kTemporary && List(kLargest).Empty()) {
        if (!List(kOldest).Empty()) {
            ApplyCategory(kOldest);
        } else if (!List(kTemporary).Empty()) {
            ApplyCategory(kTemporary);
        }
    }
}

// A negative percent ends the load: the gauge is reset, the loader freed and the third panel goes
// back to the space text. A close that was refused during loading is now carried out. Any other
// value moves the gauge and shows the Escape hint.
void ResultsController::Progress(int percent) {
    if (percent < 0) {
        view_.SetGauge(0);
        loading_ = false;
        view_.SetThirdPanel(SpaceGivenBackText());
        view_.FreeLoader();
        if (closeRequested_) {
            view_.CloseWindow();
            return;
        }
        // The lists look whole; without this the user would take them for the whole scan.
        if (percent == kResultsLoadCutShort) view_.ShowInformation(view_.Text(ResultsText::ReportCutShort));
        return;
    }
    view_.SetGauge(percent);
    view_.SetThirdPanel(CatalogueText(kEntryPressEscToCancel));
}

// Cancels, then asks for final sections for all lists. Section ignores any beyond the third,
// including the loader's own late ones.
void ResultsController::Escape() {
    if (!loading_) return;
    view_.CancelLoader();
    view_.PostFinalSections(kResultsLists);
}

// While loading, the first close is refused and only remembered. The window closes when Progress
// sees the end of the load.
bool ResultsController::CloseQuery() {
    if (!loading_) return true;
    closeRequested_ = true;
    view_.CancelLoader();
    return false;
}

// Duplicates gets an empty caption, but ApplyCategory never asks for it. Only the FreeSpace
// captions are stripped of '&'.
std::string ResultsController::CategoryCaption(int category) const {
    if (kind_ == ScanKind::FreeSpace) {
        const int entries[] = {kEntryLargestFiles, kEntryOldestFiles, kEntryTemporaryFiles};
        return " " + WithoutAmpersands(CatalogueText(entries[Index(category)]));
    }
    if (kind_ == ScanKind::Changes) {
        const int entries[] = {kEntryFilesWithChangedSize, kEntryNewFiles, kEntryDeletedFiles};
        return " " + CatalogueText(entries[Index(category)]);
    }
    return {};
}

// deleteAllowed_ is reset on every change of page; only the third list of a Changes report turns
// it off.
void ResultsController::ApplyCategory(int category) {
    category = static_cast<int>(Index(category));
    deleteAllowed_ = true;
    category_ = category;
    view_.ShowPage(category);
    if (kind_ != ScanKind::Duplicates) view_.SetCaptionPanel(CategoryCaption(category));
    // Deleted files cannot be deleted.
    if (kind_ == ScanKind::Changes && category == kTemporary) deleteAllowed_ = false;
    SetStatus(TotalsText(category));
    UpdateCommandStates();
}

// AllButOne needs a grouped list, Delete needs a selection where deleting is allowed, and Explore
// and Open need only a selection.
void ResultsController::UpdateCommandStates() {
    const ResultList& list = List(category_);
    const bool entries = !list.Empty();
    const bool selection = list.SelectedCount() > 0;
    view_.EnableCommand(ResultsCommand::Find, entries);
    view_.EnableCommand(ResultsCommand::Select, entries);
    view_.EnableCommand(ResultsCommand::AllButOne, entries && list.Grouped());
    view_.EnableCommand(ResultsCommand::Export, entries);
    view_.EnableCommand(ResultsCommand::Delete, deleteAllowed_ && selection);
    view_.EnableCommand(ResultsCommand::Explore, selection);
    view_.EnableCommand(ResultsCommand::Open, selection);
}

void ResultsController::SetStatus(const std::string& text) {
    status_ = text;
    view_.SetStatusText(text);
}

// Reads as the total text, the row count, the files text, then the size with its unit and a full
// stop.
std::string ResultsController::TotalsText(int list) const {
    const ResultList& l = List(list);
    return CatalogueText(kEntryScanTotal) + " " + Count(l.Size()) + " " +
           CatalogueText(kEntryScanFilesComma) + " " + FormatSize(l.Sum(), format_.showIn, format_.number) +
           UnitSuffix(format_.showIn, false) + ".";
}

// With nothing selected, this is just the totals; otherwise the selected count and size are
// appended.
std::string ResultsController::SelectionText(int list) const {
    const ResultList& l = List(list);
    if (l.SelectedCount() == 0) return TotalsText(list);
    return TotalsText(list) + " " + CatalogueText(kEntrySelected) + " " + Count(l.SelectedCount()) + " " +
           CatalogueText(kEntryScanFilesComma) + " " +
           FormatSize(l.SelectedSum(), format_.showIn, format_.number) + UnitSuffix(format_.showIn, false) +
           ".";
}

// What a delete of the selection would give back; nothing where the list's files cannot be
// deleted.
std::string ResultsController::SpaceGivenBackText() const {
    const ResultList& list = List(category_);
    if (!deleteAllowed_ || list.SelectedCount() == 0) return {};
    int64_t sum = list.SelectedSum();
    // A file whose data is not on the disk takes no room here: deleting it gives nothing back.
    // Only free-space lists hold such files, and they are short.
    if (kind_ == ScanKind::FreeSpace) {
        for (size_t row : list.SelectedRows()) {
            if (list.NotOnDisk(row)) sum -= list.FileSize(row);
        }
    }
    return view_.Text(ResultsText::SpaceGivenBack) + " " + FormatSize(sum, format_.showIn, format_.number) +
           UnitSuffix(format_.showIn, false);
}

// While loading, the third panel belongs to Progress's Escape hint, so the space-given-back text
// waits.
void ResultsController::ShowSelectionText() {
    const ResultList& list = List(category_);
    if (list.SelectedCount() == 0) view_.EnableCommand(ResultsCommand::Delete, false);
    SetStatus(SelectionText(category_));
    if (!loading_) view_.SetThirdPanel(SpaceGivenBackText());
}

void ResultsController::SelectionTimer() {
    const ResultList& list = List(category_);
    const bool selection = list.SelectedCount() > 0;
    view_.EnableCommand(ResultsCommand::Delete, selection && deleteAllowed_);
    view_.EnableCommand(ResultsCommand::Explore, selection);
    view_.EnableCommand(ResultsCommand::Open, selection);
    ShowSelectionText();
}

// A negative from stands for the whole list. Otherwise the range is inclusive and clipped to the
// last row: from 5 to 100 on 10 rows touches rows 5 to 9. The status and command updates are left
// to the selection timer.
void ResultsController::RowsSelected(int list, int64_t from, int64_t to, bool selected) {
    ResultList& l = List(list);
    if (from < 0) {
        if (selected) {
            l.SelectAll();
        } else {
            l.SelectNone();
        }
    } else {
        const auto last = std::min<int64_t>(to, static_cast<int64_t>(l.Size()) - 1);
        for (int64_t row = from; row <= last; ++row) l.SetSelected(static_cast<size_t>(row), selected);
    }
    view_.StartSelectionTimer();
}

// Columns with no sort key are ignored. A click on the sorted column flips the direction; a click
// on another column starts ascending.
void ResultsController::ColumnClick(int list, int position) {
    const auto key = ResultColumnKey(kind_, list, position);
    if (!key) return;
    SortState& state = sort_[Index(list)];
    const bool ascending = state.position == position ? !state.ascending : true;
    state = {position, ascending};
    List(list).Sort(*key, ascending);
    view_.SetSortMark(list, position, ascending);
    view_.ShowSelection(list);
}

// The common tail of every command that changes the selection.
void ResultsController::SelectionChangedByCommand() {
    view_.ShowSelection(category_);
    UpdateCommandStates();
    ShowSelectionText();
}

// The answer is remembered for the next prompt. On a hit, the selection becomes that single row,
// which is focused; a miss leaves the selection as it was.
void ResultsController::Find() {
    const auto text = view_.AskSearchText(CatalogueText(kEntryFindPrompt), lastSearch_);
    if (!text) return;
    lastSearch_ = *text;
    ResultList& list = List(category_);
    if (const auto row = list.FindNext(lastSearch_)) {
        list.SelectNone();
        list.SetSelected(*row, true);
        view_.ShowSelection(category_);
        view_.FocusRow(category_, *row);
    }
    UpdateCommandStates();
    ShowSelectionText();
}

void ResultsController::SelectAll() {
    List(category_).SelectAll();
    SelectionChangedByCommand();
}

void ResultsController::SelectNone() {
    List(category_).SelectNone();
    SelectionChangedByCommand();
}

void ResultsController::SelectInvert() {
    List(category_).InvertSelection();
    SelectionChangedByCommand();
}

// Uses the same prompt and the same remembered text as Find.
void ResultsController::SelectByMask() {
    const auto text = view_.AskSearchText(CatalogueText(kEntryFindPrompt), lastSearch_);
    if (!text) return;
    lastSearch_ = *text;
    List(category_).SelectMatching(lastSearch_);
    SelectionChangedByCommand();
}

void ResultsController::SelectAllButOne(KeepInGroup keep) {
    ResultList& list = List(category_);
    if (!list.Grouped()) return;
    list.SelectAllButOne(keep);
    SelectionChangedByCommand();
}

// There are two questions: the recycle confirmation, and a second one when a whole group of
// duplicates is selected. After that, only existing files go to the shell, and the rows whose
// paths are gone are dropped.
void ResultsController::Delete() {
    ResultList& list = List(category_);
    if (!deleteAllowed_ || list.SelectedCount() == 0) return;
    const std::string question =
        list.SelectedCount() == 1
            ? CatalogueText(kEntryConfirmRecycleFile) + "\r\n" + CatalogueText(kEntryFileMayBeInUse)
            : CatalogueText(kEntryConfirmRecycleFiles) + "\r\n" + CatalogueText(kEntryFilesMayBeInUse);
    if (!view_.AskYesNo(question)) return;
    // The last copy of a file is worth a second question.
    if (list.Grouped() && !list.GroupsWhollySelected().empty() &&
        !view_.AskYesNo(view_.Text(ResultsText::EmptyGroupQuestion)))
        return;

    // Only files go to the shell: a folder named in a report is never handed over.
    std::vector<std::string> chosen;
    // Grouped lists are filtered by a fresh read of the files, so RecheckedDuplicates may keep
    // some selected rows.
    if (list.Grouped()) {
        chosen = RecheckedDuplicates(list);
    } else {
        for (size_t row : list.SelectedRows()) chosen.emplace_back(list.Path(row));
    }
    std::vector<std::string> files;
    for (auto& path : chosen) {
        if (shell_.IsFile(path)) files.push_back(std::move(path));
    }
    if (!files.empty()) shell_.Recycle(files);
    // A file in use (or one the shell would not move) is still there: its row stays, and the
    // user learns which did not go.
    std::string left;
    // Each file that still exists after recycling is named in the message below.
    for (const auto& path : files) {
        if (shell_.Exists(path)) left += "\r\n" + path;
    }

    // The list drops the rows whose path the shell no longer finds; rows of files that stayed
    // remain.
    const RemovalOutcome outcome =
        list.RemoveGone([this](std::string_view path) { return shell_.Exists(std::string(path)); });
    view_.SetRowCount(category_, list.Size());
    view_.ShowSelection(category_);
    if (outcome.focusRow) view_.FocusRow(category_, *outcome.focusRow);
    SetStatus(TotalsText(category_));
    UpdateCommandStates();
    if (!loading_) view_.SetThirdPanel(SpaceGivenBackText());
    if (!left.empty())
        view_.ShowInformation(
            CatalogueText(files.size() == 1 ? kEntryFileMayBeInUse : kEntryFilesMayBeInUse) + left);
    // Told after the list shows what went.
    if (!keptMessage_.empty()) view_.ShowInformation(std::exchange(keptMessage_, std::string()));
}

// The shell's contents are matched to paths by position. If it returns fewer entries than paths,
// the missing ones count as unreadable (nullopt), and so does any path that was not asked for.
std::vector<std::string> ResultsController::RecheckedDuplicates(const ResultList& list) {
    // A duplicate goes only while a copy of what it holds stays: files are read again, since
    // either side may have changed after the scan.
    const std::vector<std::string> paths = FilesToRecheck(list);
    const auto contents = shell_.ContentsOf(paths);
    std::unordered_map<std::string, std::optional<FileContent>> byPath;
    for (size_t i = 0; i < paths.size(); ++i)
        byPath[paths[i]] = i < contents.size() ? contents[i] : std::nullopt;
    const RecycleDecision decision = DecideRecycling(list, [&](const std::string& path) {
        const auto it = byPath.find(path);
        return it == byPath.end() ? std::nullopt : it->second;
    });
    if (!decision.kept.empty()) {
        // At most this many files are named; the count of the others follows.
        constexpr size_t kNamed = 20;
        std::string text = view_.Text(ResultsText::KeptFiles);
        for (size_t i = 0; i < decision.kept.size() && i < kNamed; ++i) {
            const KeptFile& kept = decision.kept[i];
            text += "\r\n" + kept.path + " - " +
                    view_.Text(kept.reason == KeepReason::ChangedSinceScan ? ResultsText::KeptChanged
                                                                           : ResultsText::KeptNoEqualCopy);
        }
        // With 25 kept files, 20 are named and "(+5)" follows.
        if (decision.kept.size() > kNamed) text += "\r\n(+" + Count(decision.kept.size() - kNamed) + ")";
        // Only stored here; Delete shows it after the list has been updated.
        keptMessage_ = std::move(text);
    }
    return decision.recycle;
}

// Opens the first selected row, not the focused one, passing the row's folder along.
void ResultsController::Open() {
    const ResultList& list = List(category_);
    const auto row = list.FirstSelectedRow();
    if (!row) return;
    const std::string path(list.Path(*row));
    if (!shell_.Open(path, std::string(list.Folder(*row))))
        view_.ShowInformation(CatalogueText(kEntryCannotOpenFile) + "\r\n" + path);
}

// Acts only on a focused row that is also selected. A file is selected in the shell's folder view;
// anything else opens its folder.
void ResultsController::Explore() {
    const ResultList& list = List(category_);
    const auto row = view_.FocusedRow(category_);
    if (!row || *row >= list.Size() || !list.Selected(*row)) return;
    const std::string path(list.Path(*row));
    if (shell_.IsFile(path)) {
        shell_.ExploreSelected(path);
    } else {
        shell_.ExploreFolder(std::string(list.Folder(*row)));
    }
}

// The header row uses the on-screen captions with any parenthesised unit dropped.
void ResultsController::Export() {
    const ResultList& list = List(category_);
    if (list.Empty()) return;
    const auto path = view_.AskExportFile();
    if (!path) return;
    const auto columns = Columns(category_);
    std::vector<std::string> captions;
    for (size_t position = 0; position < columns.size(); ++position)
        captions.push_back(CaptionWithoutUnit(view_.ColumnCaption(category_, static_cast<int>(position))));
    if (!shell_.WriteFile(*path, ResultsCsv(list, columns, captions))) view_.ReportExportFailed(*path);
}

// Works like UpdateCommandStates, but remove is worked out from the kind and category rather than
// from deleteAllowed_.
ResultsMenuStates ResultsController::MenuStates() const {
    const ResultList& list = List(category_);
    const bool entries = !list.Empty();
    const bool selection = list.SelectedCount() > 0;
    ResultsMenuStates states;
    states.open = selection;
    states.find = entries;
    states.select = entries;
    states.allButOne = entries && list.Grouped();
    states.explore = selection;
    states.exportList = entries;
    states.remove = selection && !(kind_ == ScanKind::Changes && category_ == kTemporary);
    return states;
}

// Rows or positions out of range give an empty cell. In the Change column, growth and zero carry a
// '+': 0 shows "+0", a shrink of 12 shows "-12".
std::string ResultsController::CellText(int list, size_t row, int position) const {
    const ResultList& l = List(list);
    const auto columns = Columns(list);
    if (row >= l.Size() || position < 0 || static_cast<size_t>(position) >= columns.size()) return {};
    switch (columns[static_cast<size_t>(position)]) {
        case ResultColumn::FileName:
            return std::string(l.FileName(row));
        case ResultColumn::Folder:
            return std::string(l.Folder(row));
        case ResultColumn::Size:
            return FormatSize(l.FileSize(row), format_.showIn, format_.number);
        case ResultColumn::Change: {
            const int64_t delta = l.SizeDelta(row);
            return (delta >= 0 ? "+" : "") + std::to_string(delta);
        }
        case ResultColumn::Modified: {
            const ResultDate date = l.ModifiedDate(row);
            // A zero date, or no formatter, shows an empty cell.
            return date == 0 || !format_.dateTime ? std::string() : format_.dateTime(date);
        }
        case ResultColumn::LastAccessed: {
            // No date shows as none, not as the calendar's day 0.
            const ResultDate date = l.AccessDate(row);
            return date == 0 || !format_.shortDate ? std::string() : format_.shortDate(date);
        }
        case ResultColumn::Type:
            if (l.NotOnDisk(row)) return l.TypeName(row) + " (" + view_.Text(ResultsText::NotOnDisk) + ")";
            return l.TypeName(row);
    }
    return {};
}

// Only the Change column is coloured; a zero change counts as growth.
ResultsController::CellColour ResultsController::CellColourOf(int list, size_t row, int position) const {
    const ResultList& l = List(list);
    const auto columns = Columns(list);
    if (row >= l.Size() || position < 0 || static_cast<size_t>(position) >= columns.size() ||
        columns[static_cast<size_t>(position)] != ResultColumn::Change)
        return CellColour::Normal;
    return l.SizeDelta(row) >= 0 ? CellColour::Growth : CellColour::Shrink;
}

// Rows are shaded only in grouped lists, where the row's parity decides.
bool ResultsController::RowShaded(int list, size_t row) const {
    const ResultList& l = List(list);
    return l.Grouped() && row < l.Size() && l.Parity(row);
}

}  // namespace vx
