// The multi-line box's drawing (everything is rendered into its own surface, which painting only
// stretches onto the widget) and its pointer: caret placement, drag selection, panning by lines,
// the wheel, double clicks, the long-press magnifier and the two selection handles.
#include "controls/MultilineDibEdit.h"

#include "controls/DibEditShared.h"
#include "controls/GestureRecognizer.h"
#include "controls/MultilineDibEdit_p.h"
#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

using namespace multiline_p;

// Drawing ----------------------------------------------------------------------------------------

void TMultilineDibEdit::RefreshContent()
{
    // The surface must be redrawn before update(), which only schedules the paint that shows it.
    RenderContent();
    update();
    UpdateHandles();
}

void TMultilineDibEdit::ResizeCanvas()
{
    // The box is measured in units and the surface in pixels: 200 x 75 units at scale 1.5 make 300
    // x 112 pixels, as 112.5 goes to the even neighbour.
    const float s = FDibCanvas->ScaleFactor();
    FDibCanvas->SetCanvasSize(RoundHalfEven(Width() * s), RoundHalfEven(Height() * s));
}

void TMultilineDibEdit::RenderContent()
{
    TDibCanvas& dc = *FDibCanvas;
    if (!dc.BeginScene())
        return;
    QPainter* canvas = dc.Canvas();
    if (!canvas) {
        // Each successful BeginScene needs its EndScene, also on this early way out.
        dc.EndScene();
        return;
    }
    canvas->save();
    dc.Clear();
    DrawBackground();
    if (FDrawDots)
        DrawGuideLines();
    dc.SetOpacity(100);
    const float lh = LineHeightPx();
    if (!FText.isEmpty()) {
        dc.SetTextColor(FTextColor);
        float y = 0;
        // The top line is drawn at y 0. The loop ends only when the next line would start below
        // the box, so a line cut by the bottom edge is still drawn: height 75 and pitch 20 draw
        // lines at 0, 20, 40 and 60.
        for (int i = std::max(FTopLine, 0); i < FLines.Count(); ++i) {
            DrawLine(y, FLines.Items(i));
            y += lh;
            if (y > Height())
                break;
        }
        // A composition is already part of FText, so it is drawn as text above and only marked
        // here.
        if (FPreeditStart >= 0 && FPreeditLength > 0)
            DrawPreedit();
        if (FSelecting)
            DrawSelection();
    } else if (!FPromptText.isEmpty()) {
        dc.SetTextColor(FPromptColor);
        dc.TextOut(float(FMargin), 0, FPromptText);
    }
    canvas->restore();
    dc.EndScene();
}

void TMultilineDibEdit::DrawLine(float y, const QString& s)
{
    // The stored line keeps its CR LF, which must count neither for the drawn text nor for the
    // width that alignment uses.
    const QStringView shown = QStringView(s).left(TrimmedLength(s));
    const float w = FDibCanvas->TextWidth(shown);
    FDibCanvas->TextOut(float(FMargin) + AlignOffset(w), y, shown);
}

void TMultilineDibEdit::DrawSelection()
{
    // FSelected keeps the anchor in x and the moving end in y, so after a backward drag x is the
    // larger.
    const int s0 = std::min(FSelected.x(), FSelected.y());
    const int e0 = std::max(FSelected.x(), FSelected.y());
    if (s0 == e0 || s0 < 0 || e0 > FText.size())
        return;
    const QPoint a = CaretPointOf(s0);
    const QPoint b = CaretPointOf(e0);
    const float lh = LineHeightPx();
    const float m = float(FMargin);
    const float right = Width() - m;
    TDibCanvas& dc = *FDibCanvas;
    if (a.y() == b.y()) {
        dc.FillRect(QRectF(QPointF(m + a.x(), a.y()), QPointF(m + b.x(), a.y() + lh)), FHighlight, 0.4f);
        return;
    }
    // Several lines take three bands: the first line to the right margin, the full lines between,
    // and the last line up to the end. With a pitch of 20, a start at y 0 and an end at y 60, the
    // middle band covers 20 to 60; for neighbouring lines it has no height.
    dc.FillRect(QRectF(QPointF(m + a.x(), a.y()), QPointF(right, a.y() + lh)), FHighlight, 0.4f);
    dc.FillRect(QRectF(QPointF(m, a.y() + lh), QPointF(right, b.y())), FHighlight, 0.4f);
    dc.FillRect(QRectF(QPointF(m, b.y()), QPointF(m + b.x(), b.y() + lh)), FHighlight, 0.4f);
}

