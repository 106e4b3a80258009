#pragma once
// The lists of the results browser: one list per category of a report, kept without an object per
// row. Paths live in one text arena, every other field in an array of its own, and the display
// order is an index array over them, so that hundreds of thousands of entries stay cheap to hold
// and to sort.
//
// Threads: a ResultList is not locked. The report loader fills lists of its own (batches) and hands
// them over at its section calls; the receiving thread moves them into the shown lists with
// AppendFrom. Only ResultTypes is shared between threads, and it locks itself.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scan/found.h"

namespace vx {

// A date as the browser keeps it: days since 30 December 1899, the time of day as the fraction.
// 0 stands for "no date".
using ResultDate = double;

// A FILETIME (100-ns steps since 1601, UTC) as a ResultDate, without a time-zone conversion.
ResultDate FileTimeToResultDate(uint64_t fileTime);

// What the shell says about a file type.
struct ResultType {
    std::string name;
    int32_t icon = -1;  // index in the system's small-icon list, -1 when none
};

// Asks the system for the type of a file by its name alone (the file is not opened). It gets the
// text given to ResultTypes::Intern (the loader gives the whole path) and is called without any
// lock held, on the thread that interns (the loader's).
using ResultTypeResolver = std::function<ResultType(std::string_view fileName)>;

// The file types of the three lists of one browser, one per lower-cased extension, so that the
// resolver is asked once per extension. Safe to use from several threads at once.
class ResultTypes {
public:
    explicit ResultTypes(ResultTypeResolver resolver);
    // The type index of a file name (the part after the last backslash, or a whole path).
    uint32_t Intern(std::string_view fileName);
    std::string Name(uint32_t index) const;
    int32_t Icon(uint32_t index) const;
    size_t Count() const;

private:
    ResultTypeResolver resolver_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, uint32_t> byExtension_;
    std::vector<ResultType> types_;
};

// The keys a list sorts by.
enum class ResultSortKey : int32_t { FileName, Folder, Size, SizeDelta, AccessDate, ModifiedDate, TypeName };

// One entry as the loader appends it.
struct ResultEntry {
    std::string_view path;
    int64_t size = 0;
    int64_t sizeDelta = 0;
    ResultDate accessDate = 0;
    ResultDate modifiedDate = 0;
    int64_t group = 0;
    bool parity = false;
    bool notOnDisk = false;  // a placeholder: its data is not on the disk
    uint32_t type = 0;
};

// How "All but one in each group" picks the entry it leaves unselected.
enum class KeepInGroup : int32_t { Oldest, Newest, ShortestPath };

// What a delete left behind.
struct RemovalOutcome {
    size_t removed = 0;
    // The row to focus: the position of the first selected row, moved up onto the last row when
    // the list became shorter than that; none when nothing was selected or the list is now empty.
    std::optional<size_t> focusRow;
};

class ResultList {
public:
    // `grouped`: a list of duplicate groups (regrouped after sorts, shaded by group parity).
    explicit ResultList(std::shared_ptr<ResultTypes> types, bool grouped = false);

    bool Grouped() const { return grouped_; }
    const std::shared_ptr<ResultTypes>& Types() const { return types_; }

    // Appends at the end of the display order; the sum grows by the size.
    void Append(const ResultEntry& entry);
    // Moves every entry of `batch` (in its display order, with its selection cleared) to the end
    // of this list and empties `batch`. Both lists must share their types table.
    void AppendFrom(ResultList& batch);
    void Clear();
    void Reserve(size_t entries, size_t pathBytes);
    // Gives back the slack of the growing arrays (about half of the memory of a list just loaded);
    // worth calling once a section's final batch is in.
    void ShrinkToFit();

    size_t Size() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    int64_t Sum() const { return sum_; }

    // Fields by display row; a row past the end reads as an empty entry (type index UINT32_MAX).
    std::string_view Path(size_t row) const;
    std::string_view FileName(size_t row) const;  // after the last backslash
    std::string_view Folder(size_t row) const;    // up to and including the last backslash
    int64_t FileSize(size_t row) const;
    int64_t SizeDelta(size_t row) const;
    ResultDate AccessDate(size_t row) const;
    ResultDate ModifiedDate(size_t row) const;
    int64_t Group(size_t row) const;
    bool Parity(size_t row) const;
    bool NotOnDisk(size_t row) const;
    uint32_t TypeIndex(size_t row) const;
    std::string TypeName(size_t row) const;
    int32_t Icon(size_t row) const;

