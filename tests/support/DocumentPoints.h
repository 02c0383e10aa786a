#pragma once
// Where a document view draws a character, for the tests that click one.

#include "richtext/view/DocumentView.h"

#include <QPoint>
#include <QPointF>

// A point of the view over character AIndex, to click it; (-1, -1) when none is in view.
inline QPoint PointOfChar(TDocumentView& AView, int AIndex)
{
    for (int y = 1; y < AView.height(); y += 2) {
        for (int x = 1; x < AView.width(); x += 2) {
            if (AView.CharIndexAt(QPointF(x, y)) == AIndex)
                return QPoint(x, y);
        }
    }
    return QPoint(-1, -1);
}
