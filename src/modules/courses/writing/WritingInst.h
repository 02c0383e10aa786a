#pragma once
// The writing assistant's instructions: one picture on a tiled ground, centred while it fits the
// page and scrolled by dragging when it does not.

#include <QImage>
#include <QWidget>

class TScreenContext;
class QScrollArea;
class TAdvPanel;

class TWritingInstFrm : public QWidget {
public:
    TWritingInstFrm(QWidget* AOwner, TScreenContext& AContext);

    // Centres the picture in the scroll box, or keeps it 20 from the edges that it passes.
    void CenterContent();

    const QImage& Content() const { return FContent; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QImage FContent;
    TAdvPanel* panBackground { nullptr };
    QScrollArea* ScrollBox1 { nullptr };
    QWidget* FInner { nullptr };
    QWidget* panContent { nullptr };
    TScreenContext& FContext;
};
