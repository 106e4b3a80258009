#include "scan/report_loader.h"

#include "scan/report.h"

namespace vx {

ResultLoadEnd LoadResults(std::string_view bytes, ScanKind kind, const std::shared_ptr<ResultTypes>& types,
                          const ResultLoadEvents& events) {
    const ReportLists lists = ReadReportText(bytes, kind, events.exists);
    const std::vector<ReportEntry>* sections[] = {&lists.first, &lists.second, &lists.third};
    for (int section = 0; section < 3; ++section) {
        ResultList batch(types, kind == ScanKind::Duplicates && section == 0);
        for (const ReportEntry& entry : *sections[section]) {
            ResultEntry row;
            row.path = entry.path;
            row.size = static_cast<int64_t>(entry.size);
            row.sizeDelta = entry.sizeDelta;
            row.accessDate = entry.lastAccess ? FileTimeToResultDate(*entry.lastAccess) : 0;
            row.modifiedDate = entry.lastWrite ? FileTimeToResultDate(*entry.lastWrite) : 0;
            row.group = entry.group;
            row.parity = !entry.shaded;
            row.type = types->Intern(entry.path);
            batch.Append(row);
        }
        if (events.section) events.section(section, batch, true);
    }
    return ResultLoadEnd::Complete;
}

}  // namespace vx
