/*
 * Keeps a number within a range and maps it to a thumb position and back. Dragging, the range
 * setters and callers all change the value through SetValue, which clamps it, repaints and then
 * reports. ThumbRect and ValueAt are inverse mappings built on the same ThumbLength, so a change
 * to one needs the matching change in the other. The bitmap variant replaces the track painting
 * alone and keeps its picture until the size, scale or orientation differs.
 */
#include "controls/TrackBar.h"

#include "controls/Theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Length of the thumb along the track, logical units.
constexpr double ThumbSize = 10;

} // namespace

TTrackBar::TTrackBar(QWidget* parent)
    : TControl(parent)
{
}

void TTrackBar::SetMin(double value)
{
    FMin = value;
    if (FMax < FMin)
        FMax = FMin;
    // Brings the old value into the new range, which can fire OnChange. The update() below is
    // still needed when the value stays, because the thumb moves with the range.
    SetValue(FValue);
    update();
}

void TTrackBar::SetMax(double value)
{
    FMax = value;
    if (FMin > FMax)
        FMin = FMax;
    SetValue(FValue);
    update();
}

void TTrackBar::SetValue(double value)
{
    // NaN would pass through std::clamp and, being unequal to everything, would be stored and
    // reported.
    if (std::isnan(value))
        return;
    value = std::clamp(value, FMin, FMax);
    if (value == FValue)
        return;
    // Stored before OnChange runs, so a handler reads the new value, and one that sets the same
    // value again stops at the test above.
    FValue = value;
    update();
    if (OnChange)
        OnChange(this);
}

void TTrackBar::SetOrientation(TOrientation value)
{
    if (value == FOrientation)
        return;
    FOrientation = value;
    update();
}

double TTrackBar::ThumbLength() const
{
    const QRectF r = LocalRect();
    return std::min(ThumbSize, FOrientation == TOrientation::Horizontal ? r.width() : r.height());
}

QRectF TTrackBar::ThumbRect() const
{
    const QRectF r = LocalRect();
    const double thumb = ThumbLength();
    const double range = FMax - FMin;
    // An empty range puts the thumb at the start instead of dividing by zero. For value 5 in 0 to
    // 10 on a 110-unit track with a 10-unit thumb, the thumb starts at 0.5 * 100 = 50.
    const double fraction = range > 0 ? (FValue - FMin) / range : 0.0;
    if (FOrientation == TOrientation::Horizontal)
        return QRectF(fraction * (r.width() - thumb), 0, thumb, r.height());
    return QRectF(0, fraction * (r.height() - thumb), r.width(), thumb);
}

double TTrackBar::ValueAt(const QPointF& local) const
{
    const QRectF r = LocalRect();
    const double thumb = ThumbLength();
    const bool horizontal = FOrientation == TOrientation::Horizontal;
    const double travel = (horizontal ? r.width() : r.height()) - thumb;
    // A track no longer than the thumb leaves no travel to divide by.
    if (travel <= 0)
        return FMin;
    // The point stands for the thumb's centre, so half a thumb comes off: 55 on a 110-unit track
    // gives 50 of 100, which is 5 in 0 to 10.
    const double pos = (horizontal ? local.x() : local.y()) - thumb / 2;
    return std::clamp(FMin + pos / travel * (FMax - FMin), FMin, FMax);
}

void TTrackBar::PaintTrack(QPainter& painter)
{
    const QRectF r = LocalRect();
    QRectF groove = FOrientation == TOrientation::Horizontal
        ? QRectF(r.left(), r.center().y() - 2, r.width(), 4)
        : QRectF(r.center().x() - 2, r.top(), 4, r.height());
    painter.setPen(QPen(theme::controls::TrackGrooveLine.Q(), 1));
    painter.setBrush(theme::controls::TrackGroove.Q());
    // The half-unit inset keeps the 1-unit outline inside the groove.
    painter.drawRect(groove.adjusted(0.5, 0.5, -0.5, -0.5));
}

void TTrackBar::PaintThumb(QPainter& painter)
{
    painter.setPen(QPen(theme::controls::TrackThumbLine.Q(), 1));
    painter.setBrush(theme::controls::TrackThumb.Q());
    painter.drawRoundedRect(ThumbRect().adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
}

void TTrackBar::Paint(QPainter& painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    PaintTrack(painter);
    PaintThumb(painter);
    painter.restore();
}

void TTrackBar::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    if (button != Qt::LeftButton)
        return;
    const QPointF p(x, y);
    const QRectF thumb = ThumbRect();
    // A press on the thumb keeps its grip; a press beside it brings the thumb's centre there.
    FGrip = thumb.contains(p) ? p - thumb.center() : QPointF();
    FDragging = true;
    // For a press on the thumb this asks for the value at the thumb's own centre, so apart from
    // rounding the value stays.
    SetValue(ValueAt(p - FGrip));
}

void TTrackBar::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    if (FDragging && shift.testFlag(TShiftFlag::Left))
        SetValue(ValueAt(QPointF(x, y) - FGrip));
}

void TTrackBar::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    if (button == Qt::LeftButton && FDragging) {
        FDragging = false;
        SetValue(ValueAt(QPointF(x, y) - FGrip));
    }
    TControl::MouseUp(button, shift, x, y);
}

TBitmapTrackBar::TBitmapTrackBar(QWidget* parent)
    : TTrackBar(parent)
{
}

const QImage& TBitmapTrackBar::Bitmap()
{
    const QRectF r = LocalRect();
    const double dpr = devicePixelRatioF();
    // Rounded up so that a fractional size is covered: 33 units at scale 1.25 are 41.25, so 42
    // pixels.
    const QSize size(int(std::ceil(r.width() * dpr)), int(std::ceil(r.height() * dpr)));
    if (FBitmap.size() != size || FBitmap.devicePixelRatio() != dpr || FFilledOrientation != Orientation()) {
        if (size.isEmpty()) {
            FBitmap = QImage();
        } else {
            FBitmap = QImage(size, QImage::Format_ARGB32_Premultiplied);
            // Set before FillBitmap so that a painter on the image works in logical units. The
            // clearing below is needed because a new QImage has undefined contents.
            FBitmap.setDevicePixelRatio(dpr);
            FBitmap.fill(Qt::transparent);
            FillBitmap(FBitmap);
        }
        FFilledOrientation = Orientation();
    }
    return FBitmap;
}

void TBitmapTrackBar::FillBitmap(QImage& /*bitmap*/) { }

void TBitmapTrackBar::PaintTrack(QPainter& painter)
{
    const QImage& bitmap = Bitmap();
    if (!bitmap.isNull())
        painter.drawImage(LocalRect(), bitmap);
}
