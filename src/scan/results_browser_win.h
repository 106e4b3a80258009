#pragma once
// TdlgResults, the results browser: the window of a report's three lists. What it does is the
// controller's (ResultsController); this window carries it out over real controls, draws
// lvBiggest itself, runs the loader and keeps its place and column widths in the settings.
#include <windows.h>
#include <commctrl.h>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "disks/sizes.h"
#include "platform/registry.h"
#include "scan/results_controller.h"
#include "scan/results_loader_win.h"
#include "scan/results_shell_win.h"
#include "ui/form_win.h"

namespace vx {

struct ResultsBrowserContext {
    Registry* settings = nullptr;  // the place and column widths; none keeps nothing
    int showIn = 3;
    NumberFormat number;
    UINT dpi = 0;         // 0: the DPI of the monitor the window lands on
    std::wstring report;  // empty: the report file of the kind
};

class TdlgResults : public ResultsView {
public:
    TdlgResults(HWND owner, ScanKind kind, ResultsBrowserContext context);
    ~TdlgResults() override;
    TdlgResults(const TdlgResults&) = delete;
    TdlgResults& operator=(const TdlgResults&) = delete;

    bool Created() const { return form_ != nullptr; }
    Form& Window() { return *form_; }
    ResultsController& Controller() { return controller_; }

    // Shown modally; the load starts as it shows. Returns once the window has closed.
    void ShowModal();
    // Shown without waiting (tests and screenshots); the load starts as messages are handled.
    void ShowModeless();

    // ResultsView
    void ShowPage(int category) override;
    void SetCaptionPanel(const std::string& text) override;
    void SetCategoryGroupCaption(const std::string& text) override;
    std::string ColumnCaption(int list, int position) const override;
    void SetColumnCaption(int list, int position, const std::string& caption) override;
    void RemoveColumn(int list, int position) override;
    void SetRowCount(int list, size_t rows) override;
    void SetSortMark(int list, std::optional<int> position, bool ascending) override;
    void ShowSelection(int list) override;
    void FocusRow(int list, size_t row) override;
    std::optional<size_t> FocusedRow(int list) const override;
    void SetStatusText(const std::string& text) override;
    void SetGauge(int percent) override;
    void SetThirdPanel(const std::string& text) override;
    void EnableCommand(ResultsCommand command, bool enabled) override;
    void StartSelectionTimer() override;
    void PostLoad() override;
    void StartLoader() override;
    void CancelLoader() override;
    void FreeLoader() override;
    void PostFinalSections(int count) override;
    void CloseWindow() override;
    std::optional<std::string> AskSearchText(const std::string& prompt, const std::string& initial) override;
    bool AskYesNo(const std::string& question) override;
    void ShowInformation(const std::string& text) override;
    std::string Text(ResultsText text) const override;
    std::optional<std::string> AskExportFile() override;
    void ReportExportFailed(const std::string& path) override;

private:
    void FormCreate();
    void PlaceWindow();
    void StorePlace();
    HWND List(int list) const;
    int ListOf(const std::string& control) const;
    void Command(const std::string& name);
    std::optional<LRESULT> Notify(const std::string& control, NMHDR* header);
    std::optional<LRESULT> Message(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT CustomDraw(NMLVCUSTOMDRAW* draw);
    void DrawRow(HDC dc, size_t row);
    void LayoutStatusBar(int width);
    void ShowContextMenu(HWND list, LPARAM position);
    void SetToolEnabled(const char* button, bool enabled);
    void SetMenuEnabled(const char* item, bool enabled);

    ScanKind kind_;
    ResultsBrowserContext context_;
    WinResultsShell shell_;
    ResultsController controller_;
    std::unique_ptr<Form> form_;
    std::unique_ptr<TLoadRes> loader_;
    HIMAGELIST icons_ = nullptr;
    std::map<ResultsCommand, bool> enabled_;
    bool applyingSelection_ = false;
    bool closing_ = false;
    bool shown_ = false;
};

// The browser on a report of `kind`, modal to `owner`.
void ShowResultsBrowser(HWND owner, ScanKind kind, const ResultsBrowserContext& context);

// The browser's window, created and translated but never shown: the reference language file's.
std::unique_ptr<TdlgResults> CreateResultsBrowserForm(HWND owner);

}  // namespace vx
