// Tips come from language files, which anyone can drop into the program folder: every item must
// parse, the window must always have a tip to show, and a link may only open what a tip can mean.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "auxiliary/tip_of_day.h"
#include "auxiliary/tips_window.h"
#include "platform/memory/memory_registry.h"
#include "settings/options.h"

namespace {

// What a link of each kind may look like once it is classified.
void CheckLink(const std::string& link) {
    const auto kind = vx::ClassifyTipLink(link);
    if (kind == vx::TipLinkKind::Refused) return;
    if (link.find_first_of("\"<>|\r\n\t") != std::string::npos) std::abort();
    if (kind == vx::TipLinkKind::Help && link.find_first_of("\\/.", 5) != std::string::npos) std::abort();
    if (kind == vx::TipLinkKind::ProgramPage) {
        // Inside the program folder: relative, no drive or stream, no step up.
        if (link.find(':') != std::string::npos || link.find("..") != std::string::npos || link[0] == '\\' ||
            link[0] == '/')
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One item per line, as the tips window's list holds them.
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> items;
    for (size_t start = 0; start <= input.size();) {
        const size_t end = input.find('\n', start);
        items.push_back(input.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    for (const auto& item : items) {
        vx::Tip tip;
        if (!vx::ParseTipItem(item, tip)) continue;
        if (tip.text.empty()) std::abort();
        if (!tip.link.empty() && tip.linkText.empty()) std::abort();
        CheckLink(tip.link);
    }

    vx::MemoryRegistry registry;
    vx::Options options;
    options.TipOfDayMode = size > 0 ? static_cast<int>(data[0]) - 128 : 0;
    vx::TipsWindowModel model(registry, options, 46000);
    const size_t seed = size > 1 ? data[1] : 0;
    const vx::Tip& first = model.Show(items, [seed](size_t count) { return count ? seed % count : 0; });
    if (first.text.empty() || model.Tips().Empty()) std::abort();
    for (size_t i = 0; i < model.Tips().Count() + 1; ++i) {
        if (model.Next().text.empty() || model.Tips().Index() >= model.Tips().Count()) std::abort();
    }
    const int mode = model.ModeShown();
    if (mode < 0 || mode > 2) std::abort();
    model.CloseWithChoice(mode);
    return 0;
}
