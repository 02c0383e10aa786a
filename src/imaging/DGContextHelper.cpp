// TDGCanvasHelper: text underlines, strikeouts, their samples and frame outlines on a canvas.

#include "imaging/DGContext.h"

#include "foundation/GeneralTypes.h"
#include "imaging/PaintScope.h"
#include "platform/Rounding.h"

#include <QPainterPath>
#include <QPainterPathStroker>

#include <algorithm>

namespace {

// Turns numeric line styles into pen strokes, and grows frames inward ring by ring. The underline,
// strikeout and sample routines first set a pen through SetLinePen, then hand the geometry to
// DrawStackedLines or DrawZigzagLine, which stroke with whatever pen the canvas holds at that
// moment. DrawFrameLines likewise sets a pen that DrawFrameRect reads back from the canvas. These
// pens stay set afterwards, so a caller that needs its own pen must restore it.
Qt::PenStyle DashOfStyle(int style)
{
    switch (style) {
    case 5:
    case 6:
        return Qt::DashLine;
    case 7:
    case 8:
        return Qt::DotLine;
    case 9:
    case 10:
        return Qt::DashDotLine;
    case 11:
    case 12:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

void SetLinePen(QPainter& c, std::uint32_t color, double thickness, Qt::PenStyle dash)
{
    // Flat caps end a stroke exactly at its endpoints; square caps would lengthen it by half the
    // pen width at both ends.
    c.setPen(QPen(QColor::fromRgba(RGBToAlphaColor(color)), thickness, dash, Qt::FlatCap, Qt::MiterJoin));
}

} // namespace

namespace TDGCanvasHelper {

void DrawStackedLines(QPainter& ACanvas, float x1, float y, float x2, int n, float opacityPercent, float s)
{
    if (n <= 0)
        return;
    TOpacityScope scope(ACanvas, opacityPercent / 100.0);
    for (int i = 0; i < n; ++i) {
        // Only y is scaled; the step between lines stays one unit. For y = 10 and n = 2, scale 1
        // gives 11 and 12, scale 2 gives 21.5 and 22.5.
        const double ly = (double(y) + 0.5) * s + i + 0.5;
        ACanvas.drawLine(QPointF(double(x1) * s, ly), QPointF(double(x2) * s + 0.5, ly));
    }
}

void DrawZigzagLine(QPainter& ACanvas, float x1, float y, float x2, float a, float opacityPercent, float s)
{
    // The negated test also catches NaN, which a <= 0 would let through.
    if (!(a > 0))
        a = 1;
    // Each full wave is 6 units wide, 3 up and 3 down. A width of 20 gives n = 3, so waves start
    // at 0, 6, 12 and 18.
    const int n = RoundHalfEven(double(x2) - x1) / 6;
    if (n < 0)
        return;
    TOpacityScope scope(ACanvas, opacityPercent / 100.0);
    const double low = (double(y) + a + 0.5) * s;
    const double high = (double(y) - a + 0.5) * s;
    for (int k = 0; k <= n; ++k) {
        const double v = double(x1) + 6.0 * k;
        // Clamping to x2 cuts the last wave short: with x1 = 0 and x2 = 20 the wave at 18 peaks at
        // 20 instead of 21, and its falling stroke is skipped.
        const double m = std::min<double>(x2, v + 3);
        const QPointF peak((m + 0.5) * s, high);
        ACanvas.drawLine(QPointF((v + 0.5) * s, low), peak);
        if (m < x2)
            ACanvas.drawLine(peak, QPointF((std::min<double>(x2, v + 6) + 0.5) * s, low));
    }
}

void DrawTextUnderline(QPainter& ACanvas, float x, float y, float width, float baseline, int style,
    float offset, int thickness, std::uint32_t color, float opacityPercent)
{
    SetLinePen(ACanvas, color, 1.0, DashOfStyle(style));
    const float u = y + baseline + offset;
    const int t = std::max(thickness, 1);
    const float x2 = x + width;
    auto lines = [&](float ly, int n) { DrawStackedLines(ACanvas, x, ly, x2, n, opacityPercent, 1.0f); };
    switch (style) {
    case 1:
        lines(u, 2 * t);
        break;
    case 3:
        lines(u, 2 * t);
        // The extra 1 leaves one empty row between the bands: t = 1 fills rows 0 and 1, then 3 and
        // 4, counted from u.
        lines(u + 2 * t + 1, 2 * t);
        break;
    case 4:
        lines(u, t);
        // Here the gap is as thick as a line: t = 2 fills rows 0 and 1, then 4 and 5.
        lines(u + 2 * t, t);
        break;
    case 5:
    case 7:
    case 9:
    case 11:
        lines(u, thickness);
        break;
    case 13:
        DrawZigzagLine(ACanvas, x, u, x2, float(thickness), opacityPercent, 1.0f);
        break;
    case 14:
        DrawZigzagLine(ACanvas, x, u, x2, float(thickness), opacityPercent, 1.0f);
        DrawZigzagLine(ACanvas, x, u - t, x2, float(thickness), opacityPercent, 1.0f);
        break;
    default:
        lines(u, t);
        break;
    }
}

void DrawTextStrikeout(QPainter& ACanvas, float x, float y, float width, float baseline, int style,
    float offset, int thickness, std::uint32_t color, float opacityPercent)
{
    if (style != 1 && style != 2)
        return;
    SetLinePen(ACanvas, color, 1.0, Qt::SolidLine);
    // The baseline is truncated and halved as an integer, so 15.8 becomes 15 and then 7; only y
    // and offset can add a fraction.
    const float y0 = y + float(int(baseline) / 2) + offset;
    const int t = std::max(thickness, 1);
    const float x2 = x + width;
    if (style == 1) {
        DrawStackedLines(ACanvas, x, y0, x2, t, opacityPercent, 1.0f);
    } else {
        // The two bands leave t rows free between them: t = 2 gives rows -2 and -1, then 2 and 3,
        // relative to y0.
        DrawStackedLines(ACanvas, x, y0 - t, x2, t, opacityPercent, 1.0f);
        DrawStackedLines(ACanvas, x, y0 + t, x2, t, opacityPercent, 1.0f);
    }
}

void DrawUnderlineSample(QPainter& ACanvas, const QRect& rect, int style, std::uint32_t color, float s)
{
    // The rectangle is in unscaled units: the drawing helpers multiply its coordinates by s, so
    // the pen width must be scaled here to match.
    SetLinePen(ACanvas, color, s, DashOfStyle(style));
    const int left = rect.x() + 4;
    const int right = rect.x() + rect.width() - 4;
    const int ym = rect.y() + rect.height() / 2;
    auto lines = [&](int ly, int n) { DrawStackedLines(ACanvas, left, ly, right, n, 100.0f, s); };
    switch (style) {
    case 1:
    case 5:
    case 7:
    case 9:
    case 11:
        lines(ym, 2);
        break;
    case 3:
        lines(ym, 2);
        lines(ym + 3, 2);
        break;
    case 4:
        lines(ym, 1);
        lines(ym + 2, 1);
        break;
    case 13:
        DrawZigzagLine(ACanvas, left, ym, right, 1.0f, 100.0f, s);
        break;
    case 14:
        DrawZigzagLine(ACanvas, left, ym, right, 2.0f, 100.0f, s);
        DrawZigzagLine(ACanvas, left, ym + 1, right, 2.0f, 100.0f, s);
        break;
    default:
        lines(ym, 1);
        break;
    }
}

void DrawFrameRect(QPainter& ACanvas, const QRectF& rect, float opacity)
{
    const QPen pen = ACanvas.pen();
    if (pen.style() == Qt::NoPen)
        return;
    // This opacity goes to the scope undivided, unlike the percentages the line routines take.
    TOpacityScope scope(ACanvas, opacity);
    QPainterPath path;
    // The half-unit inset keeps a one-unit outline inside the rectangle: an edge at 0 is centred
    // on 0.5 and covers 0 to 1.
    path.addRect(rect.adjusted(0.5, 0.5, -0.5, -0.5));
    // The outline is filled rather than stroked: the raster engine draws pens one pixel wide
    // side by side and would leave each corner partly uncovered despite the mitre join.
    QPainterPathStroker stroker(pen);
    if (pen.widthF() <= 0)
        stroker.setWidth(1.0);
    ACanvas.fillPath(stroker.createStroke(path), pen.brush());
}

void DrawFrameLines(QPainter& ACanvas, const QRectF& rect, int count, float opacity)
{
    QPen pen = ACanvas.pen();
    pen.setWidthF(1.0);
    ACanvas.setPen(pen);
    // Normalizing first matters because a negative width or height would end the loop before
    // anything is drawn. A 5 by 9 rectangle allows three passes, at widths 5, 3 and 1, however
    // large count is.
    QRectF r = rect.normalized();
    // A frame wider than half the rectangle stops once the rectangle is used up, rather than
    // drawing its outlines again turned inside out.
    for (int i = 0; i < count && r.width() > 0 && r.height() > 0; ++i) {
        DrawFrameRect(ACanvas, r, opacity);
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace TDGCanvasHelper
