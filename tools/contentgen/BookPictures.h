#pragma once
// The GUI pack's pictures of the book library: the book template the preview lays a cover on,
// the audio-book badge, the default cover of a book without one and the device strip's label.

#include <QPainter>
#include <QRectF>
#include <QString>

// The picture of that name ("booktemplate", "audiobadge", "bookcover",
// "deviceside") filling r; false for
// another name.
bool DrawBookPicture(QPainter& p, const QRectF& r, const QString& name);
