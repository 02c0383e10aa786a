/*
 * Lays out and draws four kinds of formula element that wrap one expression: brackets, vertical
 * bars, a bar at the right and an operator with limits. Calculate lays row 0 first, takes FRect
 * from it, and then places the script rows from the edges of what is already laid. Paint draws the
 * marks from row 0's region and then the rows, so a layout has to come first. The brackets are
 * glyph outlines kept in device pixels between layouts, while FRect and the row positions are in
 * layout units. OwnFields names the stored values once, for reading and for writing.
 */
#include "equations/EQFences.h"

#include "equations/EQItems_p.h"
#include "equations/EquationCanvas.h"
#include "equations/EquationIO_p.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"

#include <algorithm>

// The common part.

TEQWrapItem::TEQWrapItem(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    // The three rows must exist from the start, since Calculate in each kind returns at once when
    // there are fewer.
    AddRow();
    AddRow();
    AddRow();
}

// The caller must have set FRect from the laid row 0, as the scripts take their height from its
// top and bottom. R comes by value, so both scripts start at the same x even after the superscript
// has widened FRect.
void TEQWrapItem::PlaceScripts(TDibCanvas& ACanvas, double R)
{
    const float size = FFontSize * 2 / 3;
    if (FSuper && Count() > 1 && Items(1)->Count() > 0) {
        TEquation& super = *Items(1);
        super.SetFontSize(size);
        // The row is measured at its new size before it is placed, since the point passed to
        // LayRow depends on AboveHeight.
        super.Invalidate(ACanvas);
        // Half of the row's upper part stands out over the edge: with a top of 10 and an
        // AboveHeight of 8 the base point is at 14 and the row reaches up to 6.
        LayRow(super, ACanvas, QPointF(R, FRect.top() + super.AboveHeight() / 2));
        FRect.setTop(std::min(FRect.top(), super.Region().top()));
        FRect.setRight(std::max(FRect.right(), super.Region().right()));
    }
    if (FSub && Count() > 2 && Items(2)->Count() > 0) {
        TEquation& sub = *Items(2);
        sub.SetFontSize(size);
        sub.Invalidate(ACanvas);
        // Here half of the upper part overlaps the wrapped expression: with a bottom of 40 and an
        // AboveHeight of 8 the base point is at 44 and the row begins at 36.
        LayRow(sub, ACanvas, QPointF(R, FRect.bottom() + sub.AboveHeight() / 2));
        FRect.setBottom(std::max(FRect.bottom(), sub.Region().bottom()));
        FRect.setRight(std::max(FRect.right(), sub.Region().right()));
    }
}

void TEQWrapItem::PaintRows(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    Items(0)->Draw(ACanvas);
    if (FSuper)
        Items(1)->Draw(ACanvas);
    if (FSub)
        Items(2)->Draw(ACanvas);
}

void TEQWrapItem::Paint(TDibCanvas& ACanvas)
{
    PaintRows(ACanvas);
    // The scripts are set in a smaller size, so the canvas is put back to this item's size for
    // whatever is drawn next.
    SetCanvasFontSize(ACanvas, FFontSize);
}

// Fence.

TEQFence::TEQFence(TItemOrigin AOrigin)
    : TEQWrapItem(AOrigin)
{
    FEQStyle = 11;
    FSuper = true;
    FSub = true;
}

void TEQFence::OwnFields(TEqFields& AFields)
{
    // The style goes through its setter, which picks the two brackets.
    std::uint8_t style = FFenceStyle;
    // Read into a local copy: were FFenceStyle itself overwritten here, SetFenceStyle would find
    // the value unchanged and return before choosing the brackets.
    AFields.Byte(style);
    if (AFields.Reading())
        SetFenceStyle(style);
    AFields.Bool(FSuper, TTextTruth::Positive);
    AFields.Bool(FSub, TTextTruth::Positive);
}

void TEQFence::SetFenceStyle(std::uint8_t Value)
{
    if (Value == FFenceStyle)
        return;
    FFenceStyle = Value;
    struct TPair {
        std::uint8_t Left, Right;
    };
    constexpr TPair pairs[] = { { 40, 41 }, { 91, 93 }, { 123, 125 }, { 91, 41 }, { 40, 93 } };
    // Style 4 takes pairs[3], which is 91 and 41. A style of 0 or above 5 gets the last pair
    // instead of an index outside the table.
    const TPair pair = Value >= 1 && Value <= 5 ? pairs[Value - 1] : TPair { 225, 241 };
    FLCharCode = pair.Left;
    FRCharCode = pair.Right;
    // The old outlines no longer match the codes. Until the next Calculate loads new ones, Paint
    // leaves the brackets out.
    FLeftSymbol.reset();
    FRightSymbol.reset();
}

