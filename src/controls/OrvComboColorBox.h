#pragma once
// A colour swatch that drops down the colour selector frame and, when the frame asks for more
// colours, opens the colour dialog; chosen colours go into the frame's list of previous colours.

#include "controls/AdvSpinBox.h"
#include "platform/ui/Control.h"

#include <QVariant>

#include <cstdint>
#include <functional>

class TColorSelectorFrm;
class TCustomPopup;

class TOrvComboColorBox : public TControl {
public:
    using TNotify = std::function<void(TOrvComboColorBox* sender)>;
    // The observer identifiers the framework links through: edit link and control value.
    static constexpr int EditLinkID = 1;
    static constexpr int ControlValueID = 4;
    static constexpr float ArrowWidth = 18.0f;

    // 60 x 22, focusable, opaque black, the style's look and the alpha bar offered; the popup
    // and its panel are made at once and live as long as the control.
    explicit TOrvComboColorBox(QWidget* AOwner = nullptr);
    ~TOrvComboColorBox() override;

    // The chosen alpha colour (0xAARRGGBB). Writing passes it to the panel and fires OnChange,
    // also when it is unchanged.
    std::uint32_t Color() const { return FColor; }
    void SetColor(std::uint32_t Value);
    bool UseAlpha() const { return FUseAlpha; }
    void SetUseAlpha(bool Value);
    // With the style the control draws the combo box's own face; without it, the background
    // below (painted as the spin box paints its own).
    bool UseStyle() const { return FUseStyle; }
    void SetUseStyle(bool Value);
    const QBrush& Fill() const { return FShape.Fill; }
    void SetFill(const QBrush& Value);
    const QPen& Stroke() const { return FShape.Stroke; }
    void SetStroke(const QPen& Value);
    float XRadius() const { return FShape.XRadius; }
    void SetXRadius(float Value);
    float YRadius() const { return FShape.YRadius; }
    void SetYRadius(float Value);
    TCorners Corners() const { return FShape.Corners; }
    void SetCorners(TCorners Value);
    // Corners are stored in a form only when not all four.
    bool CornersStored() const { return FShape.Corners != AllCorners; }
    TCornerType CornerType() const { return FShape.CornerType; }
    void SetCornerType(TCornerType Value);

    // Closes an open drop-down; otherwise opens it below the control on the current colour.
    void DropDown();

    // The framework's data links.
    bool CanObserve(int ID) const { return ID == EditLinkID || ID == ControlValueID; }
    QVariant GetData() const { return QVariant::fromValue(FColor); }
    // An unsigned number is a colour; anything else is read as colour text. False, and nothing
    // set, for text that is no colour.
    bool SetData(const QVariant& Value);
    // A notify event becomes OnChange.
    void SetData(TNotify Value) { OnChange = std::move(Value); }
    static QString DefaultStyleLookupName() { return QStringLiteral("comboboxstyle"); }

    TCustomPopup* Popup() const { return FPopup; }
    TColorSelectorFrm* ColorPanel() const { return FColorPanel; }
    // The colour changed since the panel dropped down.
    bool HasChange() const { return FHasChange; }
    // Where the swatch is drawn: the control less the arrow at its right.
    QRectF ContentRect() const;

    TNotify OnChange;

protected:
    void MouseClick(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void Paint(QPainter& painter) override;
    void DoPaint(QPainter& painter) override;

    // The panel's OnChanged.
    virtual void ColorPanelChanged();

private:
    void PaintStyleFace(QPainter& painter, const QRectF& r);
    void PaintArrow(QPainter& painter, const QRectF& r);
    void PaintSwatch(QPainter& painter, const QRectF& content);
    void MoreColors();
    void DialogResult(QObject* Sender);
    void ClosePopupHandler();
    void FireChange();

    bool FUseStyle { true };
    TBackgroundShape FShape;
    TCustomPopup* FPopup { nullptr };
    std::uint32_t FColor { 0xFF000000 };
    bool FUseAlpha { true };
    TColorSelectorFrm* FColorPanel { nullptr };
    bool FHasChange { false };
};
