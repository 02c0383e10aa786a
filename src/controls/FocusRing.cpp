/*
 * Outlines a control with two nested strokes, BandColor outside and InnerColor inside; DrawIfShown
 * does so only for an enabled control that reports its focus as visible.
 */
#include "controls/FocusRing.h"

#include "platform/ui/Control.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace focusring {

bool Shows(const TControl& control) { return control.FocusVisible() && control.isEnabled(); }

void Draw(QPainter& painter, const QRectF& rect, float radius)
{
    // With BandWidth 2 the limit is 6 units a side, which leaves the inner line's path 1 unit.
    if (rect.width() < 2 * BandWidth + 2 || rect.height() < 2 * BandWidth + 2)
        return;
    painter.save();
    // A half-transparent face must not make the ring faint.
    painter.setOpacity(1.0);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    // A pen straddles its path, so an inset of 1 keeps the band 0 to 2 units from the edge; the
    // inner line, inset 2.5, covers 2 to 3 and touches it.
    const QRectF band = rect.adjusted(BandWidth / 2, BandWidth / 2, -BandWidth / 2, -BandWidth / 2);
    painter.setPen(QPen(QColor::fromRgba(BandColor), BandWidth));
    painter.drawRoundedRect(band, radius, radius);
    const QRectF inner = rect.adjusted(BandWidth + 0.5, BandWidth + 0.5, -BandWidth - 0.5, -BandWidth - 0.5);
    const float innerRadius = std::max(0.0f, radius - BandWidth);
    painter.setPen(QPen(QColor::fromRgba(InnerColor), 1));
    painter.drawRoundedRect(inner, innerRadius, innerRadius);
    painter.restore();
}

void DrawIfShown(QPainter& painter, const TControl& control, float radius)
{
    if (Shows(control))
        Draw(painter, control.LocalRect(), radius);
}

} // namespace focusring
