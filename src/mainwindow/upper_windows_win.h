#pragma once
// What the main window needs of the windows that sit above it (the installer's wizard, the
// about box, the tips): start-up hands them in, so the main window never includes their layers.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vx {

// Creates a window hidden, as its table builds it, for the reference language file; the window
// lives as long as the returned holder.
using ReferenceFormMaker = std::function<std::shared_ptr<void>(HWND owner)>;

struct ReferenceForm {
    std::string section;  // the window's form name, its section in a language file
    ReferenceFormMaker make;
};

struct UpperWindows {
    // Windows that "/INTL" writes besides the ones the main window knows itself.
    std::vector<ReferenceForm> referenceForms;
};

}  // namespace vx
