/*
 * Lays out and draws fractions, mixed numbers, roots and big operators with limits, up to multiple
 * integrals. Calculate measures the rows, gives them base points and sets FRect, all in layout
 * units; Paint relies on those positions and must come after it. Signs are glyph outlines cached
 * in FSymbol in device pixels, with their size in layout units in FSymbolSize. A new scale, font
 * size or character makes Calculate load the outline again, and painting stretches a copy of it to
 * fit the body. The integrals share the layout of the big operators and differ in how their sign
 * is measured, painted and stored.
 */
#include "equations/EQFractions.h"

#include "equations/EQItems_p.h"
#include "equations/EquationCanvas.h"
#include "equations/EquationIO_p.h"
#include "equations/SymbolObject.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"

#include <algorithm>

namespace {

constexpr int kRootGlyph = 136;
constexpr std::uint8_t kIntegralCode = 242;
// The editor asks for the number of integral signs in a byte; a stored count beyond that is
// damage, and drawing it would take as long as the count is large.
constexpr std::int32_t kMostLevels = 255;

// The outline moved so that its bounds start at (0, 0).
TPathData AtOrigin(TPathData path)
{
    // Later code counts coordinates from the outline's own corner, such as the height of the
    // root's tick. The path comes by value, so the caller's own copy is not moved.
    const QRectF b = path.GetBounds();
    path.Translate(-b.left(), -b.top());
    return path;
}

} // namespace

// Fraction.

TEQFraction::TEQFraction(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 2;
    AddRow();
    AddRow();
}

// The bar's upper edge lies a third of BaselineLocal above the base point: with 12 and a base y of
// 100 it is at 96. Layout and painting both ask here, so the rows and the bar stay in step.
float TEQFraction::AxisY(const TDibCanvas& ACanvas) const
{
    return float(FBasePoint.y()) - ACanvas.BaselineLocal() / 3;
}

void TEQFraction::ArrangeChildren(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    TEquation& num = *Items(0);
    TEquation& den = *Items(1);
    // Both rows are measured before either is placed, because the narrower one is centred on the
    // wider.
    num.Invalidate(ACanvas);
    den.Invalidate(ACanvas);
    const double m = std::max(num.Width(), den.Width());
    const double x = FBasePoint.x();
    const double axis = AxisY(ACanvas);
    const float lw = DefaultLineWidth();
    // The numerator's bottom edge comes to lw above the axis and the denominator's top edge to lw
    // below it. A row 12 wide beside one of 20 starts 4 after x.
    num.SetBasePoint(QPointF(x + (m - num.Width()) / 2, axis - (num.BelowHeight() + lw)));
    den.SetBasePoint(QPointF(x + (m - den.Width()) / 2, axis + den.AboveHeight() + lw));
}

// Widens the bounds of both rows to the full width of FRect and leaves their own top and bottom.
// Calculate calls it last, as it needs the finished FRect and the rows' final regions.
void TEQFraction::SpanRowBounds()
{
    for (int i = 0; i < std::min(Count(), 2); ++i) {
        TEquation& row = *Items(i);
        row.SetBoundsRect(Edges(FRect.left(), row.Region().top(), FRect.right(), row.Region().bottom()));
    }
}

void TEQFraction::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    ArrangeChildren(ACanvas);
    TEquation& num = *Items(0);
    TEquation& den = *Items(1);
    // The base points have just moved, so the rows are laid out again before their sizes and
    // regions are used.
    num.Invalidate(ACanvas);
    den.Invalidate(ACanvas);
    const double x = FBasePoint.x();
    const double axis = AxisY(ACanvas);
    const float lw = DefaultLineWidth();
    FRect = Edges(x, axis - num.Height() - lw, x + std::max(num.Width(), den.Width()) + FSpace,
        axis + den.Height() + lw);
    SpanRowBounds();
}

void TEQFraction::PaintRows(TDibCanvas& ACanvas)
{
    for (int i = 0; i < std::min(Count(), 2); ++i)
        if (Items(i)->Count() > 0)
            Items(i)->Draw(ACanvas);
}

