/*
 * Keeps result entries column by column: each field has its own vector indexed by storage number,
 * and all paths are packed into one text buffer. order_ maps display rows to storage numbers, so
 * every row accessor goes through At, and sorting, regrouping and removal only rewrite that
 * mapping or compact the columns. A flags byte per entry holds parity, selection and not-on-disk,
 * while the selection count and byte sum are kept up to date by SetSelected alone. ResultTypes
 * interns extensions into dense type indexes under its own mutex, so that several lists can share
 * it.
 */
#include "scan/result_list.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "core/lower_case.h"
#include "core/utf.h"
#include "scan/masks.h"

namespace vx {

namespace {

// Bits of each entry's flags_ byte. Append sets parity and not-on-disk; only SetSelected changes
// the selected bit, and ResetParity rewrites parity.
constexpr uint8_t kParity = 1;
constexpr uint8_t kSelected = 2;
constexpr uint8_t kNotOnDisk = 4;

// FILETIME steps per day, and the days from 1601-01-01 to 1899-12-30.
constexpr double kFileTimePerDay = 864000000000.0;
constexpr double kDaysTo1899 = 109205.0;

std::string LowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Only ASCII letters change; bytes of UTF-8 multibyte sequences are all 0x80 or above and
        // stay as they are.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
}

// The extension of a file name, with its dot; empty when the name has none.
std::string_view Extension(std::string_view fileName) {
    // Both separators count, so a dot in a folder name is never taken: "C:\a.b\file" gives no
    // extension, "x.tar.gz" gives ".gz", and ".profile" gives the whole name.
    const size_t slash = fileName.find_last_of("\\/");
    if (slash != std::string_view::npos) fileName.remove_prefix(slash + 1);
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return {};
    return fileName.substr(dot);
}

// Sums wrap instead of overflowing: a report may hold any numbers at all.
void Add(int64_t& sum, int64_t value) {
    // The sum is done in unsigned arithmetic, which wraps modulo 2^64, and then cast back, so
    // INT64_MAX plus 1 comes out as INT64_MIN.
    sum = static_cast<int64_t>(static_cast<uint64_t>(sum) + static_cast<uint64_t>(value));
}
void Subtract(int64_t& sum, int64_t value) {
    sum = static_cast<int64_t>(static_cast<uint64_t>(sum) - static_cast<uint64_t>(value));
}

}  // namespace

ResultDate FileTimeToResultDate(uint64_t fileTime) {
    // Example: a fileTime of 109205 days' worth of steps gives 0, that is 1899-12-30 at midnight;
    // half a day more gives 0.5.
    return static_cast<double>(fileTime) / kFileTimePerDay - kDaysTo1899;
}

// ---------------------------------------------------------------------------------------------
// ResultTypes

ResultTypes::ResultTypes(ResultTypeResolver resolver) : resolver_(std::move(resolver)) {}

// All names with the same lowercased extension share one type, resolved from whichever name
// reached here first; names without an extension also share one. Indexes are handed out as
// types_.size() at insertion, so they run densely from 0 to Count()-1.
uint32_t ResultTypes::Intern(std::string_view fileName) {
    // Non-ASCII extensions are rare; ASCII lower case is enough to make one key of ".TXT" and ".txt".
    std::string key = LowerAscii(Extension(fileName));
    {
        std::lock_guard lock(mutex_);
        const auto found = byExtension_.find(key);
        if (found != byExtension_.end()) return found->second;
    }
    // The resolver may take a while (the shell): asked without the lock held.
    ResultType type = resolver_ ? resolver_(fileName) : ResultType{};
    std::lock_guard lock(mutex_);
    // Another thread may have inserted the same key while the resolver ran. In that case emplace
    // fails, that thread's index is returned, and the type just resolved is dropped.
    const auto [it, inserted] = byExtension_.emplace(std::move(key), static_cast<uint32_t>(types_.size()));
    if (inserted) types_.push_back(std::move(type));
    return it->second;
}

