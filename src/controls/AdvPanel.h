#pragma once
// The framework's rectangle as a container panel: a fill (colour or a tiled bitmap), an outline of
// chosen sides with rounded corners, and an OnPaint event that replaces the default painting.

#include "imaging/DibCanvas.h"
#include "platform/ui/Control.h"

#include <QImage>

#include <cstdint>

enum class TBrushKind { None, Solid, Bitmap };

// Colours are alpha colours (0xAARRGGBB). A bitmap fill is drawn at the bitmap's pixel size in
// logical units.
struct TPanelFill {
    TBrushKind Kind { TBrushKind::Solid };
    std::uint32_t Color { 0xFFE0E0E0 };
    QImage Bitmap;
};

struct TPanelStroke {
    TBrushKind Kind { TBrushKind::Solid };
    std::uint32_t Color { 0xFF000000 };
    float Thickness { 1.0f };
    // Edit boxes draw their outline in this dash; panels draw it solid.
    Qt::PenStyle Dash { Qt::SolidLine };
};

class TAdvPanel : public TControl {
public:
    explicit TAdvPanel(QWidget* parent = nullptr);

    const TPanelFill& Fill() const { return FFill; }
    void SetFill(const TPanelFill& value);
    void SetFillColor(std::uint32_t value);
    const TPanelStroke& Stroke() const { return FStroke; }
    void SetStroke(const TPanelStroke& value);
    float XRadius() const { return FXRadius; }
    void SetXRadius(float value);
    float YRadius() const { return FYRadius; }
    void SetYRadius(float value);
    TCorners Corners() const { return FCorners; }
    void SetCorners(TCorners value);
    TCornerType CornerType() const { return FCornerType; }
    void SetCornerType(TCornerType value);
    TSides Sides() const { return FSides; }
    void SetSides(TSides value);

    // The panel's own fill and outline; an OnPaint handler calls it first to keep them.
    void DoDefaultPaint(QPainter& painter);

protected:
    // With OnPaint, only the handler paints; otherwise the default painting.
    void Paint(QPainter& painter) override;
    // The handler already ran in Paint: it runs exactly once.
    void DoPaint(QPainter& painter) override;
    // A stroke change repaints, except while the default painting runs.
    virtual void StrokeChanged();
    // A fill change repaints.
    virtual void FillChanged();

private:
    void FillPanel(QPainter& painter, const QRectF& r, bool fillVisible);

    TPanelFill FFill;
    TPanelStroke FStroke;
    float FXRadius { 0 };
    float FYRadius { 0 };
    TCorners FCorners { AllCorners };
    TCornerType FCornerType { TCornerType::Round };
    TSides FSides { AllSides };
    bool FPreparing { false };
};
