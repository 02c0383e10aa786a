/*
 * Measures and draws the running-text elements: plain, overlined and hatted runs, the boxed row,
 * the two scripts, and rows under an arrow or a hat. Calculate turns FBasePoint and the canvas
 * font into FRect, in logical units, and Paint draws from that FRect, so layout has to come first.
 * Elements that hold a row give it a base point, call its Invalidate and then read its Region.
 * Several kinds add FSpace to the right of FRect as room before the next element and take it off
 * again when they draw a box or hat.
 */
#include "equations/EQSimpleItems.h"

#include "equations/EQItems_p.h"
#include "equations/EquationCanvas.h"
#include "equations/EquationIO_p.h"
#include "equations/SymbolPaths.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <algorithm>

namespace {

// Blank as the stored text's own trimming sees it: nothing but characters up to the space.
bool IsBlank(const QString& text)
{
    // An empty string counts as blank too, since all_of is true for an empty range.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

} // namespace

// Text run.

TEQSimpleExpression::TEQSimpleExpression(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 1;
}

void TEQSimpleExpression::SetExpression(const QString& Value)
{
    FExpr = SubstituteExpression(Value);
}

void TEQSimpleExpression::OwnFields(TEqFields& AFields)
{
    AFields.Expr(FExpr);
}

void TEQSimpleExpression::CalculateText(TDibCanvas& ACanvas)
{
    // A blank run still gets a width, so it keeps a region that PaintText can hand to the
    // draw-region handler. With FSpace 3 it is 6 units wide, however many spaces it holds.
    const double width = IsBlank(FExpr) ? 2 * FSpace : ACanvas.TextWidth(FExpr);
    const double x = FBasePoint.x();
    // The base point lies on the text's baseline: with y 100 and a baseline 12 below the top, the
    // run starts at 88.
    const double top = FBasePoint.y() - ACanvas.BaselineLocal();
    FRect = Edges(x, top, x + width, top + ACanvas.TextHeight());
}

void TEQSimpleExpression::Calculate(TDibCanvas& ACanvas)
{
    CalculateText(ACanvas);
}

void TEQSimpleExpression::PaintText(TDibCanvas& ACanvas, const QRectF& ARect)
{
    if (!IsBlank(FExpr))
        DrawRunText(ACanvas, ARect, FExpr);
    else
        CallDrawRegion(ARect);
}

void TEQSimpleExpression::Paint(TDibCanvas& ACanvas)
{
    PaintText(ACanvas, FRect);
}

// Overlined text run.

TEQSimpleValue::TEQSimpleValue(TItemOrigin AOrigin)
    : TEQSimpleExpression(AOrigin)
{
    FEQStyle = 21;
}

void TEQSimpleValue::OwnFields(TEqFields& AFields)
{
    TEQSimpleExpression::OwnFields(AFields);
    AFields.Int(FStyle);
}

void TEQSimpleValue::Paint(TDibCanvas& ACanvas)
{
    PaintText(ACanvas, FRect);
    // Calculate is inherited unchanged, so the line runs along the top edge of the text's own
    // rectangle and takes no extra height.
    ACanvas.Line(float(FRect.left()), float(FRect.top()), float(FRect.right()), float(FRect.top()), FColor, 1,
        DefaultLineWidth());
}

// Text run with a hat.

TEQSimpleAngle::TEQSimpleAngle(TItemOrigin AOrigin)
    : TEQSimpleExpression(AOrigin)
{
    FEQStyle = 19;
}

void TEQSimpleAngle::Calculate(TDibCanvas& ACanvas)
{
    CalculateText(ACanvas);
    // The hat is measured over the bare text, before FRect grows. Its path is in device pixels,
    // hence the division by the scale: a hat 20 pixels high at scale 2 is 10 units, and the top
    // rises by 6.5.
    const TPathData hat = GetHatPath(ACanvas, FRect);
    FRect.setTop(FRect.top() - 0.65 * (hat.GetBounds().height() / ACanvas.ScaleFactor()));
    FRect.setRight(FRect.right() + FSpace);
}

void TEQSimpleAngle::Paint(TDibCanvas& ACanvas)
{
    PaintText(ACanvas, FRect);
    const QRectF r = Edges(FRect.left(), FRect.top(), FRect.right() - FSpace, FRect.bottom());
    FillDevicePath(ACanvas, GetHatPath(ACanvas, r), FColor);
}

// Boxed row.

TEQSimpleRect::TEQSimpleRect(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 44;
    AddRow();
}

void TEQSimpleRect::OwnFields(TEqFields& AFields)
{
    AFields.Int(FStyle, TTextField::NotCarried);
}

void TEQSimpleRect::SetFontSize(float Value)
{
    // An unchanged size stops here and the row is not visited.
    if (!StoreFontSize(Value))
        return;
    if (Count() > 0)
        Items(0)->SetFontSize(Value);
}

void TEQSimpleRect::SetBasePoint(QPointF Value)
{
    FBasePoint = Value;
    if (Count() > 0)
        Items(0)->SetBasePoint(Value);
}

void TEQSimpleRect::Calculate(TDibCanvas& ACanvas)
{
    if (Count() == 0)
        return;
    // The padding is one space in the element's own font. It is measured before the row is laid
    // out, because that may leave another font on the canvas.
    const double s = ACanvas.TextWidth(u" ");
    TEquation& row = *Items(0);
    row.SetBasePoint(QPointF(FBasePoint.x() + s, FBasePoint.y()));
    row.Invalidate(ACanvas);
    QRectF r = row.Region().adjusted(-s, -s, s, s);
    // The square takes the longer side, keeps the left edge and the vertical centre, and grows to
    // the right. A box 30 wide and 20 high with its top at 50 becomes 30 by 30 with its top at 45.
    if (FStyle == 1) {
        const double m = std::max(r.width(), r.height());
        const double top = r.top() + (r.height() - m) / 2;
        r = QRectF(r.left(), top, m, m);
    }
    // Whole units from the element's own base point: measured from the page's origin, the box
    // would take another size wherever it stands, and an equation's layout would depend on
    // where its rows stood before. The outline is drawn on whole units.
    const auto whole = [](double v, double from) { return from + RoundHalfEven(v - from); };
    const double x = FBasePoint.x();
    const double y = FBasePoint.y();
    // With a base x of 10.4, an edge at 13.1 is 2.7 away, rounds to 3 and lands at 13.4. FSpace is
    // added after rounding, so it stays outside the box that Paint outlines.
    FRect = Edges(whole(r.left(), x), whole(r.top(), y), whole(r.right(), x) + FSpace, whole(r.bottom(), y));
}

void TEQSimpleRect::Paint(TDibCanvas& ACanvas)
{
    if (Count() > 0)
        Items(0)->Draw(ACanvas);
    const QRectF r = Edges(RoundHalfEven(FRect.left()), RoundHalfEven(FRect.top()),
        RoundHalfEven(FRect.right() - FSpace), RoundHalfEven(FRect.bottom()));
    ACanvas.Rectangle(r, FColor, DefaultLineWidth(), 1);
}

// Scripts.

TEQSimpleSuperscript::TEQSimpleSuperscript(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 8;
    AddRow();
}

float TEQSimpleSuperscript::ScriptShift(TDibCanvas& ACanvas) const
{
    return -ACanvas.BaselineLocal() / 2;
}

void TEQSimpleSuperscript::Calculate(TDibCanvas& ACanvas)
{
    if (Count() == 0)
        return;
    TEquation& row = *Items(0);
    // The rows were laid out once before Calculate. If this changes the size, the Invalidate below
    // lays the row out afresh; if not, it can simply move it.
    row.SetFontSize(FFontSize * 2 / 3);
    // ScriptShift reads the baseline of the canvas font, so it must be called while the element's
    // own size is still set, before the row's Invalidate.
    row.SetBasePoint(QPointF(FBasePoint.x(), FBasePoint.y() + ScriptShift(ACanvas)));
    row.Invalidate(ACanvas);
    FRect = row.Region();
    // Laying out the row can leave the smaller font on the canvas; what is measured next expects
    // the element's size.
    SetCanvasFontSize(ACanvas, FFontSize);
}

void TEQSimpleSuperscript::Paint(TDibCanvas& ACanvas)
{
    if (Count() > 0)
        Items(0)->Draw(ACanvas);
    SetCanvasFontSize(ACanvas, FFontSize);
}

TEQSimpleSubscript::TEQSimpleSubscript(TItemOrigin AOrigin)
    : TEQSimpleSuperscript(AOrigin)
{
    FEQStyle = 9;
}

float TEQSimpleSubscript::ScriptShift(TDibCanvas& ACanvas) const
{
    // With a baseline of 12 a subscript sits 4 units lower, while the superscript's half puts it 6
    // units higher.
    return ACanvas.BaselineLocal() / 3;
}

// Vector arrow accent.

TEQSimpleVectorEx::TEQSimpleVectorEx(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 39;
    AddRow();
    AddRow()->SetFontSize(FFontSize * 2 / 3);
}

void TEQSimpleVectorEx::OwnFields(TEqFields& AFields)
{
    AFields.Int(FStyle);
    AFields.Byte(FSuper);
}

void TEQSimpleVectorEx::SetFontSize(float Value)
{
    // The result is ignored on purpose of reach: the rows get their sizes even when the element's
    // own size is unchanged.
    StoreFontSize(Value);
    if (Count() > 0)
        Items(0)->SetFontSize(Value);
    if (Count() > 1)
        Items(1)->SetFontSize(Value * 2 / 3);
}

void TEQSimpleVectorEx::Calculate(TDibCanvas& ACanvas)
{
    const double x = FBasePoint.x();
    const double y = FBasePoint.y();
    FRect = EmptyRect(ACanvas);
    if (Count() == 0)
        return;
    const double m = ACanvas.TextWidth(u"m");
    TEquation& row0 = *Items(0);
    row0.SetBasePoint(QPointF(x, y));
    row0.Invalidate(ACanvas);
    const double t = row0.BasePoint().y() - row0.AboveHeight();
    // FRect is still the placeholder from EmptyRect here. Just the height of the arrow's bounds is
    // used, to find how far it rises above the row.
    const TPathData arrow = GetArrowPath(ACanvas, Edges(FRect.left(), t, FRect.right(), t), FStyle);
    const double a = 0.65 * (arrow.GetBounds().height() / ACanvas.ScaleFactor());
    TEquation* row1 = FSuper != 0 ? Items(1) : nullptr;
    if (row1) {
        // The row is laid out first because its AboveHeight is needed to place it; the second
        // Invalidate brings it to the new base point.
        row1->Invalidate(ACanvas);
        row1->SetBasePoint(QPointF(x + std::max<double>(row0.Width(), m) + DefaultCharSpace(),
            row0.Region().top() - a + row1->AboveHeight() / 2));
        row1->Invalidate(ACanvas);
    }
    FRect = row0.Region().normalized();
    // The element is at least as wide as an "m", so a narrow or empty row still leaves room for
    // the arrow.
    if (m > FRect.width()) {
        FRect.setLeft(x);
        FRect.setRight(x + m);
    }
    FRect.setTop(t - a);
    if (row1) {
        row1->SetFontSize(FFontSize * 2 / 3);
        // The region is brought up to date after the size is set, and then FRect is stretched to
        // include the superscript.
        row1->Invalidate(ACanvas);
        FRect.setRight(std::max(FRect.right(), row1->Region().right()));
        FRect.setTop(std::min(FRect.top(), row1->Region().top()));
    }
    SetCanvasFontSize(ACanvas, FFontSize);
    FRect.setRight(FRect.right() + FSpace);
}

void TEQSimpleVectorEx::Paint(TDibCanvas& ACanvas)
{
    if (Count() == 0)
        return;
    TEquation& row0 = *Items(0);
    row0.Draw(ACanvas);
    TPathData arrow = GetArrowPath(ACanvas, row0.Region(), FStyle);
    // The path is in device pixels, so the shift needs no scale. It is the same 0.65 of the height
    // that Calculate reserved in logical units.
    arrow.Translate(0, -0.65 * arrow.GetBounds().height());
    FillDevicePath(ACanvas, arrow, FColor);
    if (FSuper != 0 && Count() > 1)
        Items(1)->Draw(ACanvas);
    SetCanvasFontSize(ACanvas, FFontSize);
}

// Hat accent.

TEQSimpleAngleEx::TEQSimpleAngleEx(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 43;
    AddRow();
}

void TEQSimpleAngleEx::SetFontSize(float Value)
{
    StoreFontSize(Value);
    if (Count() > 0)
        Items(0)->SetFontSize(Value);
}

void TEQSimpleAngleEx::Calculate(TDibCanvas& ACanvas)
{
    const double x = FBasePoint.x();
    const double y = FBasePoint.y();
    FRect = EmptyRect(ACanvas);
    if (Count() == 0)
        return;
    TEquation& row = *Items(0);
    row.SetBasePoint(QPointF(x, y));
    row.Invalidate(ACanvas);
    FRect = row.Region();
    const TPathData hat = GetHatPath(ACanvas, row.Region());
    // The top is raised from the row's region by 0.65 of the hat's height; FSpace follows last, so
    // the hat was measured over the row alone.
    FRect.setTop(FRect.top() - 0.65 * (hat.GetBounds().height() / ACanvas.ScaleFactor()));
    FRect.setRight(FRect.right() + FSpace);
}

void TEQSimpleAngleEx::Paint(TDibCanvas& ACanvas)
{
    if (Count() == 0)
        return;
    Items(0)->Draw(ACanvas);
    // The hat spans the row without the trailing FSpace, starting from the top that Calculate
    // raised.
    const QRectF r = Edges(FRect.left(), FRect.top(), FRect.right() - FSpace, FRect.bottom());
    FillDevicePath(ACanvas, GetHatPath(ACanvas, r), FColor);
}