int TEQFence::GlyphOfBracket(std::uint8_t ACode)
{
    switch (ACode) {
    case 41:
        return 141;
    case 91:
        return 142;
    case 93:
        return 143;
    case 123:
        return 36;
    case 125:
        return 37;
    case 225:
        return 144;
    case 241:
        return 145;
    default:
        return 140;
    }
}

void TEQFence::SetFontSize(float Value)
{
    if (Value == FFontSize)
        return;
    // Calculate reloads only for a new scale or a missing outline, so a new size has to drop them
    // here or the old ones would stay in use.
    FLeftSymbol.reset();
    FRightSymbol.reset();
    TEquationItem::SetFontSize(Value);
}

// Uses FScaleFactor, so the caller must store the canvas's scale first. The outlines come out in
// device pixels: a font size of 12 at a scale of 2 asks for 24.
void TEQFence::LoadSymbols()
{
    FLeftSymbol = CreateSymbolObject(GlyphOfBracket(FLCharCode), FFontSize * FScaleFactor);
    FLeftSymbol->AlignOriginToZero();
    FRightSymbol = CreateSymbolObject(GlyphOfBracket(FRCharCode), FFontSize * FScaleFactor);
    FRightSymbol->AlignOriginToZero();
}

void TEQFence::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    if (ACanvas.ScaleFactor() != FScaleFactor || !FLeftSymbol || !FRightSymbol) {
        FScaleFactor = ACanvas.ScaleFactor();
        LoadSymbols();
    }
    // Both sides take the right bracket's width.
    const double e = FRightSymbol->Width() / FScaleFactor;
    const double cs = DefaultCharSpace();
    TEquation& body = *Items(0);
    LayRow(body, ACanvas, QPointF(FBasePoint.x() + e + cs, FBasePoint.y()), FFontSize);
    // With a base x of 10, e of 4 and cs of 1 the body is laid at 15, and widening by 5 on each
    // side takes the left edge back to 10.
    FRect = body.Region().adjusted(-(e + cs), 0, e + cs, 0);
    PlaceScripts(ACanvas, FRect.right());
    // FSpace is added after the scripts so that it follows them too; added before, it would push
    // them away from the bracket.
    FRect.setRight(FRect.right() + FSpace);
    SetCanvasFontSize(ACanvas, FFontSize);
}

// Square and curly brackets are fitted by shifting groups of outline points, not by scaling, which
// keeps the thickness of their strokes. The point numbers belong to these glyph outlines and must
// change together with them. Each shift is the edge minus a reference point of the group, which
// lands that point on the edge.
void TEQFence::DrawBracket(TDibCanvas& ACanvas, const TSymbolObject& ASymbol, std::uint8_t ACode, const QRectF& r)
{
    TPathData path = ASymbol.Path();
    const double h = ASymbol.BoundRect().height();
    TPathDataEx p;
    switch (ACode) {
    case 91: // "[": its foot down to the bottom
        path.Translate(r.left(), r.top());
        p.PathFrom(path);
        // If point 0 lies at 20 and the bottom at 35, the listed points go down by 15 and the
        // others stay.
        MovePoints(p, { 0, 1, 6, 7, 8 }, 0, r.bottom() - PointY(p, 0));
        break;
    case 93: // "]"
        path.Translate(r.left(), r.top());
        p.PathFrom(path);
        p.MoveRelPoints(2, 5, 0, r.bottom() - PointY(p, 2));
        break;
    case 123: // "{": its upper arm up to the top, its lower arm down to the bottom
        // Centring first keeps the middle of the brace at half height: a glyph 30 high in a
        // rectangle of 40 starts 5 below the top, and the arms then cover the rest at both ends.
        path.Translate(r.left(), r.top() + (r.height() - h) / 2);
        p.PathFrom(path);
        p.MoveRelPoints(3, 13, 0, r.top() - PointY(p, 9));
        p.MoveRelPoints(18, 28, 0, r.bottom() - PointY(p, 23));
        break;
    case 125: // "}"
        path.Translate(r.left(), r.top() + (r.height() - h) / 2);
        p.PathFrom(path);
        p.MoveRelPoints(20, 28, 0, r.top() - PointY(p, 24));
        p.MoveRelPoints(4, 14, 0, r.bottom() - PointY(p, 10));
        break;
    default: // parentheses and angle brackets scale to the height
        // A glyph 20 high in a rectangle of 50 is stretched by 2.5, in height alone. An outline
        // without height is not scaled, as that would divide by zero. Scaling comes before the
        // move, which it would otherwise stretch too.
        if (h > 0)
            path.Scale(1, r.height() / h);
        path.Translate(r.left(), r.top());
        p.PathFrom(path);
        break;
    }
    FillDevicePath(ACanvas, p.ToPathData(), FColor);
}

