#pragma once
// What the tips window decides: where a showing starts, what the box shows and what a close
// writes. The window itself only shows it.
#include <functional>
#include <string>
#include <vector>

#include "auxiliary/tip_of_day.h"
#include "platform/registry.h"
#include "settings/options.h"

namespace vx {

inline constexpr const char* kNoTipsText = "No tips, sorry.";

class TipsWindowModel {
public:
    // `options` are the main window's settings in memory, `settings` the settings key's store.
    TipsWindowModel(Registry& settings, Options& options, int today);

    // The showing starts: the list's items (the tip label's own text when there are none), the
    // first showing ever at the first tip, any later at the tip after `randomBelow(count)`.
    // Returns the tip to show first.
    const Tip& Show(std::vector<std::string> items, const std::function<size_t(size_t)>& randomBelow);
    const Tip& Next() { return tips_.Next(); }
    // The choice of the box while the window shows; out of range values show "every start".
    int ModeShown() const;

    // "Close": the box's choice and today become the main window's.
    void CloseWithChoice(int mode);
    // Every close, "Close" or not: today is the date of the last tip.
    void Closed();

    const TTipOfDay& Tips() const { return tips_; }

private:
    Registry& settings_;
    Options& options_;
    int today_;
    TTipOfDay tips_;
};

}  // namespace vx
