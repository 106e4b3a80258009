#pragma once
// The Tools page's list of disk utilities: added from a file, renamed in place, removed, or the
// system's own tools restored.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "options/options_model.h"
#include "options/options_page_win.h"

namespace vx {

class OptionsToolsPage {
public:
    explicit OptionsToolsPage(OptionsPageHost& host) : host_(host) {}

    // At showing: the rows of the stored list.
    void Show(const Options& options);
    bool OnCommand(const std::string& name);
    std::optional<LRESULT> OnNotify(const std::string& control, NMHDR* header);
    // Enter and Escape while a tool's name is edited end that edit, not the dialog; true when
    // they were taken.
    bool TakeDialogKey(WORD command);

    const std::vector<ToolRow>& Rows() const { return rows_; }

private:
    HWND List() const;
    void Fill();
    int Selected() const;
    void Add();
    void Remove();
    void Edit();
    void RestoreDefaults();
    LRESULT NameEdited(const NMLVDISPINFOW& info);

    OptionsPageHost& host_;
    std::vector<ToolRow> rows_;
    UniqueImageList images_;
};

}  // namespace vx
