#include "controls/FxLabel.h"

#include "controls/DFLabel_p.h"
#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>

#include <algorithm>

TFxLabel::TFxLabel(QWidget* parent)
    : TControl(parent)
    , FFont(dflabel::DefaultFont())
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
{
    SetCanFocus(false);
    SetHitTest(false);
    SetBounds(0, 0, 120, 20);
}

TFxLabel::~TFxLabel() = default;

void TFxLabel::Loaded()
{
    FLoading = false;
    SizeSurface();
    FontChanged();
}

void TFxLabel::SetFont(const QFont& Value)
{
    if (Value == FFont)
        return;
    FFont = Value;
    FontChanged();
}

void TFxLabel::FontChanged()
{
    FDibCanvas->SetUseDibFont(FUseDibFont);
    FDibCanvas->SetFont(FFont);
    Redraw();
}

void TFxLabel::SetFontColor(std::uint32_t Value)
{
    if (dflabel::Change(FTextColor, Value))
        Redraw();
}

void TFxLabel::SetMColor(std::uint32_t Value)
{
    if (dflabel::Change(FMColor, Value))
        Redraw();
}

void TFxLabel::SetNColor(std::uint32_t Value)
{
    if (dflabel::Change(FNColor, Value))
        Redraw();
}

void TFxLabel::SetText(const QString& Value)
{
    if (dflabel::Change(FText, Value))
        Redraw();
}

void TFxLabel::SetWordWrap(bool Value)
{
    if (dflabel::Change(FWordWrap, Value))
        Redraw();
}

void TFxLabel::SetTextAlign(TTextAlign Value)
{
    if (dflabel::Change(FHAlign, Value))
        Redraw();
}

void TFxLabel::SetVertTextAlign(TTextAlign Value)
{
    if (dflabel::Change(FVAlign, Value))
        Redraw();
}

void TFxLabel::SetTextScale(float Value)
{
    Value = std::clamp(Value, 0.1f, 1.0f);
    if (Value == FTextScale)
        return;
    FTextScale = Value;
    SizeSurface();
    Redraw();
}

QSizeF TFxLabel::GetTextSize()
{
    if (FText.isEmpty())
        return QSizeF(0, 0);
    FDibCanvas->SetUseDibFont(FUseDibFont);
    QRectF r(0, 0, Width(), Height());
    TDibFontDrawTextOptions flags = dtoCalculate;
    if (FWordWrap)
        flags |= dtoWordBreak;
    const float h = FDibCanvas->DrawFormatText(r, FText, flags);
    return QSizeF(r.width(), h);
}

void TFxLabel::SizeSurface()
{
    const double scale = FDibCanvas->ScaleFactor();
    FDibCanvas->SetCanvasSize(RoundHalfEven(Width() * scale / FTextScale), RoundHalfEven(Height() * scale));
}

void TFxLabel::Redraw()
{
    Render();
    update();
}

void TFxLabel::Render()
{
    TDibCanvas& canvas = *FDibCanvas;
    QRectF r(0, 0, canvas.Width(), canvas.Height());
    if (!canvas.BeginScene())
        return;
    canvas.Clear();
    if (!FText.isEmpty()) {
        const TDibFontDrawTextOptions flags = dflabel::TextFlags(FWordWrap, FHAlign, FVAlign);
        canvas.SetUseDibFont(FUseDibFont);
        canvas.SetSpecialDibTextColor(FNColor, FMColor);
        if (FWordWrap)
            dflabel::PlaceWrapped(canvas, r, FText, flags, FVAlign);
        canvas.SetTextColor(FTextColor);
        canvas.DrawFormatText(r, FText, flags);
    }
    canvas.EndScene();
}

void TFxLabel::Resize()
{
    TControl::Resize();
    if (FLoading)
        return;
    SizeSurface();
    Redraw();
}

void TFxLabel::Paint(QPainter& painter)
{
    FDibCanvas->DrawStretchOn(&painter, 0, 0, Width(), Height(), AbsoluteOpacity());
}
