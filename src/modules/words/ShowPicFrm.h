#pragma once
// The illustration window: a resizable tool window that shows one picture of an entry fitted
// and zoomable between its own size and twice it, with the headword and a sound button.

#include "shell/TaskRegistry.h"

#include <QImage>

#include <cstdint>

class QScrollArea;
class QSizeGrip;
class TDexButton;
class TFxLabel;
class TScreenContext;

class TShowPicFrm : public TKyIllustrationWindow {
public:
    TShowPicFrm(QWidget* AOwner, TScreenContext& AContext);
    ~TShowPicFrm() override;

    void SetPicture(TObjectItem* obj) override;
    void SetWord(const QString& AWord, std::int32_t ASound) override;

    // One step of the zoom gesture: ADistance is the gesture's distance in logical pixels.
    void ZoomStep(int ADistance, Qt::GestureState AState);

    const QImage& Picture() const { return FPic; }

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void FitWindow(int w, int h);
    void Arrange();
    void ContainerResize();
    void PlacePic(double w, double h);

    TScreenContext& FContext;
    QWidget* panMain { nullptr };
    QWidget* panWord { nullptr };
    QSizeGrip* SizeGrip1 { nullptr };
    QImage FPic;
    double FMinScale { 1 };
    int FLastDistance { 0 };
    std::int32_t FSoundPos { 0 };

    QWidget* ltPic { nullptr };
    QScrollArea* Container { nullptr };
    TDexButton* cmdSound { nullptr };
    TFxLabel* lbWord { nullptr };
};
