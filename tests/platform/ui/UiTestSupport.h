#pragma once
// Shared by the UI layer's tests: the application they run in (on Qt's offscreen platform), manual
// time, and the shots that drawing tests leave in KY_TEST_SHOTS.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

// Saves what a test drew as NAME.png in the folder KY_TEST_SHOTS names; nothing when it is unset.
void SaveShot(const QImage& image, const QString& name);

// Shows a top-level widget and waits until the platform has exposed and activated it.
bool ShowAndActivate(QWidget* window);

// The pixel of a grabbed picture at a point in logical units, whatever its device pixel ratio.
QColor LogicalPixel(const QImage& shot, double x, double y);

// The pixels of a grabbed picture inside a logical rectangle that stand out clearly from back:
// text or marks drawn there.
int InkIn(const QImage& shot, const QRect& area, const QColor& back);

// The device pixel ratio the run asks for (QT_SCALE_FACTOR, 1 when unset).
double ExpectedScale();
