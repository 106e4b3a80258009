#pragma once
// The General page's controls with behaviour of their own: the list of installed languages, and
// the two check boxes that ask before they change (system files, click-through mode).
#include <windows.h>

#include <string>
#include <vector>

#include "intl/language_lists_win.h"
#include "options/options_page_win.h"

namespace vx {

class OptionsGeneralPage {
public:
    explicit OptionsGeneralPage(OptionsPageHost& host) : host_(host) {}

    // At showing: the languages beside the program, the one in use chosen.
    void FillLanguages();
    // A click of a check box that asks first; false for other controls.
    bool OnClicked(const std::string& name);
    // The chosen language's file; empty when the list is empty.
    std::string SelectedLanguage() const;

private:
    void SystemFilesClicked();
    void ClickThroughClicked();

    OptionsPageHost& host_;
    std::vector<LanguageItem> languages_;
};

}  // namespace vx
