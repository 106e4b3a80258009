#pragma once
// The menus' "View latest results" items: which report each shows and what its caption says.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scan/found.h"

namespace vx {

struct LatestResultsItem {
    const char* command;      // "LatestChanges": the items "miLatestChanges" and "pmiLatestChanges"
    const char* scanCommand;  // the scan whose report it shows, e.g. "ReportChanges"
    ScanKind kind;
    uint32_t message;  // the main window's message that opens the browser on that report
};
const std::vector<LatestResultsItem>& LatestResultsItems();
const LatestResultsItem* LatestResultsItemOf(const std::string& command);

// The scan command's caption, and " (" + the report's date and time + ")" when it is known.
std::string LatestResultsCaption(const std::string& scanCaption,
                                 const std::optional<std::string>& reportTime);

}  // namespace vx