std::string ResultTypes::Name(uint32_t index) const {
    std::lock_guard lock(mutex_);
    // An index out of range, such as the UINT32_MAX that TypeIndex returns past the end, reads as
    // an empty name; Icon returns -1 for it.
    return index < types_.size() ? types_[index].name : std::string();
}

int32_t ResultTypes::Icon(uint32_t index) const {
    std::lock_guard lock(mutex_);
    return index < types_.size() ? types_[index].icon : -1;
}

size_t ResultTypes::Count() const {
    std::lock_guard lock(mutex_);
    return types_.size();
}

// ---------------------------------------------------------------------------------------------
// ResultList: filling

ResultList::ResultList(std::shared_ptr<ResultTypes> types, bool grouped)
    : types_(std::move(types)), grouped_(grouped) {}

// The folder splits off only at a backslash. For "C:\dir\f.txt", nameAt_ is 7, so FileName is
// "f.txt" and Folder is "C:\dir\" with its trailing backslash. A path without a backslash is all
// file name. A new entry is appended to the display order unselected, whatever the current sort,
// and is neither sorted nor regrouped.
void ResultList::Append(const ResultEntry& entry) {
    const size_t slash = entry.path.rfind('\\');
    const auto index = static_cast<uint32_t>(start_.size());
    start_.push_back(text_.size());
    length_.push_back(static_cast<uint32_t>(entry.path.size()));
    nameAt_.push_back(slash == std::string_view::npos ? 0 : static_cast<uint32_t>(slash + 1));
    text_.append(entry.path);
    size_.push_back(entry.size);
    delta_.push_back(entry.sizeDelta);
    access_.push_back(entry.accessDate);
    modified_.push_back(entry.modifiedDate);
    group_.push_back(entry.group);
    type_.push_back(entry.type);
    flags_.push_back(static_cast<uint8_t>((entry.parity ? kParity : 0) | (entry.notOnDisk ? kNotOnDisk : 0)));
    order_.push_back(index);
    Add(sum_, entry.size);
}

void ResultList::AppendFrom(ResultList& batch) {
    // Appending a list to itself would grow it while it is being read.
    if (&batch == this) return;
    for (size_t row = 0; row < batch.Size(); ++row) {
        // The batch is read in its own display order. The path view points into the batch's text,
        // which Append copies into this list's text before the batch is cleared. The batch's
        // selection is not carried over.
        const uint32_t i = batch.At(row);
        ResultEntry entry;
        entry.path = batch.Path(row);
        entry.size = batch.size_[i];
        entry.sizeDelta = batch.delta_[i];
        entry.accessDate = batch.access_[i];
        entry.modifiedDate = batch.modified_[i];
        entry.group = batch.group_[i];
        entry.parity = (batch.flags_[i] & kParity) != 0;
        entry.notOnDisk = (batch.flags_[i] & kNotOnDisk) != 0;
        entry.type = batch.type_[i];
        Append(entry);
    }
    batch.Clear();
}

// Capacity is kept; types_ and grouped_ stay as they are.
void ResultList::Clear() {
    text_.clear();
    start_.clear();
    length_.clear();
    nameAt_.clear();
    size_.clear();
    delta_.clear();
    access_.clear();
    modified_.clear();
    group_.clear();
    type_.clear();
    flags_.clear();
    order_.clear();
    sum_ = 0;
    selectedCount_ = 0;
    selectedSum_ = 0;
}

void ResultList::Reserve(size_t entries, size_t pathBytes) {
    text_.reserve(pathBytes);
    start_.reserve(entries);
    length_.reserve(entries);
    nameAt_.reserve(entries);
    size_.reserve(entries);
    delta_.reserve(entries);
    access_.reserve(entries);
    modified_.reserve(entries);
    group_.reserve(entries);
    type_.reserve(entries);
    flags_.reserve(entries);
    order_.reserve(entries);
}

