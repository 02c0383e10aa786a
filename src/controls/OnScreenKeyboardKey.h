#pragma once
// One key of the on-screen keyboard: a speed button laid out in the keyboard's logical units,
// painted with its own colours, showing a caption or a drawn icon, repeating while held.

#include "platform/ui/Control.h"
#include "platform/ui/Timer.h"

#include <QColor>
#include <QString>

enum class TKeyIcon {
    None,
    Backspace,
    Home,
    End,
    Left,
    Right,
    Shift,
    HideTones,
    // The Enter key's pictures, in the order of the keyboard's Enter image list.
    Enter,
    Done,
    Search,
    Next,
    Send,
};

class TKeyButton : public TControl {
public:
    TKeyButton(QWidget* parent, const QString& name);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }
    TKeyIcon Icon() const { return FIcon; }
    void SetIcon(TKeyIcon value);
    // Logical units.
    float FontSize() const { return FFontSize; }
    void SetFontSize(float value);
    QColor CaptionColor() const { return FCaptionColor; }
    void SetCaptionColor(const QColor& value);

    // Held down, the key clicks again after 500 ms and then every 100 ms.
    bool RepeatClick() const { return FRepeatClick; }
    void SetRepeatClick(bool value) { FRepeatClick = value; }
    // A key that stays pressed toggles Down with each click.
    bool StaysPressed() const { return FStaysPressed; }
    void SetStaysPressed(bool value) { FStaysPressed = value; }
    bool Down() const { return FDown; }
    void SetDown(bool value);

    // Widget pixels per logical unit: the key's bounds and drawing are in logical units.
    float Scale() const { return FScale; }
    void SetScale(float value);
    QRectF LogicalBounds() const { return FLogical; }
    void SetLogicalBounds(float x, float y, float w, float h);
    float LogicalX() const { return float(FLogical.x()); }

protected:
    void Paint(QPainter& painter) override;
    void MouseDown(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void MouseUp(Qt::MouseButton button, TShiftState shift, float x, float y) override;
    void Click() override;
    // A quick second tap is a key stroke of its own, not a double click.
    void DblClick() override;
    void hideEvent(QHideEvent* event) override;

private:
    void PaintIcon(QPainter& painter, const QRectF& r) const;

    QString FCaption;
    QRectF FLogical;
    QColor FCaptionColor { 0xFF, 0xFF, 0xFF };
    float FFontSize { 20.0f };
    float FScale { 1.0f };
    int FTag { 0 };
    TKeyIcon FIcon { TKeyIcon::None };
    bool FRepeatClick { false };
    bool FStaysPressed { false };
    bool FDown { false };
    TTimer FRepeat;
};
