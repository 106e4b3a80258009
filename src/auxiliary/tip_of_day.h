#pragma once
// The tips of the day: the items of the tips window's list, parsed, and the tip on show.
#include <cstddef>
#include <string>
#include <vector>

namespace vx {

struct Tip {
    std::string text;      // line breaks as CR LF
    std::string link;      // empty: the tip has no link
    std::string linkText;  // what the link label shows
};

// One item: "text||link||link text"; "\n" (backslash, n) in the text is a line break and "URL="
// (any case) is taken out of the link. Empty when the item or its text is empty.
bool ParseTipItem(const std::string& item, Tip& tip);

class TTipOfDay {
public:
    // Items without text are passed over.
    void Load(const std::vector<std::string>& items);
    size_t Count() const { return tips_.size(); }
    bool Empty() const { return tips_.empty(); }

    // Where a showing starts: the first showing ever with the first tip, any later one with the
    // tip after `randomIndex` (taken below Count()). The tip to show is then Next()'s.
    void Start(bool firstShowing, size_t randomIndex);
    // The following tip, after the last the first again.
    const Tip& Next();
    const Tip& Current() const;
    size_t Index() const { return index_; }

private:
    std::vector<Tip> tips_;
    size_t index_ = 0;
};

// How a tip's link opens. Links come from language files, so only what a tip can mean is
// opened: web and mail addresses by the system, "help:topic" in the help file, and the
// program's own pages (a relative .htm or .html path inside the program folder). Anything
// else, such as a program to run, is refused.
enum class TipLinkKind { Refused, Web, Help, ProgramPage };
TipLinkKind ClassifyTipLink(const std::string& link);

// Days since 30 December 1899, the program's date numbers.
int DayNumber(int year, int month, int day);

// Whether the tip of the day shows at start: never while a tips window is open or with mode 2
// ("never"); with mode 1 ("once a day") not when it was shown today already.
bool ShouldShowTipOfDay(int mode, double tipDate, int today, bool tipsWindowOpen);

}  // namespace vx
