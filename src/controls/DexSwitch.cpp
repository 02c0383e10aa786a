#include "controls/DexSwitch.h"

#include "controls/DEXImage.h"
#include "controls/FocusRing.h"

#include <QPainter>

TDexSwitch::TDexSwitch(QWidget* parent)
    : TControl(parent)
{
    SetBounds(0, 0, 44, 24);
    SetCanFocus(true);
    SetTabStop(true);
}

void TDexSwitch::SetImage(const TDEXImage* Value)
{
    FImage = Value;
    update();
}

void TDexSwitch::SetChecked(bool Value)
{
    if (Value == FChecked)
        return;
    FChecked = Value;
    update();
    if (OnChange)
        OnChange(this);
}

void TDexSwitch::Click()
{
    SetChecked(!FChecked);
    TControl::Click();
}

void TDexSwitch::KeyDown(int& key, QChar& keyChar, TShiftState shift)
{
    if (key == Qt::Key_Space && isEnabled()) {
        SetChecked(!FChecked);
        key = 0;
        keyChar = QChar();
        return;
    }
    TControl::KeyDown(key, keyChar, shift);
}

void TDexSwitch::DoPaint(QPainter& painter)
{
    TControl::DoPaint(painter);
    focusring::DrawIfShown(painter, *this);
}

void TDexSwitch::Paint(QPainter& painter)
{
    if (!FImage || FImage->IsEmpty())
        return;
    // The picture keeps its own size, centred on the control's height at its left.
    const float y = (Height() - float(FImage->Height())) / 2;
    FImage->Draw(painter, 0, y, FChecked ? 1 : 0, isEnabled() ? 1.0f : 0.4f, 1.0f);
}
