#pragma once
// The base of the three writing pages with a list panel at the left: docked beside the page's
// main panel when the page is wide enough, otherwise an overlay that slides in over a shadow and
// out again when a row is chosen or the shadow is pressed.
//
//   docked --Arrange (narrow)--> hidden --cmdShowList (SlideListIn)--> in, shadow 0.6
//   in --cmdShowList, shadow press, HideListIfOverlay (SlideListOut)--> hidden
//   hidden or in --Arrange (wide)--> docked

#include <QImage>
#include <QSize>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class TScreenContext;
class QPainter;
class QRectF;
class TAdvPanel;
class TDexButton;
class TDimLayer;
class TDocumentView;
class TFloatAnimation;
class TODFObj;
class TOrvResourceFile;

// A content table of the data folder opened for reading, owned by AOwner; it stays closed
// (Active false) when the file is missing or no table.
TODFObj* OpenWritingTable(const TScreenContext& AContext, QObject* AOwner, const QString& AName);
// The settings file, empty without a data module.
QString WritingConfigFile(const TScreenContext& AContext);
// The GUI resource file, or null.
std::unique_ptr<TOrvResourceFile> WritingResources(const TScreenContext& AContext);
// A picture drawn faintly at the right edge: as high as the rectangle, its aspect kept.
void PaintFlushRight(QPainter& APainter, const QRectF& ARect, const QImage& APicture, float AOpacity);
// A child that paints through a callback.
class TWritingPaintedLayout : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent*) override;
};
// The words of a page's document: a text click looks up the selection (1 to 30 characters); a
// right or Ctrl press and a long press speak the word under the point.
void ConnectDocumentWords(const TScreenContext& AContext, TDocumentView* ADoc);

// What the writing screen keeps for the rest of the run, never stored: the page it last showed
// (0 when the program starts) and the text size of the essays last shown.
struct TWritingRunState {
    int LastPage { 0 };
    bool LargeFont { false };
};

class TWritingListPage : public QWidget {
public:
    TWritingListPage(QWidget* AOwner, TScreenContext& AContext, int AListWidth);
    ~TWritingListPage() override;

    // Records the state and shows cmdShowList only when the panel is not docked.
    void SetListDocked(bool ADocked);
    void SlideListIn();
    void SlideListOut();
    // Slides the panel out when it is an overlay on screen.
    void HideListIfOverlay();
    void cmdShowListClick();

    bool ListDocked() const { return FShowListVisible; }
    TFloatAnimation* ListAnimation() const { return aniList.get(); }
    TFloatAnimation* ShadowAnimation() const { return aniShadow.get(); }

protected:
    // What the page and its owner were made on.
    TScreenContext& FContext;

    // Made by the page, before it arranges anything.
    void SetShowListButton(TDexButton* AButton);
    // The list panel at the left, the main panel docked beside it or filling the page.
    void ArrangeList(QWidget* AMain, bool ADock);
    // The page's own reaction to docking (the title's margin).
    virtual void ListDockedChanged() { }
    // The main panel beside the list: its fill, then APaint over it; MainPanelResized on resize.
    TAdvPanel* NewMainPanel(std::uint32_t AFill, std::function<void(QPainter&, const QRectF&)> APaint);
    virtual void MainPanelResized() { }

    TAdvPanel* panList { nullptr };
    TDimLayer* Shadow { nullptr };
    TDexButton* cmdShowList { nullptr };

private:
    int FListWidth { 300 };
    bool FShowListVisible { false };
    std::unique_ptr<TFloatAnimation> aniList;
    std::unique_ptr<TFloatAnimation> aniShadow;
};
