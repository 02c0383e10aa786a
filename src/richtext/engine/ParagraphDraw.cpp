// Drawing of a paragraph format: the bullet, the border of a laid-out line and the dialogs'
// miniature.
#include "richtext/engine/ParagraphItem.h"

#include "foundation/GeneralTypes.h"
#include "platform/Rounding.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/LinePainter.h"

#include <QPainter>

namespace {

float ScaleOf(const TEditorInfo* Info)
{
    // Without a document the scale is 1, so the bullet and the miniature can be drawn for an item
    // that belongs to none.
    return Info ? Info->eiScale() : 1.0f;
}

} // namespace

// Keeps the glyph between calls and rebuilds it when the character, the size or the scale has
// changed. Colour is not part of the test because it is handed over at drawing. A glyph that could
// not be made is tried again on the next call, so callers must expect null.
const TSymbolObject* TParagraphItem::BulletGlyph()
{
    const TBullet& b = FAttributes.ptBullet;
    const float scale = ScaleOf(EditorInfo);
    if (!FBullet || FBulletChar != b.blChar || FBulletSize != b.blSize || FBulletScale != scale) {
        // A size of 0 or less means 12 points, at the document's scale like any other size.
        const float size = float(RoundHalfEven((b.blSize > 0 ? b.blSize : 12) * scale));
        FBullet = CreateSymbolObject(b.blChar, size);
        if (FBullet)
            FBullet->AlignOriginToZero();
        FBulletChar = b.blChar;
        FBulletSize = b.blSize;
        FBulletScale = scale;
    }
    return FBullet.get();
}

void TParagraphItem::DrawBullet(QPainter& Canvas, float Y, const TLineInfo& Line)
{
    const TSymbolObject* glyph = BulletGlyph();
    if (!glyph)
        return;
    const float s = ScaleOf(EditorInfo);
    // The glyph is built at the document's scale; dividing by s brings its width back to layout
    // pixels, in which the position is worked out.
    const float w = glyph->Width() / s;
    const float indent = float(FAttributes.ptBullet.blIndent * 96);
    // Centres the glyph in the band of blIndent left of the text. With 0.3 inch the band is 28.8
    // pixels; a glyph 8.8 wide starts 18.8 left of the text, with 10 free on either side.
    const float x = float(Line.tmRegion.Left) - (indent - w) / 2 - w;
    // Taking off the glyph's height makes its bottom edge, not its top, rest on the base line.
    const float y = Y + float(Line.tmBaseline) + float(Line.tmLineRegion.MoreHeight) - glyph->Height() / s;
    glyph->Draw(&Canvas, QPointF(x * s, y * s), RGBToAlphaColor(FAttributes.ptBullet.blColor), 1.0f);
}

void TParagraphItem::DrawBullet(QPainter& Canvas, float X, float Y, int LineHeight)
{
    const TSymbolObject* glyph = BulletGlyph();
    if (!glyph)
        return;
    const float s = ScaleOf(EditorInfo);
    const float w = glyph->Width() / s;
    const float indent = float(FAttributes.ptBullet.blIndent * 96);
    // The same centring as for a laid-out line, with X as the left edge of the text. It is already
    // multiplied by s here, so the Draw call must not scale it again.
    const float x = (X - (indent - w) / 2 - w) * s;
    const float y = Y * s + (float(LineHeight) - glyph->Height()) / 2;
    glyph->Draw(&Canvas, QPointF(x, y), RGBToAlphaColor(FAttributes.ptBullet.blColor), 1.0f);
}

// Draws the current line's share of the paragraph's border, so the whole frame comes about as the
// lines are drawn one after another. It relies on eiCurrentLine being the line in hand.
void TParagraphItem::DrawParaBorder(QPainter& Canvas)
{
    if (!EditorInfo)
        return;
    const TLineInfo& line = EditorInfo->eiCurrentLine();
    // A copy, so that edges can be switched off for this line without changing the format.
    TBorder border = FAttributes.ptBorder;
    if (line.tmTopBorder)
        border.btTop.beStyle = 0;
    if (line.tmBottomBorder)
        border.btBottom.beStyle = 0;
    // The first of several lines keeps its top edge, the last its bottom edge and those between
    // neither. A line that is both first and last meets none of the branches and keeps both. The
    // end of the document counts as last even without a paragraph break.
    const bool last = line.tmBreakPara || line.tmEndOfDoc;
    if (line.tmFirstLine && !last) {
        border.btBottom.beStyle = 0;
    } else if (last && !line.tmFirstLine) {
        border.btTop.beStyle = 0;
    } else if (!line.tmFirstLine && !last) {
        border.btTop.beStyle = 0;
        border.btBottom.beStyle = 0;
    }
    TIntRect rect = line.tmParaRegion;
    // The frame takes in the space after the paragraph, points turned into whole pixels: 6 points
    // add 8, and 5 add 6 because the division cuts off.
    if (!line.tmBottomBorder && line.tmBreakPara)
        rect.Bottom += (FAttributes.ptAfter * 96) / 72;
    if (!line.tmTopBorder && line.tmFirstLine)
        rect.Top -= (FAttributes.ptBefore * 96) / 72;
    DrawBorderEdges(Canvas, rect, border, EditorInfo->eiScale());
}

