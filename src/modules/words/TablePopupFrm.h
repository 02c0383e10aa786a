#pragma once
// The chrome the three reference tables share in the main window's tables popups: a white card
// with a thin frame and a title strip of format text.

#include <QWidget>

class TFxLabel;
class TScreenContext;

class TKyTablePopupFrm : public QWidget {
public:
    // A card of the design size with its title.
    TKyTablePopupFrm(QWidget* AOwner, TScreenContext& AContext, const QString& ATitle, QSize ADesign);

    TFxLabel* TitleLabel() const { return lbTitle; }
    // Below the title strip, inside the frame.
    QRect ClientArea() const;

    static constexpr int TitleHeight = 36;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Places the frame's own parts in ClientArea.
    virtual void Arrange() = 0;

    TScreenContext& FContext;

private:
    TFxLabel* lbTitle { nullptr };
};