void ResultList::ShrinkToFit() {
    text_.shrink_to_fit();
    start_.shrink_to_fit();
    length_.shrink_to_fit();
    nameAt_.shrink_to_fit();
    size_.shrink_to_fit();
    delta_.shrink_to_fit();
    access_.shrink_to_fit();
    modified_.shrink_to_fit();
    group_.shrink_to_fit();
    type_.shrink_to_fit();
    flags_.shrink_to_fit();
    order_.shrink_to_fit();
}

size_t ResultList::MemoryBytes() const {
    // Counts reserved capacity rather than used size. Neither the shared ResultTypes nor the
    // object itself is counted.
    return text_.capacity() + start_.capacity() * sizeof(uint64_t) + length_.capacity() * sizeof(uint32_t) +
           nameAt_.capacity() * sizeof(uint32_t) + size_.capacity() * sizeof(int64_t) +
           delta_.capacity() * sizeof(int64_t) + access_.capacity() * sizeof(ResultDate) +
           modified_.capacity() * sizeof(ResultDate) + group_.capacity() * sizeof(int64_t) +
           type_.capacity() * sizeof(uint32_t) + flags_.capacity() + order_.capacity() * sizeof(uint32_t);
}

// ---------------------------------------------------------------------------------------------
// ResultList: fields

// A row past the end (a list view a step behind the list) reads as an empty entry.

std::string_view ResultList::Path(size_t row) const {
    if (row >= Size()) return {};
    const uint32_t i = At(row);
    return std::string_view(text_).substr(start_[i], length_[i]);
}

std::string_view ResultList::FileName(size_t row) const {
    // nameAt_ splits the same path view: the name starts at that offset, and the folder is
    // everything before it.
    return row < Size() ? Path(row).substr(nameAt_[At(row)]) : std::string_view();
}

std::string_view ResultList::Folder(size_t row) const {
    return row < Size() ? Path(row).substr(0, nameAt_[At(row)]) : std::string_view();
}

int64_t ResultList::FileSize(size_t row) const {
    return row < Size() ? size_[At(row)] : 0;
}
int64_t ResultList::SizeDelta(size_t row) const {
    return row < Size() ? delta_[At(row)] : 0;
}
ResultDate ResultList::AccessDate(size_t row) const {
    return row < Size() ? access_[At(row)] : 0;
}
ResultDate ResultList::ModifiedDate(size_t row) const {
    return row < Size() ? modified_[At(row)] : 0;
}
int64_t ResultList::Group(size_t row) const {
    return row < Size() ? group_[At(row)] : 0;
}
bool ResultList::Parity(size_t row) const {
    return row < Size() && (flags_[At(row)] & kParity) != 0;
}
uint32_t ResultList::TypeIndex(size_t row) const {
    return row < Size() ? type_[At(row)] : UINT32_MAX;
}

std::string ResultList::TypeName(size_t row) const {
    return types_ ? types_->Name(TypeIndex(row)) : std::string();
}

int32_t ResultList::Icon(size_t row) const {
    return types_ ? types_->Icon(TypeIndex(row)) : -1;
}

// ---------------------------------------------------------------------------------------------
// ResultList: order