void TEQFraction::Paint(TDibCanvas& ACanvas)
{
    PaintRows(ACanvas);
    const float lw = DefaultLineWidth();
    const float y = AxisY(ACanvas) + lw / 2;
    const float x = float(FBasePoint.x());
    // The trailing FSpace is part of the width and is taken off, so that the bar ends with the
    // wider row.
    ACanvas.Line(x, y, x + Width() - FSpace, y, FColor, 1, lw);
}

// Mixed number.

TEQFractionEx::TEQFractionEx(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 17;
    AddRow();
    AddRow();
    AddRow();
}

// Row 2 is the whole number, after the numerator and the denominator. All three are first laid at
// the base point just to get their sizes.
void TEQFractionEx::ArrangeChildren(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    TEquation& num = *Items(0);
    TEquation& den = *Items(1);
    TEquation& whole = *Items(2);
    for (TEquation* row : { &num, &den, &whole })
        LayRow(*row, ACanvas, FBasePoint);
    const float g = BarWidth();
    const double x = FBasePoint.x();
    const double axis = FBasePoint.y() - ACanvas.BaselineLocal() / 3;
    const double m = std::max(num.Width(), den.Width());
    const double e = num.BelowHeight() + g;
    // Only an empty row uses d. With g of 2, a BelowHeight of 3 and an AboveHeight of 9 it is
    // max(5, 11) = 11, so an empty numerator gets its base point 11 above the axis and an empty
    // denominator 11 below.
    const double d = std::max<double>(e, den.AboveHeight() + g);
    // The fraction proper starts f after x: a whole number 10 wide and a g of 2 put the numerator,
    // the denominator and the bar 12 to the right.
    const double f = whole.Width() + g;
    num.SetBasePoint(num.Count() > 0 ? QPointF(x + f + (m - num.Width()) / 2, axis - (num.BelowHeight() + g))
                                     : QPointF(x + f, axis - d));
    den.SetBasePoint(den.Count() > 0 ? QPointF(x + f + (m - den.Width()) / 2, axis + den.AboveHeight() + g)
                                     : QPointF(x + f, axis + d));
    whole.SetBasePoint(FBasePoint);
}

void TEQFractionEx::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    ArrangeChildren(ACanvas);
    TEquation& num = *Items(0);
    TEquation& den = *Items(1);
    TEquation& whole = *Items(2);
    whole.Invalidate(ACanvas);
    num.Invalidate(ACanvas);
    den.Invalidate(ACanvas);
    const float g = BarWidth();
    const double x = FBasePoint.x();
    const double axis = FBasePoint.y() - ACanvas.BaselineLocal() / 3;
    const double f = whole.Width() + g;
    FRect = Edges(x, axis - num.Height() - g, x + std::max(num.Width(), den.Width()) + FSpace + f,
        axis + den.Height() + g);
    // Only the numerator and the denominator are widened; the whole number keeps its own bounds.
    for (TEquation* row : { &num, &den })
        row->SetBoundsRect(Edges(FRect.left(), row->Region().top(), FRect.right(), row->Region().bottom()));
}

void TEQFractionEx::Paint(TDibCanvas& ACanvas)
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Count() > 0)
            Items(i)->Draw(ACanvas);
    if (Count() < 3)
        return;
    const float g = BarWidth();
    // This is the middle of the bar, whose upper edge lies on the axis. The axis is worked out by
    // the same formula in the two layout methods, and all three must agree or the bar leaves its
    // gap between the rows.
    const float y = float(FBasePoint.y()) - ACanvas.BaselineLocal() / 3 + g / 2;
    const float x = float(FBasePoint.x());
    ACanvas.Line(x + Items(2)->Width() + g, y, x + Width() - FSpace, y, FColor, 1, g);
}

// Root.

TEQSquareRoot::TEQSquareRoot(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 3;
    AddRow();
    AddRow()->SetFontSize(FFontSize * 3 / 4);
}

void TEQSquareRoot::OwnFields(TEqFields& AFields)
{
    AFields.Int(FStyle);
}

TEquationItem* TEQSquareRoot::Insert(int index, std::unique_ptr<TEquationItem> AItem)
{
    // New items go to the radicand; the index row is not reached this way. Without rows the item
    // is destroyed with the parameter and the caller gets nullptr.
    return Count() > 0 ? Items(0)->Insert(index, std::move(AItem)) : nullptr;
}

