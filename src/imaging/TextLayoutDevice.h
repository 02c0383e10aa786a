#pragma once
// The device that platform-font text is laid out for: 72 dots per inch, so that a font's point
// size is its size in device pixels whatever the screen reports. Layouts made for it draw on any
// painter at that size.

class QPaintDevice;

QPaintDevice* TextLayoutDevice();
