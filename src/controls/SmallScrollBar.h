#pragma once
// The framework's small scroll bar, as the lists and the equation designer show it.

#include <QString>

#include <cstdint>

// A style sheet for a QScrollBar: a rounded thumb in the stored colour (0x00BBGGRR) on a clear
// track, no arrows, so what the bar lies over stays readable beside it.
QString SmallScrollBarSheet(std::uint32_t color);
