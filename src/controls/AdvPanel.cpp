#include "controls/AdvPanel.h"

#include "imaging/ShapePath.h"
#include "platform/Rounding.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

QColor ToQColor(std::uint32_t alphaColor) { return QColor::fromRgba(alphaColor); }

// One end of a rounded fill as it lands on the device's pixels, kept as a picture: a row of tiles
// or panels repeats the same ends, and blending a picture costs far less than rasterizing the
// outline again. The picture holds exactly what filling the end onto nothing leaves, and source
// over blends that onto any pixels as the fill itself would, since both multiply the colour by the
// coverage the same way. Everything that shapes the end relative to its first device pixel is the
// key.
struct TEndKey {
    double Width, Height, XRadius, YRadius, Cut, ScaleX, ScaleY, Phase;
    int Corners;
    int Type;
    bool Top;
    QRgb Color;
    bool operator==(const TEndKey&) const = default;
};

struct TEndPicture {
    TEndKey Key;
    QImage Picture;
};

constexpr std::size_t KeptEnds = 16;
constexpr int MaxEndPixels = 1 << 16;

void FillEnd(QPainter& painter, const QRectF& r, double xr, double yr, TCorners corners, TCornerType type, bool top,
    double cut, const QColor& color)
{
    const QTransform m = painter.deviceTransform();
    const QRectF d = m.mapRect(r);
    // The device rows the end covers: from the outline's first row down to the cut, or from the
    // cut to the outline's last row. The left and right sides are whole pixels already.
    const double first = top ? std::floor(d.top()) : m.map(QPointF(0, cut)).y();
    const double last = top ? m.map(QPointF(0, cut)).y() : std::ceil(d.bottom());
    const QSize pixels(int(d.width()), int(last - first));
    const QPainterPath end = RectangleEndPath(r, xr, yr, corners, type, top, cut);
    if (pixels.isEmpty() || qint64(pixels.width()) * pixels.height() > MaxEndPixels) {
        painter.fillPath(end, color);
        return;
    }
    const TEndKey key { r.width(), r.height(), xr, yr, top ? cut - r.top() : r.bottom() - cut, m.m11(), m.m22(),
        top ? d.top() - first : d.bottom() - std::floor(d.bottom()), int(corners), int(type), top, color.rgba() };
    thread_local std::vector<TEndPicture> kept;
    thread_local std::vector<TEndKey> seen;
    auto it = std::find_if(kept.begin(), kept.end(), [&](const TEndPicture& e) { return e.Key == key; });
    if (it == kept.end()) {
        // An end is kept from its second drawing on: one that changes at every paint, as a panel
        // being resized, costs no picture.
        if (const auto once = std::find(seen.begin(), seen.end(), key); once != seen.end()) {
            seen.erase(once);
        } else {
            if (seen.size() >= KeptEnds)
                seen.erase(seen.begin());
            seen.push_back(key);
            painter.fillPath(end, color);
            return;
        }
        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull()) {
            painter.fillPath(end, color);
            return;
        }
        picture.fill(Qt::transparent);
        {
            QPainter p(&picture);
            p.setRenderHint(QPainter::Antialiasing);
            p.setTransform(QTransform(m.m11(), 0, 0, m.m22(), m.dx() - d.left(), m.dy() - first));
            p.fillPath(end, color);
        }
        if (kept.size() >= KeptEnds)
            kept.pop_back();
        it = kept.insert(kept.begin(), TEndPicture { key, std::move(picture) });
    } else if (it != kept.begin()) {
        std::rotate(kept.begin(), it, it + 1);
        it = kept.begin();
    }
    // Drawn one to one onto the device's pixels: only the painter's own offset stays.
    painter.save();
    painter.resetTransform();
    const QTransform offset = painter.deviceTransform();
    if (offset.type() > QTransform::TxTranslate) {
        painter.restore();
        painter.fillPath(end, color);
        return;
    }
    painter.drawImage(QPointF(d.left() - offset.dx(), first - offset.dy()), it->Picture);
    painter.restore();
}

// An opaque fill whose left and right sides fall on pixel edges covers every pixel between the
// rows of its corners in full, so those rows come out in the fill colour whatever lay under them.
// They are filled as a plain rectangle, far cheaper than the outline's antialiased spans, and
// only the two ends of the outline are rasterized, once for each look (FillEnd), to the same
// pixels as the whole one. False where that does not hold.
bool FillInBands(QPainter& painter, const QRectF& r, double xr, double yr, TCorners corners, TCornerType type,
    const QColor& color)
{
    // Only pixels come out the same: a recording or vector device would keep the three shapes.
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster)
        return false;
    if (!(r.width() > 0) || !(r.height() > 0) || color.alpha() != 255 || painter.opacity() < 1.0
        || !painter.testRenderHint(QPainter::Antialiasing) || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform& m = painter.deviceTransform();
    if (m.type() > QTransform::TxScale || !(m.m11() > 0) || !(m.m22() > 0))
        return false;
    const QRectF d = m.mapRect(r);
    if (d.left() != std::round(d.left()) || d.right() != std::round(d.right()))
        return false;
    const double ry = std::clamp(yr, 0.0, r.height() / 2) * m.m22();
    const double top = std::ceil(d.top() + ry);
    const double bottom = std::floor(d.bottom() - ry);
    if (!(bottom > top))
        return false;
    // The cuts must land on those rows exactly, or the ends would leave a sliver between them.
    const double topCut = (top - m.dy()) / m.m22();
    const double bottomCut = (bottom - m.dy()) / m.m22();
    if (m.map(QPointF(0, topCut)).y() != top || m.map(QPointF(0, bottomCut)).y() != bottom)
        return false;
    FillEnd(painter, r, xr, yr, corners, type, true, topCut, color);
    FillEnd(painter, r, xr, yr, corners, type, false, bottomCut, color);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(QRectF(r.left(), topCut, r.width(), bottomCut - topCut), color);
    painter.restore();
    return true;
}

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
    const QColor color = ToQColor(FFill.Color);
    if (!FillInBands(painter, r, FXRadius, FYRadius, FCorners, FCornerType, color))
        painter.fillPath(RectanglePath(r, FXRadius, FYRadius, FCorners, FCornerType), color);
}