namespace {

// Every key becomes an unsigned number whose order is the key's order, so that one sort of
// (number, row) pairs serves every column: contiguous pairs sort fast, and the row as the second
// member keeps equal keys in their previous order without a stable sort.
uint64_t SignedKey(int64_t value) {
    // Flipping the top bit maps INT64_MIN to 0, -1 to 0x7FFF...F and 0 to 0x8000...0, so unsigned
    // order equals signed order.
    return static_cast<uint64_t>(value) ^ (uint64_t{1} << 63);
}

uint64_t DateKey(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Negative numbers in reverse, above them the positive ones; a NaN lands at one end, never
    // breaking the order.
    return (bits >> 63) != 0 ? ~bits : bits | (uint64_t{1} << 63);
}

// The first eight bytes of a text as a big-endian number: most comparisons end there.
uint64_t Prefix(std::string_view text) {
    uint64_t value = 0;
    for (size_t i = 0; i < 8; ++i) {
        // Texts shorter than eight bytes are padded with zero bytes. Equal prefixes never decide a
        // comparison; the sort below then compares the full texts.
        value = (value << 8) | (i < text.size() ? static_cast<uint8_t>(text[i]) : 0u);
    }
    return value;
}

// Ranks of texts upper-cased and compared by character codes (UTF-8 bytes compare as code points
// do); equal texts get equal ranks. With `shared` (folders, where many files have one), each text
// is upper-cased and sorted once.
template <typename TextOf>
std::vector<uint64_t> TextRanks(size_t count, bool shared, TextOf textOf) {
    std::vector<uint32_t> idOf(count);
    std::vector<std::string_view> distinct;
    if (shared) {
        // The map holds views into the callers' text. These stay valid because nothing here
        // changes that text.
        std::unordered_map<std::string_view, uint32_t> ids;
        ids.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            const std::string_view text = textOf(i);
            auto it = ids.find(text);
            if (it == ids.end()) {
                it = ids.emplace(text, static_cast<uint32_t>(distinct.size())).first;
                distinct.push_back(text);
            }
            idOf[i] = it->second;
        }
    } else {
        distinct.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            distinct.push_back(textOf(i));
            idOf[i] = static_cast<uint32_t>(i);
        }
    }
    std::string upper;
    std::vector<std::pair<size_t, size_t>> spans(distinct.size());
    for (size_t d = 0; d < distinct.size(); ++d) {
        const size_t start = upper.size();
        upper += UpperCaseText(distinct[d]);
        // Spans store offsets, not views, because later appends may reallocate `upper` and would
        // invalidate earlier views.
        spans[d] = {start, upper.size() - start};
    }
    const auto key = [&](uint32_t d) {
        return std::string_view(upper).substr(spans[d].first, spans[d].second);
    };
    std::vector<std::pair<uint64_t, uint32_t>> byText(distinct.size());
    for (uint32_t d = 0; d < distinct.size(); ++d) byText[d] = {Prefix(key(d)), d};
    std::sort(byText.begin(), byText.end(), [&](const auto& a, const auto& b) {
        if (a.first != b.first) return a.first < b.first;
        return key(a.second) < key(b.second);
    });
    std::vector<uint64_t> rank(distinct.size());
    for (size_t r = 0; r < byText.size(); ++r) {
        const bool same = r > 0 && byText[r].first == byText[r - 1].first &&
                          key(byText[r].second) == key(byText[r - 1].second);
        // Tied texts take the position of the first of their run, so ranks can have gaps. For
        // example, "b", "a", "B" upper-case to B, A, B and get ranks 1, 0, 1. Only their order
        // matters.
        rank[byText[r].second] = same ? rank[byText[r - 1].second] : r;
    }
    std::vector<uint64_t> ranks(count);
    for (size_t i = 0; i < count; ++i) ranks[i] = rank[idOf[i]];
    return ranks;
}

}  // namespace

