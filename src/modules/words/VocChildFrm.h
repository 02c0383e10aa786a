#pragma once
// The base of the vocabulary hub's sub-screens (and of the speaking module's page of dialogues):
// a white title strip with its caption and a line under it, and the two calls the hub makes.

#include <QString>
#include <QWidget>

class TAdvPanel;
class TFxLabel;
class TScreenContext;

class TKyVocChildFrm : public QWidget {
public:
    // 768 x 574, the title strip 44 high with the design text "Title".
    TKyVocChildFrm(QWidget* AOwner, TScreenContext& AContext);

    // Prepares the sub-screen once it lies in the hub; called once per sub-screen.
    virtual void Setup() { }
    // The application became active or inactive.
    virtual void ActiveChanged(bool OnOff) { (void)OnOff; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The program as the hub gave it; it outlives the sub-screen.
    TScreenContext& FContext;
    // The children the derived screens arrange and fill.
    TAdvPanel* panTitle { nullptr };
    TFxLabel* lbTitle { nullptr };
    QWidget* lineTitle { nullptr };
};

// A sub-screen whose module is not built yet: its title and the placeholder line.
class TKyVocPlaceholderFrm : public TKyVocChildFrm {
public:
    TKyVocPlaceholderFrm(QWidget* AOwner, TScreenContext& AContext, const QString& ATitle);

protected:
    void paintEvent(QPaintEvent* event) override;
};