void TEQSquareRoot::Delete(int index)
{
    if (Count() > 0)
        Items(0)->Delete(index);
}

void TEQSquareRoot::SetFontSize(float Value)
{
    if (Value == FFontSize)
        return;
    // The outline was made for the old size. Calculate loads another when it finds none, and also
    // hands the new size on to the rows.
    FSymbol.reset();
    StoreFontSize(Value);
}

// The radicand's rectangle and the sign's position are stored apart from FRect. They have to
// follow when the item is moved without a new layout, or the sign would stay behind.
void TEQSquareRoot::MoveOwnGeometry(QPointF D)
{
    FRectText.translate(D);
    FSymbolPos += D;
}

// The outline stays in device pixels, and only its size is divided back: 24 pixels of width at a
// scale of 2 are stored as 12.
void TEQSquareRoot::LoadSymbol()
{
    FSymbol = AtOrigin(GetSymbolPath(kRootGlyph, FFontSize * FScaleFactor));
    const QRectF b = FSymbol->GetBounds();
    FSymbolSize = QSizeF(b.width() / FScaleFactor, b.height() / FScaleFactor);
}

void TEQSquareRoot::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    if (ACanvas.ScaleFactor() != FScaleFactor || !FSymbol) {
        FScaleFactor = ACanvas.ScaleFactor();
        LoadSymbol();
    }
    TEquation& radicand = *Items(0);
    TEquation& index = *Items(1);
    const double x = FBasePoint.x();
    const double sw = FSymbolSize.width();
    double b = sw;
    if (FStyle > 0) {
        index.SetFontSize(FFontSize * 2 / 3);
        index.Invalidate(ACanvas);
        // The index reaches over the left half of the sign. With an index 10 wide and a sign of 12
        // the radicand starts 16 after x and the sign 4 after x, so the two share 6.
        b = index.Width() + sw / 2;
    }
    LayRow(radicand, ACanvas, QPointF(x + b, FBasePoint.y()), FFontSize);
    const QRectF r = radicand.Region();
    // With an index the top edge is only provisional here; it is set from the index once that has
    // its place.
    FRect = Edges(x, FStyle == 0 ? r.top() : FRect.top(), r.right() + FSpace, r.bottom());
    FSymbolPos = QPointF(r.left() - sw, r.top());
    FRectText = r;
    if (FStyle > 0) {
        // The index rests where the sign's first point, its tick, lies.
        const double tick = FSymbol->IsEmpty() ? 0 : FSymbol->Points(0).Point.y();
        // The tick counts device pixels from the top of the outline, so it is divided by the scale
        // before it is added to FSymbolPos, which must be set by now.
        LayRow(index, ACanvas, QPointF(x, FSymbolPos.y() + tick / ACanvas.ScaleFactor() - index.BelowHeight()));
        FRect.setTop(index.Region().top());
    }
    SetCanvasFontSize(ACanvas, FFontSize);
}

void TEQSquareRoot::Paint(TDibCanvas& ACanvas)
{
    if (Count() < 2)
        return;
    if (FSymbol)
        PaintSign(ACanvas);
    Items(0)->Draw(ACanvas);
    if (FStyle > 0)
        Items(1)->Draw(ACanvas);
    SetCanvasFontSize(ACanvas, FFontSize);
}

void TEQSquareRoot::PaintSign(TDibCanvas& ACanvas)
{
    const float s = ACanvas.ScaleFactor();
    // A copy is moved and stretched, so that the cached outline serves the next painting
    // unchanged.
    TPathData sign = *FSymbol;
    sign.Translate(FSymbolPos.x() * s, FSymbolPos.y() * s);
    TPathDataEx p;
    p.PathFrom(sign);
    const QRectF T = ScaleRectF(FRectText, s);
    // The bar to the radicand's top, the foot to its bottom, the bar over its whole width.
    const double d = T.top() - PointY(p, 3);
    p.MoveRelPoints(2, 5, 0, d);
    const double e = T.bottom() - PointY(p, 6);
    // Point 1 goes five sixths of the way: for an e of 12 it moves down by 10, while points 6 and
    // 7 take the full 12.
    p.MoveRelPointTo(1, 0, e - e / 6);
    MovePoints(p, { 6, 7 }, 0, e);
    const double h = T.right() - PointX(p, 3);
    MovePoints(p, { 3, 4 }, h, 0);
    FillDevicePath(ACanvas, p.ToPathData(), FColor);
}

