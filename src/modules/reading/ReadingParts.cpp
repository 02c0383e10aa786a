/*
 * Builds a label font from a Windows family name and a pixel size, and hands widget painting to
 * the owner's callback.
 */
#include "modules/reading/ReadingParts.h"

#include "platform/FontMapping.h"

#include <QPainter>

QFont ReadingFont(QStringView family, int pixels, bool bold)
{
    QFont font(MapFontFamily(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

void TPaintedBox::paintEvent(QPaintEvent*)
{
    if (!FPaint)
        return;
    QPainter p(this);
    FPaint(p, rect());
}
