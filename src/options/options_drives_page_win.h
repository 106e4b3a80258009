#pragma once
// The Disks page's drives list: a check per disk for monitoring and a Tray icon cell, with the
// network folders a user adds and removes.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>
#include <vector>

#include "options/options_model.h"
#include "options/options_page_win.h"

namespace vx {

class OptionsDrivesPage {
public:
    explicit OptionsDrivesPage(OptionsPageHost& host) : host_(host) {}

    // At showing: the rows of the drive list as it is now; the list takes the focus.
    void Show();
    // The list's keys and clicks are its own until the dialog closes.
    void Detach();
    bool OnCommand(const std::string& name);
    std::optional<LRESULT> OnNotify(const std::string& control, NMHDR* header);

    const std::vector<DriveRow>& Rows() const { return rows_; }
    const std::vector<std::string>& RemovedFolders() const { return removedFolders_; }
    // After Apply: the removed folders are gone for good.
    void Applied() { removedFolders_.clear(); }

private:
    static LRESULT CALLBACK DrivesProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                       DWORD_PTR self);
    HWND List() const;
    void Fill();
    void InsertRow(int index, const DriveRecord& drive);
    void ShowRowState(int index);
    void Clicked(int x, int y);
    void Switch(int index, DriveClick click);
    void SelectionChanged();
    void AddFolder();
    void RemoveFolder();

    OptionsPageHost& host_;
    std::vector<DriveRow> rows_;
    std::vector<std::string> removedFolders_;
    UniqueImageList driveImages_;
    UniqueImageList checkImages_;
};

}  // namespace vx
