#pragma once
// What the main window needs of the windows that sit above it (the installer's wizard, the
// about box, the tips, the splash window): start-up hands them in, so the main window never
// includes their layers.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "settings/options.h"

namespace vx {

// Creates a window hidden, as its table builds it, for the reference language file; the window
// lives as long as the returned holder.
using ReferenceFormMaker = std::function<std::shared_ptr<void>(HWND owner)>;

struct ReferenceForm {
    std::string section;  // the window's form name, its section in a language file
    ReferenceFormMaker make;
};

// The splash window while it shows; destroying it closes the window.
class SplashScreen {
public:
    virtual ~SplashScreen() = default;
    // The window that a click on the splash asks to free it (UM_FREE_SPLASH).
    virtual void SetMainWindow(HWND main) = 0;
};

struct UpperWindows {
    // Windows that "/INTL" writes besides the ones the main window knows itself.
    std::vector<ReferenceForm> referenceForms;
    // The tips window from the menu, and the tip of the day at start (which the settings may
    // hold back); each returns once the window has closed. `options` are the main window's.
    std::function<void(HWND owner, Registry& settings, Options& options)> showTips;
    std::function<void(HWND owner, Registry& settings, Options& options)> showTipOfDay;
    // The about box; returns once it has closed.
    std::function<void(HWND owner)> showAbout;
    std::function<bool()> aboutOpen;
    // The very first start's choice of look: true for the sticker.
    std::function<bool(HWND owner)> askStickerView;
    // Shown before the main window was created; empty when there is none.
    std::unique_ptr<SplashScreen> splash;
};

}  // namespace vx
