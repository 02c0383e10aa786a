#include "controls/FxLabel.h"

#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <algorithm>

TFxLabel::TFxLabel(QWidget* parent)
    : TFormatCaptionControl(parent, true)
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

void TFxLabel::SetTextScale(float Value)
{
    Value = std::clamp(Value, 0.1f, 1.0f);
    if (Value == FTextScale)
        return;
    FTextScale = Value;
    SizeSurface();
    Redraw();
}

float TFxLabel::SurfaceScale() { return DibCanvas().ScaleFactor(); }

void TFxLabel::SetSurfaceScale(float Value)
{
    if (Value == SurfaceScale())
        return;
    // The fonts follow the scale; a value the surface refuses changes nothing.
    DibCanvas().SetScaleFactor(Value);
    SizeSurface();
    Redraw();
}

QSizeF TFxLabel::GetTextSize()
{
    if (Text().isEmpty())
        return QSizeF(0, 0);
    QRectF r(0, 0, Width(), Height());
    const float h = MeasureCaption(r, Text());
    return QSizeF(r.width(), h);
}

void TFxLabel::SizeSurface()
{
    const double scale = DibCanvas().ScaleFactor();
    DibCanvas().SetCanvasSize(RoundHalfEven(Width() * scale / FTextScale), RoundHalfEven(Height() * scale));
}

void TFxLabel::Render()
{
    TDibCanvas& canvas = DibCanvas();
    QRectF r(0, 0, canvas.Width(), canvas.Height());
    if (!canvas.BeginScene())
        return;
    canvas.Clear();
    DrawCaption(r);
    canvas.EndScene();
}

void TFxLabel::Resize()
{
    TControl::Resize();
    if (IsLoading())
        return;
    SizeSurface();
    Redraw();
}
