/*
 * Translates between Qt keys and virtual-key codes, and packs a code with its modifier bits into
 * one 16-bit shortcut. Digits, letters, function keys and keypad digits are computed as offsets in
 * contiguous runs; the other keys are looked up in two tables, which both directions share. The
 * way back is not an exact inverse: several Qt keys may share a code, and the first table entry
 * wins, so Key_Enter becomes vkReturn and returns as Key_Return.
 */
#include "platform/VirtualKeys.h"

namespace {

// One table row: a Qt::Key value held as an int, and its virtual-key code.
struct TKeyPair {
    int Qt;
    std::uint16_t Vk;
};

// Keys whose code is not a run of letters, digits or function keys. Where several Qt keys share a
// code, the first one is the key given back for that code.
constexpr TKeyPair kKeys[] = {
    { Qt::Key_Backspace, vkBack },
    { Qt::Key_Tab, vkTab },
    { Qt::Key_Backtab, vkTab },
    { Qt::Key_Clear, 0x0C },
    { Qt::Key_Return, vkReturn },
    { Qt::Key_Enter, vkReturn },
    { Qt::Key_Shift, vkShift },
    { Qt::Key_Control, vkControl },
    { Qt::Key_Alt, vkMenu },
    { Qt::Key_AltGr, vkMenu },
    { Qt::Key_Pause, 0x13 },
    { Qt::Key_CapsLock, 0x14 },
    { Qt::Key_Escape, vkEscape },
    { Qt::Key_Space, vkSpace },
    { Qt::Key_PageUp, vkPrior },
    { Qt::Key_PageDown, vkNext },
    { Qt::Key_End, vkEnd },
    { Qt::Key_Home, vkHome },
    { Qt::Key_Left, vkLeft },
    { Qt::Key_Up, vkUp },
    { Qt::Key_Right, vkRight },
    { Qt::Key_Down, vkDown },
    { Qt::Key_Select, 0x29 },
    { Qt::Key_Printer, 0x2A },
    { Qt::Key_Execute, 0x2B },
    { Qt::Key_Print, 0x2C },
    { Qt::Key_Insert, vkInsert },
    { Qt::Key_Delete, vkDelete },
    { Qt::Key_Help, 0x2F },
    { Qt::Key_Super_L, 0x5B },
    { Qt::Key_Meta, 0x5B },
    { Qt::Key_Super_R, 0x5C },
    { Qt::Key_Menu, 0x5D },
    { Qt::Key_Sleep, 0x5F },
    { Qt::Key_NumLock, 0x90 },
    { Qt::Key_ScrollLock, 0x91 },
    { Qt::Key_Back, 0xA6 },
    { Qt::Key_Forward, 0xA7 },
    { Qt::Key_Refresh, 0xA8 },
    { Qt::Key_Stop, 0xA9 },
    { Qt::Key_Search, 0xAA },
    { Qt::Key_Favorites, 0xAB },
    { Qt::Key_HomePage, 0xAC },
    { Qt::Key_VolumeMute, 0xAD },
    { Qt::Key_VolumeDown, 0xAE },
    { Qt::Key_VolumeUp, 0xAF },
    { Qt::Key_MediaNext, 0xB0 },
    { Qt::Key_MediaPrevious, 0xB1 },
    { Qt::Key_MediaStop, 0xB2 },
    { Qt::Key_MediaTogglePlayPause, 0xB3 },
    { Qt::Key_MediaPlay, 0xB3 },
    { Qt::Key_LaunchMail, 0xB4 },
    // The punctuation keys of a US layout, the plain symbol first, then its shifted one.
    { Qt::Key_Semicolon, 0xBA },
    { Qt::Key_Colon, 0xBA },
    { Qt::Key_Equal, 0xBB },
    { Qt::Key_Plus, 0xBB },
    { Qt::Key_Comma, 0xBC },
    { Qt::Key_Less, 0xBC },
    { Qt::Key_Minus, 0xBD },
    { Qt::Key_Underscore, 0xBD },
    { Qt::Key_Period, 0xBE },
    { Qt::Key_Greater, 0xBE },
    { Qt::Key_Slash, 0xBF },
    { Qt::Key_Question, 0xBF },
    { Qt::Key_QuoteLeft, 0xC0 },
    { Qt::Key_AsciiTilde, 0xC0 },
    { Qt::Key_BracketLeft, 0xDB },
    { Qt::Key_BraceLeft, 0xDB },
    { Qt::Key_Backslash, 0xDC },
    { Qt::Key_Bar, 0xDC },
    { Qt::Key_BracketRight, 0xDD },
    { Qt::Key_BraceRight, 0xDD },
    { Qt::Key_Apostrophe, 0xDE },
    { Qt::Key_QuoteDbl, 0xDE },
    // Shift with a digit of a US layout.
    { Qt::Key_ParenRight, vk0 + 0 },
    { Qt::Key_Exclam, vk0 + 1 },
    { Qt::Key_At, vk0 + 2 },
    { Qt::Key_NumberSign, vk0 + 3 },
    { Qt::Key_Dollar, vk0 + 4 },
    { Qt::Key_Percent, vk0 + 5 },
    { Qt::Key_AsciiCircum, vk0 + 6 },
    { Qt::Key_Ampersand, vk0 + 7 },
    { Qt::Key_Asterisk, vk0 + 8 },
    { Qt::Key_ParenLeft, vk0 + 9 },
};

// The keypad's own codes; other keypad keys (arrows, Home with Num Lock off) share the main codes.
constexpr TKeyPair kKeypad[] = {
    { Qt::Key_Asterisk, 0x6A },
    { Qt::Key_Plus, 0x6B },
    { Qt::Key_Comma, 0x6C },
    { Qt::Key_Minus, 0x6D },
    { Qt::Key_Period, 0x6E },
    { Qt::Key_Slash, 0x6F },
};

// Bounds the function-key run in both directions: vkF1 + 23 = 0x87 is the last code, and F25 gets
// none.
constexpr int kFunctionKeys = 24;

} // namespace

