/*
 * Scales the delta first and rounds once: at 3 lines per notch, delta 40 over 20-unit lines gives
 * -20.
 */
#include "controls/WheelStep.h"

#include "platform/Rounding.h"

#include <QApplication>

int WheelScrollDelta(int wheelDelta, double lineHeight)
{
    const double lines = double(QApplication::wheelScrollLines()) * wheelDelta / 120.0;
    return -RoundHalfEven(lines * lineHeight);
}
