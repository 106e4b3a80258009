/*
 * Decides which selected rows of a grouped result list may go to the Recycle Bin. RowsByGroup
 * makes two passes: the first creates an entry only for groups that have a selected row, and the
 * second adds the unselected rows of just those groups. FilesToRecheck and DecideRecycling each
 * build this map. The first uses it to name the files to read again; the second asks `contentOf`
 * about those files and puts each selected path into `recycle` or `kept`.
 */
#include "scan/duplicate_recheck.h"

#include <unordered_map>

namespace vx {

namespace {

// For each group with a selected row: its selected and its staying rows, in display order.
struct GroupRows {
    std::vector<size_t> chosen;
    std::vector<size_t> staying;
};

std::unordered_map<int64_t, GroupRows> RowsByGroup(const ResultList& list) {
    std::unordered_map<int64_t, GroupRows> groups;
    for (size_t row = 0; row < list.Size(); ++row) {
        // `groups[]` creates the entry, so a group appears here only when at least one of its rows
        // is selected.
        if (list.Selected(row)) groups[list.Group(row)].chosen.push_back(row);
    }
    for (size_t row = 0; row < list.Size(); ++row) {
        if (list.Selected(row)) continue;
        // find, not `[]`: an unselected row whose group has no selected row adds no entry.
        const auto it = groups.find(list.Group(row));
        if (it != groups.end()) it->second.staying.push_back(row);
    }
    return groups;
}

}  // namespace

std::vector<std::string> FilesToRecheck(const ResultList& list) {
    const auto groups = RowsByGroup(list);
    std::vector<std::string> files;
    for (size_t row = 0; row < list.Size(); ++row) {
        const auto it = groups.find(list.Group(row));
        // Both chosen and staying rows of a group with a staying row are named. For example, a
        // group of selected row 2 and unselected row 5 gives both paths, while a group whose rows
        // are all selected gives none.
        if (it != groups.end() && !it->second.staying.empty()) files.emplace_back(list.Path(row));
    }
    return files;
}

RecycleDecision DecideRecycling(
    const ResultList& list, const std::function<std::optional<FileContent>(const std::string&)>& contentOf) {
    const auto groups = RowsByGroup(list);
    RecycleDecision decision;
    for (size_t row : list.SelectedRows()) {
        std::string path(list.Path(row));
        // `at` finds every selected row's group, since the first pass of RowsByGroup created it.
        const GroupRows& group = groups.at(list.Group(row));
        if (group.staying.empty()) {
            decision.recycle.push_back(std::move(path));
            continue;
        }
        const auto scannedSize = static_cast<uint64_t>(list.FileSize(row));
        const auto chosen = contentOf(path);
        if (!chosen || chosen->size != scannedSize) {
            decision.kept.push_back({std::move(path), KeepReason::ChangedSinceScan});
            continue;
        }
        bool copyStays = false;
        // The first staying file with the chosen file's size and digest is enough; a staying file
        // that cannot be read just does not count.
        for (size_t other : group.staying) {
            const auto copy = contentOf(std::string(list.Path(other)));
            if (copy && copy->size == chosen->size && copy->digest == chosen->digest) {
                copyStays = true;
                break;
            }
        }
        if (copyStays) {
            decision.recycle.push_back(std::move(path));
        } else {
            decision.kept.push_back({std::move(path), KeepReason::NoEqualCopyStays});
        }
    }
    return decision;
}

}  // namespace vx
