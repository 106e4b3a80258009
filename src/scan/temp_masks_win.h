#pragma once
// "Search for temporary files" (TdlgTemp): the temporary-file masks and the attribute box.
#include <windows.h>

#include "settings/options.h"

namespace vx {

// Modal to `owner`; OK stores the normalized masks and the box. True after OK.
bool EditTempMasks(HWND owner, Options& options, UINT dpi = 0);

}  // namespace vx
