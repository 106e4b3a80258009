#pragma once
// Our shortcut codes (core/shortcut.h) at the Win32 calls that take or give keys.
#include <windows.h>

#include "core/shortcut.h"

namespace vx {

// The hot-key control's word: the key in the low byte, HOTKEYF_ bits above it.
ShortCut ShortCutOfHotKey(WORD hotKey);
WORD HotKeyOfShortCut(ShortCut shortCut);
// The MOD_ bits that RegisterHotKey takes.
UINT HotKeyModifiers(ShortCut shortCut);
// The shortcut that a key-down message makes with the modifier keys held now.
ShortCut PressedShortCut(const MSG& message);

}  // namespace vx
