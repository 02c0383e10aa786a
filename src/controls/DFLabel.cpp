/*
 * Draws a label's text with a bitmap font obtained from the global manager or, while it has none,
 * with Qt's own text layout. A font change or Loaded runs FontChanged, which gives the old bitmap
 * font back and requests one built at FScale times the size; Paint then scales the drawing down
 * again. The dflabel helpers turn alignments into drawing flags and settle font defaults and
 * sizes.
 */
#include "controls/DFLabel.h"

#include "controls/DFLabel_p.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "platform/ui/Screen.h"

#include <QPainter>

#include <algorithm>

namespace dflabel {

TDibFontDrawTextOptions TextFlags(bool wordWrap, TTextAlign hAlign, TTextAlign vAlign)
{
    TDibFontDrawTextOptions flags;
    if (wordWrap)
        flags |= dtoWordBreak;
    switch (hAlign) {
    case TTextAlign::Center: flags |= dtoCenter; break;
    case TTextAlign::Leading: flags |= dtoLeft; break;
    case TTextAlign::Trailing: flags |= dtoRight; break;
    }
    switch (vAlign) {
    case TTextAlign::Center: flags |= dtoVCenter; break;
    case TTextAlign::Leading: flags |= dtoTop; break;
    case TTextAlign::Trailing: flags |= dtoBottom; break;
    }
    return flags;
}

// Moves only the top edge of r, so that text drawn from there sits centred or at the bottom. For r
// from 0 to 100 and text 40 high, the top becomes 30 or 60. Text higher than r starts above it:
// 140 centred gives -20.
void PlaceWrapped(TDibCanvas& canvas, QRectF& r, QStringView text, TDibFontDrawTextOptions flags, TTextAlign vAlign)
{
    if (vAlign == TTextAlign::Leading)
        return;
    // Measured in a copy, so r keeps its edges whatever the calculation does to its argument.
    QRectF measured = r;
    const float h = canvas.DrawFormatText(measured, text, flags | dtoCalculate);
    if (vAlign == TTextAlign::Center)
        r.setTop(r.top() + (r.height() - h) / 2);
    else
        r.setTop(r.bottom() - h);
}

QFont DefaultFont()
{
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(12);
    return font;
}

double FontPoints(const QFont& font)
{
    // A QFont sized in pixels reports -1 points; its pixels count as 1/96 inch, so 16 pixels give
    // 12 points.
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
}

} // namespace dflabel

float LabelScale()
{
    const float s = GlobalScreenScale();
    // Scales of 1.25 and 3 both give 2; one of 1 or less is returned unchanged.
    return s > 1.0f ? 2.0f : s;
}

namespace {

// The Qt counterpart of TextFlags: both must map the alignments alike, or the text would shift
// when the label falls back to the layout.
Qt::Alignment LayoutAlignment(TTextAlign hAlign, TTextAlign vAlign)
{
    Qt::Alignment a;
    switch (hAlign) {
    case TTextAlign::Center: a |= Qt::AlignHCenter; break;
    case TTextAlign::Leading: a |= Qt::AlignLeft; break;
    case TTextAlign::Trailing: a |= Qt::AlignRight; break;
    }
    switch (vAlign) {
    case TTextAlign::Center: a |= Qt::AlignVCenter; break;
    case TTextAlign::Leading: a |= Qt::AlignTop; break;
    case TTextAlign::Trailing: a |= Qt::AlignBottom; break;
    }
    return a;
}

} // namespace

TDFLabel::TDFLabel(QWidget* parent)
    : TControl(parent)
    , FScale(LabelScale())
    , FFont(dflabel::DefaultFont())
{
    SetCanFocus(false);
    SetHitTest(false);
    SetBounds(0, 0, 120, 20);
}

TDFLabel::~TDFLabel() { ReleaseDibFont(); }

// A label that keeps the default font gets its bitmap font here, since SetFont returns early for
// an equal font.
void TDFLabel::Loaded() { FontChanged(); }

void TDFLabel::SetFont(const QFont& Value)
{
    if (Value == FFont)
        return;
    FFont = Value;
    FontChanged();
}

void TDFLabel::FontChanged()
{
    ReleaseDibFont();
    if (TDibFontManager* manager = GlobalDibFontManager())
        FDibFont = manager->CreateFontForScale(FFont.family(), dflabel::FontPoints(FFont), FScale, FFont.bold(),
            FFont.italic());
    update();
}

// The manager made the font, so it goes back through DeleteFont; with the manager already gone the
// pointer is merely dropped.
void TDFLabel::ReleaseDibFont()
{
    if (!FDibFont)
        return;
    if (TDibFontManager* manager = GlobalDibFontManager())
        manager->DeleteFont(FDibFont);
    FDibFont = nullptr;
}

void TDFLabel::SetFontColor(std::uint32_t Value)
{
    if (dflabel::Change(FTextColor, Value))
        update();
}

void TDFLabel::SetText(const QString& Value)
{
    if (dflabel::Change(FText, Value))
        update();
}

void TDFLabel::SetWordWrap(bool Value)
{
    if (dflabel::Change(FWordWrap, Value))
        update();
}

void TDFLabel::SetTextAlign(TTextAlign Value)
{
    if (dflabel::Change(FHAlign, Value))
        update();
}

void TDFLabel::SetVertTextAlign(TTextAlign Value)
{
    if (dflabel::Change(FVAlign, Value))
        update();
}

void TDFLabel::Paint(QPainter& painter)
{
    if (!FDibFont) {
        PaintWithLayout(painter);
        return;
    }
    const TDibFontDrawTextOptions flags = dflabel::TextFlags(FWordWrap, FHAlign, FVAlign);
    painter.save();
    QRectF r = LocalRect();
    if (FScale != 1.0f) {
        // The font was built at FScale times the size; drawing it back at 1 / FScale about the
        // control's origin keeps the control's size at the device's full resolution.
        painter.scale(1.0 / FScale, 1.0 / FScale);
        // A label of 120 x 20 at FScale 2 is drawn in 240 x 40 under a painter scale of 0.5, which
        // covers the same area.
        r = QRectF(0, 0, r.width() * FScale, r.height() * FScale);
    }
    painter.setClipRect(r);
    FDibFont->SetFontColor(FTextColor);
    FDibFont->DrawText(&painter, r, FText.constData(), int(FText.size()), flags);
    painter.restore();
}

void TDFLabel::PaintWithLayout(QPainter& painter)
{
    // Sizes are points at 96 units an inch, as the drawing surface's platform text counts them.
    QFont font(MapFontFamily(FFont.family()));
    // 12 points give 16 pixels. The lower bound of 1 is there because Qt refuses a pixel size of
    // 0.
    font.setPixelSize(std::max(1, RoundHalfEven(dflabel::FontPoints(FFont) * 96.0 / 72.0)));
    font.setWeight(FFont.weight());
    font.setItalic(FFont.italic());
    font.setUnderline(FFont.underline());
    font.setStrikeOut(FFont.strikeOut());
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(RGBToAlphaColor(FTextColor)));
    int flags = int(LayoutAlignment(FHAlign, FVAlign));
    if (FWordWrap)
        flags |= Qt::TextWordWrap;
    painter.drawText(LocalRect(), flags, FText);
    painter.restore();
}
