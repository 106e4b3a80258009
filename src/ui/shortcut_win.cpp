/*
 * Translates ShortCut codes to and from the Win32 key forms. Two bit tables map shift, control and
 * alt onto the hot-key control's HOTKEYF_ bits and onto RegisterHotKey's MOD_ bits, so one pair of
 * helpers serves both; the key travels as the virtual-key byte.
 */
#include "ui/shortcut_win.h"

#include <commctrl.h>

namespace vx {

namespace {

constexpr ModifierBits kHotKeyControlBits{HOTKEYF_SHIFT, HOTKEYF_CONTROL, HOTKEYF_ALT};
constexpr ModifierBits kRegisterHotKeyBits{MOD_SHIFT, MOD_CONTROL, MOD_ALT};

}  // namespace

ShortCut ShortCutOfHotKey(WORD hotKey) {
    // No key in the low byte means an empty control: modifier bits alone give no shortcut.
    if (LOBYTE(hotKey) == 0) return kNoShortCut;
    return static_cast<ShortCut>(LOBYTE(hotKey) | ModifiersFromBits(HIBYTE(hotKey), kHotKeyControlBits));
}

WORD HotKeyOfShortCut(ShortCut shortCut) {
    return MAKEWORD(ShortCutKey(shortCut), static_cast<BYTE>(ModifiersToBits(shortCut, kHotKeyControlBits)));
}

UINT HotKeyModifiers(ShortCut shortCut) { return ModifiersToBits(shortCut, kRegisterHotKeyBits); }

ShortCut PressedShortCut(const MSG& message) {
    ShortCut pressed = static_cast<uint8_t>(message.wParam);
    if (GetKeyState(VK_SHIFT) < 0) pressed |= kShortCutShift;
    if (GetKeyState(VK_CONTROL) < 0) pressed |= kShortCutCtrl;
    // Alt held: the key state, or the context bit of a WM_SYSKEYDOWN.
    if (GetKeyState(VK_MENU) < 0 || (message.lParam & (1 << 29))) pressed |= kShortCutAlt;
    return pressed;
}

}  // namespace vx
