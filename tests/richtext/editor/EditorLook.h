#pragma once
// Checks the editor's look tests share: whole captions, pixels near a colour, a widget's place in
// its window.

#include "LookSupport.h"

#include "controls/FxLabel.h"

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace look {

// Every caption of w that shows is whole: its ink stays inside it.
inline void ExpectCaptionsWhole(QWidget& w)
{
    // The controls carry no meta-object of their own, so they are told apart by their type.
    for (QWidget* child : w.findChildren<QWidget*>()) {
        auto* label = dynamic_cast<TFxLabel*>(child);
        if (!label || !label->isVisible() || label->Text().isEmpty())
            continue;
        SCOPED_TRACE(label->Text().toStdString());
        const QRect ink = InkOf(*label);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 0);
        EXPECT_LT(ink.right(), int(label->width() * label->devicePixelRatioF()) - 1) << "cut at the right edge";
        EXPECT_GT(ink.top(), 0) << "cut at the top";
        EXPECT_LT(ink.bottom(), int(label->height() * label->devicePixelRatioF()) - 1) << "cut at the bottom";
    }
}

// The pixels of r (logical units of the shot) that are near the colour.
inline int PixelsNear(const QImage& shot, const QRectF& r, QColor c, int tolerance = 60)
{
    const double s = shot.devicePixelRatio();
    int n = 0;
    for (int y = int(r.top() * s); y < int(r.bottom() * s); ++y)
        for (int x = int(r.left() * s); x < int(r.right() * s); ++x) {
            const QColor p = shot.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) + std::abs(p.green() - c.green()) + std::abs(p.blue() - c.blue()) < tolerance)
                ++n;
        }
    return n;
}

inline QRectF InWindow(QWidget* w) { return QRectF(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

} // namespace look
