#pragma once
// Parts of the settings frame: the round white tool buttons of its styles (back, remove a
// downloaded file, download it) and a caption beside a switch.

#include "platform/ui/Control.h"

#include <QString>

class TStyleToolButton : public TControl {
public:
    enum TStyle { Back, Trash, Organize };
    TStyleToolButton(QWidget* parent, TStyle AStyle);

    TStyle Style() const { return FStyle; }
    void SetStyle(TStyle Value);
    // The style's name: "backtoolbutton", "trashtoolbutton" or "organizetoolbutton".
    QString StyleLookup() const;

protected:
    void Paint(QPainter& painter) override;
    void changeEvent(QEvent* event) override;

private:
    TStyle FStyle;
};