// Big operators.

TEQTripleElementItem::TEQTripleElementItem(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    // Row 0 is the body, row 1 the upper limit and row 2 the lower one; layout and painting go by
    // these positions.
    AddRow();
    AddRow();
    AddRow();
}

// A result of 0 stands for no sign. With such a glyph number LoadSymbol leaves FSymbol empty and
// its size zero, and Paint then draws neither the sign nor the rows.
int TEQTripleElementItem::GlyphOfCharCode(std::uint8_t ACode)
{
    switch (ACode) {
    case 229:
        return 137;
    case 213:
        return 138;
    case kIntegralCode:
        return 139;
    case 199:
        return 105;
    case 200:
        return 106;
    default:
        return 0;
    }
}

void TEQTripleElementItem::SetCharCode(std::uint8_t Value)
{
    if (Value == FCharCode)
        return;
    FSymbol.reset();
    FCharCode = Value;
    UpdateCharID();
}

void TEQTripleElementItem::SetFontSize(float Value)
{
    if (Value == FFontSize)
        return;
    FSymbol.reset();
    StoreFontSize(Value);
}

void TEQTripleElementItem::LoadSymbol()
{
    FSymbol.reset();
    FSymbolSize = QSizeF();
    if (FCharID <= 0)
        return;
    // The integral's sign is drawn six points larger than the text beside it.
    const float points = FCharCode == kIntegralCode ? FFontSize + 6 : FFontSize;
    FSymbol = GetSymbolPath(FCharID, points * FScaleFactor);
    MeasureSymbol();
}

void TEQTripleElementItem::MeasureSymbol()
{
    const QRectF b = FSymbol->GetBounds();
    double sw = b.width() / FScaleFactor;
    // The gap between sign and body is counted into the sign's width, except for the integral,
    // which the body follows directly.
    if (FCharCode != kIntegralCode)
        sw += DefaultCharSpace();
    FSymbolSize = QSizeF(sw, b.height() / FScaleFactor);
    FSymbol = AtOrigin(*FSymbol);
}

// The whole shortfall is added at both ends, not half of it: a sign of 30 over a body of 20 gives
// 10 more above and 10 below, 40 in all. A body at least as high as the sign is returned
// unchanged.
QRectF TEQTripleElementItem::SignRect(const QRectF& ABody) const
{
    QRectF r = ABody;
    const double grow = FSymbolSize.height() - r.height();
    if (grow > 0)
        r.adjust(0, -grow, 0, grow);
    return r;
}

void TEQTripleElementItem::Calculate(TDibCanvas& ACanvas)
{
    if (Count() < 3)
        return;
    if (ACanvas.ScaleFactor() != FScaleFactor || !FSymbol) {
        FScaleFactor = ACanvas.ScaleFactor();
        LoadSymbol();
    }
    TEquation& body = *Items(0);
    TEquation& upper = *Items(1);
    TEquation& lower = *Items(2);
    const double x = FBasePoint.x();
    const double a = LayLimit(upper, ACanvas, FSuper, FBasePoint, FFontSize * 2 / 3);
    const double b = LayLimit(lower, ACanvas, FSub, FBasePoint, FFontSize * 2 / 3);
    const double sw = FSymbolSize.width();
    const double c = std::max({ a, b, sw });
    // Limits and sign are centred in a column c wide, and the body starts at the sign's right
    // edge. With a of 20, b of 10 and sw of 12 the body starts at x + 16, the sign takes x + 4 to
    // x + 16, the upper limit starts at x and the lower at x + 5.
    LayRow(body, ACanvas, QPointF(x + c / 2 + sw / 2, FBasePoint.y()), FFontSize);
    FRect = body.Region();
    FRect.setLeft(x);
    const QRectF r = SignRect(FRect);
    if (FSuper) {
        // The limits are set against r, which allows for a sign taller than the body. The upper
        // one ends at its top, and the lower one begins at its bottom.
        LayRow(upper, ACanvas, QPointF(x + (c - a) / 2, r.top() - upper.BelowHeight()));
        FRect.setTop(upper.Region().top());
    }
    if (FSub) {
        LayRow(lower, ACanvas, QPointF(x + (c - b) / 2, r.bottom() + lower.AboveHeight()));
        FRect.setBottom(lower.Region().bottom());
    }
    FRect.setRight(FRect.right() + FSpace);
    SetCanvasFontSize(ACanvas, FFontSize);
}

