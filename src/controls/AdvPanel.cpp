#include "controls/AdvPanel.h"

#include "imaging/ShapePath.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QColor ToQColor(std::uint32_t alphaColor) { return QColor::fromRgba(alphaColor); }

} // namespace

TAdvPanel::TAdvPanel(QWidget* parent)
    : TControl(parent)
{
}

void TAdvPanel::SetFill(const TPanelFill& value)
{
    FFill = value;
    FillChanged();
}

void TAdvPanel::SetFillColor(std::uint32_t value)
{
    if (FFill.Color == value)
        return;
    FFill.Color = value;
    FillChanged();
}

void TAdvPanel::FillChanged() { update(); }

void TAdvPanel::SetStroke(const TPanelStroke& value)
{
    FStroke = value;
    StrokeChanged();
}

void TAdvPanel::SetXRadius(float value)
{
    if (FXRadius == value)
        return;
    FXRadius = value;
    update();
}

void TAdvPanel::SetYRadius(float value)
{
    if (FYRadius == value)
        return;
    FYRadius = value;
    update();
}

void TAdvPanel::SetCorners(TCorners value)
{
    if (FCorners == value)
        return;
    FCorners = value;
    update();
}

void TAdvPanel::SetCornerType(TCornerType value)
{
    if (FCornerType == value)
        return;
    FCornerType = value;
    update();
}

void TAdvPanel::SetSides(TSides value)
{
    if (FSides == value)
        return;
    FSides = value;
    update();
}

void TAdvPanel::StrokeChanged()
{
    if (!FPreparing)
        update();
}

void TAdvPanel::Paint(QPainter& painter)
{
    if (OnPaint) {
        OnPaint(this, painter, LocalRect());
        return;
    }
    // The framework rectangle's own painting is the default painting without a bitmap to tile.
    DoDefaultPaint(painter);
}

void TAdvPanel::DoPaint(QPainter& /*painter*/) { }

void TAdvPanel::DoDefaultPaint(QPainter& painter)
{
    FPreparing = true;
    const float thickness = FStroke.Thickness;
    const bool strokeVisible = FStroke.Kind != TBrushKind::None;
    // The shape rectangle as the framework's shapes make it: inside the stroke, and a stroke
    // thicker than the control collapses that dimension to its middle without a fill.
    QRectF r = LocalRect();
    bool fillVisible = true;
    if (strokeVisible) {
        const double t = thickness;
        if (t > r.width()) {
            r.setLeft(r.width() / 2);
            r.setRight(r.left());
            fillVisible = false;
        } else {
            r.adjust(t / 2, 0, -t / 2, 0);
        }
        if (t > r.height()) {
            r.setTop(r.height() / 2);
            r.setBottom(r.top());
            fillVisible = false;
        } else {
            r.adjust(0, t / 2, 0, -t / 2);
        }
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double opacity = AbsoluteOpacity();
    QPen pen(ToQColor(FStroke.Color), thickness, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    if (FSides == AllSides) {
        FillPanel(painter, r, fillVisible);
        if (strokeVisible) {
            painter.setOpacity(opacity);
            painter.strokePath(RectanglePath(r, FXRadius, FYRadius, FCorners, FCornerType), pen);
        }
    } else {
        // The fill runs on past each side that is not drawn, so no edge of it shows there.
        QRectF e = r;
        const double off = r.left();
        if (!FSides.testFlag(TSide::Top))
            e.setTop(e.top() - off);
        if (!FSides.testFlag(TSide::Left))
            e.setLeft(e.left() - off);
        if (!FSides.testFlag(TSide::Bottom))
            e.setBottom(e.bottom() + off);
        if (!FSides.testFlag(TSide::Right))
            e.setRight(e.right() + off);
        FillPanel(painter, e, fillVisible);
        if (strokeVisible) {
            painter.setOpacity(opacity);
            painter.strokePath(RectangleSidesPath(r, FXRadius, FYRadius, FCorners, FSides, FCornerType), pen);
        }
    }
    painter.restore();
    FPreparing = false;
}

void TAdvPanel::FillPanel(QPainter& painter, const QRectF& r, bool fillVisible)
{
    if (!fillVisible)
        return;
    const QImage& bm = FFill.Bitmap;
    if (FFill.Kind == TBrushKind::Bitmap && !bm.isNull() && bm.width() > 0 && bm.height() > 0) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
        painter.setOpacity(1.0);
        const double bw = bm.width();
        const double bh = bm.height();
        const int columns = RoundHalfEven(Width() / bw);
        const int rows = RoundHalfEven(Height() / bh);
        const QRectF source(0, 0, bw, bh);
        for (int column = 0; column <= columns; ++column)
            for (int row = 0; row <= rows; ++row)
                painter.drawImage(QRectF(column * bw, row * bh, bw, bh), bm, source);
        painter.restore();
        return;
    }
    // A bitmap brush without a bitmap paints nothing, as the framework's brushes do.
    if (FFill.Kind != TBrushKind::Solid)
        return;
    painter.setOpacity(AbsoluteOpacity());
    painter.fillPath(RectanglePath(r, FXRadius, FYRadius, FCorners, FCornerType), ToQColor(FFill.Color));
}
