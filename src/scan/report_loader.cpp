#include "scan/report_loader.h"

#include <algorithm>

#include "scan/report.h"

namespace vx {

ResultLoadEnd LoadResults(std::string_view bytes, ScanKind kind, const std::shared_ptr<ResultTypes>& types,
                          const ResultLoadEvents& events) {
    const bool duplicates = kind == ScanKind::Duplicates;
    int section = 0;
    // Entries of the current section not handed over yet, and how many the section has so far.
    ResultList batch(types);
    size_t sectionCount = 0;

    const auto handOver = [&](bool final) {
        if (events.section) events.section(section, batch, final);
        batch.Clear();
    };
    // Ends the current section and every one up to `next`, which may have been left out.
    const auto moveTo = [&](int next) {
        while (section < next) {
            handOver(true);
            ++section;
            sectionCount = 0;
        }
    };

    // Percent of the bytes passed. A report shorter than 100 bytes shows none; a report whose size
    // is not a multiple of 100 would pass 100 before its end, so the figure stops there.
    const size_t hundredth = bytes.size() / 100;
    int shown = -1;
    const auto progress = [&](size_t passed) {
        if (hundredth == 0 || !events.progress) return;
        const int percent = static_cast<int>(std::min<size_t>(passed / hundredth, 100));
        if (percent != shown) {
            shown = percent;
            events.progress(percent);
        }
    };
    progress(0);

    ReportVisitor visitor;
    visitor.beforeLine = [&](size_t offset) {
        progress(offset);
        return !(events.cancelled && events.cancelled());
    };
    visitor.sectionBegins = [&](int next) { moveTo(next); };
    visitor.entry = [&](int, const ReportEntryView& view) {
        ResultEntry entry;
        entry.path = view.path;
        entry.size = static_cast<int64_t>(view.size);
        entry.accessDate = view.lastAccess ? FileTimeToResultDate(*view.lastAccess) : 0;
        if (duplicates) {
            entry.modifiedDate = view.lastWrite ? FileTimeToResultDate(*view.lastWrite) : 0;
            entry.group = view.group;
            entry.parity = !view.shaded;  // the first group is shaded
        }
        if (kind == ScanKind::Changes && section == 0) entry.sizeDelta = view.sizeDelta;
        entry.notOnDisk = view.notOnDisk;
        entry.type = types ? types->Intern(view.path) : 0;
        batch.Append(entry);
        if (++sectionCount % kResultBatch == 0) handOver(false);
    };

    ReportShape shape = ReportShape::NotAReport;
    if (!VisitReport(bytes, kind, events.exists, visitor, &shape)) {
        if (!batch.Empty()) handOver(false);
        return ResultLoadEnd::Cancelled;
    }
    progress(bytes.size());
    moveTo(2);
    handOver(true);
    return shape == ReportShape::CutShort ? ResultLoadEnd::CutShort : ResultLoadEnd::Complete;
}

}  // namespace vx