void TEQFence::Paint(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    if (FLeftSymbol && FRightSymbol) {
        // The glyph widths are in device pixels, so the body's region is scaled to match before
        // they are applied to it.
        QRectF r = ScaleRectF(Items(0)->Region(), ACanvas.ScaleFactor());
        r.setLeft(r.left() - FLeftSymbol->Width());
        DrawBracket(ACanvas, *FLeftSymbol, FLCharCode, r);
        // The left edge must move first: it takes over the body's right edge, which the next line
        // then pushes outwards.
        r.setLeft(r.right());
        r.setRight(r.right() + FRightSymbol->Width());
        DrawBracket(ACanvas, *FRightSymbol, FRCharCode, r);
    }
    PaintRows(ACanvas);
    SetCanvasFontSize(ACanvas, FFontSize);
}

// Absolute value and norm.

TEQAbsolute::TEQAbsolute(TItemOrigin AOrigin)
    : TEQWrapItem(AOrigin)
{
    FEQStyle = 12;
}

void TEQAbsolute::OwnFields(TEqFields& AFields)
{
    AFields.Bool(FSuper);
    AFields.Bool(FSub);
    // Passes through a local and the setter, so that a stored 0 is turned into one bar on reading.
    std::uint8_t bars = FNumClass;
    AFields.Byte(bars);
    if (AFields.Reading())
        SetNumClass(bars);
}

void TEQAbsolute::SetNumClass(std::uint8_t Value)
{
    if (Value != FNumClass)
        FNumClass = Value == 0 ? 1 : Value;
}

void TEQAbsolute::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    const double a = BarsWidth();
    TEquation& body = *Items(0);
    LayRow(body, ACanvas, QPointF(FBasePoint.x() + a, FBasePoint.y()), FFontSize);
    FRect = body.Region().adjusted(-a, 0, a, 0);
    // FRect already ends at the outer edge of the bars, so the scripts stand one character space
    // off them.
    PlaceScripts(ACanvas, FRect.right() + DefaultCharSpace());
    FRect.setRight(FRect.right() + FSpace);
    SetCanvasFontSize(ACanvas, FFontSize);
}

void TEQAbsolute::Paint(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    const QRectF r = Items(0)->Region();
    const float lw = DefaultLineWidth();
    const float step = lw + DefaultCharSpace();
    const float top = float(r.top());
    const float bottom = float(r.bottom());
    // With a line width of 1, a character space of 2 and two bars, the left bars are centred 5.5
    // and 2.5 before the body and the right ones 2.5 and 5.5 after it. The inner bars stay 2 clear
    // of the body, and the outer edges lie 6 away, which is the BarsWidth that Calculate reserved.
    const float left = float(r.left()) - BarsWidth() + lw / 2;
    const float right = float(r.right()) + DefaultCharSpace() + lw / 2;
    for (int i = 0; i < FNumClass; ++i) {
        ACanvas.Line(left + i * step, top, left + i * step, bottom, FColor, 1, lw);
        ACanvas.Line(right + i * step, top, right + i * step, bottom, FColor, 1, lw);
    }
    PaintRows(ACanvas);
    SetCanvasFontSize(ACanvas, FFontSize);
}

// Evaluation bar.

TEQRightIntegral::TEQRightIntegral(TItemOrigin AOrigin)
    : TEQWrapItem(AOrigin)
{
    FEQStyle = 27;
}

