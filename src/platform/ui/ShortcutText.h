#pragma once
// The framework's shortcut-text service: the text a user reads for a stored shortcut (a
// virtual-key code with the Shift, Ctrl and Alt bits), such as "Ctrl+Shift+F".

#include <QString>

#include <cstdint>

// The platform's name of the key with its modifiers; empty for 0 or a code without a key.
QString ShortcutToText(std::uint16_t shortcut);
