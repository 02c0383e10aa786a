#pragma once
// Small parts of the start screen: the round tool buttons of the quick tips (the card's "next"
// button and the bar's button that opens the card again), the card's CLOSE button and the area
// of the instructions document.

#include "platform/ui/Control.h"

#include <QWidget>

class TTipToolButton : public TControl {
public:
    enum TGlyph { Next, Tips };
    TTipToolButton(QWidget* parent, TGlyph glyph);

protected:
    void Paint(QPainter& painter) override;

private:
    TGlyph FGlyph;
};

// A caption on a bar, lighter under the pointer.
class TTipCaptionButton : public TControl {
public:
    TTipCaptionButton(QWidget* parent, const QString& text);

protected:
    void Paint(QPainter& painter) override;

private:
    QString FText;
};

