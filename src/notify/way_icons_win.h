#pragma once
// The small picture of each notification way, shared by the editor's way list and the Options
// dialog's condition rows.
#include <windows.h>

namespace vx {

// The shell's stock icon of a way (NtfWay 0 to 6); null for other numbers. Owned by the program.
HICON WayIcon(int way);

}  // namespace vx