void TEQRightIntegral::OwnFields(TEqFields& AFields)
{
    AFields.Bool(FSuper);
    AFields.Bool(FSub);
}

void TEQRightIntegral::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    TEquation& body = *Items(0);
    LayRow(body, ACanvas, FBasePoint, FFontSize);
    FRect = body.Region();
    FRect.setRight(FRect.right() + DefaultLineWidth());
    // With a line width of 1 and a character space of 2 the scripts start 3 after the body, just
    // where the bar that Paint draws from 2 to 3 ends.
    PlaceScripts(ACanvas, FRect.right() + DefaultCharSpace());
}

void TEQRightIntegral::Paint(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    const QRectF r = Items(0)->Region();
    const float lw = DefaultLineWidth();
    const float x = float(r.right()) + DefaultCharSpace() + lw / 2;
    ACanvas.Line(x, float(r.top()), x, float(r.bottom()), FColor, 1, lw);
    PaintRows(ACanvas);
    SetCanvasFontSize(ACanvas, FFontSize);
}

// Operator with limits.

TEQMinMax::TEQMinMax(TItemOrigin AOrigin)
    : TEQWrapItem(AOrigin)
{
    FEQStyle = 35;
}

void TEQMinMax::OwnFields(TEqFields& AFields)
{
    AFields.Bool(FSuper);
    AFields.Bool(FSub);
    AFields.Byte(FAlign);
}

// Both limits are measured at two thirds of the font size before the alignment is looked at, since
// their places depend on the widths a and b. They are then laid again at their final points.
void TEQMinMax::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    TEquation& op = *Items(0);
    TEquation& upper = *Items(1);
    TEquation& lower = *Items(2);
    const double x = FBasePoint.x();
    const double y = FBasePoint.y();
    LayRow(op, ACanvas, FBasePoint, FFontSize);
    const double w0 = op.Width();
    FRect = op.Region();
    const double a = LayLimit(upper, ACanvas, FSuper, FBasePoint, FFontSize * 2 / 3);
    const double b = LayLimit(lower, ACanvas, FSub, FBasePoint, FFontSize * 2 / 3);
    switch (FAlign) {
    case 0: {
        // The column is as wide as the widest of the three. With v of 30 and a of 10 the upper
        // limit starts 10 after x.
        const double v = std::max({ w0, a, b });
        FRect.setRight(FRect.left() + v);
        if (FSuper) {
            LayRow(upper, ACanvas, QPointF(x + (v - a) / 2, op.Region().top()));
            FRect.setTop(std::min(FRect.top(), upper.Region().top()));
        }
        if (FSub) {
            // Adding AboveHeight brings the top of the lower limit to the operator's bottom edge,
            // while the upper limit has its base point right on the operator's top.
            LayRow(lower, ACanvas, QPointF(x + (v - b) / 2, op.Region().bottom() + lower.AboveHeight()));
            FRect.setBottom(std::max(FRect.bottom(), lower.Region().bottom()));
        }
        break;
    }
    case 1:
        PlaceScripts(ACanvas, FRect.right() + DefaultCharSpace());
        break;
    case 2: {
        const double m = std::max(a, b);
        const double cs = DefaultCharSpace();
        // The limits stand first, so the operator is laid a second time, further right. With a of
        // 6, b of 10 and cs of 1 it starts at x + 11, the upper limit at x + 4 and the lower at x.
        // Without limits m is 0 and the operator stays where it was.
        if (m > 0)
            LayRow(op, ACanvas, QPointF(x + m + cs, y));
        // The left edge still comes from the operator's first place at x, so a new right edge is
        // enough to take in the limits and the operator.
        FRect.setRight(op.Region().right());
        if (FSuper && upper.Count() > 0) {
            LayRow(upper, ACanvas, QPointF(x + m - a, FRect.top() + upper.AboveHeight() / 2));
            FRect.setTop(std::min(FRect.top(), upper.Region().top()));
        }
        if (FSub && lower.Count() > 0) {
            LayRow(lower, ACanvas, QPointF(x + m - b, FRect.bottom() + lower.AboveHeight() / 2));
            FRect.setBottom(std::max(FRect.bottom(), lower.Region().bottom()));
        }
        break;
    }
    default:
        break;
    }
    FRect.setRight(FRect.right() + FSpace);
}
