#pragma once
// The messages of the results browser: those of its own window (class "TdlgResults"), and the main
// window's messages that open it on a report. The scan wizard posts the latter on Finish and the
// main window answers them; their numbers belong to the main window's table.
#include <cstdint>

namespace vx {

inline constexpr uint32_t UM_SHOW_SEARCH_RESULTS = 0x0400 + 5;       // 1029
inline constexpr uint32_t UM_SHOW_CHANGES_RESULTS = 0x0400 + 15;     // 1039
inline constexpr uint32_t UM_SHOW_DUPLICATES_RESULTS = 0x0400 + 17;  // 1041

// A section's list has grown (lParam 1, every 100 entries) or is complete (lParam 0); sent by the
// loader, which waits for the answer.
inline constexpr uint32_t UM_RESULTS_SECTION = 0x0400 + 9;  // 1033
// Start loading; posted by the window to itself when it is first shown.
inline constexpr uint32_t UM_RESULTS_LOAD = 0x0400 + 11;  // 1035
// Loading progress in percent (wParam and lParam); a negative lParam: the loader has ended.
inline constexpr uint32_t UM_RESULTS_PROGRESS = 0x0400 + 19;  // 1043

// The loader's ends, as negative values of UM_RESULTS_PROGRESS: read to its end (or cancelled), or
// a report that ended before its last section was complete.
inline constexpr int kResultsLoadEnded = -2;
inline constexpr int kResultsLoadCutShort = -3;

inline constexpr uint32_t kResultsSectionPartial = 1;
inline constexpr uint32_t kResultsSectionFinal = 0;

inline constexpr const char* kResultsWindowClass = "TdlgResults";

}  // namespace vx
