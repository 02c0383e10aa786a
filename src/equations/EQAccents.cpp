/*
 * Lays out and draws marks over a text, and picks the glyphs of styled symbols. The arc and the
 * barred value hold their texts in rows: Calculate places the rows and derives FRect from them,
 * and Paint relies on that layout, so it has to come first. Both work in logical units during
 * layout and bring in the canvas scale when drawing. The arrow and the sign have no layout here;
 * they turn a style number into a glyph number and load the symbol again when that number changes.
 */
#include "equations/EQAccents.h"

#include "equations/EQItems_p.h"
#include "equations/EquationCanvas.h"
#include "equations/EquationIO_p.h"
#include "equations/SymbolPaths.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QTransform>

#include <algorithm>

namespace {

// The editor offers up to ten bars; a stored count beyond that is damage, and drawing it would
// take as long as the count is large.
constexpr std::int32_t kMostBars = 10;
// The arc's arrow head turns by 40 degrees along the arc's end.
constexpr double kHeadTurn = 0.6981317;

} // namespace

// Arc over a text.

TEQSimpleArcEx::TEQSimpleArcEx(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 47;
    AddRow();
}

void TEQSimpleArcEx::OwnFields(TEqFields& AFields)
{
    AFields.Int(FStyle);
}

void TEQSimpleArcEx::Calculate(TDibCanvas& ACanvas)
{
    FRect = EmptyRect(ACanvas);
    if (Count() == 0)
        return;
    TEquation& row = *Items(0);
    LayRow(row, ACanvas, FBasePoint);
    FRect = row.Region();
    // Room for the arc above the text. The FSpace added on the right below is spacing after the
    // element, which Paint takes off again before it shapes the arc.
    FRect.setTop(FRect.top() - ACanvas.BaselineLocal() / 6);
    FRect.setRight(FRect.right() + FSpace);
}

void TEQSimpleArcEx::Paint(TDibCanvas& ACanvas)
{
    if (Count() == 0)
        return;
    Items(0)->Draw(ACanvas);
    const float s = ACanvas.ScaleFactor();
    QRectF box = ScaleRectF(Edges(FRect.left(), FRect.top(), FRect.right() - FSpace, FRect.bottom()), s);
    box.setBottom(box.bottom() - ACanvas.Baseline() / 3.0);
    const TPathData arc = GetArcPath(box);
    // The stroke grows with the font: size 20 gives 1.8 logical units, times the scale.
    StrokeDevicePath(ACanvas, arc, FColor, FFontSize / 200 * 18 * s);
    // The arrow head sits at the last point but one, so an arc of fewer than two points cannot
    // carry it.
    if (FStyle != 1 || arc.Count() < 2)
        return;
    const QPointF P = arc.Points(arc.Count() - 2).Point;
    TPathData head = GetArrowHeadPath(ACanvas);
    const QRectF b = head.GetBounds();
    head.Translate(-b.left(), -b.top());
    const double W = b.width();
    const double H = b.height();
    // Qt applies the leftmost transform first. The middle of the head's right edge goes to the
    // origin, the head turns about it, and that point then lands half a head width right of P and
    // a quarter of its height below.
    head.ApplyMatrix(QTransform::fromTranslate(-W, -H / 2) * QTransform().rotateRadians(kHeadTurn)
        * QTransform::fromTranslate(P.x() + W / 2, P.y() + H / 4));
    FillDevicePath(ACanvas, head, FColor);
    TPathData square;
    square.MoveTo(P);
    square.LineTo(P + QPointF(4, 0));
    square.LineTo(P + QPointF(4, 4));
    square.LineTo(P + QPointF(0, 4));
    square.ClosePath();
    FillDevicePath(ACanvas, square, FColor);
}

// Value with bars.

TEQSimpleValueEx::TEQSimpleValueEx(TItemOrigin AOrigin)
    : TEquationItem(AOrigin)
{
    FEQStyle = 38;
    AddRow();
    AddRow()->SetFontSize(FFontSize);
}

void TEQSimpleValueEx::OwnFields(TEqFields& AFields)
{
    AFields.Int(FStyle);
    AFields.Byte(FSuper);
}

void TEQSimpleValueEx::ArrangeChildren(TDibCanvas& ACanvas)
{
    if (Count() == 0)
        return;
    TEquation& value = *Items(0);
    LayRow(value, ACanvas, FBasePoint, FFontSize);
    if (FSuper == 0 || Count() < 2)
        return;
    const double cs = DefaultCharSpace();
    // The superscript rises with the number of bars: with a char space of 2 and three bars, its
    // base point is 12 - 2 = 10 above the value's top. FStyle is used unclamped here; Calculate
    // clamps it before calling.
    LayRow(*Items(1), ACanvas,
        QPointF(FBasePoint.x() + value.Width() + cs, value.Region().top() - FStyle * 2 * cs + cs), FFontSize * 2 / 3);
}

