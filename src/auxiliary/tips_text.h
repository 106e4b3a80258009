#pragma once
// The tips of the day as the program is delivered; a language file replaces them item by item.
#include <string>
#include <vector>

namespace vx {

// Each item: the tip text ("\n" is a line break), then optionally "||" and a link, then
// optionally "||" and the text shown for the link. A link "help:topic" opens a topic of the
// help file; any other link is opened by the system (a relative path from the program folder).
const std::vector<std::string>& DesignedTips();

}  // namespace vx