// Keys are built per storage number and then paired with the current display row. Ties therefore
// keep the present display order, so sorting by folder and then by size leaves equal sizes in
// folder order.
void ResultList::Sort(ResultSortKey key, bool ascending) {
    const size_t count = start_.size();
    std::vector<uint64_t> keys(count);  // by entry
    switch (key) {
        case ResultSortKey::Size:
            for (size_t i = 0; i < count; ++i) keys[i] = SignedKey(size_[i]);
            break;
        case ResultSortKey::SizeDelta:
            for (size_t i = 0; i < count; ++i) keys[i] = SignedKey(delta_[i]);
            break;
        case ResultSortKey::AccessDate:
            for (size_t i = 0; i < count; ++i) keys[i] = DateKey(access_[i]);
            break;
        case ResultSortKey::ModifiedDate:
            for (size_t i = 0; i < count; ++i) keys[i] = DateKey(modified_[i]);
            break;
        case ResultSortKey::TypeName: {
            // Types are few: their names are ranked once, by character codes as they stand.
            const size_t typeCount = types_ ? types_->Count() : 0;
            std::vector<std::string> names(typeCount);
            for (size_t t = 0; t < typeCount; ++t) names[t] = types_->Name(static_cast<uint32_t>(t));
            std::vector<uint32_t> byName(typeCount);
            std::iota(byName.begin(), byName.end(), 0u);
            std::sort(byName.begin(), byName.end(),
                      [&](uint32_t a, uint32_t b) { return names[a] < names[b]; });
            std::vector<uint64_t> rank(typeCount);
            for (size_t r = 0; r < typeCount; ++r) {
                const bool same = r > 0 && names[byName[r]] == names[byName[r - 1]];
                rank[byName[r]] = same ? rank[byName[r - 1]] : r;
            }
            for (size_t i = 0; i < count; ++i) keys[i] = type_[i] < typeCount ? rank[type_[i]] : 0;
            break;
        }
        case ResultSortKey::FileName:
        case ResultSortKey::Folder: {
            const bool name = key == ResultSortKey::FileName;
            // File names are mostly distinct and are ranked one by one. Folders repeat, so they
            // are deduplicated first.
            keys = TextRanks(count, !name, [&](size_t i) {
                const std::string_view path = std::string_view(text_).substr(start_[i], length_[i]);
                return name ? path.substr(nameAt_[i]) : path.substr(0, nameAt_[i]);
            });
            break;
        }
    }
    std::vector<std::pair<uint64_t, uint32_t>> rows(order_.size());
    for (uint32_t row = 0; row < order_.size(); ++row) {
        // Descending: the key's complement, the row still ascending, so that ties keep their order.
        rows[row] = {ascending ? keys[order_[row]] : ~keys[order_[row]], row};
    }
    std::sort(rows.begin(), rows.end());
    std::vector<uint32_t> sorted(order_.size());
    for (size_t row = 0; row < rows.size(); ++row) sorted[row] = order_[rows[row].second];
    order_ = std::move(sorted);
    // In a grouped list the sort decides the order within each group and, through each group's
    // first entry, the order of the groups.
    if (grouped_) Regroup();
}

void ResultList::Regroup() {
    // Each group's entries in a bucket of its own, the buckets in the order of their groups' first
    // entries, each in the current order. Group numbers are usually 1 to the number of groups: then
    // a plain array finds the bucket, otherwise a map.
    const size_t count = order_.size();
    std::vector<uint32_t> bucket(count);
    std::vector<uint32_t> sizes;
    const auto [low, high] = std::minmax_element(group_.begin(), group_.end());
    const bool dense =
        count > 0 && static_cast<uint64_t>(*high) - static_cast<uint64_t>(*low) < 4 * count + 16;
    std::vector<uint32_t> byNumber(
        dense ? static_cast<size_t>(static_cast<uint64_t>(*high) - static_cast<uint64_t>(*low)) + 1 : 0,
        UINT32_MAX);
    std::unordered_map<int64_t, uint32_t> byMap;
    for (size_t row = 0; row < count; ++row) {
        const int64_t group = group_[order_[row]];
        uint32_t* slot = nullptr;
        if (dense) {
            slot = &byNumber[static_cast<size_t>(static_cast<uint64_t>(group) - static_cast<uint64_t>(*low))];
        } else {
            slot = &byMap.emplace(group, UINT32_MAX).first->second;
        }
        if (*slot == UINT32_MAX) {
            *slot = static_cast<uint32_t>(sizes.size());
            sizes.push_back(0);
        }
        // A counting sort: the buckets are numbered in order of each group's first row, counted
        // here, turned into start offsets below, then filled in row order. Groups [7,3,7,3,5] give
        // sizes 2,2,1, starts 0,2,4, and rows 7,7,3,3,5.
        bucket[row] = *slot;
        ++sizes[*slot];
    }
    std::vector<uint32_t> next(sizes.size());
    uint32_t at = 0;
    for (size_t b = 0; b < sizes.size(); ++b) {
        next[b] = at;
        at += sizes[b];
    }
    std::vector<uint32_t> regrouped(count);
    for (size_t row = 0; row < count; ++row) regrouped[next[bucket[row]]++] = order_[row];
    order_ = std::move(regrouped);
    ResetParity();
}

