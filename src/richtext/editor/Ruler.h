#pragma once
// The horizontal ruler above the editor: an inch scale, the current paragraph's three indent
// markers and its set tab stops. The user drags them; the ruler only reports the new values
// through OnIndentChange and OnTabChange.

#include "platform/ui/Control.h"
#include "richtext/engine/ParaFormat.h"

#include <QPen>
#include <QString>

#include <functional>
#include <memory>

class TDibCanvas;
class TRulerIndicator;
class TSelectionControl;

class TRuler : public TControl {
public:
    using TNotify = std::function<void(QObject* Sender)>;

    // 100 x 40; stops every half inch to 25.5, all automatic; no indents; zero mark at 21.
    explicit TRuler(QWidget* AOwner = nullptr);
    ~TRuler() override;

    const TIndent& Indent() const { return FIndent; }
    void SetIndent(const TIndent& Value);
    const TTabArray& Tabs() const { return FTabs; }
    void SetTabs(const TTabArray& Value);
    // The zero mark lies 5 pixels right of this.
    int LeftSpacing() const { return FLeftSpace - 5; }
    void SetLeftSpacing(int Value);
    // Pixels from the left edge to the zero mark, and per inch.
    int LeftSpace() const { return FLeftSpace; }
    int Pitch() const { return FPitch; }

    // Raised once after an indent marker was moved; Indent holds the new values.
    TNotify OnIndentChange;
    // Raised after a stop was added, moved, removed or changed in kind; Tabs holds the new table.
    TNotify OnTabChange;

    // The set stop whose glyph spans x, -1 for none.
    int TabAtPos(float X) const;
    // The left edge of stop Index's glyph, and the glyph width.
    float TabLeft(int Index) const;
    float TabWidth() const;

    TSelectionControl* LeftControl() const { return FLeftControl; }
    TSelectionControl* FirstControl() const { return FFirstControl; }
    TSelectionControl* RightControl() const { return FRightControl; }
    // The stop being dragged, -1 when none.
    int SelTab() const { return FSelTab; }
    bool IndicatorVisible() const;
    QString IndicatorText() const;
    // Times the scale was drawn; a value set again unchanged does not draw it.
    int ScaleDrawCount() const { return FScaleDraws; }

protected:
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseMove(TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void DblClick() override;
    void Resize() override;
    void HiddenBoundsChanged() override;
    void Paint(QPainter& painter) override;

private:
    TSelectionControl* MakeMarker(int Frame);
    void Refresh();
    void SizeSurface();
    void DrawScale();
    void PlaceMarkers();
    void BoundMarkers();
    float RightLine() const { return Width() - 16; }
    float Centre(const TSelectionControl* Marker) const;
    // Shows Value inches beside a thing whose left edge is at X and whose width is W.
    void ShowIndicator(double Value, float X, float W);
    void HideIndicator();
    void MarkerTracked(TSelectionControl* Marker);
    void MarkerReleased(TSelectionControl* Marker);

    std::unique_ptr<TDibCanvas> FDibCanvas;
    QPen FStroke;
    int FPitch { 96 };
    TTabArray FTabs {};
    TIndent FIndent;
    int FLeftSpace { 21 };
    TSelectionControl* FLeftControl { nullptr };
    TSelectionControl* FFirstControl { nullptr };
    TSelectionControl* FRightControl { nullptr };
    int FSelTab { -1 };
    float FDeltaTab { 0 };
    // The press that began on the ruler was a double click's second press.
    bool FDoublePress { false };
    float FPressX { 0 };
    TRulerIndicator* FIndicator { nullptr };
    int FScaleDraws { 0 };
};
