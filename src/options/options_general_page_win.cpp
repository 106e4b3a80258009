#include "options/options_general_page_win.h"

#include "intl/catalogue.h"
#include "options/click_through_confirm_win.h"
#include "platform/win/paths_win.h"
#include "ui/combo_win.h"
#include "ui/dialogs_win.h"

namespace vx {

namespace {

constexpr const char* kLanguages = "cbLanguage";
constexpr const char* kSystemFiles = "cbSystem";
constexpr const char* kClickThrough = "cbClickThrough";

}  // namespace

void OptionsGeneralPage::FillLanguages() {
    int selected = -1;
    languages_ = OptionsLanguageItems(ExeDirectoryWithSlash(), host_.Current().CurrentLanguage, selected);
    std::vector<std::string> names;
    for (const auto& item : languages_) names.push_back(item.displayName);
    SetComboItems(host_.Item(kLanguages), names);
    SelectComboItem(host_.Item(kLanguages), selected);
}

std::string OptionsGeneralPage::SelectedLanguage() const {
    const int language = ComboSelection(host_.Item(kLanguages));
    if (language < 0 || language >= static_cast<int>(languages_.size())) return {};
    return languages_[static_cast<size_t>(language)].fileName;
}

bool OptionsGeneralPage::OnClicked(const std::string& name) {
    if (name == kSystemFiles) {
        SystemFilesClicked();
    } else if (name == kClickThrough) {
        ClickThroughClicked();
    } else {
        return false;
    }
    return true;
}

// Leaving system files in the reports is confirmed first; Apply follows a real change only.
void OptionsGeneralPage::SystemFilesClicked() {
    HWND box = host_.Item(kSystemFiles);
    if (!IsChecked(box)) {
        if (ShowMessage(host_.form.Handle(), CatalogueText(kEntryExcludeSystemFilesHint),
                        MB_ICONWARNING | MB_YESNO | MB_DEFBUTTON2) != IDYES)
            SetChecked(box, true);
    }
    if (IsChecked(box) != host_.Current().ExcludeSystemFiles) host_.changed();
}

// The mode goes on at once, so that the question shows what it does; the answer is then both the
// box and the setting, so that Cancel keeps an accepted mode on and a refused one off.
void OptionsGeneralPage::ClickThroughClicked() {
    HWND box = host_.Item(kClickThrough);
    const auto& context = host_.context;
    if (IsChecked(box)) {
        if (context.setClickThrough) context.setClickThrough(true);
        const bool accepted = ConfirmClickThrough(*context.settings, host_.owner, context.confirmationShown);
        SetChecked(box, accepted);
        if (context.clickThroughAnswered) context.clickThroughAnswered(accepted);
    }
    if (IsChecked(box) != host_.Current().ClickThrough) host_.changed();
}

}  // namespace vx
