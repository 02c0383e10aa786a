#pragma once
// The keys and buttons held with a mouse or key event, as the framework's handlers receive them;
// apart from the control base so that models without widgets take them too.

#include <QFlags>

enum class TShiftFlag : unsigned {
    Shift = 0x01,
    Alt = 0x02,
    Ctrl = 0x04,
    Left = 0x08,
    Right = 0x10,
    Middle = 0x20,
    Double = 0x40, // the press is the second one of a double click
    Touch = 0x80,  // the event comes from a touch screen
};
Q_DECLARE_FLAGS(TShiftState, TShiftFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)
