#pragma once
// The colour dialog's level buttons: the framework's radio button, a ring with a dot beside a
// caption, one of a group of siblings checked at a time.

#include "platform/ui/Control.h"

#include <QString>

#include <functional>

namespace coloreditor {

class TLevelRadioButton : public TControl {
public:
    TLevelRadioButton(QWidget* parent, const QString& text, const QString& groupName, int tag);

    QString Text() const { return FText; }
    QString GroupName() const { return FGroupName; }
    int Tag() const { return FTag; }
    bool IsChecked() const { return FChecked; }
    // Checking unchecks the siblings of the same group; each button that changes fires OnChange.
    void SetIsChecked(bool value);

    std::function<void(TLevelRadioButton* sender)> OnChange;

protected:
    void Click() override;
    void Paint(QPainter& painter) override;

private:
    void SetChecked(bool value);

    QString FText;
    QString FGroupName;
    int FTag { 0 };
    bool FChecked { false };
};

} // namespace coloreditor
