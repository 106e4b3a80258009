/*
 * A fixed table ties each "View latest results" command to its scan command, its scan kind and the
 * message that opens the browser. LatestResultsItemOf finds an entry by exact command name and
 * returns null for any other name.
 */
#include "mainwindow/latest_results.h"

#include "mainwindow/main_messages.h"

namespace vx {

const std::vector<LatestResultsItem>& LatestResultsItems() {
    static const std::vector<LatestResultsItem> items = {
        {"LatestChanges", "ReportChanges", ScanKind::Changes, UM_SHOW_CHANGES_RESULTS},
        {"LatestDuplicates", "ReportDuplicates", ScanKind::Duplicates, UM_SHOW_DUPLICATES_RESULTS},
        {"LatestSearch", "ReportFreeSpace", ScanKind::FreeSpace, UM_SHOW_SEARCH_RESULTS},
    };
    return items;
}

const LatestResultsItem* LatestResultsItemOf(const std::string& command) {
    for (const auto& item : LatestResultsItems()) {
        if (command == item.command) return &item;
    }
    return nullptr;
}

std::string LatestResultsCaption(const std::string& scanCaption,
                                 const std::optional<std::string>& reportTime) {
    // A missing or empty time leaves the caption as it is; otherwise "Changes" with "12:00" gives
    // "Changes (12:00)".
    if (!reportTime || reportTime->empty()) return scanCaption;
    return scanCaption + " (" + *reportTime + ")";
}

}  // namespace vx