    // Sorting, the selection staying with its entries. Equal keys keep their previous order.
    // A grouped list is regrouped afterwards (see Regroup).
    void Sort(ResultSortKey key, bool ascending);
    // Groups stand in the order of their first entry, each group's entries in the current order;
    // then the parity is set group by group.
    void Regroup();
    // Parity group by group from the top: 1 for the first group, then alternately.
    void ResetParity();

    // Selection.
    bool Selected(size_t row) const;
    void SetSelected(size_t row, bool selected);  // a row past the end is passed over
    // Rows `first` to `last`, both included (a list view's range of changed states).
    void SetSelectedRange(size_t first, size_t last, bool selected);
    void SelectAll();
    void SelectNone();
    void InvertSelection();
    // Adds every row that matches `text` by the rules of Find (SearchPattern).
    void SelectMatching(std::string_view text);
    // Grouped lists: selects every entry of each group but one (the others are deselected).
    void SelectAllButOne(KeepInGroup keep);
    size_t SelectedCount() const { return selectedCount_; }
    int64_t SelectedSum() const { return selectedSum_; }
    std::optional<size_t> FirstSelectedRow() const;
    std::vector<size_t> SelectedRows() const;
    // Grouped lists: the groups every entry of which is selected, in display order.
    std::vector<int64_t> GroupsWhollySelected() const;

    // Find: the next row matching `text`, starting at the first selected row (one after it when
    // that row matches itself) or at the top; no wrapping.
    std::optional<size_t> FindNext(std::string_view text) const;

    // After the selected files were handed to the shell: removes, from the last to the first, the
    // selected rows whose files `exists` no longer finds, clears the selection and, for a grouped
    // list, sets the parity again.
    RemovalOutcome RemoveGone(const std::function<bool(std::string_view path)>& exists);

    // Bytes held by the arrays and the text arena (capacity, not size).
    size_t MemoryBytes() const;
    size_t PathBytes() const { return text_.size(); }

private:
    uint32_t At(size_t row) const { return order_[row]; }
    void Compact(const std::vector<bool>& removed);

    std::shared_ptr<ResultTypes> types_;
    bool grouped_ = false;
    std::string text_;              // every path, one after the other
    std::vector<uint64_t> start_;   // by entry: where its path starts in text_
    std::vector<uint32_t> length_;  // by entry: path length in bytes
    std::vector<uint32_t> nameAt_;  // by entry: offset of the file name within the path
    std::vector<int64_t> size_;
    std::vector<int64_t> delta_;
    std::vector<ResultDate> access_;
    std::vector<ResultDate> modified_;
    std::vector<int64_t> group_;
    std::vector<uint32_t> type_;
    std::vector<uint8_t> flags_;   // kParity, kSelected, kNotOnDisk
    std::vector<uint32_t> order_;  // display row -> entry
    int64_t sum_ = 0;
    size_t selectedCount_ = 0;
    int64_t selectedSum_ = 0;
};

// The rule of Find and "By Mask": the text upper-cased; with "*", "?" or "." it is a mask the
// whole upper-cased path must match, otherwise a text the upper-cased path must contain.
class SearchPattern {
public:
    explicit SearchPattern(std::string_view text);
    bool Matches(std::string_view path) const;
    bool IsMask() const { return mask_; }

private:
    std::string upper_;
    bool mask_ = false;
};

// The columns of the lists.
enum class ResultColumn : int32_t { FileName, Folder, Size, Change, Modified, LastAccessed, Type };

// The columns a list shows, by position, for a report kind and a list (0, 1, 2).
std::vector<ResultColumn> ResultListColumns(ScanKind kind, int list);
ResultSortKey ResultColumnSortKey(ResultColumn column);
// The sort key of a column click by position; none for a position the list does not show.
std::optional<ResultSortKey> ResultColumnKey(ScanKind kind, int list, int column);

// A list's order when its section is loaded, and the column that shows the sort mark afterwards.
struct ResultOrder {
    ResultSortKey key = ResultSortKey::Size;
    bool ascending = false;
    std::optional<int> sortColumn;  // position of the column with the mark; none for duplicates
};
ResultOrder ResultDefaultOrder(ScanKind kind, int section);

}  // namespace vx