void TParagraphItem::PreviewPara(QPainter& Canvas, const TIntRect& Rt, int Width)
{
    // Width is the divisor of k below.
    if (Width <= 0)
        return;
    const float s = ScaleOf(EditorInfo);
    const TParaFormat& f = FAttributes;
    // Shrinks the page's width to the box. A box 205 pixels wide and a Width of 800 give 0.25, so
    // an indent of 1 inch is drawn 24 pixels wide.
    const double k = double(Rt.Right - Rt.Left - 5) / Width;
    const float left = float(f.ptIndent.inLeft * 96 * k);
    const float first = float(f.ptIndent.inFirst * 96 * k);
    const float right = float(f.ptIndent.inRight * 96 * k);
    const bool hanging = f.ptBullet.blPresent && f.ptBullet.blHanging;
    const QColor grey(0xC0, 0xC0, 0xC0);
    const auto box = [s](float l, float t, float r, float b) { return QRectF(QPointF(l * s, t * s), QPointF(r * s, b * s)); };
    Canvas.save();
    Canvas.fillRect(box(float(Rt.Left), float(Rt.Top), float(Rt.Right), float(Rt.Top + 8)), grey);
    // x0 is the left edge of shading and border. It moves out to take in a hanging bullet or a
    // negative first-line indent; the bullet wins when both are there, just as the first bar below
    // ignores inFirst then.
    float x0 = float(Rt.Left) + left;
    if (hanging)
        x0 -= float(f.ptBullet.blIndent * 96 * k);
    else if (first < 0)
        x0 += first;
    if (f.ptShading != 0xFFFFFF)
        Canvas.fillRect(box(x0, float(Rt.Top + 9), float(Rt.Right), float(Rt.Bottom)),
            QColor::fromRgba(RGBToAlphaColor(f.ptShading)));
    DrawBorderEdges(Canvas, TIntRect { RoundHalfEven(x0), Rt.Top + 9, Rt.Right, Rt.Bottom }, f.ptBorder, s);
    // The mask drops the box and shadow marks, so the bars give way by 8 pixels only to an edge
    // with a line kind.
    const float textLeft = float(Rt.Left) + left + ((f.ptBorder.btLeft.beStyle & 0x0F) ? 8 : 0);
    const float textRight = float(Rt.Right) - right - ((f.ptBorder.btRight.beStyle & 0x0F) ? 8 : 0) - 2;
    for (int i = 0; i < 3; ++i) {
        const float y = float(Rt.Top + 18 + 8 * i);
        const float from = i == 0 && !hanging ? textLeft + first : textLeft;
        // The third bar ends 18 pixels early, like the short last line of a paragraph.
        const float to = i == 2 ? textRight - 18 : textRight;
        Canvas.fillRect(box(from, y, to, y + 3), grey);
    }
    if (f.ptBullet.blPresent)
        DrawBullet(Canvas, textLeft, float(Rt.Top + 27), 16);
    QPen pen(Qt::white, s);
    Canvas.setPen(pen);
    const int setTabs = SetTabCount(f.ptTabs);
    for (int i = 0; i < setTabs; ++i) {
        const TTab& tab = f.ptTabs[std::size_t(i)];
        // Tab positions count from the box's left edge, not from the left indent: a stop at 2
        // inches with k 0.25 is marked 48 pixels in.
        const float x = float(Rt.Left + tab.tbPosition * 96 * k) * s;
        Canvas.drawLine(QPointF(x, float(Rt.Top + 6) * s), QPointF(x, float(Rt.Top + 8) * s));
    }
    Canvas.restore();
}
