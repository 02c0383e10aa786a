/*
 * Lays out and draws a stretched arrow or brace between two rows of text. Calculate first measures
 * the glyph in logical units, then has ArrangeChildren centre the rows about it, and last derives
 * FRect from the placed rows. Paint reuses the stored measures and rectangles, so it depends on a
 * layout having run. Calculate ends FRect with FSpace as spacing on the right, which the arrow's
 * painting takes off again. Elements with fewer than two rows are neither laid out nor drawn.
 */
#include "equations/EQArrows.h"

#include "equations/EQItems_p.h"
#include "equations/EquationCanvas.h"
#include "equations/EquationIO_p.h"
#include "equations/SymbolPaths.h"
#include "imaging/DibCanvas.h"

#include <algorithm>

namespace {

// The shortest shaft: an arrow over texts narrower than its head.
constexpr double kShortestShaft = 32;

} // namespace

// Arrow.

TEQArrow::TEQArrow(TItemOrigin AOrigin)
    : TEQFraction(AOrigin)
{
    FEQStyle = 24;
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetFontSize(FFontSize * 3 / 4);
}

void TEQArrow::OwnFields(TEqFields& AFields)
{
    AFields.Int(FTextStyle);
    AFields.Int(FArrowStyle);
}

void TEQArrow::SetFontSize(float Value)
{
    // Calls TEquationItem directly, passing over TEQFraction, and then gives the rows their own
    // size: 20 for the arrow means 15 for its texts.
    TEquationItem::SetFontSize(Value);
    for (int i = 0; i < Count(); ++i)
        Items(i)->SetFontSize(Value * 3 / 4);
}

double TEQArrow::TextSpan() const
{
    // Reads both rows unchecked, so callers must first make sure that there are two.
    const double m = std::max(Items(0)->Width(), Items(1)->Width());
    // The choice depends on the head's width, not on 32: with a head of 6, a text 5 wide gives 32,
    // while one 10 wide gives 10.
    return FArrowHeadWidth > m ? kShortestShaft : m;
}

void TEQArrow::ArrangeChildren(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    TEquation& above = *Items(0);
    TEquation& below = *Items(1);
    // The rows are measured first, because the centring below needs their widths and heights.
    above.Invalidate(ACanvas);
    below.Invalidate(ACanvas);
    // Three head widths are added to the text span: a span of 40 with a head of 6 makes 58, so a
    // text 30 wide starts 14 from the left. An empty row stays at the left end.
    const double length = TextSpan() + FArrowHeadWidth * 3;
    const double x = FBasePoint.x();
    const double axis = AxisY(ACanvas);
    const float g = Gap();
    above.SetBasePoint(QPointF(above.Count() == 0 ? x : x + (length - above.Width()) / 2,
        axis - (above.BelowHeight() + g)));
    below.SetBasePoint(QPointF(below.Count() == 0 ? x : x + (length - below.Width()) / 2,
        axis + below.AboveHeight() + g));
}

void TEQArrow::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    // The head's size in logical units, so that the layout is the same at every screen scale.
    const QRectF head = GetArrowHeadPath(ACanvas).GetBounds();
    // Has to be set before ArrangeChildren, since TextSpan and the arrow's length are computed
    // from it.
    FArrowHeadWidth = float(head.width() / ACanvas.ScaleFactor());
    FArrowHeadHeight = float(head.height() / 2 / ACanvas.ScaleFactor());
    ArrangeChildren(ACanvas);
    TEquation& above = *Items(0);
    TEquation& below = *Items(1);
    // The rows have just been given new base points, so they are measured again before their
    // regions are read.
    above.Invalidate(ACanvas);
    below.Invalidate(ACanvas);
    const double x = FBasePoint.x();
    // Text style is not consulted, so hidden texts still take up their room.
    FRect = Edges(x, above.Region().top(), x + TextSpan() + FArrowHeadWidth * 3 + FSpace, below.Region().bottom());
}

void TEQArrow::Paint(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    if (FTextStyle > 0)
        PaintRows(ACanvas);
    const double axis = AxisY(ACanvas);
    // FArrowHeadHeight is already half the head, so this box is half as high as the head and
    // centred on the axis.
    const QRectF shaft = Edges(FRect.left(), axis - FArrowHeadHeight / 2, FRect.right() - FSpace,
        axis + FArrowHeadHeight / 2);
    FillDevicePath(ACanvas, GetArrowPath(ACanvas, shaft, FArrowStyle), FColor);
    // The texts are set at three quarters, so the canvas is returned to the element's own size for
    // what is drawn next.
    SetCanvasFontSize(ACanvas, FFontSize);
}

