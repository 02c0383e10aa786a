#include "controls/FxLabel.h"

#include "imaging/DibCanvas.h"
#include "platform/Rounding.h"

#include <QPainter>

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

float TFxLabel::SurfaceScale() const { return Surface().ScaleFactor(); }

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
    // Without a surface kept, the next paint draws the text.
    if (FKeepSurface)
        DrawSurface();
}

void TFxLabel::DrawSurface()
{
    TDibCanvas& canvas = DibCanvas();
    QRectF r(0, 0, canvas.Width(), canvas.Height());
    if (!canvas.BeginScene())
        return;
    canvas.Clear();
    DrawCaption(r);
    canvas.EndScene();
}

void TFxLabel::SetKeepSurface(bool Value)
{
    if (Value == FKeepSurface)
        return;
    FKeepSurface = Value;
    Redraw();
}

void TFxLabel::Paint(QPainter& painter)
{
    TDibCanvas& canvas = DibCanvas();
    // The surface's pixels, where stretching the surface onto the control would put them.
    const QTransform toControl = QTransform::fromScale(
        Width() / std::max(canvas.CanvasWidth(), 1), Height() / std::max(canvas.CanvasHeight(), 1));
    // Straight only where they fall one to one on the device's pixels, as the stretch would
    // leave them; a fading label is drawn whole at once, so its letters do not show through.
    if (!FKeepSurface && AbsoluteOpacity() >= 1 && (toControl * painter.deviceTransform()).type() <= QTransform::TxTranslate) {
        painter.save();
        painter.setTransform(toControl, true);
        painter.setClipRect(QRect(0, 0, canvas.CanvasWidth(), canvas.CanvasHeight()), Qt::IntersectClip);
        QRectF r(0, 0, canvas.Width(), canvas.Height());
        canvas.DrawOnto(&painter);
        DrawCaption(r);
        canvas.DrawOnto(nullptr);
        painter.restore();
        return;
    }
    if (!FKeepSurface)
        DrawSurface();
    TFormatCaptionControl::Paint(painter);
}

void TFxLabel::Resize()
{
    TControl::Resize();
    if (IsLoading())
        return;
    SizeSurface();
    Redraw();
}
