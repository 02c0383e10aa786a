#pragma once
// Glyph outlines filled once and kept as pictures: Qt's antialiased filling of an outline costs
// several times drawing the picture of it, and an equation fills the same stretched signs at
// every repaint. Outlines are kept by their shape at their place within a device pixel, so the
// same sign drawn elsewhere on whole pixels draws the same picture.

#include <QColor>

class QPainter;
class TPathData;

// Fills APath (device pixels of the painter) in AColor as QPainter::fillPath with antialiasing
// does, from a kept picture where one fits.
void FillPathCached(QPainter& APainter, const TPathData& APath, const QColor& AColor);
// Forgets every kept picture.
void ClearFilledPathCache();
