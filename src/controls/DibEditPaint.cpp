// The edit box's drawing: everything is rendered into its own surface, which painting only
// stretches onto the widget.
#include "controls/DibEdit.h"

#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>

void TCustomDibEdit::RefreshContent()
{
    if (IsUpdating()) {
        FNeedUpdate = true;
        return;
    }
    RenderContent();
    update();
    UpdateHandles();
}

void TCustomDibEdit::ResizeCanvas()
{
    if (Width() > 16 && Height() > 16) {
        const float s = FDibCanvas->ScaleFactor();
        FDibCanvas->SetCanvasSize(RoundHalfEven(Width() * s), RoundHalfEven(Height() * s));
    }
}

void TCustomDibEdit::RenderContent()
{
    // A box too small to hold text keeps its last picture.
    if (Width() < 16 || Height() < 16 || !FDibCanvas->BeginScene())
        return;
    TDibCanvas& dc = *FDibCanvas;
    QPainter* canvas = dc.Canvas();
    if (!canvas) {
        dc.EndScene();
        return;
    }
    const float scale = dc.ScaleFactor();
    canvas->save();
    dc.Clear();
    DrawBackground();
    dc.SetTextJustification(0, 0);

    QRectF clip(0, 0, dc.CanvasWidth(), dc.CanvasHeight());
    if (FStroke.Kind != TBrushKind::None) {
        const double inset = double(FStroke.Thickness) * scale;
        clip.adjust(inset, inset, -inset, -inset);
    }
    if (!FOneChar) {
        const bool prompt = FBuffer.isEmpty();
        const QString& s = prompt ? FPromptText : FBuffer;
        canvas->setClipRect(clip, Qt::IntersectClip);
        dc.SetTextColor(prompt ? FPromptColor : FTextColor);
        dc.SetOpacity(100);
        const float left = float(FMargin) + DrawingOffset(dc.TextWidth(s)) - float(XOrg);
        dc.TextOut(left, TextTop(), s);
        if (FSelecting) {
            const int s0 = std::min(FSelected.x(), FSelected.y());
            const int e0 = std::max(FSelected.x(), FSelected.y());
            QRectF band = LocalRect();
            if (s0 > 0)
                band.setLeft(PrefixWidth(s0));
            band.setRight(PrefixWidth(e0));
            band.translate(left, 0);
            dc.FillRect(band, FHighlight, 0.3f);
        }
    } else if (!FBuffer.isEmpty()) {
        canvas->setClipRect(clip, Qt::IntersectClip);
        const QRectF r(clip.left() / scale, clip.top() / scale, clip.width() / scale, clip.height() / scale);
        dc.SetTextColor(FTextColor);
        dc.SetOpacity(100);
        dc.DrawText(r, QStringView(FBuffer).left(1), dtoCenter | dtoVCenter);
    }

    if (FDrawDots) {
        // Placed by the font's baseline, whatever the vertical alignment.
        QPen pen(QColor::fromRgba(RGBToAlphaColor(FDotColor)));
        pen.setStyle(Qt::DotLine);
        pen.setWidthF(scale);
        canvas->setPen(pen);
        canvas->setOpacity(0.5);
        const double y = dc.Baseline() + 3.0 * scale;
        canvas->drawLine(QPointF(0, y), QPointF(Width() * scale, y));
    }
    canvas->restore();
    dc.EndScene();
}

void TCustomDibEdit::DrawBackground()
{
    TDibCanvas& dc = *FDibCanvas;
    bool hasFill = FFill.Kind != TBrushKind::None;
    const bool hasStroke = FStroke.Kind != TBrushKind::None;
    QRectF r = LocalRect();
    // A stroke thicker than the box collapses the box to a line of the stroke; the stored
    // thickness is never touched.
    float thickness = FStroke.Thickness;
    if (hasStroke && thickness > r.width()) {
        hasFill = false;
        thickness = float(std::min(r.width(), r.height()));
        r.setLeft(r.left() + r.right());
        r.setRight(r.left() + 0.01);
    }
    if (hasStroke && thickness > r.height()) {
        hasFill = false;
        thickness = float(std::min(r.width(), r.height()));
        r.setTop(r.top() + r.bottom());
        r.setBottom(r.top() + 0.01);
    }
    const auto fill = [&](const QRectF& rect) {
        if (FFill.Kind == TBrushKind::Bitmap && !FFill.Bitmap.isNull())
            dc.DrawBitmap(FFill.Bitmap, rect, 1.0f);
        else
            dc.FillRect(rect, FXRadius, FYRadius, FCorners, FFill.Color, 1.0f);
    };
    if (FSides == AllSides) {
        if (hasFill)
            fill(r);
        if (hasStroke) {
            QPen pen(QColor::fromRgba(FStroke.Color));
            pen.setWidthF(thickness);
            dc.Rectangle(r, FXRadius, FYRadius, FCorners, pen, 1.0f, FCornerType);
        }
        return;
    }
    // The missing sides reach outwards, so the fill shows no edge there.
    const double d = r.left();
    QRectF open = r;
    if (!FSides.testFlag(TSide::Top))
        open.setTop(open.top() - d);
    if (!FSides.testFlag(TSide::Left))
        open.setLeft(open.left() - d);
    if (!FSides.testFlag(TSide::Bottom))
        open.setBottom(open.bottom() + d);
    if (!FSides.testFlag(TSide::Right))
        open.setRight(open.right() + d);
    if (hasFill)
        fill(open);
    if (hasStroke) {
        const double half = thickness / 2.0;
        const QRectF shape = LocalRect().adjusted(half, half, -half, -half);
        dc.DrawRectSides(shape, FXRadius, FYRadius, FCorners, FStroke.Color, FSides, RoundHalfEven(thickness), 1.0f,
            FCornerType);
    }
}

void TCustomDibEdit::Paint(QPainter& painter)
{
    FDibCanvas->DrawStretchOn(&painter, 0, 0, float(RoundHalfEven(Width())), float(RoundHalfEven(Height())),
        AbsoluteOpacity());
    FCaret->Paint(painter);
}

void TCustomDibEdit::DoPaint(QPainter& /*painter*/) { }

void TCustomDibEdit::Resize()
{
    TControl::Resize();
    UpdateHandleBounds();
    ResizeCanvas();
    RefreshContent();
    UpdateScrollRange();
    ScrollToCaret();
}
