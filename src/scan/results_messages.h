#pragma once
// The main window's messages that open the results browser on a report. The scan wizard posts
// them on Finish; the main window answers them. Their numbers belong to the main window's table.
#include <cstdint>

namespace vx {

inline constexpr uint32_t UM_SHOW_SEARCH_RESULTS = 0x0400 + 5;       // 1029
inline constexpr uint32_t UM_SHOW_CHANGES_RESULTS = 0x0400 + 15;     // 1039
inline constexpr uint32_t UM_SHOW_DUPLICATES_RESULTS = 0x0400 + 17;  // 1041

}  // namespace vx
