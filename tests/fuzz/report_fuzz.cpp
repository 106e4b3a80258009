// Report files are read back from disk, where anyone may have edited them. The browser's loader
// must take exactly what the reader of reports takes, and its lists must stand being sorted,
// searched and exported whatever they hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "scan/report.h"
#include "scan/report_loader.h"
#include "scan/result_csv.h"
#include "scan/result_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto exists = [](const std::string& path) { return path.size() % 2 == 0; };
    for (auto kind : {vx::ScanKind::FreeSpace, vx::ScanKind::Changes, vx::ScanKind::Duplicates}) {
        const auto read = vx::ReadReportText(bytes, kind, exists);

        // The same bytes cut short (a full disk, a copy that stopped) read as a prefix of each list.
        const size_t cutAt = size == 0 ? 0 : size * data[size - 1] / 256;
        const auto cut = vx::ReadReportText(bytes.substr(0, cutAt), kind, exists);
        const std::vector<vx::ReportEntry>* wholeLists[] = {&read.first, &read.second, &read.third};
        const std::vector<vx::ReportEntry>* cutLists[] = {&cut.first, &cut.second, &cut.third};
        for (size_t section = 0; section < 3; ++section) {
            if (cutLists[section]->size() > wholeLists[section]->size()) std::abort();
            for (size_t row = 0; row < cutLists[section]->size(); ++row) {
                const auto& a = (*cutLists[section])[row];
                const auto& b = (*wholeLists[section])[row];
                if (a.path != b.path || a.size != b.size || a.group != b.group || a.shaded != b.shaded ||
                    a.sizeDelta != b.sizeDelta)
                    std::abort();
            }
        }
        if (read.shape == vx::ReportShape::NotAReport && cut.shape != vx::ReportShape::NotAReport)
            std::abort();

        auto types = std::make_shared<vx::ResultTypes>([](std::string_view name) {
            return vx::ResultType{std::string(name.substr(0, 8)), 0};
        });
        vx::ResultList lists[3] = {vx::ResultList(types, kind == vx::ScanKind::Duplicates),
                                   vx::ResultList(types), vx::ResultList(types)};
        int finals = 0;
        vx::ResultLoadEvents events;
        events.exists = exists;
        events.progress = [](int percent) {
            if (percent < 0 || percent > 100) std::abort();
        };
        events.section = [&](int section, vx::ResultList& batch, bool final) {
            if (section < 0 || section > 2) std::abort();
            finals += final ? 1 : 0;
            lists[section].AppendFrom(batch);
        };
        // A report cut short still ends every section, and says what the reader found.
        const auto end = vx::LoadResults(bytes, kind, types, events);
        const auto expectedEnd = read.shape == vx::ReportShape::CutShort ? vx::ResultLoadEnd::CutShort
                                                                         : vx::ResultLoadEnd::Complete;
        if (end != expectedEnd || finals != 3) std::abort();

        const std::vector<vx::ReportEntry>* expected[] = {&read.first, &read.second, &read.third};
        for (size_t section = 0; section < 3; ++section) {
            vx::ResultList& list = lists[section];
            if (list.Size() != expected[section]->size()) std::abort();
            for (size_t row = 0; row < list.Size(); ++row) {
                if (list.Path(row) != (*expected[section])[row].path) std::abort();
            }
            list.Sort(vx::ResultSortKey::FileName, section != 1);
            list.Sort(vx::ResultSortKey::TypeName, section == 1);
            list.SelectMatching(bytes.substr(0, 4));
            (void)list.FindNext(bytes.substr(size / 2, 3));
            (void)vx::ResultsCsv(list, vx::ResultListColumns(kind, static_cast<int>(section)), {});
            if (kind == vx::ScanKind::Duplicates) list.SelectAllButOne(vx::KeepInGroup::Oldest);
            // A delete keeps the running sum equal to the sizes of the rows that stay.
            const auto stays = [](std::string_view path) { return path.size() % 3 == 0; };
            uint64_t expectedSum = static_cast<uint64_t>(list.Sum());
            for (size_t row : list.SelectedRows()) {
                if (!stays(list.Path(row))) expectedSum -= static_cast<uint64_t>(list.FileSize(row));
            }
            list.RemoveGone(stays);
            if (static_cast<uint64_t>(list.Sum()) != expectedSum || list.SelectedCount() != 0) std::abort();
        }
    }
    return 0;
}
