#pragma once
// The Notifications page: the dialog's own copies of the notification conditions, each row with
// its way's icon and an edit mark at its right end, edited in the condition editor.
#include <windows.h>
#include <commctrl.h>

#include <optional>
#include <string>

#include "notify/condition.h"
#include "options/options_page_win.h"

namespace vx {

class OptionsNotificationsPage {
public:
    OptionsNotificationsPage(OptionsPageHost& host, const ConditionList& conditions)
        : host_(host), conditions_(conditions) {}

    // At showing and after the language changed: the rows' captions in the current language.
    void Fill();
    bool OnCommand(const std::string& name);
    std::optional<LRESULT> OnNotify(const std::string& control, NMHDR* header);

    const ConditionList& Conditions() const { return conditions_; }

private:
    HWND List() const;
    int Selected() const;
    void SelectionChanged();
    void Add();
    void EditSelected();
    void Remove();
    RECT EditMarkOf(int index) const;
    std::optional<LRESULT> Clicked(const NMITEMACTIVATE& activate);
    LRESULT Draw(NMLVCUSTOMDRAW& draw);

    OptionsPageHost& host_;
    ConditionList conditions_;
    UniqueImageList images_;
};

}  // namespace vx
