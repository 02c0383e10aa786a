/*
 * Checks the mapping between Qt keys and virtual key codes, and the 16-bit shortcuts built from
 * them. A shortcut keeps the key code in its low byte and adds 0x2000 for Shift, 0x4000 for Ctrl
 * and 0x8000 for Alt.
 */
#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualKeysTest, QtKeysMapToThePhysicalKeysCode)
{
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::uint16_t vk;
    };
    // The modifiers choose between codes for one Qt key: Key_Plus is 0x6B with KeypadModifier but
    // 0xBB with Shift. Keys without a code give 0.
    const Case cases[] = {
        { Qt::Key_A, Qt::NoModifier, 0x41 },
        { Qt::Key_Z, Qt::ShiftModifier, 0x5A },
        { Qt::Key_0, Qt::NoModifier, 0x30 },
        { Qt::Key_ParenRight, Qt::ShiftModifier, 0x30 }, // Shift+0 on a US layout
        { Qt::Key_Exclam, Qt::ShiftModifier, 0x31 },
        { Qt::Key_F1, Qt::NoModifier, 0x70 },
        { Qt::Key_F12, Qt::NoModifier, 0x7B },
        { Qt::Key_F24, Qt::NoModifier, 0x87 },
        { Qt::Key_Insert, Qt::NoModifier, 0x2D },
        { Qt::Key_Delete, Qt::NoModifier, 0x2E },
        { Qt::Key_Backspace, Qt::NoModifier, 0x08 },
        { Qt::Key_Backtab, Qt::ShiftModifier, 0x09 },
        { Qt::Key_Return, Qt::NoModifier, 0x0D },
        { Qt::Key_Enter, Qt::KeypadModifier, 0x0D },
        { Qt::Key_Home, Qt::KeypadModifier, 0x24 },
        { Qt::Key_5, Qt::KeypadModifier, 0x65 },
        { Qt::Key_Plus, Qt::KeypadModifier, 0x6B },
        { Qt::Key_Plus, Qt::ShiftModifier, 0xBB },
        { Qt::Key_BraceLeft, Qt::ShiftModifier, 0xDB },
        { Qt::Key_Apostrophe, Qt::NoModifier, 0xDE },
        { Qt::Key_Control, Qt::ControlModifier, 0x11 },
        { Qt::Key_unknown, Qt::NoModifier, 0 },
        { Qt::Key_Dead_Grave, Qt::NoModifier, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(VirtualKeyFromQtKey(c.key, c.modifiers), c.vk);
    }
}

TEST(VirtualKeysTest, ShortcutsCarryTheModifierBitsBothWays)
{
    EXPECT_EQ(ShortcutFromQtKey(Qt::Key_B, Qt::ControlModifier), 0x4042);
    // 0x4000 + 0x2000 + 0x30 = 0x6030: the parenthesis counts as the 0 key that carries it.
    EXPECT_EQ(ShortcutFromQtKey(Qt::Key_ParenRight, Qt::ControlModifier | Qt::ShiftModifier), 0x6030);
    EXPECT_EQ(ShortcutFromQtKey(Qt::Key_F4, Qt::AltModifier), 0x8073);
    // Meta has no bit in a shortcut and is dropped.
    EXPECT_EQ(ShortcutFromQtKey(Qt::Key_Insert, Qt::ControlModifier | Qt::MetaModifier), 0x402D);
    // An unknown key makes the whole shortcut 0, rather than a bare Ctrl bit.
    EXPECT_EQ(ShortcutFromQtKey(Qt::Key_unknown, Qt::ControlModifier), 0);

    // The way back names the unshifted key, so Ctrl+Shift+ParenRight returns as Ctrl+Shift+0.
    EXPECT_EQ(QtKeyFromShortcut(0x6030), QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_0));
    EXPECT_EQ(QtKeyFromShortcut(0x2000 | 0x2E), QKeyCombination(Qt::ShiftModifier, Qt::Key_Delete));
    // Code 0x6B belongs to the keypad, so KeypadModifier is added; without it the key would map to
    // 0xBB.
    EXPECT_EQ(QtKeyFromShortcut(0x8000 | 0x6B), QKeyCombination(Qt::AltModifier | Qt::KeypadModifier, Qt::Key_Plus));
    EXPECT_EQ(QtKeyFromShortcut(0).key(), Qt::Key_unknown);
    EXPECT_EQ(QtKeyFromShortcut(0x4000 | 0xFF).key(), Qt::Key_unknown);
}

TEST(VirtualKeysTest, EveryCodeGivenBackMapsToItself)
{
    // Starts at 1 because 0 stands for no key. Codes without a Qt key are skipped; the others must
    // survive the round trip.
    for (int vk = 1; vk < 256; ++vk) {
        const QKeyCombination key = QtKeyFromVirtualKey(std::uint16_t(vk));
        if (key.key() == Qt::Key_unknown)
            continue;
        SCOPED_TRACE(vk);
        EXPECT_EQ(VirtualKeyFromQtKey(key.key(), key.keyboardModifiers()), vk);
    }
}

} // namespace
