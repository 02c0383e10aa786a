#include "equations/EquationCanvas.h"

#include "equations/PathData.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DibCanvas.h"

#include <QPainter>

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
    painter->fillPath(APath.ToPainterPath(), QColor::fromRgba(RGBToAlphaColor(AColor)));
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
