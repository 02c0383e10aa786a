#pragma once
// Shared by the UI layer's tests: the application they run in (on Qt's offscreen platform), manual
// time, and the shots that drawing tests leave in KY_TEST_SHOTS.

#include "GuiTestSupport.h"

class QWidget;

// Shows a top-level widget and waits until the platform has exposed and activated it.
bool ShowAndActivate(QWidget* window);