void TEQTripleElementItem::Paint(TDibCanvas& ACanvas)
{
    if (Count() < 3 || !FSymbol)
        return;
    PaintSymbol(ACanvas);
    Items(0)->Draw(ACanvas);
    if (FSuper)
        Items(1)->Draw(ACanvas);
    if (FSub)
        Items(2)->Draw(ACanvas);
    SetCanvasFontSize(ACanvas, FFontSize);
}

// R is in device pixels, like the outline, and FSymbol must be loaded. The signs are lengthened by
// moving numbered points up or down, so their width and strokes are kept; the numbers fit these
// glyphs alone. A glyph number outside the cases gives an empty outline.
TPathData TEQTripleElementItem::StretchedSymbol(const QRectF& R) const
{
    const double sh = FSymbolSize.height() * FScaleFactor;
    TPathData sign = *FSymbol;
    TPathDataEx p;
    switch (FCharID) {
    case 137: // sum: its top and its bottom to R's
        sign.Translate(R.left(), R.top() + (R.height() - sh) / 2);
        p.PathFrom(sign);
        {
            // With R 60 high and a sign of 40 the outline starts 10 below the top. The upper group
            // then rises until point 16 meets the top, and the lower group sinks until point 12
            // meets the bottom.
            const double d = R.top() - PointY(p, 16);
            p.MoveRelPointTo(0, 0, d);
            p.MoveRelPoints(15, 25, 0, d);
            const double e = R.bottom() - PointY(p, 12);
            p.MoveRelPoints(3, 13, 0, e);
        }
        break;
    case 138: // product: its legs to R's bottom
        sign.Translate(R.left(), R.top());
        p.PathFrom(sign);
        {
            const double e = R.bottom() - PointY(p, 11);
            p.MoveRelPoints(6, 17, 0, e);
            p.MoveRelPoints(20, 31, 0, e);
        }
        break;
    case 106: // union: its arms to R's top
        // Placed by its bottom, so that the curve stays and only the arms grow; the intersection
        // below is placed by its top for the same reason.
        sign.Translate(R.left(), R.bottom() - sh);
        p.PathFrom(sign);
        MovePoints(p, { 0, 1, 7, 8 }, 0, R.top() - PointY(p, 0));
        break;
    case 105: // intersection: its feet to R's bottom
        sign.Translate(R.left(), R.top());
        p.PathFrom(sign);
        MovePoints(p, { 5, 6, 12, 13 }, 0, R.bottom() - PointY(p, 5));
        break;
    case 139: // integral: its hooks to R's top and bottom
        sign.Translate(R.left(), R.top() + (R.height() - sh) / 2);
        p.PathFrom(sign);
        {
            const double d = R.top() - PointY(p, 3);
            p.MoveRelPoints(1, 12, 0, d);
            const double e = R.bottom() - PointY(p, 16);
            p.MoveRelPoints(14, 25, 0, e);
        }
        break;
    default:
        return {};
    }
    return p.ToPathData();
}

// The left edge moves out by the sign's width, so the result spans sign and body; StretchedSymbol
// uses just its left edge and its vertical extent. Only the integral is given the taller SignRect,
// while the other signs keep to the body's height.
QRectF TEQTripleElementItem::SymbolDeviceRect(const TDibCanvas& ACanvas) const
{
    QRectF r = Items(0)->Region();
    if (FCharID == 139)
        r = SignRect(r);
    r.setLeft(r.left() - FSymbolSize.width());
    return ScaleRectF(r, ACanvas.ScaleFactor());
}

