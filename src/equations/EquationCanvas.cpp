#include "equations/EquationCanvas.h"

#include "equations/FilledPathCache.h"
#include "equations/PathData.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"

#include <QPainter>

#include <cmath>

float CanvasFontSize(const TDibCanvas& ACanvas)
{
    const QFont& f = ACanvas.Font();
    const double points = f.pointSizeF();
    return float(points > 0 ? points : f.pixelSize() * 0.75);
}

void SetCanvasFontSize(TDibCanvas& ACanvas, float APoints)
{
    if (!(APoints > 0) || CanvasFontSize(ACanvas) == APoints)
        return;
    QFont f = ACanvas.Font();
    f.setPointSizeF(APoints);
    ACanvas.SetFont(f);
}

void DrawRunText(TDibCanvas& ACanvas, const QRectF& ARect, const QString& AText)
{
    // A run's rectangle is as wide as the surface measures its text, so centring it is drawing it
    // from the left; the surface's word cache then spares shaping the text at every drawing. A
    // surface set to align or stretch its text otherwise goes the long way.
    const float width = ACanvas.TextWidth(AText);
    if (!(ACanvas.TextAlignment() & (dtoRight | dtoBaseline)) && ACanvas.ScriptMode() == 0
        && ACanvas.Justify().JustifyAdd <= 0 && std::abs(width - ARect.width()) < 0.01) {
        ACanvas.TextOut(float(ARect.left()), float(ARect.top()), AText);
        return;
    }
    ACanvas.DrawText(ARect, AText, dtoCenter | dtoTop);
}

void FillDevicePath(TDibCanvas& ACanvas, const TPathData& APath, std::uint32_t AColor, float AOpacity)
{
    QPainter* painter = ACanvas.Canvas();
    if (!painter || APath.IsEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setOpacity(painter->opacity() * AOpacity);
    const float s = ACanvas.ScaleFactor();
    painter->translate(ACanvas.OriginX() * s, ACanvas.OriginY() * s);
    FillPathCached(*painter, APath, QColor::fromRgba(RGBToAlphaColor(AColor)));
    painter->restore();
}

void StrokeDevicePath(TDibCanvas& ACanvas, const TPathData& APath, std::uint32_t AColor, float AThickness)
{
    QPainter* painter = ACanvas.Canvas();
    if (!painter || APath.IsEmpty())
        return;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const float s = ACanvas.ScaleFactor();
    painter->translate(ACanvas.OriginX() * s, ACanvas.OriginY() * s);
    QPen pen(QColor::fromRgba(RGBToAlphaColor(AColor)), AThickness);
    pen.setCapStyle(Qt::FlatCap);
    painter->strokePath(APath.ToPainterPath(), pen);
    painter->restore();
}
