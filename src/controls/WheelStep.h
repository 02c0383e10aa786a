#pragma once
// How far a wheel turn scrolls the program's own lists and exercises: as far as Qt's own scroll
// areas go, the desktop's lines per notch of 120 and a finer wheel in proportion.

// The change of the scroll origin for wheelDelta (positive: turned away, towards the start) over
// lines lineHeight units high: negative for a positive delta, 0 for a zero delta.
int WheelScrollDelta(int wheelDelta, double lineHeight);
