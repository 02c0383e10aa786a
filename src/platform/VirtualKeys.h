#pragma once
// The original platform's virtual-key codes, as key files and default key bindings store them,
// and the one table that maps Qt keys to them and back.

#include <Qt>

#include <cstdint>

// A shortcut is a virtual-key code with these bits added for its modifiers.
inline constexpr std::uint16_t ShortcutShift = 0x2000;
inline constexpr std::uint16_t ShortcutCtrl = 0x4000;
inline constexpr std::uint16_t ShortcutAlt = 0x8000;
inline constexpr std::uint16_t ShortcutKeyMask = 0x0FFF;

// The codes the program names; every other code of the table is reached through the functions.
enum : std::uint16_t {
    vkBack = 0x08,
    vkTab = 0x09,
    vkReturn = 0x0D,
    vkShift = 0x10,
    vkControl = 0x11,
    vkMenu = 0x12,
    vkEscape = 0x1B,
    vkSpace = 0x20,
    vkPrior = 0x21,
    vkNext = 0x22,
    vkEnd = 0x23,
    vkHome = 0x24,
    vkLeft = 0x25,
    vkUp = 0x26,
    vkRight = 0x27,
    vkDown = 0x28,
    vkInsert = 0x2D,
    vkDelete = 0x2E,
    vk0 = 0x30, // vk0 + n is the digit n, vkA + n the (n+1)th letter
    vkA = 0x41,
    vkNumpad0 = 0x60,
    vkF1 = 0x70, // vkF1 + n is F(n+1), up to F24
};

// The virtual-key code of a Qt key pressed with these modifiers, 0 for a key without one. Keys
// that Shift turns into another symbol on a US layout ("!" for 1, "{" for [) give the code of
// the key itself, as the original platform reports the physical key; with the keypad modifier
// digits and operators give the keypad codes.
std::uint16_t VirtualKeyFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// The code with the Shift, Ctrl and Alt bits of the modifiers; 0 when the key has no code.
std::uint16_t ShortcutFromQtKey(int qtKey, Qt::KeyboardModifiers modifiers);

// The Qt key of a virtual-key code (the keypad modifier for keypad codes); Qt::Key_unknown
// for a code without one.
QKeyCombination QtKeyFromVirtualKey(std::uint16_t vk);

// A shortcut back as a Qt key with its modifiers; Qt::Key_unknown for 0 or a code without a key.
QKeyCombination QtKeyFromShortcut(std::uint16_t shortcut);
