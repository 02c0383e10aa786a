#pragma once
// Values of the screen fixed at start-up: its scale and whether the platform is a touch platform.

// Device pixels per logical pixel of the primary screen (QScreen::devicePixelRatio), read once
// the GUI application exists and fixed from then on; 1.0 while there is no screen to ask.
float GlobalScreenScale();

// Touch platforms get rows at least 44 high and no hover effects. Desktop Linux takes the
// Windows branch, where the flag comes from the system's scrolling behaviour; the program treats
// desktop Linux as a pointer platform, so this is false.
bool IsTouchPlatform();