std::uint16_t VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // The keypad is tried first, because the same Qt key has another code on the main keys: 7
    // gives 0x67 here but 0x37 below. A keypad key found in neither step, such as Enter, goes on
    // to the main lookup.
    if (modifiers & Qt::KeypadModifier) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return std::uint16_t(vkNumpad0 + (qtKey - Qt::Key_0));
        for (const TKeyPair& k : kKeypad)
            if (k.Qt == qtKey)
                return k.Vk;
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return std::uint16_t(vk0 + (qtKey - Qt::Key_0));
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return std::uint16_t(vkA + (qtKey - Qt::Key_A));
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeys)
        return std::uint16_t(vkF1 + (qtKey - Qt::Key_F1));
    for (const TKeyPair& k : kKeys)
        if (k.Qt == qtKey)
            return k.Vk;
    return 0;
}

// Ctrl+A gives 0x41 | 0x4000 = 0x4041. The keypad modifier has no bit of its own; it shows in the
// code, as 0x65 for keypad 5. Other modifiers, such as Meta, are dropped.
std::uint16_t ShortcutFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers)
{
    const std::uint16_t vk = VirtualKeyFromQtKey(qtKey, modifiers);
    // Modifier bits without a key would look like a shortcut, so a key without a code gives plain
    // 0.
    if (vk == 0)
        return 0;
    std::uint16_t shortcut = vk;
    if (modifiers & Qt::ShiftModifier)
        shortcut |= ShortcutShift;
    if (modifiers & Qt::ControlModifier)
        shortcut |= ShortcutCtrl;
    if (modifiers & Qt::AltModifier)
        shortcut |= ShortcutAlt;
    return shortcut;
}

QKeyCombination QtKeyFromVirtualKey(std::uint16_t vk)
{
    // The digit run must come before kKeys, which also lists the digit codes for shifted symbols:
    // a table search first would turn 0x31 into Key_Exclam instead of Key_1.
    if (vk >= vk0 && vk <= vk0 + 9)
        return QKeyCombination(Qt::Key(Qt::Key_0 + (vk - vk0)));
    if (vk >= vkA && vk < vkA + 26)
        return QKeyCombination(Qt::Key(Qt::Key_A + (vk - vkA)));
    if (vk >= vkF1 && vk < vkF1 + kFunctionKeys)
        return QKeyCombination(Qt::Key(Qt::Key_F1 + (vk - vkF1)));
    // The keypad modifier goes back with the key, so that VirtualKeyFromQtKey finds the keypad
    // code again and not the main key's.
    if (vk >= vkNumpad0 && vk <= vkNumpad0 + 9)
        return QKeyCombination(Qt::KeypadModifier, Qt::Key(Qt::Key_0 + (vk - vkNumpad0)));
    for (const TKeyPair& k : kKeypad)
        if (k.Vk == vk)
            return QKeyCombination(Qt::KeypadModifier, Qt::Key(k.Qt));
    for (const TKeyPair& k : kKeys)
        if (k.Vk == vk)
            return QKeyCombination(Qt::Key(k.Qt));
    return QKeyCombination(Qt::Key_unknown);
}

// Splits the shortcut into key code and modifier bits. Shift with "!" is stored as 0x2031 and
// comes back as Shift with Key_1, the unshifted key.
QKeyCombination QtKeyFromShortcut(std::uint16_t shortcut)
{
    const QKeyCombination key = QtKeyFromVirtualKey(std::uint16_t(shortcut & ShortcutKeyMask));
    // An unknown key is returned bare, without the shortcut's modifiers, so a caller can compare
    // it with Qt::Key_unknown alone.
    if (key.key() == Qt::Key_unknown)
        return key;
    // Starts from the key's own modifiers, since a keypad code already brings the keypad modifier,
    // which must survive.
    Qt::KeyboardModifiers modifiers = key.keyboardModifiers();
    if (shortcut & ShortcutShift)
        modifiers |= Qt::ShiftModifier;
    if (shortcut & ShortcutCtrl)
        modifiers |= Qt::ControlModifier;
    if (shortcut & ShortcutAlt)
        modifiers |= Qt::AltModifier;
    return QKeyCombination(modifiers, key.key());
}
