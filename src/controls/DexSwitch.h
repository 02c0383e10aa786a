#pragma once
// An on/off switch drawn from a two-picture image list (0 off, 1 on): a tap flips it.

#include "platform/ui/Control.h"

#include <functional>

class TDEXImage;

class TDexSwitch : public TControl {
public:
    explicit TDexSwitch(QWidget* parent = nullptr);

    // Lent; the list outlives the switch.
    void SetImage(const TDEXImage* Value);
    bool Checked() const { return FChecked; }
    // Runs OnChange when the state changes, whoever changed it.
    void SetChecked(bool Value);

    std::function<void(TDexSwitch* Sender)> OnChange;

protected:
    void Click() override;
    void KeyDown(int& key, QChar& keyChar, TShiftState shift) override;
    void Paint(QPainter& painter) override;
    void DoPaint(QPainter& painter) override;

private:
    const TDEXImage* FImage { nullptr };
    bool FChecked { false };
};