void ResultList::ResetParity() {
    // The first run of equal groups gets the parity bit, the next run loses it, and so on. Only
    // neighbours are compared, so a group number that comes back after another starts a new run.
    bool parity = true;
    for (size_t row = 0; row < order_.size(); ++row) {
        if (row > 0 && group_[order_[row]] != group_[order_[row - 1]]) parity = !parity;
        uint8_t& flags = flags_[order_[row]];
        flags = static_cast<uint8_t>(parity ? (flags | kParity) : (flags & ~kParity));
    }
}

// ---------------------------------------------------------------------------------------------
// ResultList: selection

bool ResultList::NotOnDisk(size_t row) const {
    return row < Size() && (flags_[At(row)] & kNotOnDisk) != 0;
}

bool ResultList::Selected(size_t row) const {
    return row < Size() && (flags_[At(row)] & kSelected) != 0;
}

void ResultList::SetSelectedRange(size_t first, size_t last, bool selected) {
    // `last` is inclusive and clipped to Size(); first greater than last selects nothing.
    for (size_t row = first; row <= last && row < Size(); ++row) SetSelected(row, selected);
}

void ResultList::SetSelected(size_t row, bool selected) {
    if (row >= Size()) return;
    uint8_t& flags = flags_[At(row)];
    // Returning on no change keeps selectedCount_ and selectedSum_ exact however often a row is
    // set.
    if (((flags & kSelected) != 0) == selected) return;
    if (selected) {
        flags |= kSelected;
        ++selectedCount_;
        Add(selectedSum_, size_[At(row)]);
    } else {
        flags &= static_cast<uint8_t>(~kSelected);
        --selectedCount_;
        Subtract(selectedSum_, size_[At(row)]);
    }
}

void ResultList::SelectAll() {
    for (size_t row = 0; row < Size(); ++row) SetSelected(row, true);
}

void ResultList::SelectNone() {
    for (size_t row = 0; row < Size(); ++row) SetSelected(row, false);
}

void ResultList::InvertSelection() {
    for (size_t row = 0; row < Size(); ++row) SetSelected(row, !Selected(row));
}

void ResultList::SelectMatching(std::string_view text) {
    const SearchPattern pattern(text);
    for (size_t row = 0; row < Size(); ++row) {
        // Only adds to the selection; rows already selected or not matching stay as they are.
        if (!Selected(row) && pattern.Matches(Path(row))) SetSelected(row, true);
    }
}

void ResultList::SelectAllButOne(KeepInGroup keep) {
    SelectNone();
    size_t first = 0;
    while (first < Size()) {
        size_t end = first + 1;
        while (end < Size() && Group(end) == Group(first)) ++end;
        // The entry to keep; ties keep the upper one. Entries without a date are kept only when no
        // entry of the group has one.
        size_t kept = first;
        for (size_t row = first + 1; row < end; ++row) {
            bool better = false;
            switch (keep) {
                case KeepInGroup::Oldest:
                case KeepInGroup::Newest: {
                    const ResultDate date = ModifiedDate(row);
                    const ResultDate best = ModifiedDate(kept);
                    if (date == 0) break;
                    // Example with Oldest and dates [0, 5, 3]: row 0 starts as kept; 5 beats the
                    // missing date; 3 is older than 5. Row 2 is kept and rows 0 and 1 are
                    // selected. If every date is 0, the first row is kept.
                    better = best == 0 || (keep == KeepInGroup::Oldest ? date < best : date > best);
                    break;
                }
                case KeepInGroup::ShortestPath:
                    // Compared as UTF-16 lengths, not UTF-8 bytes; strict less-than keeps the
                    // upper row on a tie.
                    better = Utf16Length(Path(row)) < Utf16Length(Path(kept));
                    break;
            }
            if (better) kept = row;
        }
        for (size_t row = first; row < end; ++row) SetSelected(row, row != kept);
        first = end;
    }
}

