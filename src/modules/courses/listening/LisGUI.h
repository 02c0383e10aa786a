#pragma once
// The look of a listening course's unit player, from the course's own skin: the record of
// "Listen.dat" and the pictures of "Listen.rsf". A main area centred in the frame, as wide as the
// skin's background and up to 1.3 times that, carries the background as a nine-patch, the unit's
// title, the level's book name and the task's name pictures, and the sixteen standard controls at
// the skin's places; the areas beside it are painted in one of six tile modes. The unit player
// derives from it and adds the behaviour.

#include "modules/courses/listening/LisCourseFile.h"

#include <QMap>
#include <QRect>
#include <QSizeF>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QSlider;
class TDexButton;
class TDibObject;
class TOrvResourceFile;

// The main area: it paints through its owner and tells it when its size changed.
class TLisMainArea : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(QPainter& painter)> OnPainting;
    std::function<void()> OnResize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
};

class TKyLisInterface : public QWidget {
public:
    explicit TKyLisInterface(QWidget* AOwner = nullptr);
    ~TKyLisInterface() override;

    // Takes the course's skin once: APath is the course folder, ALevel the course's levels (lent).
    void SetInfo(const QString& APath, const TListeningItemInfo& AGUI, const std::vector<TListeningLevelItem>* ALevel);
    bool Ready() const { return FReady; }
    // The course folder's "Listen.rsf".
    QString ImageLibFile() const { return FPathname + QStringLiteral("Listen.rsf"); }

    // The width of the main area for a frame of AWidth: at least the standard width, at most 1.3 times it.
    static double MainWidthFor(double AWidth, double AStandardWidth);
    // Where a picture of the main area goes at APos: an X beyond half the standard width keeps its
    // distance from the right edge of an area AMainWidth wide.
    static QPointF DockedPosition(QPoint APos, double AMainWidth, double AStandardWidth);

    // The paintings, also for tests and the benchmark: the side areas of the frame and the main area.
    void PaintSides(QPainter& painter, const QRectF& ARect);
    void PaintMain(QPainter& painter);

    TLisMainArea* MainArea() const { return layoutMain; }
    QSizeF StandardSize;
    TListeningItemInfo GUIInfo;

    const TDibObject* Background() const { return FDibBk.get(); }
    const TDibObject* LeftSide() const { return FDibLeft.get(); }

protected:
    // Inside LoadSkinImages with the open pack: after the main and side pictures, and after the
    // button glyphs.
    virtual void DoLoadImages(TOrvResourceFile& APack);
    virtual void DoLoadButtons(TOrvResourceFile& APack);
    // Inside ApplySkinLayout, after the standard controls and the media bar are placed.
    virtual void DoArrange();

    // The control follows the main area's growth by its edges; ABounds are in standard units.
    void Anchor(QWidget* AControl, const QRectF& ABounds, Qt::Edges AEdges);
    void Anchor(QWidget* AControl, Qt::Edges AEdges);
    void Unanchor(QWidget* AControl);
    Qt::Edges AnchorsOf(QWidget* AControl) const;
    // A control's standard bounds moved or resized by its owner; it keeps its anchors.
    void SetAnchoredBounds(QWidget* AControl, const QRectF& ABounds);
    void PlaceAnchored();

    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // The glyph of a button from the pack at scale 2, the button sized to it.
    static void LoadGlyph(TDexButton& AButton, TOrvResourceFile& APack, int APicture);

    QString FPathname;
    const std::vector<TListeningLevelItem>* FLevels { nullptr };
    std::unique_ptr<TDibObject> FDibBookname;
    // The open unit's title picture, lent by the unit.
    const TDibObject* FDibUnit { nullptr };
    std::unique_ptr<TDibObject> FDibPartName;
    TLisMainArea* layoutMain { nullptr };
    // The standard controls, which the unit player gives their behaviour.
    TDexButton* cmdBack { nullptr };
    TDexButton* cmdDone { nullptr };
    TDexButton* cmdKey { nullptr };
    TDexButton* cmdRedo { nullptr };
    TDexButton* cmdPlay { nullptr };
    TDexButton* cmdStop { nullptr };
    QSlider* MediaBar { nullptr };
    TDexButton* cmdScript { nullptr };
    TDexButton* cmdVoc { nullptr };
    TDexButton* cmdMain { nullptr };
    TDexButton* cmdFilling { nullptr };
    TDexButton* cmdAutoRepeat { nullptr };
    TDexButton* cmdHighlight { nullptr };
    TDexButton* cmdPrevTask { nullptr };
    TDexButton* cmdNextTask { nullptr };
    TDexButton* cmdHelp { nullptr };

private:
    void LoadSkinImages(const QString& AFile);
    void ApplySkinLayout();
    void FitMainLayout();
    void PaintArea(QPainter& painter, const QRectF& area, bool right);
    void Stretch(QPainter& painter, TDibObject* image, const QRectF& r);
    void Bands(QPainter& painter, const TDibObject* image, const QRectF& area, bool right);
    void Tiles(QPainter& painter, const TDibObject* image, const QRectF& area, bool right);

    struct TAnchor {
        QRectF Bounds;
        Qt::Edges Edges;
    };
    QMap<QWidget*, TAnchor> FAnchors;
    bool FReady { false };
    std::unique_ptr<TDibObject> FDibBk;
    std::unique_ptr<TDibObject> FDibLeft;
    std::unique_ptr<TDibObject> FDibRight;
    std::unique_ptr<TDibObject> FDibExLeft;
    std::unique_ptr<TDibObject> FDibExRight;
    std::unique_ptr<TDibObject> FDibLeftShadow;
    std::unique_ptr<TDibObject> FDibRightShadow;
};
