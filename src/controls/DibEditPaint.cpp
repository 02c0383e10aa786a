// The edit box's drawing: everything is rendered into its own surface, which painting only
// stretches onto the widget.
#include "controls/DibEdit.h"

#include "controls/DibEditShared.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>

void TCustomDibEdit::RefreshContent()
{
    // Inside an update nothing is drawn; the flag records that a redraw is due, so many changes
    // can share one rendering.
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
        // The surface is sized in pixels, not units: 100 by 25 units at scale 2 give 200 by 50.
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
    // Pairs with the restore at the end, which keeps the clip, the dotted pen and the half opacity
    // out of the next rendering.
    canvas->save();
    dc.Clear();
    DrawBackground();
    dc.SetTextJustification(0, 0);

    // The clip is in surface pixels, so the stroke is scaled too: a stroke of 1 at scale 2 leaves
    // 2 to 198 of a 200 pixel width, and scrolled text cannot run over the outline.
    QRectF clip(0, 0, dc.CanvasWidth(), dc.CanvasHeight());
    if (FStroke.Kind != TBrushKind::None) {
        const double inset = double(FStroke.Thickness) * scale;
        clip.adjust(inset, inset, -inset, -inset);
    }
    if (!FOneChar) {
        const bool prompt = FText.isEmpty();
        const QString& s = prompt ? FPromptText : FText;
        canvas->setClipRect(clip, Qt::IntersectClip);
        dc.SetTextColor(prompt ? FPromptColor : FTextColor);
        dc.SetOpacity(100);
        // Scrolling moves the text left: margin 4, no drawing offset and XOrg 10 start it at -6.
        // The guide line and the selection band build on this same value.
        const float left = float(FMargin) + DrawingOffset(dc.TextWidth(s)) - float(XOrg);
        dc.TextOut(left, TextTop(), s);
        if (!prompt && FPreeditStart >= 0 && FPreeditLength > 0)
            DrawPreeditLine(dc, left + PrefixWidth(FPreeditStart), left + PrefixWidth(FPreeditStart + FPreeditLength),
                TextTop(), FTextColor);
        if (FSelecting) {
            const int s0 = std::min(FSelected.x(), FSelected.y());
            const int e0 = std::max(FSelected.x(), FSelected.y());
            QRectF band = LocalRect();
            // The prefix widths count from the text's start, so the band is measured first and
            // then moved by left. A selection starting at 0 keeps the left edge of 0.
            if (s0 > 0)
                band.setLeft(PrefixWidth(s0));
            band.setRight(PrefixWidth(e0));
            band.translate(left, 0);
            dc.FillRect(band, FHighlight, 0.3f);
        }
    } else if (!FText.isEmpty()) {
        canvas->setClipRect(clip, Qt::IntersectClip);
        // DrawText takes units, so the pixel clip is divided by the scale again.
        const QRectF r(clip.left() / scale, clip.top() / scale, clip.width() / scale, clip.height() / scale);
        dc.SetTextColor(FTextColor);
        dc.SetOpacity(100);
        dc.DrawText(r, QStringView(FText).left(1), dtoCenter | dtoVCenter);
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
    DrawEditBackground(*FDibCanvas, LocalRect(),
        FrameLook(), false);
}

void TCustomDibEdit::Resize()
{
    // The surface must have its new size before RefreshContent draws into it, and the caret is
    // brought into view last, against the new width.
    TControl::Resize();
    UpdateHandleBounds();
    ResizeCanvas();
    // A wider box may need less scrolling: the scroll is clamped before the text is drawn.
    UpdateScrollRange();
    RefreshContent();
    ScrollToCaret();
}
