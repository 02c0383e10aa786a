#pragma once
// Pictures of the GUI pack that say what they are without words: the dictionaries' and the word
// categories' icons, the modules' decoration pictures and the film strip.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

// The icon of that name in the square r; false for a name without one.
bool DrawNamedIcon(QPainter& p, const QRectF& r, const QString& name, QColor ink);
// The decoration picture of a module by its name, filling r; false for a name without one.
bool DrawDecoration(QPainter& p, const QRectF& r, const QString& name);
// The same scene alone on a clear ground, for the faint pictures painted behind a panel.
bool DrawWatermark(QPainter& p, const QRectF& r, const QString& name);
// The film strip above and below a movie: a dark band with its sprocket holes, seamless.
void DrawFilmTile(QImage& image);
