// The results browser from the main window: its three messages and the menus' "View latest
// results" items.
#include "mainwindow/main_form_win.h"

#include "core/utf.h"
#include "mainwindow/latest_results.h"
#include "scan/report.h"
#include "scan/results_browser_win.h"
#include "scan/results_loader_win.h"

namespace vx {

namespace {

// The report's date and time of writing, as the locale shows them; none when it cannot be read.
std::optional<std::string> ReportTimeText(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    FILETIME local{};
    SYSTEMTIME time{};
    if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &time))
        return std::nullopt;
    wchar_t date[128] = {};
    wchar_t clock[128] = {};
    if (!GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, date, 128, nullptr) ||
        !GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, &time, nullptr, clock, 128))
        return std::nullopt;
    return ComposeDateTimeText(Narrow(date), Narrow(clock));
}

}  // namespace

std::optional<LRESULT> TMainForm::OnShowSearchResults(WPARAM, LPARAM) {
    controller_.OpenResults(ScanKind::FreeSpace);
    return 0;
}

std::optional<LRESULT> TMainForm::OnShowChangesResults(WPARAM, LPARAM) {
    controller_.OpenResults(ScanKind::Changes);
    return 0;
}

std::optional<LRESULT> TMainForm::OnShowDuplicatesResults(WPARAM, LPARAM) {
    controller_.OpenResults(ScanKind::Duplicates);
    return 0;
}

void TMainForm::ShowResults(ScanKind kind) {
    ResultsBrowserContext context;
    context.settings = &controller_.Storage();
    context.showIn = Settings().ShowIn;
    context.number = numberFormat_;
    ShowResultsBrowser(Handle(), kind, context);
}

void TMainForm::PostToWindow(uint32_t message) {
    PostMessageW(Handle(), message, 0, 0);
}

// Each item is there when its report is, with the report's date and time in its caption.
void TMainForm::RefreshLatestResultsItems() {
    for (const auto& latest : LatestResultsItems()) {
        const std::wstring path = ReportPath(latest.kind);
        const bool exists = GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        const std::optional<std::string> time = exists ? ReportTimeText(path) : std::nullopt;
        for (const std::string prefix : {"mi", "pmi"}) {
            MenuItem* item = form_->FindMenuItem(prefix + latest.command);
            MenuItem* scan = form_->FindMenuItem(prefix + latest.scanCommand);
            if (!item) continue;
            item->SetEnabled(exists);
            if (scan)
                item->SetText(TextProperty::Caption,
                              LatestResultsCaption(scan->GetText(TextProperty::Caption), time));
        }
    }
}

}  // namespace vx
