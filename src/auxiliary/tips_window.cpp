#include "auxiliary/tips_window.h"

#include <cstring>

namespace vx {

TipsWindowModel::TipsWindowModel(Registry& settings, Options& options, int today)
    : settings_(settings), options_(options), today_(today) {}

const Tip& TipsWindowModel::Show(std::vector<std::string> items,
                                 const std::function<size_t(size_t)>& randomBelow) {
    if (items.empty()) items.push_back(kNoTipsText);
    tips_.Load(items);
    if (tips_.Empty()) tips_.Load({kNoTipsText});
    const bool first = ReadString(settings_, kSettingsKey, "TipsShowed").empty();
    tips_.Start(first, randomBelow ? randomBelow(tips_.Count()) : 0);
    if (first) settings_.WriteString(kSettingsKey, "TipsShowed", "TRUE");
    return tips_.Next();
}

int TipsWindowModel::ModeShown() const {
    const int mode = options_.TipOfDayMode;
    return mode >= 0 && mode <= 2 ? mode : 0;
}

void TipsWindowModel::CloseWithChoice(int mode) {
    if (mode >= 0 && mode <= 2) options_.TipOfDayMode = mode;
    options_.TipOfDayDate = today_;
}

void TipsWindowModel::Closed() {
    // The main window writes its copy back when it closes, so it must hold the same date as
    // the settings key, or a close of the tips by its frame would be forgotten at exit.
    options_.TipOfDayDate = today_;
    const double date = today_;
    std::vector<uint8_t> bytes(sizeof(date));
    std::memcpy(bytes.data(), &date, sizeof(date));
    settings_.WriteBinary(kSettingsKey, "TipOfDayDate", bytes);
}

}  // namespace vx
