#pragma once
// The half of the UI tests' support that needs no widgets: the shots drawing tests leave in
// KY_TEST_SHOTS and reading pictures back, so the scene model's tests can use them without Widgets.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

// Saves what a test drew as NAME.png in the folder KY_TEST_SHOTS names; nothing when it is unset.
void SaveShot(const QImage& image, const QString& name);

// The pixel of a grabbed picture at a point in logical units, whatever its device pixel ratio.
QColor LogicalPixel(const QImage& shot, double x, double y);

// The pixels of a grabbed picture inside a logical rectangle that stand out clearly from back:
// text or marks drawn there.
int InkIn(const QImage& shot, const QRect& area, const QColor& back);

// The device pixel ratio the run asks for (QT_SCALE_FACTOR, 1 when unset).
double ExpectedScale();