TEQArrowEx::TEQArrowEx(TItemOrigin AOrigin)
    : TEQArrow(AOrigin)
{
    FEQStyle = 45;
}

void TEQArrowEx::Paint(TDibCanvas& ACanvas)
{
    TEQArrow::Paint(ACanvas);
    const float g = Gap();
    float x = 0;
    // The bar goes at the end away from the head: left for style 1, right for style 2, and none
    // for other styles. The inset of half its thickness keeps it within the arrow's length; at
    // font size 20 it is 1 thick and centred 0.5 from the end.
    if (FArrowStyle == 1)
        x = float(FRect.left()) + g / 2;
    else if (FArrowStyle == 2)
        x = float(FRect.right()) - FSpace - g / 2;
    else
        return;
    const float axis = AxisY(ACanvas);
    ACanvas.Line(x, axis - FArrowHeadHeight, x, axis + FArrowHeadHeight + g, FColor, 1, g);
}

// Brace under an expression.

TEQHorzBracket::TEQHorzBracket(TItemOrigin AOrigin)
    : TEQFraction(AOrigin)
{
    FEQStyle = 36;
}

void TEQHorzBracket::OwnFields(TEqFields& AFields)
{
    AFields.Int(FTextStyle);
}

void TEQHorzBracket::ArrangeChildren(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    TEquation& expr = *Items(0);
    TEquation& label = *Items(1);
    const double x = FBasePoint.x();
    const double y = FBasePoint.y();
    label.SetFontSize(FFontSize * 2 / 3);
    // A provisional place, used to measure the label; its final one depends on the brace, which in
    // turn depends on both widths.
    label.SetBasePoint(FBasePoint);
    expr.Invalidate(ACanvas);
    label.Invalidate(ACanvas);
    // The brace spans the wider of the two rows, and the narrower one is centred on it: a label 20
    // wide under an expression 50 wide starts 15 in.
    const double m = std::max(expr.Width(), label.Width());
    LayRow(expr, ACanvas, expr.Count() == 0 ? FBasePoint : QPointF(x + (m - expr.Width()) / 2, y));
    // A brace shown alone is centred on the base line: with the line at 100 and a height of 8 it
    // runs from 96 to 104. Otherwise it hangs from the expression's bottom edge.
    const double top = FTextStyle != 0 ? expr.Region().bottom() : y - FBracketHeight / 2;
    FRectBracket = QRectF(x, top, m, FBracketHeight);
    // The label's line starts below the brace: half a brace higher, as the old layout had it, the
    // point of the brace ran into the tone marks of the label's letters.
    LayRow(label, ACanvas,
        QPointF(label.Count() == 0 ? x : x + (m - label.Width()) / 2, FRectBracket.bottom() + label.AboveHeight()));
}

void TEQHorzBracket::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    SetCanvasFontSize(ACanvas, FFontSize);
    // The height is taken from a brace in a fixed 120 by 20 sample box, because the real width is
    // not known until the rows are arranged, and arranging them already needs this height.
    FBracketHeight = float(GetBracePath(ACanvas, QRectF(0, 0, 120, 20)).GetBounds().height() / ACanvas.ScaleFactor());
    ArrangeChildren(ACanvas);
    const QRectF expr = Items(0)->Region();
    const QRectF label = Items(1)->Region();
    const double x = FBasePoint.x();
    // A style outside 0 ... 3 lays out as the nearest one, as it draws.
    switch (std::clamp(FTextStyle, 0, 3)) {
    case 0:
        // The rows were laid out for this style too, but they add nothing to the element's size.
        FRect = FRectBracket;
        break;
    case 1:
        FRect = Edges(x, expr.top(), expr.right(), FRectBracket.bottom());
        break;
    case 2:
        FRect = Edges(x, FRectBracket.top(), label.right(), label.bottom());
        break;
    default:
        FRect = Edges(x, expr.top(), std::max(expr.right(), label.right()), label.bottom());
        break;
    }
    FRect.setRight(FRect.right() + FSpace);
    SpanRowBounds();
}

void TEQHorzBracket::Paint(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    if (FTextStyle > 0)
        PaintRows(ACanvas);
    // Set after the rows are painted and before the brace path is built, so that the brace is
    // shaped at the font size Calculate measured it with.
    SetCanvasFontSize(ACanvas, FFontSize);
    FillDevicePath(ACanvas, GetBracePath(ACanvas, FRectBracket), FColor);
}