void TEQTripleElementItem::PaintSymbol(TDibCanvas& ACanvas)
{
    FillDevicePath(ACanvas, StretchedSymbol(SymbolDeviceRect(ACanvas)), FColor);
}

TEQTripleExpression::TEQTripleExpression(TItemOrigin AOrigin)
    : TEQTripleElementItem(AOrigin)
{
    FEQStyle = 18;
}

void TEQTripleExpression::OwnFields(TEqFields& AFields)
{
    AFields.Byte(FCharCode);
    AFields.Bool(FSuper, TTextTruth::Positive);
    AFields.Bool(FSub, TTextTruth::Positive);
}

// Reading puts the code straight into FCharCode, past SetCharCode, so the outline is dropped and
// the glyph number renewed here.
void TEQTripleExpression::FieldsRead()
{
    FSymbol.reset();
    UpdateCharID();
}

// Integral.

TEQIntegral::TEQIntegral(TItemOrigin AOrigin)
    : TEQTripleExpression(AOrigin)
{
    FEQStyle = 4;
    FCharCode = kIntegralCode;
    UpdateCharID();
}

void TEQIntegral::OwnFields(TEqFields& AFields)
{
    TEQTripleExpression::OwnFields(AFields);
    AFields.Int(FStyle);
}

void TEQIntegral::FieldsRead()
{
    TEQTripleExpression::FieldsRead();
    UpdateStyle();
}

void TEQIntegral::SetStyle(std::int32_t Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    UpdateStyle();
}

// One value governs both limits: a style above 0 shows the two of them, any other hides both.
void TEQIntegral::UpdateStyle()
{
    FSuper = FStyle > 0;
    FSub = FStyle > 0;
}

// Double and triple integral.

TEQMultiIntegral::TEQMultiIntegral(TItemOrigin AOrigin)
    : TEQIntegral(AOrigin)
{
    FEQStyle = 32;
}

void TEQMultiIntegral::OwnFields(TEqFields& AFields)
{
    TEQIntegral::OwnFields(AFields);
    // The flags once more: they, not the integral's style, show or hide the limits.
    AFields.Bool(FSuper);
    AFields.Bool(FSub);
    AFields.Int(FLevelCount);
}

void TEQMultiIntegral::FieldsRead()
{
    TEQIntegral::FieldsRead();
    // The count was read past SetLevelCount, so it is limited here as well; PaintSymbol draws the
    // sign that many times.
    FLevelCount = std::clamp(FLevelCount, 1, kMostLevels);
}

void TEQMultiIntegral::SetLevelCount(std::int32_t Value)
{
    if (Value == FLevelCount)
        return;
    // A value of 0 becomes 1, and 300 becomes 255. The outline itself would still fit, but
    // FSymbolSize holds the width of all the signs together and is worked out only when the
    // outline is loaded.
    FLevelCount = std::clamp(Value, 1, kMostLevels);
    FSymbol.reset();
}

void TEQMultiIntegral::MeasureSymbol()
{
    const QRectF b = FSymbol->GetBounds();
    const double w = b.width() / FScaleFactor;
    // Each further sign overlaps the one before by a third of its width.
    double sw = w * FLevelCount;
    // Three signs of width 9 take 27 - 6 = 21. PaintSymbol advances by 6, so they start at 0, 6
    // and 12 and the last ends at 21; the two formulas have to change together.
    if (FLevelCount > 1)
        sw -= w / 3 * (FLevelCount - 1);
    FSymbolSize = QSizeF(sw, b.height() / FScaleFactor);
    FSymbol = AtOrigin(*FSymbol);
}

void TEQMultiIntegral::PaintSymbol(TDibCanvas& ACanvas)
{
    TPathData sign = StretchedSymbol(SymbolDeviceRect(ACanvas));
    // The integral is stretched in height alone, so two thirds of its width here matches the
    // overlap counted in MeasureSymbol.
    const double step = sign.GetBounds().width() * 2 / 3;
    for (int i = 0; i < FLevelCount; ++i) {
        FillDevicePath(ACanvas, sign, FColor);
        // The same outline is moved on each time, so the shifts add up and no sign needs its own
        // offset.
        sign.Translate(step, 0);
    }
}