std::optional<size_t> ResultList::FirstSelectedRow() const {
    if (selectedCount_ == 0) return std::nullopt;
    for (size_t row = 0; row < Size(); ++row) {
        if (Selected(row)) return row;
    }
    return std::nullopt;
}

std::vector<size_t> ResultList::SelectedRows() const {
    std::vector<size_t> rows;
    rows.reserve(selectedCount_);
    // Stops as soon as selectedCount_ rows are found instead of scanning to the end.
    for (size_t row = 0; row < Size() && rows.size() < selectedCount_; ++row) {
        if (Selected(row)) rows.push_back(row);
    }
    return rows;
}

std::vector<int64_t> ResultList::GroupsWhollySelected() const {
    std::vector<int64_t> groups;
    if (selectedCount_ == 0) return groups;
    // Groups come out in order of first appearance in display order. Rows of one group need not be
    // adjacent: the map follows each group across the whole list.
    std::unordered_map<int64_t, bool> whole;  // group -> every entry so far selected
    std::vector<int64_t> seen;
    for (size_t row = 0; row < Size(); ++row) {
        const auto [it, inserted] = whole.emplace(Group(row), true);
        if (inserted) seen.push_back(Group(row));
        if (!Selected(row)) it->second = false;
    }
    for (int64_t group : seen) {
        if (whole[group]) groups.push_back(group);
    }
    return groups;
}