void TMultilineDibEdit::DrawPreedit()
{
    const int s0 = FPreeditStart;
    const int e0 = std::min(FPreeditStart + FPreeditLength, int(FText.size()));
    const QPoint a = CaretPointOf(s0);
    const QPoint b = CaretPointOf(e0);
    const float m = float(FMargin);
    TDibCanvas& dc = *FDibCanvas;
    if (a.y() == b.y()) {
        DrawPreeditLine(dc, m + a.x(), m + b.x(), float(a.y()), FTextColor);
        return;
    }
    // A composition that wraps: to the end of its first line, then from the start of its last.
    DrawPreeditLine(dc, m + a.x(), Width() - m, float(a.y()), FTextColor);
    DrawPreeditLine(dc, m, m + b.x(), float(b.y()), FTextColor);
}

void TMultilineDibEdit::DrawGuideLines()
{
    TDibCanvas& dc = *FDibCanvas;
    QPainter* canvas = dc.Canvas();
    // This method paints with the painter itself, in pixels, so sizes in units are multiplied by
    // the scale here.
    const float scale = dc.ScaleFactor();
    QPen pen(QColor::fromRgba(RGBToAlphaColor(FDotColor)));
    pen.setStyle(Qt::DotLine);
    pen.setWidthF(scale);
    canvas->save();
    canvas->setPen(pen);
    canvas->setOpacity(0.5);
    // The pitch of the lines from the top of the box; they do not scroll with the text.
    const double step = double(LineHeightPx()) * scale;
    const double bottom = double(Height()) * scale;
    double y = dc.Baseline() + scale;
    do {
        canvas->drawLine(QPointF(0, y), QPointF(Width() * scale, y));
        // At least one line is drawn. The test of step ends the loop when the line height is 0,
        // where y would not advance.
        y += step;
    } while (step > 0 && y <= bottom);
    canvas->restore();
}

void TMultilineDibEdit::DrawBackground()
{
    DrawEditBackground(*FDibCanvas, LocalRect(),
        FrameLook(), true);
}

void TMultilineDibEdit::Resize()
{
    TControl::Resize();
    ResizeCanvas();
    // Another width can break the text into other lines, so the old top line means nothing;
    // ScrollToCaret below finds the place again.
    FTopLine = 0;
    // When the box changes its own height the broken lines are kept, and only the scroll bar is
    // brought up to date.
    if (!FResizeByAutoSize)
        Rewrap();
    else
        UpdateScrollbar();
    RefreshContent();
    ScrollToCaret();
    PlaceCaret();
    UpdateHandleBounds();
}

// Pointer ----------------------------------------------------------------------------------------

void TMultilineDibEdit::MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    TControl::MouseDown(button, shift, x, y);
    // The second press of a double click must not drop the selection or move the caret, as
    // DblClick selects the word.
    if (shift.testFlag(TShiftFlag::Double))
        return;
    EndSelection();
    SetCaretFromPoint(x, y);
    // The recognizer keeps this callback for a later long press, by which time the box may have
    // been destroyed.
    QPointer<TMultilineDibEdit> self(this);
    GlobalGestureRecognizer().MouseDown(x, y, [self](QObject*) {
        if (self)
            self->ShowMagnifier();
    });
    FIsLeftDown = true;
    FOldMouseY = y;
}

void TMultilineDibEdit::MouseMove(TShiftState shift, float x, float y)
{
    TControl::MouseMove(shift, x, y);
    if (!FIsLeftDown)
        return;
    const int n = FLines.Count();
    const int h = RoundHalfEven(LineHeightPx());
    const int v = h > 0 ? RoundHalfEven(Height()) / h : 0;
    const bool glass = FGlass && FGlass->isVisible();
    if (FSelecting) {
        // A drag that has begun to select goes on selecting, whatever its direction.
        ExtendDragSelection(x, y);
    } else if (glass || n - v < 1) {
        if (glass) {
            SetCaretFromPoint(x, y);
            const QPointF local(FCaretPos.x() - FGlass->width() / 2.0, FCaretPos.y() - FGlass->height() + 8.0);
            FGlass->move((OverlayOffset() + local).toPoint());
        } else {
            // The text fits the box, so there is nothing to scroll and the drag selects.
            BeginDragSelection(x, y);
        }
    } else {
        // Measured from the press: a drag held a line height away keeps scrolling a line a move.
        const int dy = RoundHalfEven(y - FOldMouseY);
        // An upward drag shows later lines. At the end of the text it becomes a selection instead,
        // unless FPanning is set: a drag that has scrolled must not start selecting when it
        // reaches the end.
        if (dy < 0) {
            if (FTopLine < n - v)
                PanBy(dy);
            else if (!FPanning)
                BeginDragSelection(x, y);
        } else if (dy > 0) {
            if (FTopLine >= 1)
                PanBy(dy);
            else if (!FPanning)
                BeginDragSelection(x, y);
        }
    }
    GlobalGestureRecognizer().MouseMove(x, y);
}

