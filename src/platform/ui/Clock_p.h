#pragma once
// Between TClock and TTimer: the registry of timers that manual time drives.

#include <QtGlobal>

class TTimer;

void ClockRegisterTimer(TTimer* t);
void ClockUnregisterTimer(TTimer* t);
// Ticks that fall due at the same moment come in the order they were scheduled.
qint64 ClockNextOrder();