std::optional<size_t> ResultList::FindNext(std::string_view text) const {
    const SearchPattern pattern(text);
    size_t row = 0;
    if (const auto first = FirstSelectedRow()) {
        row = *first;
        // If the selected row matches, the search starts after it, so repeated calls move on. If
        // it does not match, the search starts there. It does not wrap: past the last match it
        // returns nothing.
        if (pattern.Matches(Path(row))) ++row;
    }
    for (; row < Size(); ++row) {
        if (pattern.Matches(Path(row))) return row;
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// ResultList: removal

RemovalOutcome ResultList::RemoveGone(const std::function<bool(std::string_view path)>& exists) {
    RemovalOutcome outcome;
    const std::vector<size_t> rows = SelectedRows();
    std::vector<bool> removed(start_.size(), false);
    // From the last to the first, as the shell may still be busy with the first ones.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // Without an `exists` check, every selected row is removed.
        if (exists && exists(Path(*row))) continue;
        removed[At(*row)] = true;
        ++outcome.removed;
    }
    // Clears the selection of kept rows too. Compact then recounts and finds nothing selected.
    SelectNone();
    if (outcome.removed > 0) Compact(removed);
    // Runs even when nothing was removed. A removal can empty a group and leave two groups of
    // equal parity next to each other.
    if (grouped_) ResetParity();
    // Focus goes to the first selected display row, pulled back to the last row. With rows 5, 6
    // and 7 of 8 selected and all gone, 5 remain and focus is row 4.
    if (!rows.empty() && !Empty()) outcome.focusRow = std::min(rows.front(), Size() - 1);
    return outcome;
}

void ResultList::Compact(const std::vector<bool>& removed) {
    // New entry numbers, in storage order; the text arena is packed again.
    std::vector<uint32_t> renumber(start_.size(), UINT32_MAX);
    std::string text;
    text.reserve(text_.size());
    uint32_t kept = 0;
    // Entries move only downward (kept never exceeds i), so each write lands on an entry already
    // read. The text is rebuilt into a fresh string because offsets change.
    for (size_t i = 0; i < start_.size(); ++i) {
        if (removed[i]) {
            Subtract(sum_, size_[i]);
            continue;
        }
        renumber[i] = kept;
        const uint64_t newStart = text.size();
        text.append(text_, start_[i], length_[i]);
        start_[kept] = newStart;
        length_[kept] = length_[i];
        nameAt_[kept] = nameAt_[i];
        size_[kept] = size_[i];
        delta_[kept] = delta_[i];
        access_[kept] = access_[i];
        modified_[kept] = modified_[i];
        group_[kept] = group_[i];
        type_[kept] = type_[i];
        flags_[kept] = flags_[i];
        ++kept;
    }
    text_ = std::move(text);
    for (auto* column : {&length_, &nameAt_, &type_}) column->resize(kept);
    start_.resize(kept);
    size_.resize(kept);
    delta_.resize(kept);
    access_.resize(kept);
    modified_.resize(kept);
    group_.resize(kept);
    flags_.resize(kept);
    std::vector<uint32_t> order;
    order.reserve(kept);
    // Display order is kept; removed entries simply drop out and the others take their new
    // numbers.
    for (uint32_t i : order_) {
        if (renumber[i] != UINT32_MAX) order.push_back(renumber[i]);
    }
    order_ = std::move(order);
    // The selection was cleared before; recount in case a caller compacts with rows selected.
    selectedCount_ = 0;
    selectedSum_ = 0;
    for (size_t i = 0; i < kept; ++i) {
        if (flags_[i] & kSelected) {
            ++selectedCount_;
            Add(selectedSum_, size_[i]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Find

SearchPattern::SearchPattern(std::string_view text)
    : upper_(UpperCaseText(text)), mask_(text.find_first_of("*?.") != std::string_view::npos) {}

bool SearchPattern::Matches(std::string_view path) const {
    // Both sides are upper-cased and the path is upper-cased on every call. Without a mask
    // character the pattern matches anywhere inside the path.
    if (mask_) return MaskMatches(upper_, UpperCaseText(path));
    return UpperCaseText(path).find(upper_) != std::string::npos;
}

// ---------------------------------------------------------------------------------------------
// Columns

std::vector<ResultColumn> ResultListColumns(ScanKind kind, int list) {
    using C = ResultColumn;
    // `list` is section 0, 1 or 2. Only section 0 of the changes and duplicates kinds and section
    // 2 of changes differ from the five default columns.
    if (list == 0 && kind == ScanKind::Changes)
        return {C::FileName, C::Folder, C::Size, C::Change, C::LastAccessed, C::Type};
    if (list == 0 && kind == ScanKind::Duplicates) {
        return {C::FileName, C::Folder, C::Size, C::Modified, C::LastAccessed, C::Type};
    }
    if (list == 2 && kind == ScanKind::Changes) return {C::FileName, C::Folder, C::Size, C::Type};
    return {C::FileName, C::Folder, C::Size, C::LastAccessed, C::Type};
}

ResultSortKey ResultColumnSortKey(ResultColumn column) {
    switch (column) {
        case ResultColumn::FileName:
            return ResultSortKey::FileName;
        case ResultColumn::Folder:
            return ResultSortKey::Folder;
        case ResultColumn::Size:
            return ResultSortKey::Size;
        case ResultColumn::Change:
            return ResultSortKey::SizeDelta;
        case ResultColumn::Modified:
            return ResultSortKey::ModifiedDate;
        case ResultColumn::LastAccessed:
            return ResultSortKey::AccessDate;
        case ResultColumn::Type:
            return ResultSortKey::TypeName;
    }
    // Reached only for a value outside the enumerators.
    return ResultSortKey::FileName;
}

std::optional<ResultSortKey> ResultColumnKey(ScanKind kind, int list, int column) {
    const auto columns = ResultListColumns(kind, list);
    // `column` is a position in ResultListColumns for the same kind and list; negative or too
    // large gives no key.
    if (column < 0 || static_cast<size_t>(column) >= columns.size()) return std::nullopt;
    return ResultColumnSortKey(columns[static_cast<size_t>(column)]);
}

ResultOrder ResultDefaultOrder(ScanKind kind, int section) {
    // Sections 1 and 2 have the same order for every kind; only section 0 depends on the kind.
    if (section == 1) return {ResultSortKey::AccessDate, true, 3};
    if (section == 2) return {ResultSortKey::Size, false, 2};
    switch (kind) {
        case ScanKind::Changes:
            return {ResultSortKey::SizeDelta, false, 3};
        case ScanKind::Duplicates:
            return {ResultSortKey::FileName, true, std::nullopt};
        default:
            return {ResultSortKey::Size, false, 2};
    }
}

}  // namespace vx