void TMultilineDibEdit::MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y)
{
    // Kept because the flag is cleared before it is needed: the recognizer gets the release only
    // of a press that MouseDown passed to it.
    const bool wasDown = FIsLeftDown;
    FIsLeftDown = false;
    TControl::MouseUp(button, shift, x, y);
    if (wasDown)
        GlobalGestureRecognizer().MouseUp(x, y);
    if (FGlass)
        FGlass->hide();
    FPanning = false;
    // Tells the text service that the gesture is over; FSelecting stays set, so the selection
    // remains.
    if (FSelecting)
        FTextService->EndSelection();
}

void TMultilineDibEdit::MouseWheel(TShiftState shift, int wheelDelta, bool& handled)
{
    TControl::MouseWheel(shift, wheelDelta, handled);
    const float lh = LineHeightPx();
    // Text that fits leaves the wheel unhandled here. The test for 0 also protects the division.
    if (lh == 0 || Height() / lh > float(FLines.Count()))
        return;
    const int old = FTopLine;
    SetTopLine(wheelDelta < 1 ? old + 1 : old - 1);
    FCaretPos.setY(FCaretPos.y() - (FTopLine - old) * int(std::trunc(lh)));
    PlaceCaret();
    handled = true;
}

void TMultilineDibEdit::DblClick()
{
    // Selected first, so that OnDblClick finds the word in SelText.
    SelectWordAtCaret();
    TControl::DblClick();
}

void TMultilineDibEdit::BeginDragSelection(float x, float y)
{
    const int old = FCharPos;
    SetCaretFromPoint(x, y);
    // A drag within one character selects nothing yet, so a slightly shaky press does not leave an
    // empty selection.
    if (FCharPos == old)
        return;
    FSelecting = true;
    FSelected = QPoint(old, FCharPos);
    PlaceCaret();
    RefreshContent();
    FTextService->BeginSelection();
}

void TMultilineDibEdit::ExtendDragSelection(float x, float y)
{
    SetCaretFromPoint(x, y);
    // Only the moving end changes; the anchor set by BeginDragSelection stays in x.
    FSelected.setY(FCharPos);
    RefreshContent();
}

void TMultilineDibEdit::ShowMagnifier()
{
    if (!EnsureHandles())
        return;
    // The glass is centred on the caret and reaches 8 units below the caret's top: a 100 x 60
    // glass with the caret at (50, 40) goes to (0, -12) and ends at 48.
    const QPointF local(FCaretPos.x() - FGlass->width() / 2.0, FCaretPos.y() - FGlass->height() + 8.0);
    FGlass->move((OverlayOffset() + local).toPoint());
    FGlass->SetZoomRegionCenter(QPointF(0, (FCaretPos.y() - local.y()) / 2.0 + 8.0));
    FGlass->show();
    FGlass->raise();
}

// Handles ----------------------------------------------------------------------------------------

QPointF TMultilineDibEdit::HandlePoint(int pos, bool start)
{
    const QPoint a = CaretPointOf(pos);
    const double sh = FStartSelector->Height();
    // The start handle hangs over the top of its line and the end handle below the bottom. With
    // handles 30 high and a line from 40 to 60, they cover 20 to 50 and 50 to 80.
    if (start)
        return QPointF(FMargin + a.x() - FStartSelector->Width() / 2.0, a.y() - 2.0 / 3.0 * sh);
    return QPointF(FMargin + a.x() - FEndSelector->Width() / 2.0, a.y() + LineHeightPx() - 1.0 / 3.0 * sh);
}

void TMultilineDibEdit::StartHandleTracked()
{
    const QPointF p = FStartSelector->Position() - OverlayOffset();
    const int x = RoundHalfEven(p.x() + FStartSelector->Width() / 2.0);
    // Goes back from the handle to a point inside its line: a handle covering 20 to 50 gives 48,
    // within the line from 40 to 60 that HandlePoint placed it on.
    const int y = RoundHalfEven(p.y() + FStartSelector->Height() - 2.0);
    // The selection made with the handles never becomes empty.
    const int i = std::min(CharIndexAt(float(x), float(y)), FSelected.y() - 1);
    if (i == FSelected.x())
        return;
    FSelected.setX(std::max(i, 0));
    RefreshContent();
    update();
    SetCaretFromPoint(float(x), float(y));
}

void TMultilineDibEdit::EndHandleTracked()
{
    const QPointF p = FEndSelector->Position() - OverlayOffset();
    const int x = RoundHalfEven(p.x() + FEndSelector->Width() / 2.0);
    // The end handle starts above its line's bottom, so a point just under its top still falls in
    // that line.
    const int y = RoundHalfEven(p.y() + 5.0);
    // The end stays at least one character after the start and does not pass the end of the text.
    const int i = std::min(std::max(CharIndexAt(float(x), float(y)), FSelected.x() + 1), int(FText.size()));
    if (i == FSelected.y())
        return;
    FSelected.setY(i);
    RefreshContent();
    update();
    SetCaretFromPoint(float(x), float(y));
}