void TEQSimpleValueEx::Calculate(TDibCanvas& ACanvas)
{
    FRect = EmptyRect(ACanvas);
    if (Count() == 0)
        return;
    // Changes the stored count itself: 25 becomes 10 and 0 becomes 1, and Style() reports the new
    // number from then on.
    FStyle = std::clamp(FStyle, 1, kMostBars);
    ArrangeChildren(ACanvas);
    TEquation& value = *Items(0);
    LayRow(value, ACanvas, FBasePoint);
    FRect = value.Region();
    const double f = GetBarPath(ACanvas, FRect).GetBounds().height() / ACanvas.ScaleFactor();
    // Each bar takes three bar heights, less one for the last: bars 1 unit high, two of them,
    // reach 6 - 1 = 5 units above the text.
    const double barsTop = value.BasePoint().y() - value.AboveHeight() - (f * 3 * FStyle - f);
    // A whole number of units above the base line, so that the element measures the same
    // wherever it stands.
    const double y = FBasePoint.y();
    // The higher of the text and the bars counts. With the base line at 100.3 and a top of 80, the
    // offset -20.3 rounds to -20 and the top becomes 80.3.
    FRect.setTop(y + RoundHalfEven(std::min(FRect.top(), barsTop) - y));
    if (FSuper != 0 && Count() > 1) {
        TEquation& super = *Items(1);
        super.SetFontSize(FFontSize * 2 / 3);
        super.Invalidate(ACanvas);
        FRect.setRight(std::max(FRect.right(), super.Region().right()));
        FRect.setTop(std::min(FRect.top(), super.Region().top()));
    }
    // Puts the canvas back to this element's size, since the superscript is laid out at two thirds
    // of it.
    SetCanvasFontSize(ACanvas, FFontSize);
    FRect.setRight(FRect.right() + FSpace);
}

void TEQSimpleValueEx::Paint(TDibCanvas& ACanvas)
{
    if (Count() == 0)
        return;
    TEquation& value = *Items(0);
    value.Draw(ACanvas);
    const float s = ACanvas.ScaleFactor();
    TPathData bar = GetBarPath(ACanvas, value.Region());
    const double step = std::max<double>(RoundHalfEven(bar.GetBounds().height() * 3) + s * 0.5, s);
    // Clamped again because SetStyle stores any number and Paint may run before the next layout.
    for (int i = 0; i < std::clamp(FStyle, 1, kMostBars); ++i) {
        // The shifts add up, and the first comes before the first bar is drawn. A bar 2 high at
        // scale 1 has a step of 6.5, so the bars stand 5.5, 11 and 16.5 above the starting place.
        bar.Translate(0, -(step - 1));
        FillDevicePath(ACanvas, bar, FColor);
    }
    if (FSuper != 0 && Count() > 1)
        Items(1)->Draw(ACanvas);
    SetCanvasFontSize(ACanvas, FFontSize);
}

// Styled symbols.

TEQSpecialArrow::TEQSpecialArrow(TItemOrigin AOrigin)
    : TEQSymbolChar(AOrigin)
{
    FEQStyle = 25;
    UpdateCharID();
}

int TEQSpecialArrow::GlyphOfStyle(std::uint8_t AStyle)
{
    // Styles 0 to 5 give glyphs 95 to 100; a higher one falls back to 95.
    return AStyle <= 5 ? 95 + AStyle : 95;
}

void TEQSpecialArrow::UpdateCharID()
{
    FCharID = GlyphOfStyle(FStyle);
}

void TEQSpecialArrow::CharFields(TEqFields& AFields)
{
    AFields.Byte(FStyle);
}

void TEQSpecialArrow::SetStyle(std::uint8_t Value)
{
    FStyle = Value;
    const int before = FCharID;
    UpdateCharID();
    // Styles can share a glyph, as 0 and 6 both give 95, and then the loaded symbol still fits.
    if (FCharID != before)
        LoadSymbol();
}

TEQSign::TEQSign(TItemOrigin AOrigin)
    : TEQSpecialArrow(AOrigin)
{
    FEQStyle = 37;
    // While the base constructor ran, its UpdateCharID call reached the arrow's version and left
    // an arrow glyph, so the sign has to set its own: 132 for the initial style 1.
    UpdateCharID();
}

int TEQSign::GlyphOfStyle(std::uint8_t AStyle)
{
    constexpr int glyphs[] = { 131, 132, 133, 78, 79, 80, 81, 82, 83 };
    // Styles past the table draw as style 4, glyph 79.
    return AStyle < std::size(glyphs) ? glyphs[AStyle] : 79;
}

void TEQSign::UpdateCharID()
{
    // GlyphOfStyle is static and not virtual, so without this override the inherited code would go
    // on using the arrow's table.
    FCharID = GlyphOfStyle(FStyle);
}
