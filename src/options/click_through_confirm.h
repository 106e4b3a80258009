#pragma once
// Where the question before click-through mode appears.
#include "core/box.h"

namespace vx {

// The confirmation sits in the work area's bottom-right corner; when that covers a corner of
// the main window it goes above the window (or, with no room there, 20 pixels below it).
Box ConfirmationPlace(const Box& workArea, int width, int height, const Box& mainWindow);

}  // namespace vx
