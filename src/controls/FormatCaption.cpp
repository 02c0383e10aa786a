/*
 * Keeps a caption's settings and a drawing surface that shows them. A changed text, font, colour
 * or layout setting calls Redraw, which has the derived class's Render fill the surface and then
 * asks for a paint; Paint itself only stretches the surface. DrawCaption, meant for use within
 * Render's scene, wraps the text or shortens it through ElidedCaption. The constructor neither
 * renders nor hands the font to the surface; FontChanged does both.
 */
#include "controls/FormatCaption.h"

#include "controls/DFLabel_p.h"
#include "imaging/DibCanvas.h"
#include "imaging/FormatCodes.h"

#include <QPainter>

#include <vector>

TFormatCaptionControl::TFormatCaptionControl(QWidget* parent, bool wordWrap)
    : TControl(parent)
    , FFont(dflabel::DefaultFont())
    , FWordWrap(wordWrap)
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
{
}

TFormatCaptionControl::~TFormatCaptionControl() = default;

void TFormatCaptionControl::SetFont(const QFont& Value)
{
    if (Value == FFont)
        return;
    FFont = Value;
    FontChanged();
}

void TFormatCaptionControl::FontChanged()
{
    FDibCanvas->SetUseDibFont(FUseDibFont);
    FDibCanvas->SetFont(FFont);
    Redraw();
}

void TFormatCaptionControl::SetFontColor(std::uint32_t Value)
{
    if (dflabel::Change(FTextColor, Value))
        Redraw();
}

void TFormatCaptionControl::SetMColor(std::uint32_t Value)
{
    if (dflabel::Change(FMColor, Value))
        Redraw();
}

void TFormatCaptionControl::SetNColor(std::uint32_t Value)
{
    if (dflabel::Change(FNColor, Value))
        Redraw();
}

void TFormatCaptionControl::SetText(const QString& Value)
{
    if (dflabel::Change(FText, Value))
        Redraw();
}

void TFormatCaptionControl::SetWordWrap(bool Value)
{
    if (dflabel::Change(FWordWrap, Value))
        Redraw();
}

void TFormatCaptionControl::SetTextAlign(TTextAlign Value)
{
    if (dflabel::Change(FHAlign, Value))
        Redraw();
}

void TFormatCaptionControl::SetVertTextAlign(TTextAlign Value)
{
    if (dflabel::Change(FVAlign, Value))
        Redraw();
}

void TFormatCaptionControl::Redraw()
{
    Render();
    update();
}

void TFormatCaptionControl::DrawCaption(QRectF& r)
{
    if (FText.isEmpty())
        return;
    TDibCanvas& canvas = *FDibCanvas;
    const TDibFontDrawTextOptions flags = dflabel::TextFlags(FWordWrap, FHAlign, FVAlign);
    canvas.SetUseDibFont(FUseDibFont);
    canvas.SetSpecialDibTextColor(FNColor, FMColor);
    if (FWordWrap)
        dflabel::PlaceWrapped(canvas, r, FText, flags, FVAlign);
    canvas.SetTextColor(FTextColor);
    canvas.DrawFormatText(r, FWordWrap ? FText : ElidedCaption(r.width()), flags);
}

// Finds by bisection the longest cut that fits together with its ellipsis. DrawCaption calls it
// only without WordWrap, so each trial is measured without word breaks.
QString TFormatCaptionControl::ElidedCaption(double width)
{
    // A line that would run past the control ends in "…", so a cut word shows it goes on.
    const auto fits = [&](const QString& text) {
        // Made afresh for each trial, since measuring overwrites the width.
        QRectF m(0, 0, width, 2);
        MeasureCaption(m, text);
        return m.width() <= width + 0.5;
    };
    if (fits(FText))
        return FText;
    // Cuts fall between codes, never inside one.
    std::vector<qsizetype> cuts;
    // With a two-character code at index 1 of a four-character text the cuts are 0, 1 and 3. The
    // full length is left out, as the whole text has just failed to fit.
    for (qsizetype i = 0; i < FText.size();) {
        cuts.push_back(i);
        i += FText[i] == u'~' ? FormatCodeLength(FText, i) : 1;
    }
    // Cut 0 is the fallback and is not measured, so a width too small for any letter still gives a
    // lone ellipsis.
    qsizetype lo = 0, hi = qsizetype(cuts.size()) - 1;
    while (lo < hi) {
        // Rounded up so that the range always shrinks: with lo 3 and hi 4, a mid of 3 that fits
        // would repeat for ever.
        const qsizetype mid = (lo + hi + 1) / 2;
        if (fits(FText.left(cuts[std::size_t(mid)]).trimmed() + u'…'))
            lo = mid;
        else
            hi = mid - 1;
    }
    return FText.left(cuts[std::size_t(lo)]).trimmed() + u'…';
}

float TFormatCaptionControl::MeasureCaption(QRectF& r, const QString& AText)
{
    FDibCanvas->SetUseDibFont(FUseDibFont);
    TDibFontDrawTextOptions flags = dtoCalculate;
    if (FWordWrap)
        flags |= dtoWordBreak;
    return FDibCanvas->DrawFormatText(r, AText, flags);
}

void TFormatCaptionControl::Paint(QPainter& painter)
{
    FDibCanvas->DrawStretchOn(&painter, 0, 0, Width(), Height(), AbsoluteOpacity());
}
