/*
 * Draws the parts of a row in a list of formats and sizes the row to its font. Numbers and the
 * selection outline go straight through the canvas in the list's own units, measured from the
 * row's corner. Face names and paragraph miniatures are painted by the format items on the
 * canvas's QPainter, which is clipped and rescaled for the call and then restored for whatever
 * draws next.
 */
#include "richtext/editor/FormatRows.h"

#include "controls/DialogLook.h"
#include "controls/OrvListControl.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace formatrows {

namespace {

constexpr std::uint32_t kBlack = 0x000000;

// The formats draw in document pixels (layout units times the document's scale); the list's
// surface has a scale of its own.
float DocumentScale(const TEditorInfo* info) { return info && info->eiScale() > 0 ? info->eiScale() : 1.0f; }

} // namespace

void StyleFormatList(TOrvListControl& list)
{
    dialoglook::StyleList(list);
    TPanelFill fill;
    // RowGround has no alpha, so the top byte is set to FF: 0xFFFFFF becomes 0xFFFFFFFF, opaque
    // white.
    fill.Color = 0xFF000000u | RowGround;
    list.SetFill(fill);
    list.SetTextColor(0x202020);
    list.SetScrollbarColor(0x808080);
    // Each row is as tall as its format asks.
    list.SetMinimumHeight(0);
}

int CharRowHeight(TFontItem& Item, int Minimum)
{
    return std::max(Minimum, RoundHalfEven(Item.FontHeight()));
}

void DrawSelection(TDibCanvas& Canvas, const QRectF& Row)
{
    Canvas.Rectangle(Row, kBlack, 1, 0.3f);
}

void DrawNumber(TDibCanvas& Canvas, const QRectF& Row, int Number, float Right, float Top)
{
    const QString text = QString::number(Number) + u'.';
    Canvas.SetTextColor(kBlack);
    // A longer number grows to the left: with Right 30, a text 12 wide starts at 18 and one 20
    // wide at 10.
    Canvas.TextOut(float(Row.left()) + Right - Canvas.TextWidth(text), float(Row.top()) + Top, text);
}

void DrawNumberCentred(TDibCanvas& Canvas, const QRectF& Row, int Number, float Width, float Top)
{
    const QString text = QString::number(Number) + u'.';
    Canvas.SetTextColor(kBlack);
    Canvas.TextOut(float(Row.left()) + (Width - Canvas.TextWidth(text)) / 2, float(Row.top()) + Top, text);
}

void DrawFaceName(TDibCanvas& Canvas, const QRectF& Row, TFontItem& Item, float X, float Y)
{
    QPainter* painter = Canvas.Canvas();
    if (!painter)
        return;
    // Turns document pixels into surface pixels. With a surface scale of 2 and a document scale of
    // 1.25, k is 1.6, so a layout unit drawn as 1.25 document pixels covers 2 surface pixels.
    const float k = Canvas.ScaleFactor() / DocumentScale(Item.EditorInfo);
    painter->save();
    const float s = Canvas.ScaleFactor();
    // The clip is already in surface pixels, so it must be set before the painter is scaled by k.
    painter->setClipRect(QRectF(Row.left() * s, Row.top() * s, Row.width() * s, Row.height() * s));
    painter->scale(k, k);
    Item.PreviewFont(*painter, float(Row.left()) + X, float(Row.top()) + Y, Item.Format().FaceName());
    painter->restore();
}

void DrawParagraph(TDibCanvas& Canvas, const QRectF& Area, TParagraphItem& Item, int Width)
{
    QPainter* painter = Canvas.Canvas();
    if (!painter || Area.width() <= 0 || Area.height() <= 0)
        return;
    const float k = Canvas.ScaleFactor() / DocumentScale(Item.EditorInfo);
    painter->save();
    const float s = Canvas.ScaleFactor();
    painter->setClipRect(QRectF(Area.left() * s, Area.top() * s, Area.width() * s, Area.height() * s));
    painter->scale(k, k);
    // The edges are rounded one by one, so areas that share an edge still meet.
    const TIntRect rt { RoundHalfEven(float(Area.left())), RoundHalfEven(float(Area.top())),
        RoundHalfEven(float(Area.right())), RoundHalfEven(float(Area.bottom())) };
    Item.PreviewPara(*painter, rt, Width);
    painter->restore();
}

} // namespace formatrows
