/*
 * Checks the text shown for a shortcut, which is one 16-bit number holding a key code with its
 * modifier flags.
 */
#include "platform/ui/ShortcutText.h"

#include "platform/VirtualKeys.h"

#include <gtest/gtest.h>

TEST(ShortcutText, NamesTheKeyWithItsModifiersAndNothingForNoKey)
{
    struct Case {
        const char* name;
        std::uint16_t shortcut;
        const char* text;
    };
    // Letters, digits and function keys are counted from the first of their row: vkA + 5 is F and
    // vkF1 + 9 is F10. A modifier on a code that names no key gives an empty text, not a lone
    // "Ctrl+".
    const Case cases[] = {
        { "letter with Ctrl", std::uint16_t(vkA + 5 | ShortcutCtrl), "Ctrl+F" },
        { "Ctrl and Shift", std::uint16_t(vkA + 5 | ShortcutCtrl | ShortcutShift), "Ctrl+Shift+F" },
        { "function key with Shift", std::uint16_t(vkF1 + 9 | ShortcutShift), "Shift+F10" },
        { "digit with Ctrl", std::uint16_t(vk0 + 3 | ShortcutCtrl), "Ctrl+3" },
        { "Alt", std::uint16_t(vkDelete | ShortcutAlt), "Alt+Del" },
        { "a plain key", vkF1 + 2, "F3" },
        { "no shortcut", 0, "" },
        { "a code without a key", std::uint16_t(0x0FFF | ShortcutCtrl), "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortcutToText(c.shortcut).toStdString(), c.text);
    }
}
